// The layout of the renderer's tables in its block.
#pragma once
#include <cstdint>

#include "render/setup/render_setup.h"

struct vadurovTables;

enum {
  VADUROV_TEXTURE_RECORD_SIZE = 1180,
  VADUROV_UNIT_TABLES_SIZE = 80,  // 4 + 4 + 4 + 4 + 64 bytes per unit
  VADUROV_MATRIX_SLACK = 16,      // alignment room of the texture matrices
  VADUROV_SPARE_MINIMUM = 65536,  // a smaller spare area is not used
};

// 1180n + 20b + 20m + 80u + 4p + 16, saturated at 0xFFFFFFFF.
uint32_t vadurov_TableTotal(const vadurovParams* params);
// Lays tables 1 to 12 out in params->memory (which holds memorySize bytes).
// Null block: every table pointer is null.
void vadurov_LayOutTables(const vadurovParams* params, vadurovTables* out);
