// A picture decoded ahead of its upload: start-up reads and converts the
// splash while the GL driver is still loading, and the upload takes it.
#include <cstring>

#include "picture/picture.h"
#include "render/texture/texture.h"
#include "render/texture/texture_internal.h"
#include "render/texture/texture_pixels.h"

namespace {
// The picture as the picture library holds it after the load and the 32-bit
// conversion the plain upload makes of a 24-bit picture; it is still there
// while the library's buffer count is the one taken then.
struct Prepared {
  char path[VADUROV_PREPARED_PATH_MAX];
  picImage picture;
  uint32_t bufferUses;
  bool held;
};
Prepared g_prepared = {{0}, {}, 0, false};

// The backdrop asked of the windows opened while the picture is prepared.
bool g_backdropAsked = false;
GLFWbackdrop g_backdrop = {};

// The prepared picture is still in the library's buffers.
bool StillThere() { return g_prepared.held && picBufferUses() == g_prepared.bufferUses; }

// A plain upload of the prepared picture resizes nothing: the size rules and
// the driver's caps keep its size.
bool KeepsItsSize(const picImage& p) {
  return vadurov_CapWidth(vadurov_TextureSizeRound(p.width)) == p.width &&
         vadurov_CapHeight(vadurov_TextureSizeRound(p.height)) == p.height &&
         vadurov_CapDepth(vadurov_TextureDepthRound(p.depth)) == p.depth;
}
}  // namespace

int vadurov_PrepareTexture(const char* path) {
  vadurov_DropPreparedTexture();
  if (!path || std::strlen(path) >= sizeof g_prepared.path) return 0;
  picImage p = {};
  if (!picLoad(path, &p, 0, 0) || p.depth != 1) return 0;
  // The plain upload turns 24-bit pictures into 32 bits before anything else
  // reads them; other formats are left to the upload.
  if (p.format == PIC_FMT_RGB24 && !picConvert(&p, 6)) return 0;
  if (p.format != PIC_FMT_ARGB32 || p.palette) return 0;
  std::strcpy(g_prepared.path, path);
  g_prepared.picture = p;
  g_prepared.bufferUses = picBufferUses();
  g_prepared.held = true;
  return 1;
}

void vadurov_DropPreparedTexture() {
  g_prepared = {{0}, {}, 0, false};
  g_backdropAsked = false;
}

int vadurov_ShowPreparedOnOpen(const char* path, float s0, float t0, float s1, float t1) {
  if (!g_prepared.held || !path || std::strcmp(path, g_prepared.path) != 0) return 0;
  const picImage& p = g_prepared.picture;
  // The upload's colour key turns magenta black: the window would show
  // another picture than the one the program then draws.
  const uint32_t* words = reinterpret_cast<const uint32_t*>(p.pixels);
  if (vadurov_HoldsMagenta(words, static_cast<size_t>(p.width) * static_cast<size_t>(p.height))) return 0;
  g_backdrop = {reinterpret_cast<const unsigned int*>(p.pixels), p.width, p.height, s0, t0, s1, t1};
  g_backdropAsked = true;
  return 1;
}

const GLFWbackdrop* vadurov_OpeningBackdrop() { return g_backdropAsked && StillThere() ? &g_backdrop : nullptr; }

int vadurov_TakePreparedTexture(const char* path, uint32_t kind, picImage* picture) {
  if (!g_prepared.held || !path || std::strcmp(path, g_prepared.path) != 0) return 0;
  const picImage p = g_prepared.picture;
  // Only the plain upload that keeps the size matches what was done ahead,
  // and only while the picture library's buffers still hold it.
  const bool taken = kind == 0 && StillThere() && KeepsItsSize(p);
  vadurov_DropPreparedTexture();
  if (!taken) return 0;
  *picture = p;
  return 1;
}
