// The drawing front's own state: where recording writes, the current
// descriptor, and the pointer-wide side arrays that hold each descriptor's
// vertex memory. Not for callers outside render/.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/gl/gl_types.h"
#include "render/mesh/mesh.h"

enum { VADUROV_NO_TABLE = 0, VADUROV_BUFFER_TABLE = 1, VADUROV_MESH_TABLE = 2 };

struct vadurovRecording {
  int table;  // which table the current descriptor is in
  int current;
  uint8_t* bufferStart;
  uint8_t* bufferWrite;
  uint8_t* meshStart;
  uint8_t* meshWrite;
  int written;  // vertices written since the last begin
  int count;    // the count given at that begin: recording stops there
  int pushed;   // the open primitive pushed the model-view (vadurov_Begin)
  // Side arrays: the vertex memory of each descriptor, and the skin record a
  // buffer's spare word would name (nothing sets one here).
  std::vector<uint8_t*> bufferData, meshData;
  std::vector<const uint8_t*> bufferSkin;
  int strides[8];          // 20 + 8n
  int poolStrides[8];      // 24 + 8n
};

extern vadurovRecording g_vadurovRec;

// GL primitive of a kind (0..6); GL_TRIANGLES for anything else.
GLenum vadurov_PrimitiveOf(int kind);
// The texture units of capability word A.
int vadurov_UnitCount();
// Pops the model-view when the open primitive was begun by vadurov_Begin
// (the software-transform batch pushes nothing).
void vadurov_PopBeginMatrix();
// Sets the vertex memory of a descriptor (null clears it).
void vadurov_SetDescData(vadurov_MeshDesc* d, int table, int n, uint8_t* data);
