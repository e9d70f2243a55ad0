// Tables one behind the other: texture records, buffer list names and
// descriptors, mesh list names and descriptors, the per-unit bound record and
// index, the projector table, the per-unit generation and environment modes,
// the 16-byte aligned texture matrices, and the spare area to the end.
#include "render/setup/memory_layout.h"

#include <cstring>

#include "render/draw/draw_tables.h"
#include "render/render_internal.h"

namespace {
// The first 16-byte boundary strictly above p.
uint8_t* NextBoundaryAbove(uint8_t* p) {
  uintptr_t a = reinterpret_cast<uintptr_t>(p);
  return p + (16 - (a & 15));
}
}  // namespace

uint32_t vadurov_TableTotal(const vadurovParams* p) {
  uint64_t total = uint64_t(VADUROV_TEXTURE_RECORD_SIZE) * p->textureHandles +
                   uint64_t(VADUROV_LIST_NAME_SIZE + VADUROV_DESCRIPTOR_SIZE) * p->displayLists +
                   uint64_t(VADUROV_LIST_NAME_SIZE + VADUROV_DESCRIPTOR_SIZE) * p->displayLists2D +
                   uint64_t(VADUROV_UNIT_TABLES_SIZE) * p->uvChannels + 4ull * p->projectors + VADUROV_MATRIX_SLACK;
  return total > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(total);
}

void vadurov_LayOutTables(const vadurovParams* p, vadurovTables* t) {
  std::memset(t, 0, sizeof *t);
  uint8_t* at = static_cast<uint8_t*>(p->memory);
  if (!at) return;
  uint32_t n = p->textureHandles, u = p->uvChannels, b = p->displayLists, m = p->displayLists2D;
  t->textures = at;
  at += size_t(VADUROV_TEXTURE_RECORD_SIZE) * n;
  t->bufferLists = reinterpret_cast<uint32_t*>(at);
  at += size_t(VADUROV_LIST_NAME_SIZE) * b;
  t->bufferDescs = at;
  at += size_t(VADUROV_DESCRIPTOR_SIZE) * b;
  t->meshLists = reinterpret_cast<uint32_t*>(at);
  at += size_t(VADUROV_LIST_NAME_SIZE) * m;
  t->meshDescs = at;
  at += size_t(VADUROV_DESCRIPTOR_SIZE) * m;
  t->boundRecord = reinterpret_cast<int32_t*>(at);
  at += 4 * size_t(u);
  t->boundIndex = reinterpret_cast<int32_t*>(at);
  at += 4 * size_t(u);
  t->projectors = reinterpret_cast<uint32_t*>(at);
  at += 4 * size_t(p->projectors);
  t->texGenMode = reinterpret_cast<int32_t*>(at);
  at += 4 * size_t(u);
  t->texEnvMode = reinterpret_cast<int32_t*>(at);
  at += 4 * size_t(u);
  std::memset(t->texEnvMode, 0, 4 * size_t(u));
  uint8_t* reservation = at;
  t->texMatrices = reinterpret_cast<float*>(NextBoundaryAbove(reservation));
  at = reservation + 64 * size_t(u) + VADUROV_MATRIX_SLACK;

  // The spare area, when the block holds at least 64 KB beyond the tables
  // (the projector table left out of that count).
  uint64_t tablesWithoutProjectors = uint64_t(vadurov_TableTotal(p)) - 4ull * p->projectors;
  uint8_t* start = NextBoundaryAbove(at);
  uint8_t* end = static_cast<uint8_t*>(p->memory) + p->memorySize;
  if (p->memorySize >= tablesWithoutProjectors &&
      p->memorySize - tablesWithoutProjectors >= VADUROV_SPARE_MINIMUM && start < end) {
    t->spare = start;
    t->spareSize = static_cast<uint32_t>(end - start);
  }
}
