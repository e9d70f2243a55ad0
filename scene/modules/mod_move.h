// "ModMove": a module that moves its parent item each update with a
// velocity, an acceleration and gravity (given per second and per second
// squared, kept per update at 60 updates a second), clamps the speeds,
// can keep the item on the ground of its level layer (the nearest ground
// curve under it) and tilt it to gentle slopes, reports collisions and
// depth to the root task, plays the item's animations on request and can
// loop a sound. It stays frozen (no acceleration, gravity nor clamping)
// until its first command: message 84 (an action list) or 89 (a key and a
// value text).
//   Create: "Restart", "TimeFactor" (root notices 82), "BoxWidth",
//   "BoxHeight", "X", "Y" (the collision box), "Gravity", "Collide",
//   "UseGround", "NeedActivate" (the parent hidden until "Activate").
//   Actions ("Action"): "Activate", "Move" ("MinSpeed", "MaxSpeed",
//   "Acceleration", "Anime"; a negative maximum flips the item), "Annimate",
//   "Attack".
//   Settings: "SpeedMin", "SpeedMax", "Acceleration", "Play", "FlipX",
//   "FlipY", "DistanceQuibbet", "HeightQuibbet", "DeactivateDistance".
// The root task receives 61 (a = the parent, b = depth, c = deactivate
// distance), 62 (a = the parent), 67 (a = the placed box, b = the parent)
// and 82; what it does with them is its own. Main thread only.
#pragma once
#include <cstdint>

#include "core/text/engine_string.h"
#include "scene/objects/box2d.h"
#include "scene/task/task.h"

class zov_c2DLayerEx;

enum {
  ZOV_MSG_DEPTH = 61,       // to the root: a = the item, b = depth, c = deactivate distance
  ZOV_MSG_ON_GROUND = 62,   // to the root: a = the item put on the ground
  ZOV_MSG_COLLIDE = 67,     // to the root: a = the placed zov_cBox2D, b = the item
  ZOV_MSG_SETTING = 89,     // a = key text, b = value text
};

class zov_cModMove : public zov_cTask {
 public:
  zov_cModMove(zov_cCreator* creator, const char* name, const core_cParam* params);

  int Update() override;
  bool Create(int restart) override;
  void Stop() override;
  // 84 the action, 89 the setting; every message answers 1.
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) override;

  void Action(const core_cParam& list);
  void Setting(const char* key, const char* value);

  float GetVelocityX() const { return m_VelocityX; }
  float GetVelocityY() const { return m_VelocityY; }
  void SetVelocity(float x, float y) {
    m_VelocityX = x;
    m_VelocityY = y;
  }
  float GetMinSpeedX() const { return m_MinSpeedX; }
  float GetMaxSpeedX() const { return m_MaxSpeedX; }
  float GetAccelerationX() const { return m_AccelerationX; }
  float GetGravity() const { return m_Gravity; }
  bool IsFrozen() const { return m_Frozen != 0; }
  bool IsOnGround() const { return m_OnGround != 0; }
  void SetOnGround(bool on) { m_OnGround = on ? 1 : 0; }
  const zov_cBox2D& GetBox() const { return m_Box; }
  float GetDeactivateDistance() const { return m_DeactivateDistance; }
  // The level layer above the parent item whose curves give the ground.
  zov_c2DLayerEx* FindLayer() const;

 private:
  void PutOnGround();

  zov_cTask* m_Item;
  zov_cTask* m_ItemParent;
  uint8_t m_NeedActivate;
  float m_DeactivateDistance;
  float m_VelocityX, m_VelocityY;
  float m_MinSpeedX, m_MinSpeedY, m_MaxSpeedX, m_MaxSpeedY;
  float m_AccelerationX, m_Gravity;
  uint8_t m_Frozen, m_Collide;
  zov_cBox2D m_Box;
  uint8_t m_Attack;
  core_cString m_AfterAttack;
  uint8_t m_UseGround, m_OnGround;
  int32_t m_Sample;
  int32_t m_Voice;
};
