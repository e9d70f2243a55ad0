// Descriptor tables and recording: next-fit allocation, begin and end of a
// buffer or mesh, release, the stride tables and the normal packing.
#include <cmath>
#include <cstring>

#include "platform/gl/gl_table.h"
#include "platform/gl/gl_values.h"
#include "render/draw/draw_tables.h"
#include "render/mesh/mesh_internal.h"
#include "render/pools/pools.h"
#include "render/render_internal.h"

// Manages the buffer and mesh descriptors and the recording that fills them. A begin call takes a
// free descriptor, ties the caller's memory to it and points the write cursor at its start; the
// immediate calls then fill it, and the end call rewinds the cursor. The memory stays the
// caller's, and only its address is kept, in side arrays next to the tables.
// vadurov_ClearDescriptors sizes those arrays from the table counts, so it must run once the
// tables exist and before the first recording.
vadurovRecording g_vadurovRec;

namespace {
vadurov_MeshDesc* Table(int table) {
  return reinterpret_cast<vadurov_MeshDesc*>(table == VADUROV_BUFFER_TABLE ? g_vadurov.tables.bufferDescs
                                                                             : g_vadurov.tables.meshDescs);
}

// Tries the slot after the last one handed out, then falls back to the lowest free slot. With
// *last at 4 it tests 5 first, and if that is taken it scans from 0. The slot is not marked here:
// Begin sets the in-use bit, and until then the slot still counts as free.
int NextFit(int table, uint32_t length, int* last, int* allocations) {
  vadurov_MeshDesc* t = Table(table);
  if (!t) return -1;
  int found = -1;
  uint32_t next = static_cast<uint32_t>(*last + 1);
  if (next < length && !(t[next].flags & VADUROV_DESC_IN_USE)) {
    found = static_cast<int>(next);
  } else {
    for (uint32_t i = 0; i < length; ++i)
      if (!(t[i].flags & VADUROV_DESC_IN_USE)) {
        found = static_cast<int>(i);
        break;
      }
  }
  if (found < 0) return -1;
  // A running count of allocations; the free calls do not lower it.
  ++*allocations;
  *last = found;
  return found;
}

// The common part of the two begin calls (start, position, counter and count
// are replaced before the checks, as callers may rely on).
int Begin(int table, void* memory, int count, int isStatic) {
  vadurovRecording& r = g_vadurovRec;
  uint8_t* m = static_cast<uint8_t*>(memory);
  if (table == VADUROV_BUFFER_TABLE)
    r.bufferStart = r.bufferWrite = m;
  else
    r.meshStart = r.meshWrite = m;
  r.written = 0;
  // A negative count becomes 0, so Target then refuses every write.
  r.count = count < 0 ? 0 : count;
  // With a primitive open the immediate calls go to GL, so a recording begun now would receive
  // nothing.
  if (!m || g_vadurov.primitiveOpen) return -1;
  int n = table == VADUROV_BUFFER_TABLE ? vadurov_AllocBuffer() : vadurov_AllocMesh();
  if (n < 0) return -1;
  r.table = table;
  r.current = n;
  vadurov_MeshDesc* d = Table(table) + n;
  // The path is stored with the descriptor so that the end and free calls still know whether a
  // display list was made, even if the current path has changed.
  uint16_t path = static_cast<uint16_t>(vadurov_VertexPath() & 7);
  // Overwrites all flags, so the attribute, set and resident bits of the slot's last user are
  // gone.
  d->flags = static_cast<uint16_t>(VADUROV_DESC_IN_USE | ((isStatic & 1) ? VADUROV_DESC_STATIC : 0) |
                                   (path << VADUROV_DESC_PATH_SHIFT) |
                                   (table == VADUROV_MESH_TABLE ? VADUROV_DESC_PACKED : 0));
  d->count = static_cast<uint16_t>(count);
  vadurov_SetDescData(d, table, n, m);
  d->resident = 0;
  return n;
}
}  // namespace

void vadurov_SetDescData(vadurov_MeshDesc* d, int table, int n, uint8_t* data) {
  std::vector<uint8_t*>& side = table == VADUROV_BUFFER_TABLE ? g_vadurovRec.bufferData : g_vadurovRec.meshData;
  // Outside the side array nothing changes, and the descriptor keeps its old data word.
  if (n < 0 || static_cast<size_t>(n) >= side.size()) return;
  side[static_cast<size_t>(n)] = data;
  d->data = data ? static_cast<uint32_t>(n) + 1 : 0;
}

// The packed flag picks the side array, so it must match the table the descriptor is in. Data word
// 1 means slot 0.
uint8_t* vadurov_DescData(const vadurov_MeshDesc* d) {
  if (!d || !d->data) return nullptr;
  const std::vector<uint8_t*>& side =
      (d->flags & VADUROV_DESC_PACKED) ? g_vadurovRec.meshData : g_vadurovRec.bufferData;
  size_t slot = d->data - 1;
  return slot < side.size() ? side[slot] : nullptr;
}

// Flags 0x10 masked with 0x38 and shifted by 3 give 2 sets.
int vadurov_DescSets(const vadurov_MeshDesc* d) { return (d->flags & VADUROV_DESC_SETS_MASK) >> VADUROV_DESC_SETS_SHIFT; }

vadurov_MeshDesc* vadurov_BufferDesc(int n) {
  if (n < 0 || static_cast<uint32_t>(n) >= g_vadurov.bufferCount || !g_vadurov.tables.bufferDescs) return nullptr;
  return Table(VADUROV_BUFFER_TABLE) + n;
}

vadurov_MeshDesc* vadurov_MeshDescAt(int n) {
  if (n < 0 || static_cast<uint32_t>(n) >= g_vadurov.meshCount || !g_vadurov.tables.meshDescs) return nullptr;
  return Table(VADUROV_MESH_TABLE) + n;
}

int vadurov_BufferAllocations() { return g_vadurov.buffersInUse; }
int vadurov_MeshAllocations() { return g_vadurov.meshesInUse; }

int vadurov_VertexStride(int sets) { return sets >= 0 && sets <= 7 ? 20 + 8 * sets : 0; }

int vadurov_AllocBuffer() {
  vadurov_CompactBufferPool();
  return NextFit(VADUROV_BUFFER_TABLE, g_vadurov.bufferCount, &g_vadurov.bufferCursor, &g_vadurov.buffersInUse);
}

int vadurov_AllocMesh() {
  vadurov_CompactMeshPool();
  return NextFit(VADUROV_MESH_TABLE, g_vadurov.meshCount, &g_vadurov.meshCursor, &g_vadurov.meshesInUse);
}

int8_t vadurov_PackNormal(float v) {
  // Each sign has its own scale so that both ends fill the signed byte: 0.5 gives 63 after
  // truncation, -0.5 gives -64, and 2.0 is clamped to 127.
  float f = v < 0 ? std::fmax(v, -1.0f) * 128.0f : std::fmin(v, 1.0f) * 127.0f;
  if (std::isnan(f)) f = 0.0f;
  return static_cast<int8_t>(static_cast<int32_t>(f));
}

int vadurov_BeginBuffer(void* memory, int count, int isStatic) {
  int n = Begin(VADUROV_BUFFER_TABLE, memory, count, isStatic);
  if (n < 0 || vadurov_VertexPath() != 1) return n;
  GLuint first = vrGL.glGenLists(count);
  g_vadurov.tables.bufferLists[n] = first;
  // The list stays open until vadurov_EndBuffer closes it, and the immediate calls made in between
  // are compiled into it.
  vrGL.glNewList(first, VR_GL_COMPILE);
  return n;
}

int vadurov_EndBuffer() {
  vadurovRecording& r = g_vadurovRec;
  vadurov_MeshDesc* d = r.table == VADUROV_BUFFER_TABLE ? vadurov_BufferDesc(r.current) : nullptr;
  // Replaces the count given at begin, so a buffer begun for 100 vertices and given 60 draws as
  // 60.
  if (d) d->count = static_cast<uint16_t>(r.written);
  r.bufferWrite = r.bufferStart;
  if (d && r.bufferStart && ((d->flags & VADUROV_DESC_PATH_MASK) >> VADUROV_DESC_PATH_SHIFT) == 1) vrGL.glEndList();
  return r.written;
}

// count should be the one given to vadurov_BeginBuffer, since that many list names were reserved
// there. Only the in-use bit is cleared, which leaves the path bits readable for the list test
// below.
void vadurov_FreeBuffer(int n, int count) {
  vadurov_MeshDesc* d = vadurov_BufferDesc(n);
  if (!d) return;
  d->flags &= static_cast<uint16_t>(~VADUROV_DESC_IN_USE);
  uint32_t list = g_vadurov.tables.bufferLists[n];
  // Forgetting the name means a second free deletes no list.
  g_vadurov.tables.bufferLists[n] = 0;
  if (((d->flags & VADUROV_DESC_PATH_MASK) >> VADUROV_DESC_PATH_SHIFT) == 1 && list)
    vrGL.glDeleteLists(list, count);
}

int vadurov_BeginMesh(void* memory, int count, int isStatic) {
  return Begin(VADUROV_MESH_TABLE, memory, count, isStatic);
}

// The descriptor keeps the count given at begin, unlike a buffer's, so a mesh should be filled
// completely.
void vadurov_EndMesh() { g_vadurovRec.meshWrite = g_vadurovRec.meshStart; }

void vadurov_FreeMesh(int n) {
  vadurov_MeshDesc* d = vadurov_MeshDescAt(n);
  if (!d) return;
  d->flags &= static_cast<uint16_t>(~VADUROV_DESC_IN_USE);
  g_vadurov.tables.meshLists[n] = 0;
}

void vadurov_ProjectTexCoord(const float*, float* vertex, const float* light, const float* uAxis,
                             const float* vAxis, float scale) {
  // The direction is taken before anything is stored, because the results overwrite the vertex's
  // own x and y.
  float d[3] = {light[0] - vertex[0], light[1] - vertex[1], light[2] - vertex[2]};
  float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  // A vertex exactly at the light keeps a zero direction, which avoids a division by zero and
  // gives offsets of 0.
  if (len > 0.0f) d[0] /= len, d[1] /= len, d[2] /= len;
  vertex[0] = (d[0] * uAxis[0] + d[1] * uAxis[1] + d[2] * uAxis[2]) * scale;
  vertex[1] = (d[0] * vAxis[0] + d[1] * vAxis[1] + d[2] * vAxis[2]) * scale;
}

// The calls start-up and the state cache make.
void vadurov_FillVertexStrides() {
  for (int n = 0; n < 8; ++n) {
    g_vadurovRec.strides[n] = 20 + 8 * n;
    g_vadurovRec.poolStrides[n] = 24 + 8 * n;
  }
}

// Forgets descriptors and list names without deleting any GL object, so those must be released
// beforehand.
void vadurov_ClearDescriptors() {
  vadurovModule& m = g_vadurov;
  if (m.tables.bufferDescs) std::memset(m.tables.bufferDescs, 0, size_t(VADUROV_DESCRIPTOR_SIZE) * m.bufferCount);
  if (m.tables.meshDescs) std::memset(m.tables.meshDescs, 0, size_t(VADUROV_DESCRIPTOR_SIZE) * m.meshCount);
  if (m.tables.bufferLists) std::memset(m.tables.bufferLists, 0, size_t(VADUROV_LIST_NAME_SIZE) * m.bufferCount);
  if (m.tables.meshLists) std::memset(m.tables.meshLists, 0, size_t(VADUROV_LIST_NAME_SIZE) * m.meshCount);
  g_vadurovRec.bufferData.assign(m.tables.bufferDescs ? m.bufferCount : 0, nullptr);
  g_vadurovRec.bufferSkin.assign(m.tables.bufferDescs ? m.bufferCount : 0, nullptr);
  g_vadurovRec.meshData.assign(m.tables.meshDescs ? m.meshCount : 0, nullptr);
  m.buffersInUse = m.meshesInUse = 0;
  // NextFit looks at cursor + 1, so -1 makes slot 0 the first one handed out.
  m.bufferCursor = m.meshCursor = -1;
}

void vadurov_ResetImmediateState() {
  vadurovRecording& r = g_vadurovRec;
  // With no table selected Current returns null, so attribute calls write nothing until the next
  // begin.
  r.table = VADUROV_NO_TABLE;
  r.current = -1;
  r.bufferStart = r.bufferWrite = r.meshStart = r.meshWrite = nullptr;
  r.written = r.count = 0;
  r.pushed = 0;
  g_vadurov.primitiveOpen = 0;
}

int vadurov_UnitCount() {
  return static_cast<int>((g_vadurov.caps.wordA >> VADUROV_CAPS_A_UNITS_SHIFT) & 7);
}
