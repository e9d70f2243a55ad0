// The capability query: limits, light and unit counts, the texture-format
// probe, the accumulation test, the edge-clamp wrap and the description line.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/gl/gl_loader.h"
#include "platform/gl/gl_values.h"
#include "render/render_internal.h"
#include "render/setup/accum_internal.h"
#include "render/texture/texture_record.h"

namespace {
const char* Text(GLenum name) { return reinterpret_cast<const char*>(vrGL.glGetString(name)); }

GLint Integer(GLenum pname) {
  GLint v = 0;
  vrGL.glGetIntegerv(pname, &v);
  return v;
}

int NamesSoftware(const char* renderer) {
  static const char* const kNames[] = {"mesa", "Mesa", "microsoft", "Software"};
  for (const char* n : kNames)
    if (std::strstr(renderer, n)) return 1;
  return 0;
}

// The description: the level's prefix, the vendor, then the GL version, the
// "Specs" text and (when it is short enough) the renderer, cut at 255
// characters.
void Describe(vadurov_Caps& caps, int level, const char* vendor, const char* renderer) {
  static const char* const kPrefix[] = {"REF GL 1.1: -", "REF GL 1.2: -", "REF GL 1.3: -", "T&L: -", "T&L: -"};
  std::string d = kPrefix[level < 0 || level > 4 ? 0 : level];
  d += vendor;
  std::string lower = vendor;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const char* specs = (level == 3 && lower.find("nvidia") != std::string::npos) ? "NV Ext" : "none";
  int major = (g_vrGLLevel >> 8) & 0xFF, minor = g_vrGLLevel & 0xFF;
  char tail[512];
  if (std::strlen(renderer) < 128)
    std::snprintf(tail, sizeof tail, "- certified %d.%d Specs: %s.(%s) ", major, minor, specs, renderer);
  else
    std::snprintf(tail, sizeof tail, "- certified %d.%d Specs: %s.", major, minor, specs);
  d += tail;
  std::snprintf(caps.description, sizeof caps.description, "%s", d.c_str());
}
}  // namespace

void vadurov_QueryCaps() {
  vadurovModule& r = g_vadurov;
  vadurov_Caps caps = r.caps;
  caps.wordA = (caps.wordA | VADUROV_CAPS_A_SET) & ~VADUROV_CAPS_A_CLEARED;
  caps.wordB |= VADUROV_CAPS_B_SET;
  r.caps.wordA |= VADUROV_CAPS_A_WINDOWED_OK;  // windowed mode is allowed whatever follows

  const char* vendor = Text(VR_GL_VENDOR);
  const char* renderer = Text(VR_GL_RENDERER);
  if (!vendor || !renderer) return;  // no context yet

  r.softwareRenderer = NamesSoftware(renderer);

  caps.minTextureWidth = caps.minTextureHeight = 32;
  caps.spare64a = caps.spare64b = 64;
  GLint maxSize = Integer(VR_GL_MAX_TEXTURE_SIZE);
  caps.maxTextureWidth = caps.maxTextureHeight = static_cast<uint32_t>(maxSize);
  GLint max3D = Integer(VR_GL_MAX_3D_TEXTURE_SIZE);
  caps.max3DWidth = caps.max3DHeight = static_cast<uint32_t>(max3D);
  caps.max3DDepth = max3D ? static_cast<uint32_t>(max3D) : 1u;
  caps.stencilBits = static_cast<uint32_t>(Integer(VR_GL_STENCIL_BITS));

  // Lights, then units read into the same integer: a driver that does not
  // know the unit query leaves the light count there.
  GLint count = 0;
  vrGL.glGetIntegerv(VR_GL_MAX_LIGHTS, &count);
  uint32_t lights = count < 0 ? 0u : count > 7 ? 7u : static_cast<uint32_t>(count);
  caps.wordA = (caps.wordA & ~(7u << VADUROV_CAPS_A_LIGHTS_SHIFT)) | (lights << VADUROV_CAPS_A_LIGHTS_SHIFT);
  vrGL.glGetIntegerv(VR_GL_MAX_TEXTURE_UNITS_ARB, &count);
  uint32_t units = count < 0 ? 0u : count > 7 ? 7u : static_cast<uint32_t>(count);
  caps.wordA = (caps.wordA & ~(7u << VADUROV_CAPS_A_UNITS_SHIFT)) | (units << VADUROV_CAPS_A_UNITS_SHIFT);

  caps.wordB = (caps.wordB | VADUROV_CAPS_B_BIT16) & ~VADUROV_CAPS_B_BIT15;
  vadurov_QueryTextureFormats(&caps);

  if (vadurov_PutOffAccumTest()) {
    // The bit stays as it was until the pending test runs.
  } else if (vadurov_TestAccumSpeed()) {
    caps.wordA |= VADUROV_CAPS_A_ACCUM_FAST;
  } else {
    caps.wordA &= ~VADUROV_CAPS_A_ACCUM_FAST;
  }
  caps.wordB &= ~VADUROV_CAPS_B_CLEARED;

  if (vrGLExtSupported("GL_EXT_texture_edge_clamp")) g_vadurovWrapTable[1] = VR_GL_CLAMP_TO_EDGE;

  if (r.pathLevel == 0) caps.wordA &= ~(7u << VADUROV_CAPS_A_UNITS_SHIFT);
  Describe(caps, r.pathLevel, vendor, renderer);
  std::printf("\n%s", caps.description);
  std::fflush(stdout);

  r.caps = caps;
  r.capsQueried = 1;
}
