// Animators: tasks that step an animation over time and show each new frame
// on the item they drive. Time counts in updates (60 a second) scaled by
// the task's time factor. Two kinds: "2DAnimatorStd" plays the named
// animations of an ".ani" file on a frame-set sprite (animator_std.h);
// "2DAnimatorEx" plays a jointed doll's poses (animator_doll.h).
// Messages: 45 (the animator's own frame message) is swallowed; 51 reloads
// from the parameters; the rest go to the task.
#pragma once
#include <cstdint>

#include "scene/task/task.h"

class zov_cSceneObject;

enum { ZOV_MSG_ANIMATOR_RELOAD = 51 };

class zov_c2DAnimator : public zov_cTask {
 public:
  enum AnimState : int32_t { Playing = 0, Stopped = 2 };

  zov_c2DAnimator(zov_cCreator* creator, const char* name, const core_cParam* params);

  // While playing: Step. 0.
  int Update() override;
  // The common start; with restart 0 the notify byte is cleared. The kinds
  // go on with their own creation.
  bool Create(int restart) override;
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) override;

  // 15: the driven item (frame-set sprite or doll), null when none.
  virtual zov_cSceneObject* GetAnimData() { return m_Item; }
  // 16: starts the named animation; false, nothing changed, when it has none.
  virtual bool SetAnimation(const char* name) = 0;
  // 17: one update's step.
  virtual void Step() = 0;
  // 18: a random time within the current animation.
  virtual void RandomFrame() = 0;

  bool IsStopped() const { return m_AnimState == Stopped; }
  int32_t GetAnimState() const { return m_AnimState; }
  float GetTime() const { return m_Time; }
  float GetSpeed() const { return m_Speed; }
  int32_t GetLastFrame() const { return m_LastFrame; }
  int16_t GetLastEntry() const { return m_LastEntry; }
  int32_t GetAnimIndex() const { return m_AnimIndex; }
  bool IsPlayOnce() const { return m_PlayOnce != 0; }
  // Set: every new frame is also reported to the parent (message 45).
  void SetNotify(bool on) { m_Notify = on ? 1 : 0; }

 protected:
  // Message 51: load again from the parameters.
  virtual void Reload() = 0;
  // The parent's render node is refreshed after a frame is shown.
  void RefreshParent();

  int32_t m_AnimState;
  int16_t m_LastEntry;
  int32_t m_PlayOnce;
  float m_Time;
  float m_Speed;
  int32_t m_LastFrame;
  int32_t m_AnimIndex;
  uint8_t m_Notify;
  zov_cSceneObject* m_Item;
};
