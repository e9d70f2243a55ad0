// The frame-set sprite ("FrameSetEx"): draws one frame of a frame-set
// resource, placed by the frame's drawing offsets (its hotspot). The game
// picks card faces, icons and letters by choosing the frame. A frame at or
// past the frame count, or below 0, shows frame 0; a set without frames
// draws nothing (said once per sprite). Main thread only.
#pragma once
#include <cstdint>

#include "scene/device/draw_device_2d.h"
#include "scene/primitives/movable_2d.h"

class zov_cFrameSetRes;
struct zov_FrameRecord;

class zov_cFrameSetEx : public zov_c2DMovable {
 public:
  // Nothing loaded until Init.
  zov_cFrameSetEx(const char* name, void* scene, const core_cParam* params);
  ~zov_cFrameSetEx() override;
  // 1: gives the frame set back to its manager.
  void Unload() override;
  // 9: kind 5 (sprite), this object and its sprite record (the frame's
  // size and UVs, its page's textures, the offsets as hotspot, the colour
  // triples) in the packet, the packet's alpha times this one's; true.
  // False, nothing written, without a frame.
  bool Draw(zov_cDrawPacket* packet) override;

  // "Resident", then the frame set named by "FrameSet" (default "NULL")
  // from the drawing device's frame-set manager, frame 0, the frame count.
  void Init(const core_cParam& params);
  // Stores n; copies the size and offsets of frame n (frame 0 when n is
  // outside the frames) and rebuilds the local quad (-ox, -oy) to
  // (w - ox, h - oy).
  void SetFrame(int32_t n);

  // Replaces the shown size and offsets (fonts align their letters this
  // way) and rebuilds the local quad; the next SetFrame reads the frame's.
  void SetMetrics(uint16_t width, uint16_t height, int32_t offsetX, int32_t offsetY);

  int32_t GetFrame() const { return m_Frame; }
  uint16_t GetFrameCount() const { return m_FrameCount; }
  uint16_t GetFrameWidth() const { return m_Width; }
  uint16_t GetFrameHeight() const { return m_Height; }
  int32_t GetOffsetX() const { return m_OffsetX; }
  int32_t GetOffsetY() const { return m_OffsetY; }
  zov_cFrameSetRes* GetResource() const { return m_Resource; }
  // The record shown; null when the set has no frames.
  const zov_FrameRecord* GetFrameRecord() const { return m_Record; }
  // The record the last Draw handed the device.
  const zov_cSpriteDraw& GetSpriteDraw() const { return m_Draw; }
  // The drawing device draws the page pair's second texture alone, in
  // white, when this is set.
  void SetSingleTexture(bool on) { m_Draw.singleTexture = on ? 1 : 0; }

 private:
  int32_t m_Frame;
  uint16_t m_FrameCount;
  uint16_t m_Width, m_Height;
  int32_t m_OffsetX, m_OffsetY;
  zov_cFrameSetRes* m_Resource;
  const zov_FrameRecord* m_Record;
  uint8_t m_Reported;  // the "no frames" report was made
  zov_cSpriteDraw m_Draw;
};
