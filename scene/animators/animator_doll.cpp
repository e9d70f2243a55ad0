// The doll animator.
#include "scene/animators/animator_doll.h"

#include "core/text/engine_string.h"
#include "core/util/random.h"
#include "scene/dolls/doll.h"
#include "scene/scenes/scene_2d.h"
#include "scene/task/factory.h"

// Plays a doll's poses by adding to a fractional time and showing its whole part whenever that
// changes. Load makes the doll, SetAnimation selects an animation and rewinds, and Step then
// advances it until it stops or wraps. Without a doll, SetAnimation fails and Step does nothing.
zov_c2DAnimatorEx::zov_c2DAnimatorEx(zov_cCreator* creator, const char* name, const core_cParam* params)
    : zov_c2DAnimator(creator, name, params) {}

zov_c2DDoll* zov_c2DAnimatorEx::GetDoll() const { return static_cast<zov_c2DDoll*>(m_Item); }

bool zov_c2DAnimatorEx::Create(int restart) {
  zov_c2DAnimator::Create(restart);
  m_AnimState = Stopped;
  if (restart == 0) Load();
  const char* play = m_Params.GetString("Play", "");
  if (play[0]) SetAnimation(core_cString(play).Text());
  return true;
}

void zov_c2DAnimatorEx::Load() {
  zov_c2DScene* scene = core_GetCurrentScene();
  zov_cSceneObject* made = scene ? scene->CreateObject(m_Params.GetString("Doll", "Anim"), "2DDoll", &m_Params) : nullptr;
  // An object of another type becomes null here, which keeps the static_cast in GetDoll valid.
  zov_c2DDoll* doll = dynamic_cast<zov_c2DDoll*>(made);
  m_Item = doll;
  if (doll) doll->LoadModel(m_Params);
}

bool zov_c2DAnimatorEx::SetAnimation(const char* name) {
  zov_c2DDoll* doll = GetDoll();
  // On failure the animator's own time, speed and state stay as they were.
  if (!doll || !doll->SelectAnim(name)) return false;
  m_Speed = kSpeed;
  m_Time = 0;
  m_LastFrame = -1;
  // A doll animation loops when its "Loop" is set, else it plays once.
  m_PlayOnce = doll->IsLoop() ? 0 : 1;
  m_AnimState = Playing;
  return true;
}

void zov_c2DAnimatorEx::Step() {
  zov_c2DDoll* doll = GetDoll();
  if (!doll) return;
  // At time factor 1 the time runs 0.5, 1.0, 1.5, 2.0, giving frames 0, 1, 1, 2; four frames run
  // out on the eighth update.
  m_Time += m_Speed * m_TimeFactor;
  const int32_t frame = static_cast<int32_t>(m_Time);
  if (frame >= 0 && frame < doll->GetFrameCount()) {
    if (frame == m_LastFrame) return;
    m_LastFrame = frame;
    doll->SetFrame(frame);
  } else if (m_PlayOnce) {
    m_AnimState = Stopped;
  } else {
    m_Time = 0;
    doll->SetFrame(0);
  }
}

void zov_c2DAnimatorEx::RandomFrame() {
  zov_c2DDoll* doll = GetDoll();
  // Only the time moves; the pose changes at the next Step.
  if (doll && doll->GetFrameCount() > 0) m_Time = static_cast<float>(core_RandMod(doll->GetFrameCount()));
}

void zov_c2DAnimatorEx::Reload() {
  if (m_Item) m_Item->Release();
  m_Item = nullptr;
  // Load does not start "Play", so the new doll rests until SetAnimation succeeds.
  m_AnimState = Stopped;
  Load();
}
