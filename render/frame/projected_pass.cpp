// The projected-texture pass over its slots.
#include "render/frame/projected_pass.h"

#include <vector>

#include "platform/gl/gl_table.h"
#include "platform/gl/gl_values.h"
#include "render/draw/gl_ext_calls.h"
#include "render/maths/render_maths.h"
#include "render/render_internal.h"
#include "render/screen/screen.h"
#include "render/texture/texture_record.h"

namespace {
// Projects depth textures drawn from a light's view, one slot per projector. A phase 0
// vadurov_ShadowBind stores the current projection and modelview in the slot and binds the texture
// on unit 0. The scene is then drawn between vadurov_ShadowBeginCapture and
// vadurov_ShadowEndCapture, which copies the result into the texture bound at that moment. A later
// bind with a non-zero phase turns the stored matrices into coordinate planes on another unit,
// while a texture index outside the table releases the slot.
enum { NONE = 65535 };
struct Slot {
  float projection[16];
  float view[16];
};
std::vector<Slot> g_slots;  // the light matrices, beside the block's slot words
int g_active = 0;
uint8_t g_marker = 0;
// Column-major map from -1..1 to 0..1: x = -1 gives 0.5 * -1 + 0.5 = 0, and x = 1 gives 1.
const float kBias[16] = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1.0f};
const float kBorder[4] = {1.0f, 0, 0, 0};

bool Any() { return g_vadurov.projectorCount > 0 && g_vadurov.tables.projectors; }
bool InRange(int slot) { return Any() && slot >= 0 && static_cast<uint32_t>(slot) < g_vadurov.projectorCount; }
uint32_t& SlotTexture(int slot) { return g_vadurov.tables.projectors[slot]; }
// Needs a slot that passed InRange. Growing the vector zero-fills new matrices and can move the
// old ones, so do not keep the reference across a rise in projectorCount.
Slot& Matrices(int slot) {
  if (g_slots.size() < g_vadurov.projectorCount) g_slots.resize(g_vadurov.projectorCount);
  return g_slots[static_cast<size_t>(slot)];
}
bool Rectangle() { return (g_vadurov.caps.wordA & VADUROV_CAPS_A_PROJECTOR_DEPTH) != 0; }
GLenum Target() { return Rectangle() ? VR_GL_TEXTURE_RECTANGLE_NV : VR_GL_TEXTURE_2D; }
bool InTable(int n) { return n >= 0 && static_cast<uint32_t>(n) < g_vadurov.textureCount && g_vadurov.tables.textures; }
GLuint NameOf(int n) {
  return reinterpret_cast<const vadurov_TextureRecord*>(g_vadurov.tables.textures)[n].glName;
}

void TextureParameters(int n, GLint compare) {
  GLenum t = Target();
  vrGL.glBindTexture(t, NameOf(n));
  vrGL.glTexParameterfv(t, VR_GL_TEXTURE_BORDER_COLOR, kBorder);
  vrGL.glTexParameteri(t, VR_GL_TEXTURE_MIN_FILTER, static_cast<GLint>(g_vadurov.projectedFilter));
  vrGL.glTexParameteri(t, VR_GL_TEXTURE_MAG_FILTER, static_cast<GLint>(g_vadurov.projectedFilter));
  vrGL.glTexParameteri(t, VR_GL_TEXTURE_WRAP_S, static_cast<GLint>(g_vadurovWrapTable[1]));
  vrGL.glTexParameteri(t, VR_GL_TEXTURE_WRAP_T, static_cast<GLint>(g_vadurovWrapTable[1]));
  vrGL.glTexParameteri(t, VR_GL_TEXTURE_COMPARE_SGIX, compare);
  vrGL.glTexParameteri(t, VR_GL_TEXTURE_COMPARE_OPERATOR_SGIX, VR_GL_TEXTURE_LEQUAL_R_SGIX);
}

// Plane i is row i of a column-major matrix, so S takes elements 0, 4, 8 and 12. GL multiplies
// each eye plane by the inverse of the modelview current at this call, so that matrix must be in
// place beforehand.
void Planes(const float* rows) {
  static const GLenum kCoord[4] = {VR_GL_S, VR_GL_T, VR_GL_R, VR_GL_Q};
  static const GLenum kGen[4] = {VR_GL_TEXTURE_GEN_S, VR_GL_TEXTURE_GEN_T, VR_GL_TEXTURE_GEN_R, VR_GL_TEXTURE_GEN_Q};
  for (int i = 0; i < 4; ++i) {
    const float plane[4] = {rows[i], rows[4 + i], rows[8 + i], rows[12 + i]};
    vrGL.glTexGeni(kCoord[i], VR_GL_TEXTURE_GEN_MODE, VR_GL_EYE_LINEAR);
    vrGL.glTexGenfv(kCoord[i], VR_GL_EYE_PLANE, plane);
  }
  (void)kGen;
}

void Generation(bool on) {
  static const GLenum kGen[4] = {VR_GL_TEXTURE_GEN_S, VR_GL_TEXTURE_GEN_T, VR_GL_TEXTURE_GEN_R, VR_GL_TEXTURE_GEN_Q};
  for (GLenum g : kGen) on ? vrGL.glEnable(g) : vrGL.glDisable(g);
}
}  // namespace

int vadurov_ShadowSlotTexture(int slot) { return InRange(slot) ? static_cast<int>(SlotTexture(slot)) : -1; }

void vadurov_ShadowBeginCapture() {
  if (!Any()) return;
  vrGL.glViewport(0, 0, static_cast<GLsizei>(g_vadurov.depthCopyWidth), static_cast<GLsizei>(g_vadurov.depthCopyHeight));
  vrGL.glColorMask(0, 0, 0, 0);
  vrGL.glDisable(VR_GL_LIGHTING);
  vrGL.glDisable(VR_GL_FOG);
  // The offset amounts are not set here; in this pass they come from the glPolygonOffset call of a
  // projecting vadurov_ShadowBind.
  vrGL.glEnable(VR_GL_POLYGON_OFFSET_FILL);
}

void vadurov_ShadowEndCapture() {
  if (!Any()) return;
  vrGL.glCopyTexSubImage2D(Target(), 0, 0, 0, 0, 0, static_cast<GLsizei>(g_vadurov.depthCopyWidth),
                           static_cast<GLsizei>(g_vadurov.depthCopyHeight));
  if (vrGL.glGetError() != VR_GL_NO_ERROR) return;
  // The capture switched these off without touching enableWord, so the word still tells which of
  // them were on.
  if (g_vadurov.enableWord & VADUROV_BIT_LIGHTING) vrGL.glEnable(VR_GL_LIGHTING);
  if (g_vadurov.enableWord & VADUROV_BIT_FOG) vrGL.glEnable(VR_GL_FOG);
  vrGL.glColorMask(1, 1, 1, 1);
  vrGL.glDisable(VR_GL_POLYGON_OFFSET_FILL);
  vrGL.glViewport(0, 0, g_vadurov.screen.width, g_vadurov.screen.height);
}

void vadurov_ShadowCompareOff() {
  if (!Any()) return;
  if (g_vadurov.caps.wordB & (1u << 24)) vrGL.glDisable(0x8522);
}

void vadurov_ShadowResetPlanes() {
  if (!Any()) return;
  vrGL.glMatrixMode(VR_GL_MODELVIEW);
  vrGL.glPushMatrix();
  // With an identity modelview the planes are stored exactly as given.
  vrGL.glLoadIdentity();
  float identity[16];
  vadurov_MatrixIdentity(identity);
  Planes(identity);
  vrGL.glPopMatrix();
  Generation(false);
}

void vadurov_ShadowSetPlanes(int slot) {
  if (!InRange(slot)) return;
  float bias[16], m[16], out[16];
  vadurov_MatrixCopy(bias, kBias);
  if (Rectangle()) {
    float w = static_cast<float>(g_vadurov.depthCopyWidth), h = static_cast<float>(g_vadurov.depthCopyHeight);
    // Rectangle textures are addressed in texels, not 0..1. With a width of 512, x = -1 gives 256
    // * -1 + 256 = 0 and x = 1 gives 512.
    bias[0] *= w, bias[12] *= w, bias[5] *= h, bias[13] *= h;
  }
  vadurov_MatrixMultiply(m, bias, Matrices(slot).projection);
  vadurov_MatrixMultiply(out, m, Matrices(slot).view);
  Planes(out);
  Generation(true);
}

void vadurov_ShadowBind(int slot, int texture, int phase, float offsetFactor, float offsetUnits) {
  if (!InRange(slot)) return;
  uint32_t& bound = SlotTexture(slot);
  int units = static_cast<int>((g_vadurov.caps.wordA >> VADUROV_CAPS_A_UNITS_SHIFT) & 7);
  if (!InTable(texture)) {
    // The mask turns an index of -1 into 65535, which is NONE.
    if (static_cast<uint32_t>(texture) != bound || g_active) bound = static_cast<uint32_t>(texture) & 0xFFFF;
    if (!phase) return;
    // Releasing slot 0 releases slots 1 to 7 as well.
    if (slot == 0) {
      g_marker = 0;
      g_active = 0;
      for (uint32_t s = 1; s < g_vadurov.projectorCount && s < 8; ++s) SlotTexture(static_cast<int>(s)) = NONE;
    }
    vadurov_ShadowCompareOff();
    vadurov_ShadowResetPlanes();
    g_active = slot;
    // Texturing goes off from the slot's unit upwards: with currentUnit 1, slot 1 and 4 units,
    // units 2 and 3 are disabled.
    for (int u = g_vadurov.currentUnit + slot; u < units; ++u) {
      vadurov_glActiveTexture(VR_GL_TEXTURE0_ARB + static_cast<GLenum>(u));
      if (Rectangle()) vrGL.glDisable(VR_GL_TEXTURE_RECTANGLE_NV);
      vrGL.glDisable(VR_GL_TEXTURE_2D);
    }
    return;
  }
  if (phase == 0) {
    vadurov_MatrixCopy(Matrices(slot).projection, g_vadurov.projection);
    vadurov_MatrixCopy(Matrices(slot).view, g_vadurov.modelView);
    vadurov_glActiveTexture(VR_GL_TEXTURE0_ARB);
    vrGL.glEnable(Target());
    // Depth comparison stays off while the texture is a copy target; the projecting bind turns it
    // on.
    TextureParameters(texture, 0);
    vrGL.glMatrixMode(VR_GL_TEXTURE);
    vrGL.glLoadIdentity();
    return;
  }
  // Binding the same texture again leaves planes and polygon offset as they are; a release in
  // between makes the next bind take full effect.
  if (static_cast<uint32_t>(texture) == bound) return;
  bound = static_cast<uint32_t>(texture);
  g_active = slot;
  vadurov_glActiveTexture(VR_GL_TEXTURE0_ARB + static_cast<GLenum>(g_vadurov.currentUnit + slot));
  vrGL.glMatrixMode(VR_GL_TEXTURE);
  vrGL.glLoadIdentity();
  vrGL.glEnable(Target());
  TextureParameters(texture, 1);
  vrGL.glTexEnvi(VR_GL_TEXTURE_ENV, VR_GL_TEXTURE_ENV_MODE, VR_GL_MODULATE);
  vrGL.glTexEnvf(VR_GL_TEXTURE_ENV, VR_GL_RGB_SCALE_ARB, 1.0f);
  vrGL.glPolygonOffset(offsetFactor, offsetUnits);
  vadurov_ShadowSetPlanes(slot);
}
