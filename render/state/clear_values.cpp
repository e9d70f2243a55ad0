// Cached clear colour and depth, ambient light and fog. Colours come alpha
// first; packed words are 0xAARRGGBB; the getters answer the bytes in memory
// order red, green, blue, alpha.
#include "platform/gl/gl_table.h"
#include "platform/gl/gl_values.h"
#include "render/render_internal.h"
#include "render/state/render_states.h"

namespace {
// Keeps the clear colour, clear depth, ambient light and fog in the module record and sends each
// to GL as it is set, whether or not it changed. Float setters derive the packed word and packed
// setters derive the floats, so both forms of the clear and ambient colours stay in step. Getters
// answer from the record and do not ask GL.
uint32_t Pack(const float* argb) {
  uint32_t out = 0;
  // Truncates instead of rounding: alpha 1, red 0.5 and the rest 0 give 0xFF7F0000. Components are
  // expected within 0 to 1; above that the mask wraps them, so 2.0 becomes 0xFE.
  for (int i = 0; i < 4; ++i) out |= (static_cast<uint32_t>(argb[i] * 255.0f) & 0xFFu) << (24 - 8 * i);
  return out;
}
void Unpack(uint32_t word, float* argb) {
  for (int i = 0; i < 4; ++i) argb[i] = static_cast<float>((word >> (24 - 8 * i)) & 0xFFu) * (1.0f / 255.0f);
}
// 0xAARRGGBB to the bytes red, green, blue, alpha in memory.
uint32_t MemoryOrder(uint32_t argb) {
  uint32_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  // 0x11223344 becomes 0x11443322, which a little-endian machine stores as the bytes 22 33 44 11.
  return r | (g << 8) | (b << 16) | (a << 24);
}
void SendClearColour() {
  const float* c = g_vadurov.clearColour;
  // GL gets alpha 0; the caller's alpha lives on only in the record and the packed getter.
  vrGL.glClearColor(c[1], c[2], c[3], 0.0f);
}
void SendAmbient() {
  const float* c = g_vadurov.ambient;
  // The record is alpha first and GL wants alpha last, hence the reordering.
  const GLfloat rgba[4] = {c[1], c[2], c[3], c[0]};
  vrGL.glLightModelfv(VR_GL_LIGHT_MODEL_AMBIENT, rgba);
}
}  // namespace

void vadurov_SetClearColor(float a, float r, float g, float b) {
  float* c = g_vadurov.clearColour;
  c[0] = a, c[1] = r, c[2] = g, c[3] = b;
  g_vadurov.clearPacked = Pack(c);
  SendClearColour();
}

void vadurov_SetClearColorPacked(uint32_t argb) {
  Unpack(argb, g_vadurov.clearColour);
  // Stores the caller's word itself, so the getter returns exactly those bits whatever the float
  // conversion does.
  g_vadurov.clearPacked = argb;
  SendClearColour();
}

uint32_t vadurov_GetClearColorPacked() { return MemoryOrder(g_vadurov.clearPacked); }

void vadurov_SetClearDepth(double value) {
  g_vadurov.clearDepth = value;
  vrGL.glClearDepth(value);
}

double vadurov_GetClearDepth() { return g_vadurov.clearDepth; }

void vadurov_SetAmbient(float a, float r, float g, float b) {
  float* c = g_vadurov.ambient;
  c[0] = a, c[1] = r, c[2] = g, c[3] = b;
  g_vadurov.ambientPacked = Pack(c);
  SendAmbient();
}

void vadurov_SetAmbientPacked(uint32_t argb) {
  Unpack(argb, g_vadurov.ambient);
  g_vadurov.ambientPacked = argb;
  SendAmbient();
}

uint32_t vadurov_GetAmbientPacked() { return MemoryOrder(g_vadurov.ambientPacked); }

void vadurov_SetFog(float start, float end, float a, float r, float g, float b) {
  vadurovModule& m = g_vadurov;
  m.fogStart = start, m.fogEnd = end;
  m.fogColour[0] = a, m.fogColour[1] = r, m.fogColour[2] = g, m.fogColour[3] = b;
  // Linear fog fades by (end - distance) / (end - start): with 10 and 50, a fragment at distance
  // 20 keeps 0.75 of its colour. Switching fog on is a separate render state.
  vrGL.glFogi(VR_GL_FOG_MODE, VR_GL_LINEAR);
  vrGL.glFogf(VR_GL_FOG_START, start);
  vrGL.glFogf(VR_GL_FOG_END, end);
  const GLfloat rgba[4] = {r, g, b, a};
  vrGL.glFogfv(VR_GL_FOG_COLOR, rgba);
  vrGL.glFogi(VR_GL_FOG_COORDINATE_SOURCE_EXT, VR_GL_FRAGMENT_DEPTH_EXT);
}

void vadurov_SetFogBytes(float start, float end, int a, int r, int g, int b) {
  const float k = 1.0f / 255.0f;
  vadurov_SetFog(start, end, a * k, r * k, g * k, b * k);
}

// Fog has no cached word, so it is packed from the floats at each call.
uint32_t vadurov_GetFogColorPacked() { return MemoryOrder(Pack(g_vadurov.fogColour)); }
float vadurov_GetFogStart() { return g_vadurov.fogStart; }
float vadurov_GetFogEnd() { return g_vadurov.fogEnd; }

int vadurov_SetSpareValue(int v) {
  g_vadurov.spareValue = v;
  return v;
}
