// Key-framed models ("Model"): an MD2 mesh and its texture, drawn at a
// position between two key frames that every model's shared tick moves on
// (32 ticks a key frame), with per-vertex colours lit by the scene's
// lights. A mesh of fewer than two key frames draws key frame 0 as it is.
// Main thread only.
#pragma once
#include <cstdint>

#include "scene/maths/vec3.h"
#include "scene/models/object_3d.h"

class core_cParam;
class zov_cGLTexture;
class zov_cLight;
class zov_cMD2Model;
struct zov_cDrawPacket;

class zov_cModel : public zov_c3DObject {
 public:
  // Says "To do..." (non-fatal) and loads with no mesh or texture name.
  zov_cModel(const char* name, void* scene, const core_cParam* params);
  ~zov_cModel() override;
  // Gives the mesh and texture back, frees the buffers.
  void Unload() override;

  // 9: the box (0, 0, 0) to (5, 5, 5).
  virtual const core_cBox3D& GetBox() const { return m_Box; }
  // 10: kind 3; the packet takes this model, its current positions
  // (m_First), colours (m_Second) and vertex count (m_Count); the shared
  // tick moves on and the positions are set between the key frames. False
  // for a mesh without key frames.
  virtual bool Draw(zov_cDrawPacket* packet);
  // 11: every vertex colour set to base (when given), then the light's
  // share added at each vertex.
  virtual void Light(const zov_cLight* light, const float* base);
  // 12: the mesh by name from the device's MD2 models; the texture by name
  // and params, or, for an empty name, under the mesh's path as "Type=2D
  // Filter=NEAREST Pixel=RGB"; key frame 0; colours 0; buffers for two or
  // more key frames, filled between frames 0 and 1.
  virtual void Load(const char* meshName, const char* textureName, const core_cParam* params);
  virtual void Spare13() {}
  virtual void Spare14() {}

  // Positions and normals from key frames a and b at t (0 to 1), into the
  // buffers (nothing without them).
  void Interpolate(uint32_t a, uint32_t b, float t);

  const float* GetPositions() const { return m_Positions; }
  const float* GetNormals() const { return m_Normals; }
  const float* GetColours() const { return m_ColourPtr; }
  zov_cMD2Model* GetMesh() const { return m_Mesh; }
  zov_cGLTexture* GetTexture() const { return m_Texture; }
  uint32_t GetKeyFrame() const { return m_KeyFrame; }
  bool HasBuffers() const { return m_BufferPositions != nullptr; }

  // The tick shared by every model (reset by tests).
  static uint32_t GetTick();
  static void SetTick(uint32_t tick);

 private:
  float* m_BufferPositions;
  float* m_BufferNormals;
  float* m_Colours;
  const float* m_Positions;
  const float* m_Normals;
  float* m_ColourPtr;
  zov_cMD2Model* m_Mesh;
  zov_cGLTexture* m_Texture;
  uint32_t m_KeyFrame;
  core_cBox3D m_Box;
};
