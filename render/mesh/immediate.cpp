// The immediate calls: straight to GL inside a primitive, else into the
// vertex being recorded (and, for a buffer on vertex path 1, also into its
// open display list).
#include <cstring>

#include "platform/gl/gl_table.h"
#include "platform/gl/gl_values.h"
#include "render/draw/gl_ext_calls.h"
#include "render/draw/tex_gen.h"
#include "render/maths/render_maths.h"
#include "render/mesh/mesh_internal.h"
#include "render/render_internal.h"

namespace {
// Routes vertex attributes by whether a primitive is open: if one is, the value goes straight to
// GL, otherwise Target finds the current slot in caller memory and the value is stored there.
// Colour, normal and texture coordinates write into that slot without moving it. vadurov_Vertex3f
// stores the position and then advances, so a vertex's attributes must be set before its position.
// Each stored attribute also updates the descriptor flags, and the texture-set bits there decide
// how far the next step moves. Material and shininess calls go to GL in either case.
vadurovRecording& R() { return g_vadurovRec; }

vadurov_MeshDesc* Current() {
  if (R().table == VADUROV_BUFFER_TABLE) return vadurov_BufferDesc(R().current);
  if (R().table == VADUROV_MESH_TABLE) return vadurov_MeshDescAt(R().current);
  return nullptr;
}

// The vertex being written, or null when nothing may be written: no
// recording, null memory, or the begin count already reached.
uint8_t* Target(vadurov_MeshDesc** desc) {
  vadurov_MeshDesc* d = Current();
  *desc = d;
  // A recording begun for 3 vertices has written at 3 after the third, so a fourth gets null here
  // and cannot run past the caller's memory.
  if (!d || R().written >= R().count) return nullptr;
  return (d->flags & VADUROV_DESC_PACKED) ? R().meshWrite : R().bufferWrite;
}

// Only vadurov_BeginBuffer opens a display list, so packed meshes must not echo their calls:
// outside a list they would change live GL state.
bool OnListPath(const vadurov_MeshDesc* d) {
  return !(d->flags & VADUROV_DESC_PACKED) && vadurov_VertexPath() == 1;
}

// Truncates instead of rounding: 0.5 becomes 127.5 and is stored as 127. There is no clamp, so v
// must lie in 0 to 1.
uint8_t ToByte(float v) { return static_cast<uint8_t>(static_cast<int32_t>(v * 255.0f)); }

void StoreColour(uint8_t r, uint8_t g, uint8_t b, uint8_t a, bool floats, float fr, float fg, float fb, float fa) {
  vadurov_MeshDesc* d;
  uint8_t* v = Target(&d);
  if (!v) return;
  // The colour sits at byte 4 of a packed vertex and byte 12 of a buffer vertex, but both keep
  // red, green, blue, alpha in a row, so one write serves both.
  size_t at = (d->flags & VADUROV_DESC_PACKED) ? offsetof(vadurov_PackedVertex, red) : offsetof(vadurov_Vertex, red);
  v[at] = r, v[at + 1] = g, v[at + 2] = b, v[at + 3] = a;
  d->flags |= VADUROV_DESC_COLOUR;
  if (OnListPath(d)) {
    // The list gets the caller's unrounded floats, while the vertex memory holds only their bytes.
    if (floats)
      vrGL.glColor4f(fr, fg, fb, fa);
    else
      vrGL.glColor4ub(r, g, b, a);
  }
}

const GLenum kMaterial[4] = {VR_GL_DIFFUSE, VR_GL_AMBIENT, VR_GL_EMISSION, VR_GL_SPECULAR};
}  // namespace

GLenum vadurov_PrimitiveOf(int kind) {
  static const GLenum kKinds[VADUROV_PRIMITIVE_KINDS] = {VR_GL_POINTS,         VR_GL_LINES,     VR_GL_TRIANGLES,
                                                         VR_GL_TRIANGLE_STRIP, VR_GL_TRIANGLE_FAN, VR_GL_TRIANGLES,
                                                         VR_GL_QUADS};
  return kind >= 0 && kind < VADUROV_PRIMITIVE_KINDS ? kKinds[kind] : VR_GL_TRIANGLES;
}

void vadurov_Begin(int kind, const float* matrix) {
  vrGL.glMatrixMode(VR_GL_TEXTURE);
  vrGL.glLoadIdentity();
  vrGL.glMatrixMode(VR_GL_MODELVIEW);
  vrGL.glPushMatrix();
  if (matrix) {
    // Loading replaces the pushed copy, so matrix applies on top of the view alone. Without a
    // matrix the current model-view stays in force.
    vrGL.glLoadMatrixf(g_vadurov.modelView);
    vrGL.glMultMatrixf(matrix);
  }
  // GL rejects matrix calls between glBegin and glEnd, so all matrix work is finished before this.
  vrGL.glBegin(vadurov_PrimitiveOf(kind));
  g_vadurov.primitiveOpen = 1;
  R().pushed = 1;
}

void vadurov_PopBeginMatrix() {
  if (!R().pushed) return;
  // Cleared before the pop so that a second call leaves the matrix stack alone.
  R().pushed = 0;
  vrGL.glMatrixMode(VR_GL_MODELVIEW);
  vrGL.glPopMatrix();
}

void vadurov_End() {
  if (!g_vadurov.primitiveOpen) return;
  // The primitive must be closed first, because the pop that follows is not allowed inside it.
  vrGL.glEnd();
  vadurov_PopBeginMatrix();
  g_vadurov.primitiveOpen = 0;
}

int vadurov_PrimitiveOpen() { return g_vadurov.primitiveOpen; }

void vadurov_Color4f(float a, float r, float g, float b) {
  if (g_vadurov.primitiveOpen) {
    vrGL.glColor4f(r, g, b, a);
    return;
  }
  StoreColour(ToByte(r), ToByte(g), ToByte(b), ToByte(a), true, r, g, b, a);
}

void vadurov_Color4ub(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
  if (g_vadurov.primitiveOpen) {
    vrGL.glColor4ub(r, g, b, a);
    return;
  }
  StoreColour(r, g, b, a, false, 0, 0, 0, 0);
}

void vadurov_Normal3f(float x, float y, float z) {
  if (g_vadurov.primitiveOpen) {
    vrGL.glNormal3f(x, y, z);
    return;
  }
  vadurov_MeshDesc* d;
  uint8_t* v = Target(&d);
  if (!v || (d->flags & VADUROV_DESC_PACKED)) return;  // packed vertices carry no normal
  int8_t n[3] = {vadurov_PackNormal(x), vadurov_PackNormal(y), vadurov_PackNormal(z)};
  std::memcpy(v + offsetof(vadurov_Vertex, nx), n, 3);
  d->flags |= VADUROV_DESC_NORMAL;
  if (OnListPath(d)) vrGL.glNormal3b(n[0], n[1], n[2]);
}

void vadurov_TexCoord2f(int unit, float s, float t) {
  if (g_vadurov.primitiveOpen) {
    // Without multitexture support the unit is ignored and the coordinates go to the single
    // texture unit.
    if (g_vadurov.pathLevel >= 1 && vrGLExt.glMultiTexCoord2fARB)
      vadurov_glMultiTexCoord2f(VR_GL_TEXTURE0_ARB + static_cast<GLenum>(unit), s, t);
    else
      vrGL.glTexCoord2f(s, t);
    return;
  }
  if (unit < 0 || unit >= VADUROV_MAX_SETS) return;
  vadurov_MeshDesc* d;
  uint8_t* v = Target(&d);
  if (!v) return;
  bool packed = (d->flags & VADUROV_DESC_PACKED) != 0;
  // A packed vertex has room for units 0 and 1 only.
  if (!packed || unit < 2) {
    // Unit 1 lands at 20 + 8 = 28 in a buffer vertex and at 8 + 8 = 16 in a packed one.
    float st[2] = {s, t};
    std::memcpy(v + (packed ? 8 : 20) + 8 * unit, st, sizeof st);
  }
  // The set count becomes unit + 1 instead of the highest seen so far, so units must be given in
  // ascending order: 0 then 1 leaves 2 sets, a stride of 36.
  d->flags = static_cast<uint16_t>((d->flags & ~VADUROV_DESC_SETS_MASK) |
                                   ((((unit + 1) & 7) << VADUROV_DESC_SETS_SHIFT) & VADUROV_DESC_SETS_MASK) |
                                   VADUROV_DESC_TEXCOORD);
  if (OnListPath(d) && unit == 0) {
    vrGL.glMatrixMode(VR_GL_TEXTURE);
    if (g_vadurov.tables.texMatrices && g_vadurov.unitCount > 0) vrGL.glLoadMatrixf(g_vadurov.tables.texMatrices);
    vrGL.glTexCoord2f(s, t);
  }
}

void vadurov_Vertex3f(float x, float y, float z) {
  if (g_vadurov.primitiveOpen) {
    vrGL.glVertex3f(x, y, z);
    return;
  }
  vadurov_MeshDesc* d;
  uint8_t* v = Target(&d);
  if (!v) return;
  if (d->flags & VADUROV_DESC_PACKED) {
    // Packed positions are whole numbers that must fit 16 bits, and z is dropped.
    int16_t xy[2] = {static_cast<int16_t>(vrFloatToInt(x)), static_cast<int16_t>(vrFloatToInt(y))};
    std::memcpy(v, xy, sizeof xy);
    R().meshWrite += sizeof(vadurov_PackedVertex);
  } else {
    float p[3] = {x, y, z};
    std::memcpy(v, p, sizeof p);
    if (OnListPath(d)) vrGL.glVertex3f(x, y, z);
    R().bufferWrite += vadurov_VertexStride(vadurov_DescSets(d));
  }
  ++R().written;
}

// Takes alpha first but hands GL red, green, blue, alpha. Any other param is refused before it can
// index kMaterial.
void vadurov_Material4f(float a, float r, float g, float b, int param) {
  if (param < 0 || param > 3) return;
  const float c[4] = {r, g, b, a};
  vrGL.glMaterialfv(VR_GL_FRONT_AND_BACK, kMaterial[param], c);
}

void vadurov_Material4ub(int a, int r, int g, int b, int param) {
  if (param < 0 || param > 3) return;
  // About 1/255, so 255 becomes roughly 1.0 and 128 roughly 0.502.
  const float k = 0.003921569f;
  const float c[4] = {static_cast<int16_t>(r) * k, static_cast<int16_t>(g) * k, static_cast<int16_t>(b) * k,
                      static_cast<int16_t>(a) * k};
  vrGL.glMaterialfv(VR_GL_FRONT, kMaterial[param], c);
}

void vadurov_Shininessf(float value) { vrGL.glMaterialf(VR_GL_FRONT, VR_GL_SHININESS, value); }
void vadurov_Shininessi(uint8_t value) { vrGL.glMaterialf(VR_GL_FRONT, VR_GL_SHININESS, static_cast<float>(value)); }
