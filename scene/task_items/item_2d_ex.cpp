// The animated item: animator or frame set, frame choice and actions.
#include "scene/task_items/item_2d_ex.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/params/param.h"
#include "core/util/diagnostics.h"
#include "scene/animators/animator.h"
#include "scene/primitives/frame_set_ex.h"
#include "scene/items/item_2d.h"
#include "scene/primitives/movable_2d.h"
#include "scene/scenes/scene_2d.h"
#include "scene/task/factory.h"
#include "scene/task/task_messages.h"

namespace {
// Animators made from "Ani" are named by this count.
int32_t g_animatorCount = 0;

// A key that is absent and one that is set but empty are treated alike: neither reaches the new
// list, so the receiver falls back to its own default.
void CopyIfSet(const core_cParam& from, core_cParam* to, const char* key) {
  const char* value = from.GetString(key, "");
  if (*value) to->SetField(key, value);
}
}  // namespace

zov_c2DItemEx::zov_c2DItemEx(zov_cCreator* creator, const char* name, const core_cParam* params)
    : zov_c2DNode(creator, name, params), m_AnimatorMade(0), m_FrameSetMade(0), m_Animator(nullptr),
      m_FrameSet(nullptr) {}

bool zov_c2DItemEx::Create(int restart) {
  zov_c2DNode::Create(restart);
  // Only a first start builds anything. A restart keeps the animator or frame set it finds, and
  // after Stop it finds none.
  if (restart == 0) {
    m_AnimatorMade = m_FrameSetMade = 0;
    m_Animator = nullptr;
    m_FrameSet = nullptr;
    m_AnimName = "";
    const std::string ani = m_Params.GetString("Ani", "");
    const std::string spr = m_Params.GetString("Spr", "");
    const std::string dol = m_Params.GetString("Dol", "");
    const int shared = m_Params.GetInt("Shared", 0);
    // The order decides when several keys are set: "Ani" wins over "Dol", and "Dol" over "Spr".
    // With none of them the item has nothing to show.
    if (!ani.empty()) {
      char name[16];
      std::snprintf(name, sizeof name, "%d", static_cast<int>(++g_animatorCount));
      CreateAnimator(name, m_Params, "2DAnimatorStd");
    } else if (!dol.empty()) {
      const std::string name = std::string(m_Name.Text()) + "Dol";
      CreateAnimator(name.c_str(), m_Params, "2DAnimatorEx");
    } else if (!spr.empty()) {
      // An item named "card" with "Spr" "Auto" gets "FrameSet" "card.tex"; "Spr" "back" gives
      // "back.tex". The result goes into m_Params because CreateFrameSet reads it from there.
      const std::string sprite = spr == "Auto" ? std::string(m_Name.Text()) : spr;
      m_Params.SetField("FrameSet", (sprite + ".tex").c_str());
      CreateFrameSet(m_Name.Text(), m_Params, shared);
    }
  }
  // This runs on restarts too. The default of -1 means that no frame was asked for, since 0 is a
  // valid frame.
  const int frame = m_Params.GetInt("Frame", -1);
  if (frame >= 0 && m_FrameSet) SetFrame(frame);
  return true;
}

// The animator gets a fresh list, so a parameter of the item reaches it only if it is copied here.
// A new animator key must be added to this method as well.
void zov_c2DItemEx::CreateAnimator(const char* name, const core_cParam& params, const char* type) {
  core_cParam list;
  const char* dol = params.GetString("Dol", "");
  list.SetField("Dol", dol);
  if (*dol) list.SetField("Model", params.GetString("Model", ""));
  CopyIfSet(params, &list, "Ani");
  CopyIfSet(params, &list, "Play");
  char extFS[16];
  std::snprintf(extFS, sizeof extFS, "%d", params.GetInt("ExtFS", 0));
  list.SetField("ExtFS", extFS);
  if (params.GetInt("Resident", 0)) list.SetField("Resident", "1");
  zov_cTask* child = CreateChild(name, type, 0, &list, 0, 0);
  // No creator for the type, or the window has closed: no animator.
  auto* animator = dynamic_cast<zov_c2DAnimator*>(child);
  // A null child and a child of another type both fail the cast. Only the second exists and has to
  // be destroyed; either way m_Animator stays null and PlayAnimation does nothing.
  if (!animator) {
    if (child) child->Destroy();
    return;
  }
  // The animator has to be running before its frame is picked and its data fetched below. The test
  // keeps one that CreateChild has already started from being started twice.
  if (!animator->IsStarted()) animator->Create(0);
  // Without "Sync", items that show the same animation begin at different frames and need not move
  // in step.
  if (m_Params.GetInt("Sync", 0) == 0) animator->RandomFrame();
  m_Animator = animator;
  m_FrameSet = dynamic_cast<zov_c2DMovable*>(animator->GetAnimData());
  if (m_RenderNode) m_RenderNode->SetDevice(m_FrameSet);
  m_AnimatorMade = 1;
}

void zov_c2DItemEx::CreateFrameSet(const char* name, const core_cParam& params, int shared) {
  core_cParam list;
  CopyIfSet(params, &list, "Spr");
  CopyIfSet(params, &list, "FrameSet");
  if (params.GetInt("Resident", 0)) list.SetField("Resident", "1");
  zov_c2DScene* scene = m_RenderNode && m_RenderNode->GetOwner()
                            ? static_cast<zov_c2DScene*>(m_RenderNode->GetOwner())
                            : core_GetCurrentScene();
  // The members change only once a frame set exists, so a failure here or below leaves the item
  // and its render node as they were.
  if (!scene) return;
  zov_c2DMovable* frameSet = dynamic_cast<zov_c2DMovable*>(scene->CreateFrameSetEx(name, &list, shared));
  if (!frameSet) return;
  if (m_RenderNode) m_RenderNode->SetDevice(frameSet);
  m_FrameSet = frameSet;
  m_FrameSetMade = 1;
}

// The pointers are only dropped, not deleted. From then on PlayAnimation and SetFrame do nothing
// and IsAnimationDone gives false.
void zov_c2DItemEx::Stop() {
  m_Animator = nullptr;
  m_FrameSet = nullptr;
  zov_cTask::Stop();
}

void zov_c2DItemEx::PlayAnimation(const char* name) {
  if (!m_Animator) return;
  // The name is stored before it is tried, so GetAnimationName gives the last one requested, even
  // if the animator lacks it.
  m_AnimName = name ? name : "";
  if (!m_Animator->SetAnimation(m_AnimName.Text()))
    core_Assert(0, "Animation missing: %s->%s", m_Name.Text(), m_AnimName.Text());
}

void zov_c2DItemEx::SetFrame(int32_t n) {
  // With an animator, m_FrameSet is the animator's data and may be of another type; the call is
  // then ignored.
  auto* frameSet = dynamic_cast<zov_cFrameSetEx*>(m_FrameSet);
  if (!frameSet) return;
  frameSet->SetFrame(n);
  if (m_RenderNode) m_RenderNode->Refresh(0);
}

bool zov_c2DItemEx::IsAnimationDone() const { return m_Animator && m_Animator->IsStopped(); }

int zov_c2DItemEx::OnAction(const core_cParam* params) {
  // The comparison is exact, so parameter lists must spell the action with the double n.
  if (params && std::strcmp(params->GetString("Action", ""), "Annimate") == 0)
    PlayAnimation(params->GetString("Anime", ""));
  return 0;
}

int zov_c2DItemEx::OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) {
  if (code == ZOV_MSG_ANIMATOR) return 1;
  if (code == ZOV_MSG_ACTION) return OnAction(zov_ObjectOf<const core_cParam>(a));
  return zov_c2DNode::OnMessage(code, a, b, c);
}
