// Key-framed models.
#include "scene/models/model.h"

#include <new>

#include "core/params/param.h"
#include "core/util/diagnostics.h"
#include "scene/device/draw_device_2d.h"
#include "scene/objects/draw_packet.h"
#include "scene/models/light.h"
#include "scene/models/md2_model.h"
#include "scene/primitives/movable_2d.h"
#include "scene/resources/res_registry.h"
#include "scene/textures/gl_texture.h"

namespace {
// Plays key-framed meshes by blending two neighbouring key frames into buffers the model owns.
// Load takes the mesh and texture from the device and decides whether positions come from those
// buffers or straight from the mesh. Draw fills a packet with pointers, moves the tick that all
// models share and refreshes the blend; Light works on whatever positions are current. Everything
// Load takes is given back by Unload, which also runs at the start of each Load.
uint32_t g_ModelTick = 0;
const uint32_t kTicksPerKeyFrame = 32;
const float kTickStep = 0.032258064f;  // 1/31: t reaches 1.0 on the last tick
}  // namespace

uint32_t zov_cModel::GetTick() { return g_ModelTick; }
void zov_cModel::SetTick(uint32_t tick) { g_ModelTick = tick; }

zov_cModel::zov_cModel(const char* name, void* scene, const core_cParam* params)
    : zov_c3DObject(name, scene), m_BufferPositions(nullptr), m_BufferNormals(nullptr), m_Colours(nullptr),
      m_Positions(nullptr), m_Normals(nullptr), m_ColourPtr(nullptr), m_Mesh(nullptr), m_Texture(nullptr),
      m_KeyFrame(0), m_Box() {
  core_Assert(0, "To do...");
  Load("", "", params);
}

zov_cModel::~zov_cModel() { Unload(); }

void zov_cModel::Unload() {
  delete[] m_BufferPositions;
  delete[] m_BufferNormals;
  delete[] m_Colours;
  m_BufferPositions = m_BufferNormals = m_Colours = nullptr;
  // These two only point into the buffers above or into the mesh, so they are cleared and never
  // deleted.
  m_Positions = m_Normals = nullptr;
  m_ColourPtr = nullptr;
  if (m_Mesh) m_Mesh->Release();
  if (m_Texture) m_Texture->Release();
  m_Mesh = nullptr;
  m_Texture = nullptr;
}

void zov_cModel::Load(const char* meshName, const char* textureName, const core_cParam* params) {
  Unload();
  zov_cGfxDevice* device = zov_cResRegistry::GetDevice();
  if (device) m_Mesh = device->GetMD2Model(meshName ? meshName : "", params);
  const float lo[3] = {0, 0, 0}, hi[3] = {5.0f, 5.0f, 5.0f};
  core_BoxSet(&m_Box, lo, hi);
  if (device) {
    if (!textureName || !*textureName) {
      core_cParam descriptor("Type=2D Filter=NEAREST Pixel=RGB");
      core_cString path = m_Mesh ? m_Mesh->GetPath() : core_cString("");
      m_Texture = device->GetTexture(path.Text(), &descriptor);
    } else {
      m_Texture = device->GetTexture(textureName, params);
    }
  }
  m_KeyFrame = 0;
  const uint32_t vertices = m_Mesh ? m_Mesh->GetVertexCount() : 0;
  // The extra float keeps the array from being empty when there is no mesh. A failed allocation
  // leaves null, which Light checks for.
  m_Colours = new (std::nothrow) float[size_t(vertices) * 3 + 1]();
  if (m_Mesh && m_Mesh->GetFrameCount() >= 2) {
    m_BufferPositions = new (std::nothrow) float[size_t(vertices) * 3 + 1]();
    m_BufferNormals = new (std::nothrow) float[size_t(vertices) * 3 + 1]();
    m_Positions = m_BufferPositions;
    m_Normals = m_BufferNormals;
    Interpolate(0, 1, 0.0f);
  } else if (m_Mesh) {
    // One key frame (or none): it is drawn as it is.
    m_Positions = m_Mesh->GetFramePositions(0);
    // Points into the mesh's own memory, so it is valid only while the model holds the mesh.
    m_Normals = m_Mesh->GetFrameNormals(0);
  }
  m_ColourPtr = m_Colours;
}

void zov_cModel::Interpolate(uint32_t a, uint32_t b, float t) {
  if (!m_Mesh || !m_BufferPositions || !m_BufferNormals) return;
  const float* pa = m_Mesh->GetFramePositions(a);
  const float* pb = m_Mesh->GetFramePositions(b);
  const float* na = m_Mesh->GetFrameNormals(a);
  const float* nb = m_Mesh->GetFrameNormals(b);
  // A frame outside the mesh leaves the buffers as they were.
  if (!pa || !pb || !na || !nb) return;
  const uint32_t n = m_Mesh->GetVertexCount() * 3;
  for (uint32_t i = 0; i < n; ++i) {
    m_BufferPositions[i] = pa[i] + (pb[i] - pa[i]) * t;
    m_BufferNormals[i] = na[i] + (nb[i] - na[i]) * t;
  }
}

bool zov_cModel::Draw(zov_cDrawPacket* packet) {
  if (!packet || !m_Mesh || m_Mesh->GetFrameCount() == 0) return false;
  packet->m_Kind = ZOV_DRAW_MODEL;
  packet->m_Object = this;
  // The packet takes an address, not a copy: the blend further down writes to the same buffer, so
  // the packet sees the new positions. The model must stay loaded while the packet is in use.
  packet->m_First = reinterpret_cast<uint8_t*>(const_cast<float*>(m_Positions));
  packet->m_Second = reinterpret_cast<uint8_t*>(m_ColourPtr);
  packet->m_Count = m_Mesh->GetVertexCount();
  ++g_ModelTick;
  const uint32_t frames = m_Mesh->GetFrameCount();
  // Tick 40 gives key frame 1. With two key frames, tick 64 would give 2, so tick and frame return
  // to 0.
  m_KeyFrame = g_ModelTick / kTicksPerKeyFrame;
  if (m_KeyFrame >= frames) {
    g_ModelTick = 0;
    m_KeyFrame = 0;
  }
  if (frames >= 2) {
    // The last key frame blends back toward frame 0, closing the loop. At tick 40 the remainder is
    // 8, so t is 8/31, about 0.26.
    const uint32_t next = m_KeyFrame + 1 == frames ? 0 : m_KeyFrame + 1;
    Interpolate(m_KeyFrame, next, float(g_ModelTick % kTicksPerKeyFrame) * kTickStep);
  }
  return true;
}

void zov_cModel::Light(const zov_cLight* light, const float* base) {
  if (!m_Mesh || !m_Colours || !m_Positions || !m_Normals) return;
  const uint32_t n = m_Mesh->GetVertexCount();
  // Without a base the colours keep their values, so several lights add up: pass the base once,
  // then each light with a null base.
  if (base)
    for (uint32_t i = 0; i < n; ++i)
      for (int k = 0; k < 3; ++k) m_Colours[3 * i + k] = base[k];
  if (!light) return;
  for (uint32_t i = 0; i < n; ++i) light->Accumulate(m_Positions + 3 * i, m_Normals + 3 * i, m_Colours + 3 * i);
}
