// The animator base.
#include "scene/animators/animator.h"

#include "scene/items/item_2d.h"
#include "scene/task/task_messages.h"

// Holds the playback state shared by the animators and routes updates and messages, while the
// derived classes decide how a frame advances. A new animator is Stopped, so Update does nothing
// until a SetAnimation switches it to Playing. The last frame starts at -1, which no valid frame
// number equals, so frame 0 counts as new.
zov_c2DAnimator::zov_c2DAnimator(zov_cCreator* creator, const char* name, const core_cParam* params)
    : zov_cTask(creator, name, params),
      m_AnimState(Stopped),
      m_LastEntry(0),
      m_PlayOnce(0),
      m_Time(0),
      m_Speed(0),
      m_LastFrame(-1),
      m_AnimIndex(0),
      m_Notify(0),
      m_Item(nullptr) {}

int zov_c2DAnimator::Update() {
  if (m_AnimState == Playing) Step();
  return 0;
}

bool zov_c2DAnimator::Create(int restart) {
  MarkStarted(restart);
  // A restart with a non-zero value keeps the notify setting made earlier.
  if (restart == 0) m_Notify = 0;
  return true;
}

int zov_c2DAnimator::OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) {
  switch (code) {
    case ZOV_MSG_ANIMATOR:
      return 1;
    case ZOV_MSG_ANIMATOR_RELOAD:
      Reload();
      return 0;
    default:
      return zov_cTask::OnMessage(code, a, b, c);
  }
}

void zov_c2DAnimator::RefreshParent() {
  zov_cTask* parent = GetParent();
  if (zov_c2DItem* node = parent ? parent->GetRenderNode() : nullptr) node->Refresh(0);
}
