// Texture resources' base: the texture keywords of the creation parameters
// ("Type" 1D/2D, "Filter" NEAREST/LINEAR, "Pixel" RGB/RGBA, "Intensity"
// COLORMAP/ALPHA) turned into four codes through the texture keyword table.
// A key not in the table is ignored; a value not in it stores -1. Only the
// intensity has a preset (0, colour map).
#pragma once
#include <cstdint>

#include "scene/resources/resource.h"

class core_cParam;

// What a texture tells the drawing: its renderer texture number and a
// second word.
struct zov_TextureDescription {
  int32_t number;
  uint32_t word;
};

enum { ZOV_TEX_TYPE = 0, ZOV_TEX_FILTER = 1, ZOV_TEX_PIXEL = 2, ZOV_TEX_INTENSITY = 3 };

class zov_cTexture : public zov_cResource {
 public:
  zov_cTexture(zov_cResourceMgr* manager, const char* name, const core_cParam* params);
  // Virtual operations, in slot order: destructor, Unload (nothing),
  // IsReady (the base's), Describe.
  ~zov_cTexture() override {}
  void Unload() override {}
  virtual bool Describe(zov_TextureDescription* out) = 0;

  // Code of field ZOV_TEX_TYPE .. ZOV_TEX_INTENSITY.
  int32_t GetCode(int field) const { return field >= 0 && field < 4 ? m_Codes[field] : -1; }

 protected:
  int32_t m_Codes[4];  // type, filter, pixel, intensity
};
