// Buffer-object uploads, refreshes and releases.
#include "render/pools/pools.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/gl/gl_values.h"
#include "render/draw/draw_tables.h"
#include "render/draw/gl_ext_calls.h"
#include "render/maths/render_maths.h"
#include "render/mesh/mesh_internal.h"
#include "render/render_internal.h"

namespace {
// Copies static vertices from caller memory into GL buffer objects when the path level is 4; at
// other levels the upload calls just note the memory address. Meshes go up as they are, while
// buffers are first converted to one fixed vertex layout. The resident flag keeps an uploaded
// descriptor from being uploaded again, and a rebuild clears it to force a new upload. Refreshing
// refills an existing object, and freeing deletes it.
void MakeResident(vadurov_MeshDesc* d, const void* bytes, size_t size) {
  d->flags |= VADUROV_DESC_RESIDENT;
  GLuint name = 0;
  vadurov_glGenBuffers(1, &name);
  if (!name) {
    // No object was made, so the flag set above is taken back.
    d->flags &= static_cast<uint16_t>(~VADUROV_DESC_RESIDENT);
    return;
  }
  vadurov_glBindBuffer(VR_GL_ARRAY_BUFFER_ARB, name);
  d->resident = name;
  vadurov_glBufferData(VR_GL_ARRAY_BUFFER_ARB, static_cast<GLsizeiptrARB>(size), bytes, VR_GL_STATIC_DRAW_ARB);
  // Left bound, the buffer would turn the next client-array pointers into
  // offsets inside it.
  vadurov_glBindBuffer(VR_GL_ARRAY_BUFFER_ARB, 0);
}

void UploadBufferDesc(vadurov_MeshDesc* d) {
  int sets = vadurov_DescSets(d);
  // The resident layout has room for two texture sets, so a buffer with more stays in caller
  // memory.
  if (sets > 2) {
    d->flags &= static_cast<uint16_t>(~VADUROV_DESC_RESIDENT);
    return;
  }
  std::vector<vadurov_ResidentVertex> converted;
  try {
    converted.resize(d->count);
  } catch (...) {
    // Running out of memory is not fatal: the buffer is left without an object.
    return;
  }
  vadurov_ToResident(converted.data(), vadurov_DescData(d), d->count, sets);
  MakeResident(d, converted.data(), converted.size() * sizeof(vadurov_ResidentVertex));
}

void UploadMeshDesc(vadurov_MeshDesc* d) {
  if (vadurov_DescSets(d) >= 3) return;
  MakeResident(d, vadurov_DescData(d), size_t(d->count) * sizeof(vadurov_PackedVertex));
}

// Clearing the name makes a second call harmless, since 0 is skipped.
void DeleteObject(vadurov_MeshDesc* d) {
  GLuint name = d->resident;
  if (name) vadurov_glDeleteBuffers(1, &name);
  d->resident = 0;
}
}  // namespace

void vadurov_ToResident(vadurov_ResidentVertex* out, const uint8_t* in, int count, int sets) {
  if (sets > 2) sets = 2;
  int stride = vadurov_VertexStride(sets);
  for (int i = 0; i < count; ++i, in += stride) {
    vadurov_Vertex v;
    // Copied out because the byte pointer need not be aligned for floats.
    std::memcpy(&v, in, sizeof v);
    vadurov_ResidentVertex& r = out[i];
    // Sets the source lacks end up as zeros instead of stray memory.
    std::memset(&r, 0, sizeof r);
    r.x = v.x, r.y = v.y, r.z = v.z;
    r.nx = vadurov_ByteToNormal(v.nx), r.ny = vadurov_ByteToNormal(v.ny), r.nz = vadurov_ByteToNormal(v.nz);
    r.red = v.red, r.green = v.green, r.blue = v.blue, r.alpha = v.alpha;
    // The sets follow the 20-byte vertex at 8 bytes each, so the first starts at 20 and the second
    // at 28.
    if (sets >= 1) std::memcpy(&r.s0, in + 20, 8);
    if (sets >= 2) std::memcpy(&r.s1, in + 28, 8);
  }
}

void vadurov_UploadBuffer(int n, void* data, int isStatic) {
  vadurov_MeshDesc* d = vadurov_BufferDesc(n);
  if (!d) return;
  // Stored at every path level, and before the upload, which reads the vertices back through the
  // descriptor.
  vadurov_SetDescData(d, VADUROV_BUFFER_TABLE, n, static_cast<uint8_t*>(data));
  if (isStatic) d->flags |= VADUROV_DESC_UPLOADED_STATIC;
  // The static bit tested here comes from the begin call; isStatic only sets the separate uploaded
  // bit.
  if (g_vadurov.pathLevel == 4 && data && !(d->flags & VADUROV_DESC_RESIDENT) && (d->flags & VADUROV_DESC_STATIC))
    UploadBufferDesc(d);
}

void vadurov_UploadVertexBuffer(int n, void* data) {
  vadurov_MeshDesc* d = vadurov_MeshDescAt(n);
  if (!d) return;
  vadurov_SetDescData(d, VADUROV_MESH_TABLE, n, static_cast<uint8_t*>(data));
  d->spare = 0;
  if (g_vadurov.pathLevel == 4 && data && !(d->flags & VADUROV_DESC_RESIDENT) && (d->flags & VADUROV_DESC_STATIC))
    UploadMeshDesc(d);
}

void vadurov_Nop(int, void*) {}

void vadurov_FreeBufferObject(int n) {
  vadurov_MeshDesc* d = vadurov_BufferDesc(n);
  if (g_vadurov.pathLevel == 4 && d && vadurov_DescData(d) && (d->flags & VADUROV_DESC_STATIC)) DeleteObject(d);
}

void vadurov_FreeMeshObject(int n) {
  vadurov_MeshDesc* d = vadurov_MeshDescAt(n);
  if (g_vadurov.pathLevel == 4 && d && vadurov_DescData(d) && (d->flags & VADUROV_DESC_STATIC)) DeleteObject(d);
}

void vadurov_ReleaseBufferObjects() {
  if (g_vadurov.pathLevel != 4) return;
  for (uint32_t i = 0; i < g_vadurov.bufferCount; ++i) {
    vadurov_MeshDesc* d = vadurov_BufferDesc(static_cast<int>(i));
    // vadurov_DescData returns null for a null descriptor, so the flags are read only when there
    // is one.
    if (vadurov_DescData(d) && (d->flags & VADUROV_DESC_IN_USE)) DeleteObject(d);
  }
}

void vadurov_RebuildVertexPools() {
  if (g_vadurov.pathLevel != 3 && g_vadurov.pathLevel != 4) return;
  const uint16_t kept = VADUROV_DESC_IN_USE | VADUROV_DESC_STATIC;
  for (uint32_t i = 0; i < g_vadurov.bufferCount; ++i) {
    vadurov_MeshDesc* d = vadurov_BufferDesc(static_cast<int>(i));
    // Both bits are required: a freed slot or a non-static buffer is passed over even if its
    // memory is still recorded.
    if (!vadurov_DescData(d) || (d->flags & kept) != kept) continue;
    // Left set, this bit would make the upload below skip the buffer.
    d->flags &= static_cast<uint16_t>(~VADUROV_DESC_RESIDENT);
    // Passing 0 leaves the uploaded bit as it was.
    vadurov_UploadBuffer(static_cast<int>(i), vadurov_DescData(d), 0);
  }
  for (uint32_t i = 0; i < g_vadurov.meshCount; ++i) {
    vadurov_MeshDesc* d = vadurov_MeshDescAt(static_cast<int>(i));
    if (!vadurov_DescData(d) || (d->flags & kept) != kept) continue;
    d->flags &= static_cast<uint16_t>(~VADUROV_DESC_RESIDENT);
    vadurov_UploadVertexBuffer(static_cast<int>(i), vadurov_DescData(d));
  }
}

void vadurov_RefreshMesh(int n, const void* data) {
  vadurov_MeshDesc* d = vadurov_MeshDescAt(n);
  // Only an existing object is refilled; a mesh that was never uploaded is left alone.
  if (g_vadurov.pathLevel != 4 || !d || !data || !d->resident) return;
  vadurov_glBindBuffer(VR_GL_ARRAY_BUFFER_ARB, d->resident);
  // Sized by the descriptor's count, so data must hold that many 24-byte packed vertices: 100 need
  // 2400 bytes.
  vadurov_glBufferData(VR_GL_ARRAY_BUFFER_ARB, static_cast<GLsizeiptrARB>(d->count) * 24, data, VR_GL_STATIC_DRAW_ARB);
}

void vadurov_RefreshBuffer(int n, const void* data) {
  vadurov_MeshDesc* d = vadurov_BufferDesc(n);
  if (g_vadurov.pathLevel != 4 || !d || !data || !d->resident) return;
  vadurov_glBindBuffer(VR_GL_ARRAY_BUFFER_ARB, d->resident);
  vadurov_glBufferData(VR_GL_ARRAY_BUFFER_ARB,
                       static_cast<GLsizeiptrARB>(d->count) * vadurov_VertexStride(vadurov_DescSets(d)), data,
                       VR_GL_STATIC_DRAW_ARB);
}

// Gives null both for an index outside the table and for a buffer without memory.
void* vadurov_GetBufferData(int n) { return vadurov_DescData(vadurov_BufferDesc(n)); }

// Called before each buffer allocation; there is no pool to compact, so it does nothing.
void vadurov_CompactBufferPool() {}
void vadurov_CompactMeshPool() {}
void vadurov_ResetVertexPools() {}
// Path level 3 needs the NV vertex-array range, which this host never has.
int vadurov_SetupVertexArrayRange() { return 0; }
