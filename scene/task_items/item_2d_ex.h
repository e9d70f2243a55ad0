// The animated item (type name "2DItemEx"): a 2D node that shows a sprite,
// either an animation played by an animator task under it ("Ani": a
// "2DAnimatorStd" on an ".ani" file; "Dol": a "2DAnimatorEx" on a doll
// model) or a plain frame set whose frame the game selects ("Spr", with
// "Frame" the frame shown first). Card faces, backdrops and icons are
// animated items; buttons derive from it. An animator type nobody
// creates, or a closed window, leaves the item without an animator.
// Message 45 (from the animator) is answered and dropped; 84 carries a
// parameter list whose "Action" "Annimate" plays the animation its "Anime"
// names (answered 0, so the item's children get it too). Main thread only.
#pragma once
#include <cstdint>

#include "core/text/engine_string.h"
#include "scene/task_items/node_2d.h"

class zov_c2DAnimator;
class zov_c2DMovable;
class zov_cSceneObject;


class zov_c2DItemEx : public zov_c2DNode {
 public:
  zov_c2DItemEx(zov_cCreator* creator, const char* name, const core_cParam* params);

  // The node's Create; with restart 0 the animator or the frame set from
  // "Ani", "Dol" or "Spr" ("Spr" "Auto" takes the item's name); then the
  // first frame from "Frame" (when 0 or more). True.
  bool Create(int restart) override;
  void Stop() override;
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) override;

  // 15: with an animator, plays the named animation ("Animation missing"
  // reported when it lacks it); nothing without one.
  virtual void PlayAnimation(const char* name);

  // Selects frame n of the frame set (frame 0 past its frames) and
  // refreshes the render node; nothing without a frame set.
  void SetFrame(int32_t n);
  // True when the animator has stopped; false without one.
  bool IsAnimationDone() const;
  // "Action" "Annimate" plays "Anime". 0.
  int OnAction(const core_cParam* params);

  zov_c2DAnimator* GetAnimator() const { return m_Animator; }
  zov_c2DMovable* GetFrameSet() const { return m_FrameSet; }
  const core_cString& GetAnimationName() const { return m_AnimName; }

 protected:
  // An animator of that type as a child named name, started at once, then
  // its random frame unless "Sync" is set; its item draws the render node.
  void CreateAnimator(const char* name, const core_cParam& params, const char* type);
  // The item's own frame set from the scene of the render node.
  void CreateFrameSet(const char* name, const core_cParam& params, int shared);

  uint8_t m_AnimatorMade;
  uint8_t m_FrameSetMade;
  zov_c2DAnimator* m_Animator;
  zov_c2DMovable* m_FrameSet;
  core_cString m_AnimName;
};
