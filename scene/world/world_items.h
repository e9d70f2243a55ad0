// Two drawable scene objects of the older platform-game side of the
// framework, made by type name: "2DWorld" (tile maps and a bit-packed
// attribute grid from a graphics blob) and "FrameSet" (a sprite showing one
// frame of a frame-set item resource). Their loaders are not finished in
// this system: each reports "To do.." / "To do..." once. The world takes
// its blob from the device ("Blob", default the object's name); the frame
// set asks the device's frame-set-item place, which no device fills, so it
// stays empty and its kind-5 packet carries no sprite (the device draws
// nothing for it). Lookups outside their grids answer 0. Main thread only.
#pragma once
#include <cstdint>

#include "scene/primitives/movable_2d.h"

class core_cParam;
class zov_cGfxBlob;
class zov_cResource;

enum { ZOV_DRAW_WORLD = 8, ZOV_NO_ATTRIBUTE_LAYER = 0xFFFF, ZOV_WRAPPED_WORLD = 524272 };

class zov_c2DWorldBase : public zov_c2DMovable {
 public:
  zov_c2DWorldBase(const char* name, void* scene) : zov_c2DMovable(name, scene) {}
  // 13: the size in cells, three further words (layer count, largest layer
  // width and height) and the wrap flag; sets the bounds.
  virtual void SetSize(int32_t width, int32_t height, int32_t a, int32_t b, int32_t c, uint8_t wrap);

  int32_t GetWidth() const { return m_Width; }
  int32_t GetHeight() const { return m_Height; }
  bool IsWrapped() const { return m_Wrap != 0; }

 protected:
  int32_t m_Width = 0, m_Height = 0;
  int32_t m_Words[3] = {0, 0, 0};
  uint8_t m_Wrap = 0;
};

class zov_c2DWorld : public zov_c2DWorldBase {
 public:
  // Loads from the parameters.
  zov_c2DWorld(const char* name, void* scene, const core_cParam* params);
  ~zov_c2DWorld() override;
  void Unload() override;
  // 9: kind 8 with the world in the layer field.
  bool Draw(zov_cDrawPacket* packet) override;
  virtual bool Load(const core_cParam& params);                   // 12
  virtual uint8_t GetTileByte(int32_t x, int32_t y);               // 14
  virtual uint32_t GetAttribute(int32_t x, int32_t y);             // 15: pixels
  virtual int32_t GetCellSize();                                   // 16
  virtual void SetAttribute(uint32_t value, int32_t cx, int32_t cy);  // 17: cells
  virtual uint16_t GetTileIndex(uint32_t layer, int32_t x, int32_t y);  // 18

  zov_cGfxBlob* GetBlob() const { return m_Blob; }
  void SetAttributeLayer(uint16_t layer) { m_AttrLayer = layer; }

 private:
  int32_t m_Loaded = 0;
  zov_cGfxBlob* m_Blob = nullptr;
  uint16_t m_AttrLayer = ZOV_NO_ATTRIBUTE_LAYER;
};

class zov_cFrameSetBase : public zov_c2DMovable {
 public:
  zov_cFrameSetBase(const char* name, void* scene) : zov_c2DMovable(name, scene) {}
  void SetFrameIndex(uint16_t index) { m_FrameIndex = index; }
  uint16_t GetFrameIndex() const { return m_FrameIndex; }
  // 9: kind 5 with this object in the packet's object field.
  bool Draw(zov_cDrawPacket* packet) override;
  // The bounds of a frame: (-hx, -hy, width - hx, height - hy).
  void SetFrameBounds(int16_t width, int16_t height, int16_t hx, int16_t hy);

 protected:
  uint16_t m_FrameIndex = 0;
};

class zov_cFrameSet : public zov_cFrameSetBase {
 public:
  zov_cFrameSet(const char* name, void* scene, const core_cParam* params);
  ~zov_cFrameSet() override;
  void Unload() override;
  virtual bool Load(const core_cParam& params);
  // Selects frame n when the resource has it and updates the bounds.
  void SetFrame(int32_t n);
  uint32_t GetFrameCount() const { return m_FrameCount; }
  zov_cResource* GetResource() const { return m_Resource; }

 private:
  zov_cResource* m_Resource = nullptr;
  uint16_t m_Word = 0;
  uint32_t m_FrameCount = 0;
  int16_t m_Frame[6] = {0, 0, 0, 0, 0, 0};  // hotspot x, y, width, height, two more
};
