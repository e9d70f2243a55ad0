// The standard animator.
#include "scene/animators/animator_std.h"

#include <cstring>

#include "core/files/archive_damage.h"
#include "core/text/engine_string.h"
#include "core/util/diagnostics.h"
#include "core/util/random.h"
#include "scene/device/draw_device_2d.h"
#include "scene/primitives/frame_set_ex.h"
#include "scene/items/item_2d.h"
#include "scene/resources/file_data.h"
#include "scene/resources/res_registry.h"
#include "scene/scenes/scene_2d.h"
#include "scene/task/factory.h"
#include "scene/task/task_messages.h"

namespace {
const float kFrameStep = 0.016666668f;  // one sixtieth: updates are 1/60 s

// "<name>.ani"; a name already ending so is kept (the name is written back
// with its extension, and a restart must find the same file).
core_cString AniName(const char* name) {
  core_cString s(name);
  const size_t n = std::strlen(name);
  if (n < 4 || std::strcmp(name + n - 4, ".ani") != 0) s += ".ani";
  return s;
}
const zov_AniRecord kNoRecord = {nullptr, 0, 0, 0};
}  // namespace

zov_c2DAnimatorStd::zov_c2DAnimatorStd(zov_cCreator* creator, const char* name, const core_cParam* params)
    : zov_c2DAnimator(creator, name, params), m_File(nullptr), m_Record(kNoRecord), m_Share(-1), m_ExtFS(0) {}

zov_c2DAnimatorStd::~zov_c2DAnimatorStd() { ReleaseFile(); }

void zov_c2DAnimatorStd::ReleaseFile() {
  m_Table.Close();
  if (m_File) m_File->Release();
  m_File = nullptr;
}

zov_cFrameSetEx* zov_c2DAnimatorStd::GetFrameSet() const { return static_cast<zov_cFrameSetEx*>(m_Item); }

bool zov_c2DAnimatorStd::Create(int restart) {
  zov_c2DAnimator::Create(restart);
  m_Record = kNoRecord;
  m_AnimState = Stopped;
  if (restart == 0) Load();
  const char* play = m_Params.GetString("Play", "");
  if (play[0]) SetAnimation(core_cString(play).Text());
  return true;
}

void zov_c2DAnimatorStd::Load() {
  m_FileName = AniName(m_Params.GetString("Ani", "Anim"));
  m_Params.SetField("Ani", m_FileName.Text());
  ReleaseFile();
  zov_c2DDrawDevice* device = zov_cResRegistry::GetDevice();
  m_File = device ? device->GetFileData(m_FileName.Text(), &m_Params) : nullptr;
  if (m_File && m_File->GetData() && !m_Table.Open(m_File->GetData(), m_File->GetSize())) {
    core_Trace("\n%s: animation file refused\n", m_FileName.Text());
    vrArchiveNoteUnreadable(m_FileName.Text());  // damage when an archive holds it
  }
  m_ExtFS = m_Params.GetInt("ExtFS", 0) != 0 ? 1 : 0;
  if (!m_ExtFS) {
    core_cString frameSet(m_Table.GetFrameSetName());
    frameSet += ".tex";
    m_Params.SetField("FrameSet", frameSet.Text());
    // Only a frame-set sprite is driven: anything else the scene gives
    // under that type is left alone.
    zov_c2DScene* scene = core_GetCurrentScene();
    zov_cSceneObject* made = scene ? scene->CreateFrameSetEx(m_Name.Text(), &m_Params, m_Share != 0) : nullptr;
    m_Item = dynamic_cast<zov_cFrameSetEx*>(made);
  }
}

void zov_c2DAnimatorStd::Stop() {
  m_Item = nullptr;
  m_Record = kNoRecord;
  ReleaseFile();
  m_ExtFS = 0;
  zov_cTask::Stop();
}

bool zov_c2DAnimatorStd::SetAnimation(const char* name) {
  const int32_t index = m_Table.Find(name);
  if (index < 0) return false;
  m_AnimIndex = index;
  m_Record = m_Table.GetRecord(static_cast<uint32_t>(index));
  m_Speed = static_cast<float>(m_Record.framesPerSecond) * kFrameStep;
  m_Time = 0;
  m_LastFrame = -1;
  m_PlayOnce = m_Record.playOnce ? 1 : 0;
  m_AnimState = Playing;
  return true;
}

void zov_c2DAnimatorStd::Step() {
  m_Time += m_Speed * m_TimeFactor;
  const int32_t frame = static_cast<int32_t>(m_Time);
  if (frame >= 0 && static_cast<uint32_t>(frame) < m_Record.frameCount) {
    if (frame == m_LastFrame) return;
    m_LastFrame = frame;
  } else {
    if (m_PlayOnce) {
      m_AnimState = Stopped;
      return;
    }
    m_Time = 0;
  }
  // An animation without frames, or a negative entry, shows nothing.
  const uint32_t at = static_cast<uint32_t>(m_Time);
  if (at >= m_Record.frameCount) return;
  const int16_t entry = m_Record.Entry(at);
  if (entry < 0) return;
  if (m_Item) GetFrameSet()->SetFrame(entry);
  m_LastEntry = entry;
  if (m_Notify || !m_Item) SendToParent(ZOV_MSG_ANIMATOR, zov_WordOfInt(entry), 0, 0);
  RefreshParent();
}

void zov_c2DAnimatorStd::RandomFrame() {
  if (m_Record.bytes && m_Record.frameCount > 0)
    m_Time = static_cast<float>(core_RandMod(static_cast<int32_t>(m_Record.frameCount)));
}

void zov_c2DAnimatorStd::Reload() {
  if (!m_Item) return;
  core_cString name = AniName(m_Params.GetString("Ani", "NONE"));
  core_cString play(m_Params.GetString("Play", ""));
  if (!(name == m_FileName)) {
    // When the parent's render node draws the sprite, the node lets it go
    // (its release) and is handed the new one: released behind the node's
    // back, the sprite would be destroyed while the node still draws it.
    zov_cTask* parent = GetParent();
    zov_c2DItem* node = parent ? parent->GetRenderNode() : nullptr;
    const bool held = node && node->GetDevice() == m_Item;
    if (held)
      node->SetDevice(nullptr);
    else
      m_Item->Release();
    m_Item = nullptr;
    m_Record = kNoRecord;
    m_AnimState = Stopped;
    m_Params.SetField("Ani", name.Text());
    Load();
    if (held) node->SetDevice(GetFrameSet());
  }
  if (play.Length() > 0) {
    SetAnimation(play.Text());
    if (m_Item) GetFrameSet()->SetFlag(1);
  }
}
