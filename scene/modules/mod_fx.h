// "ModFX": a module that animates its parent item's render node: a wobble
// against the node's own movement, a scale effect (toward a target, or a
// damped bounce around 1.0) and a constant rotation. Create clears the
// effect; the module's owner sets it with the setters. Each update (after
// the start delay) applies it once; every message is swallowed.
#pragma once
#include "scene/task/task.h"

class zov_cModFX : public zov_cTask {
 public:
  // What a scale effect without acceleration does once its target is met.
  enum EndMode : uint8_t { EndStop = 0, EndHide = 1, EndReverseAlways = 3 };  // others reverse
  // A bounce stops once its speed at a turn is below this.
  static constexpr float kSettleSpeed = 0.01f;

  zov_cModFX(zov_cCreator* creator, const char* name, const core_cParam* params);

  int Update() override;
  // The common start; with restart 0 the parent is kept and the effect
  // cleared. True.
  bool Create(int restart) override;
  void Stop() override { zov_cTask::Stop(); }
  int OnMessage(int, zov_MsgWord, zov_MsgWord, zov_MsgWord) override { return 1; }

  // Updates to wait before the effect starts (the node's position is
  // remembered on each of them).
  void SetDelay(int32_t updates) { m_Delay = updates; }
  void SetWobble(float speedX, float speedY) {
    m_WobbleSpeedX = speedX;
    m_WobbleSpeedY = speedY;
  }
  // acceleration 0: toward target, ending by mode; else a bounce around 1.0.
  void SetScaleEffect(float speed, float acceleration, float target, uint8_t endMode) {
    m_ScaleSpeed = speed;
    m_ScaleAccel = acceleration;
    m_ScaleTarget = target;
    m_EndMode = endMode;
  }
  void SetRotation(int32_t step) { m_RotationStep = step; }

  float GetScaleSpeed() const { return m_ScaleSpeed; }
  float GetScaleAccel() const { return m_ScaleAccel; }
  float GetWobbleSpeedX() const { return m_WobbleSpeedX; }
  float GetWobbleSpeedY() const { return m_WobbleSpeedY; }

 private:
  void Wobble(zov_c2DItem* node);
  void Scale(zov_c2DItem* node);

  zov_cTask* m_Target;
  int32_t m_Delay;
  float m_LastX, m_LastY;
  float m_WobbleX, m_WobbleY;
  float m_WobbleSpeedX, m_WobbleSpeedY;
  float m_ScaleSpeed, m_ScaleAccel, m_ScaleTarget;
  uint8_t m_EndMode;
  int32_t m_RotationStep;
};
