// The effect module.
#include "scene/modules/mod_fx.h"

#include "scene/items/item_2d.h"
#include "scene/modules/mod_respawn.h"

// Animates the render node of the parent task by changing its position, scale and rotation a
// little on each update. Create binds the target and clears the effect values, so the setters have
// to be called after a fresh Create. Update waits out the delay, then runs the effects whose
// values are not zero; an effect ends when its values reach zero.
zov_cModFX::zov_cModFX(zov_cCreator* creator, const char* name, const core_cParam* params)
    : zov_cTask(creator, name, params),
      m_Target(nullptr),
      m_Delay(0),
      m_LastX(0),
      m_LastY(0),
      m_WobbleX(0),
      m_WobbleY(0),
      m_WobbleSpeedX(0),
      m_WobbleSpeedY(0),
      m_ScaleSpeed(0),
      m_ScaleAccel(0),
      m_ScaleTarget(0),
      m_EndMode(EndStop),
      m_RotationStep(0) {}

bool zov_cModFX::Create(int restart) {
  MarkStarted(restart);
  if (restart == 0) {
    m_Target = GetParent();
    m_WobbleX = m_WobbleY = 0;
    m_WobbleSpeedX = m_WobbleSpeedY = 0;
    m_ScaleSpeed = m_ScaleAccel = m_ScaleTarget = 0;
    m_RotationStep = 0;
  }
  return true;
}

int zov_cModFX::Update() {
  zov_c2DItem* node = m_Target ? m_Target->GetRenderNode() : nullptr;
  if (!node) return 1;
  if (m_Delay > 0) {
    // A delay of 3 skips three updates; the position stored on the last of them is the centre the
    // wobble swings about.
    --m_Delay;
    m_LastX = node->GetPosX();
    m_LastY = node->GetPosY();
    return 1;
  }
  if (m_WobbleSpeedX != 0 || m_WobbleSpeedY != 0) Wobble(node);
  if (m_ScaleSpeed != 0 || m_ScaleAccel != 0) Scale(node);
  if (m_RotationStep != 0) node->SetRotation(node->GetRotation() + m_RotationStep);
  return 1;
}

// m_WobbleX and m_WobbleY act as velocities, and the speeds are added to them on each update. From
// rest with speed 0.5, the first update makes the velocity 0.5; the second moves the node by 0.5,
// turns the speed to -0.5 and brings the velocity back to 0.
void zov_cModFX::Wobble(zov_c2DItem* node) {
  node->Move(m_WobbleX, m_WobbleY);
  // A speed turns back once the node has gone its way from where it was.
  float dx = node->GetPosX() - m_LastX;
  float dy = node->GetPosY() - m_LastY;
  if (dx != 0 && (dx > 0) == (m_WobbleSpeedX > 0)) m_WobbleSpeedX = -m_WobbleSpeedX;
  if (dy != 0 && (dy > 0) == (m_WobbleSpeedY > 0)) m_WobbleSpeedY = -m_WobbleSpeedY;
  m_WobbleX += m_WobbleSpeedX;
  m_WobbleY += m_WobbleSpeedY;
}

void zov_cModFX::Scale(zov_c2DItem* node) {
  const float s = node->GetScaleX();
  float sx = s;
  float sy = node->GetScaleY();
  if (m_ScaleAccel == 0) {
    const float target = m_ScaleTarget;
    // A target up to 1.0 is approached from above, a larger one from below: 0.5 is met at 0.5 or
    // less, 2.0 at 2.0 or more.
    const bool met = target <= 1.0f ? s <= target : s >= target;
    if (met) {
      if (m_EndMode == EndHide)
        zov_ShowItem(m_Target, false);
      else if (m_EndMode == EndStop)
        m_ScaleSpeed = 0;
      else
        m_ScaleSpeed = -m_ScaleSpeed;
    } else if ((s > 1.0f && m_ScaleSpeed > 0 && target <= 1.0f) || (s < 1.0f && m_ScaleSpeed < 0 && target > 1.0f)) {
      // The scale has come back past 1.0 on the side away from the target: turn again, or settle
      // at exactly 1.0.
      if (m_EndMode == EndReverseAlways) {
        m_ScaleSpeed = -m_ScaleSpeed;
      } else {
        m_ScaleSpeed = 0;
        sx = sy = 1.0f;
      }
    }
  } else if ((s < 1.0f && m_ScaleAccel < 0) || (s > 1.0f && m_ScaleAccel > 0)) {
    // Reached when the pull points away from 1.0. At scale 1.05, speed 0.08 and pull 0.02, the
    // pull becomes -0.01 and the speed 0.04, then 0.03, giving scale 1.08.
    if (m_ScaleSpeed >= kSettleSpeed || m_ScaleSpeed <= -kSettleSpeed) {
      // A turn: the pull changes side. Halving it with the speed damps the
      // swing; with the pull kept whole the bounce never comes to rest.
      m_ScaleAccel = -m_ScaleAccel * 0.5f;
      m_ScaleSpeed *= 0.5f;
    } else {
      m_ScaleSpeed = 0;
      m_ScaleAccel = 0;
      sx = sy = 1.0f;
    }
  }
  m_ScaleSpeed += m_ScaleAccel;
  node->SetScale(sx + m_ScaleSpeed, sy + m_ScaleSpeed);
}
