// The 2D primitives a scene makes by type name: "Grid", "2DCircle",
// "2DCurve", "FrameSetDisplayList", "2DOnde", "Triangle" and "Line". Each
// writes its draw kind and itself into the packet it is handed; the drawing
// device turns the kinds into geometry. The scene runs each one's first
// set-up right after making it (ResetBounds, SetGridBounds, Reset, Load).
#pragma once
#include <cstdint>

#include "scene/primitives/movable_2d.h"

class zov_cFrameSetRes;

class zov_cGrid : public zov_c2DMovable {
 public:
  zov_cGrid(const char* name, void* scene, const core_cParam* params);
  bool Draw(zov_cDrawPacket* packet) override;  // kind 13
  // Bounds (0, 0) to (width, height).
  void SetGridBounds();
  float GetWidth() const { return m_Width; }
  float GetHeight() const { return m_Height; }

 protected:  // the word is the drawing's
  float m_Width, m_Height;  // 640 x 480
  uint32_t m_Word;
};

class zov_c2DCircle : public zov_c2DMovable {
 public:
  zov_c2DCircle(const char* name, void* scene, const core_cParam* params);
  bool Draw(zov_cDrawPacket* packet) override;  // kind 12
  float GetRadius() const { return m_Radius; }
  int32_t GetSegments() const { return m_Segments; }

 protected:
  uint32_t m_Word;
  float m_Radius;      // 1.0
  int32_t m_Segments;  // 64
};

class zov_c2DCurve : public zov_c2DMovable {
 public:
  zov_c2DCurve(const char* name, void* scene, const core_cParam* params);
  // Kind 11 when there are point data and a count; else false, untouched.
  bool Draw(zov_cDrawPacket* packet) override;
  void SetPoints(const float* points, uint32_t count) {
    m_Points = points;
    m_Count = count;
  }

 protected:
  uint32_t m_Word;
  const float* m_Points;
  uint32_t m_Count;
};

class zov_cFrameSetDisplayList : public zov_c2DMovable {
 public:
  zov_cFrameSetDisplayList(const char* name, void* scene, const core_cParam* params);
  ~zov_cFrameSetDisplayList() override;
  // Gives the frame set back.
  void Unload() override;
  // Kind 17, this object, the packet's alpha times this one's; true.
  bool Draw(zov_cDrawPacket* packet) override;
  // "FrameSet" (default "NULL") from the device; current frame 0; with a
  // first frame the bounds become its quad and the word is cleared; the
  // frame count is the set's.
  void Load(const core_cParam& params, int32_t frame);
  zov_cFrameSetRes* GetResource() const { return m_Resource; }
  uint16_t GetFrameCount() const { return m_FrameCount; }
  uint16_t GetCurrentFrame() const { return m_Current; }

 private:
  uint16_t m_Word;
  uint16_t m_FrameCount;
  uint16_t m_Current;
  zov_cFrameSetRes* m_Resource;
};

// A wave: seven values, 0, 0, 1.0, 0.3, 0.3, 0.3, 0 at the start.
struct zov_Wave {
  float v[7];
};
enum { ZOV_WAVE_COUNT = 128, ZOV_TRIANGLE_COUNT = 50 };

class zov_c2DOnde : public zov_c2DMovable {
 public:
  zov_c2DOnde(const char* name, void* scene, const core_cParam* params);
  bool Draw(zov_cDrawPacket* packet) override;  // kind 15
  // Every wave back to its start values, count 0, bounds at the origin.
  void Reset();
  const zov_Wave& GetWave(int i) const { return m_Waves[i]; }
  uint32_t GetWaveCount() const { return m_Count; }

 private:
  zov_Wave m_Waves[ZOV_WAVE_COUNT];
  uint32_t m_Count;
};

// A textured triangle: positions, texture coordinates, RGBA colours.
struct zov_TexTriangle {
  float pos[3][2];
  float uv[3][2];
  float colour[3][4];
};

class zov_cTriangle : public zov_c2DMovable {
 public:
  zov_cTriangle(const char* name, void* scene, const core_cParam* params);
  ~zov_cTriangle() override;
  // Gives the frame set back (a set taken by Load is not kept past the
  // object).
  void Unload() override;
  bool Draw(zov_cDrawPacket* packet) override;  // kind 14
  // Count 0 and the empty bounds; "FrameSet" "NULL" keeps none, else the
  // set from the device, its first frame's texture word, "NormedUV"
  // (default 1) exactly 1 gives the byte 1, else 0.
  void Load(const core_cParam& params, int32_t frame);
  zov_cFrameSetRes* GetResource() const { return m_Resource; }
  uint8_t GetNormedUV() const { return m_NormedUV; }
  uint32_t GetTriangleCount() const { return m_Count; }
  const zov_TexTriangle& GetTriangle(int i) const { return m_Triangles[i]; }

 private:
  zov_cFrameSetRes* m_Resource;
  uint32_t m_TextureWord;
  zov_TexTriangle m_Triangles[ZOV_TRIANGLE_COUNT];
  uint32_t m_Count;
  uint8_t m_NormedUV;
  uint8_t m_Second;
};

class zov_cLine : public zov_c2DMovable {
 public:
  zov_cLine(const char* name, void* scene, const core_cParam* params);
  bool Draw(zov_cDrawPacket* packet) override;  // kind 9
  void SetColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
  const uint8_t* GetColor() const { return m_Colour; }
  float GetWidth() const { return m_Width; }
  uint32_t GetPointCount() const { return m_PointCount; }

 protected:  // the points are the drawing's
  float* m_Points;
  uint32_t m_PointCount;
  uint8_t m_Colour[4];
  float m_Width;  // 1.0
};

// The scene-object creator of a built type name, null for one not built
// (it builds classes of rooms above: scene/assembly/registry_creators.cpp).
zov_cSceneObjectCreator* zov_NewPrimitiveCreator(const char* typeName);
