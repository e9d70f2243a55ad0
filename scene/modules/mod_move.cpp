// The motion module.
#include "scene/modules/mod_move.h"

#include <cstdlib>
#include <cstring>

#include "scene/items/item_2d.h"
#include "scene/task_items/item_2d_ex.h"
#include "scene/layers/layer_task.h"
#include "scene/modules/mod_respawn.h"
#include "scene/sound/sound_samples.h"
#include "scene/task/factory.h"
#include "scene/task/task_messages.h"

namespace {
// Moves the parent item with velocity, gravity and speed limits, and keeps it on the layer's
// ground curves. Create binds the item and resets the motion, which stays frozen until a Move
// action or a setting arrives by message. Each update then moves the node, changes the velocity,
// settles it on the ground, and reports collision box and depth to the root task, in that order,
// so the reports carry the corrected position.
const float kPerSecond = 1.0f / 60.0f;
// At 60 updates a second, a speed is divided by 60 once and an acceleration twice: speed 120
// becomes 2 per update, acceleration 3600 becomes 1 per update squared.
const float kPerSecondSquared = 1.0f / 3600.0f;
const float kSnapDistance = 8.0f;
const int32_t kTiltLimit = 512;

// Null when the task is of another type, so callers test the result before they play an animation.
zov_c2DItemEx* Animated(zov_cTask* task) { return dynamic_cast<zov_c2DItemEx*>(task); }

// Without a root task the message is dropped.
void Notify(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) {
  if (zov_cTask* root = core_GetRootTask()) root->SendMessage(code, a, b, c, 0);
}
}  // namespace

zov_cModMove::zov_cModMove(zov_cCreator* creator, const char* name, const core_cParam* params)
    : zov_cTask(creator, name, params), m_Item(nullptr), m_ItemParent(nullptr), m_NeedActivate(0),
      m_DeactivateDistance(-300.0f), m_VelocityX(0), m_VelocityY(0), m_MinSpeedX(0), m_MinSpeedY(-1000.0f),
      m_MaxSpeedX(0), m_MaxSpeedY(1000.0f), m_AccelerationX(0), m_Gravity(0), m_Frozen(1), m_Collide(0),
      m_Box(0, 0, 0, 0), m_Attack(0), m_UseGround(0), m_OnGround(0), m_Sample(-1), m_Voice(-1) {}

bool zov_cModMove::Create(int restart) {
  MarkStarted(restart);
  // Only a fresh start binds the item, sends the notices and reads the box; the motion state below
  // is reset on a restart too.
  if (restart == 0) {
    m_Item = GetParent();
    m_ItemParent = m_Item ? m_Item->GetParent() : nullptr;
    // Notices 1 and 2 are matched by -1 and -2 in Stop, which reads the same parameters, so the
    // two places must change together.
    if (m_Params.GetInt("Restart", 0)) Notify(ZOV_MSG_ROOT_NOTICE, zov_WordOf(m_Item), zov_WordOfInt(1), 0);
    if (m_Params.GetInt("TimeFactor", 0)) Notify(ZOV_MSG_ROOT_NOTICE, zov_WordOf(m_Item), zov_WordOfInt(2), 0);
    const int32_t w = m_Params.GetInt("BoxWidth", 0), h = m_Params.GetInt("BoxHeight", 0);
    const int32_t x = m_Params.GetInt("X", 0), y = m_Params.GetInt("Y", 0);
    // X and Y are the centre. The halves are whole numbers, so an odd size loses one: X 10 with
    // BoxWidth 5 spans 8 to 12.
    m_Box = zov_cBox2D(float(x - w / 2), float(y - h / 2), float(x + w / 2), float(y + h / 2));
  }
  m_VelocityX = m_VelocityY = 0;
  m_MinSpeedY = -1000.0f;
  m_MaxSpeedY = 1000.0f;
  m_AccelerationX = 0;
  m_Gravity = m_Params.GetFloat("Gravity", 0.0f) * kPerSecondSquared;
  // While frozen, Update still moves the node by its velocity but leaves that velocity, here 0,
  // unchanged; gravity has no effect yet.
  m_Frozen = 1;
  m_Collide = m_Params.GetInt("Collide", 0) ? 1 : 0;
  m_UseGround = m_Params.GetInt("UseGround", 0) ? 1 : 0;
  m_OnGround = m_Attack = 0;
  m_Sample = -1;
  m_DeactivateDistance = -300.0f;
  m_NeedActivate = m_Params.GetInt("NeedActivate", 0) ? 1 : 0;
  if (m_NeedActivate && m_Item) zov_ShowItem(m_Item, false);
  SetEnabled(true);
  return true;
}

void zov_cModMove::Stop() {
  if (m_Params.GetInt("Restart", 0)) Notify(ZOV_MSG_ROOT_NOTICE, zov_WordOf(m_Item), zov_WordOfInt(-1), 0);
  if (m_Params.GetInt("TimeFactor", 0)) Notify(ZOV_MSG_ROOT_NOTICE, zov_WordOf(m_Item), zov_WordOfInt(-2), 0);
  zov_cTask::Stop();
}

zov_c2DLayerEx* zov_cModMove::FindLayer() const {
  // The search starts at the item itself and climbs through its parents, so the nearest layer
  // wins.
  for (zov_cTask* t = m_Item; t; t = t->GetParent())
    if (zov_c2DLayerEx* layer = dynamic_cast<zov_c2DLayerEx*>(t)) return layer;
  return nullptr;
}

int zov_cModMove::OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) {
  if (code == ZOV_MSG_ACTION) {
    if (const core_cParam* list = zov_ObjectOf<const core_cParam>(a)) Action(*list);
  } else if (code == ZOV_MSG_SETTING) {
    const char* key = zov_ObjectOf<const char>(a);
    const char* value = zov_ObjectOf<const char>(b);
    if (key) Setting(key, value ? value : "");
  } else {
    zov_cTask::OnMessage(code, a, b, c);
  }
  // The answer is 1 for every code; what the base task returns is dropped.
  return 1;
}

void zov_cModMove::Action(const core_cParam& list) {
  const char* action = list.GetString("Action", "");
  zov_c2DItem* node = m_Item ? m_Item->GetRenderNode() : nullptr;
  if (std::strcmp(action, "Activate") == 0) {
    if (m_NeedActivate && m_Item) zov_ShowItem(m_Item, true);
  } else if (std::strcmp(action, "Move") == 0) {
    m_Frozen = 0;
    const float maxSpeed = list.GetFloat("MaxSpeed", 0.0f);
    // Only the limits are set here; the velocity follows in Update. With MinSpeed 60, MaxSpeed
    // 300, Acceleration 360 and time factor 1, an item at rest jumps to 1 per update, then gains
    // 0.1 per update up to 5.
    m_MinSpeedX = list.GetFloat("MinSpeed", 0.0f) * kPerSecond;
    m_MaxSpeedX = maxSpeed * kPerSecond;
    m_AccelerationX = list.GetFloat("Acceleration", 0.0f) * kPerSecondSquared;
    if (zov_c2DItemEx* item = Animated(m_Item)) item->PlayAnimation(list.GetString("Anime", ""));
    if (node) node->SetFlipX(maxSpeed < 0.0f);
    m_Sample = -1;
  } else if (std::strcmp(action, "Annimate") == 0) {
    m_Sample = -1;
  } else if (std::strcmp(action, "Attack") == 0) {
    m_Attack = 1;
    if (zov_c2DItemEx* item = Animated(m_Item)) {
      // The name must be taken before the attack animation starts, since Update returns to it when
      // the attack is done.
      m_AfterAttack = item->GetAnimationName();
      item->PlayAnimation("Attack");
    }
  }
}

void zov_cModMove::PutOnGround() {
  zov_c2DItem* node = m_Item ? m_Item->GetRenderNode() : nullptr;
  zov_c2DLayerEx* layer = FindLayer();
  if (!node || !layer) return;
  int32_t y, type, angle;
  // With no curve found, the node keeps its height.
  if (layer->FindCurve(node->GetPosX(), node->GetPosY(), &y, &type, &angle) >= 0) node->SetPosY(float(y));
}

void zov_cModMove::Setting(const char* key, const char* value) {
  // Happens before the key is looked at, so any setting, even an unknown key, lets the motion run.
  m_Frozen = 0;
  const float v = static_cast<float>(std::atof(value));
  zov_c2DItem* node = m_Item ? m_Item->GetRenderNode() : nullptr;
  if (std::strcmp(key, "SpeedMin") == 0) {
    m_MinSpeedX = v * kPerSecond;
  } else if (std::strcmp(key, "SpeedMax") == 0) {
    m_MaxSpeedX = v * kPerSecond;
  } else if (std::strcmp(key, "Acceleration") == 0) {
    m_AccelerationX = v * kPerSecondSquared;
  } else if (std::strcmp(key, "Play") == 0) {
    if (zov_c2DItemEx* item = Animated(m_Item)) item->PlayAnimation(value);
  } else if (std::strcmp(key, "FlipX") == 0) {
    if (node) node->SetFlipX(std::atoi(value) != 0);
  } else if (std::strcmp(key, "FlipY") == 0) {
    if (node) node->SetFlipY(std::atoi(value) != 0);
  } else if (std::strcmp(key, "DistanceQuibbet") == 0) {
    Notify(ZOV_MSG_ON_GROUND, zov_WordOf(m_Item), 0, 0);
    // y grows downward, so -50 lifts the node, and the ground is searched from the raised place.
    if (node) node->Move(v, -50.0f);
    PutOnGround();
    m_OnGround = 1;
  } else if (std::strcmp(key, "HeightQuibbet") == 0) {
    // A positive value lifts the node. Clearing m_OnGround keeps the snap in Update from pulling
    // it straight back down.
    if (node) node->Move(0.0f, -v);
    m_OnGround = 0;
  } else if (std::strcmp(key, "DeactivateDistance") == 0) {
    m_DeactivateDistance = static_cast<float>(std::atoi(value));
  }
}

int zov_cModMove::Update() {
  zov_c2DItem* node = m_Item ? m_Item->GetRenderNode() : nullptr;
  if (!node) return 1;
  const float s = m_Item->GetTimeFactor();
  // Uses the velocity left by the previous update, so a new acceleration shows in the position one
  // update later. The scale is the item's time factor, not the module's own.
  node->Move(m_VelocityX * s, m_VelocityY * s);
  if (!m_Frozen) {
    m_VelocityX += s * m_AccelerationX;
    m_VelocityY += s * m_Gravity;
    // The minimum is applied last, so it wins over a smaller maximum.
    if (m_VelocityX > m_MaxSpeedX) m_VelocityX = m_MaxSpeedX;
    if (m_VelocityX < m_MinSpeedX) m_VelocityX = m_MinSpeedX;
    if (m_VelocityY > m_MaxSpeedY) m_VelocityY = m_MaxSpeedY;
    if (m_VelocityY < m_MinSpeedY) m_VelocityY = m_MinSpeedY;
  }
  if (m_UseGround) {
    zov_c2DLayerEx* layer = FindLayer();
    int32_t ground = 0, type = 0, angle = 0;
    const bool found = layer && layer->FindCurve(node->GetPosX(), node->GetPosY(), &ground, &type, &angle) >= 0;
    const float y = node->GetPosY();
    // An item at or below the curve lands. One already on the ground, with gravity, is also held
    // when up to 8 above it, so it follows a falling slope: with ground at 200, a grounded item at
    // 195 snaps down, while an airborne one falls on until it reaches 200.
    if (found && (y >= float(ground) || (m_OnGround && m_Gravity > 0.0f && float(ground) - y <= kSnapDistance))) {
      m_VelocityY = 0;
      node->SetPosY(float(ground));
      m_OnGround = 1;
      // On a steeper curve the node keeps its earlier rotation.
      if (angle > -kTiltLimit && angle < kTiltLimit) node->SetRotation(angle);
    } else {
      m_OnGround = 0;
    }
  }
  if (m_Collide) {
    const float x = node->GetWorldX(), y = node->GetWorldY();
    zov_cBox2D placed(m_Box.m_X0 + x, m_Box.m_Y0 + y, m_Box.m_X1 + x, m_Box.m_Y1 + y);
    // The box is a local whose address is sent, so a receiver may use it only during the call.
    Notify(ZOV_MSG_COLLIDE, zov_WordOf(&placed), zov_WordOf(m_Item), 0);
  }
  if (m_Attack) {
    zov_c2DItemEx* item = Animated(m_Item);
    if (item && item->IsAnimationDone()) {
      item->PlayAnimation(m_AfterAttack.Text());
      m_Attack = 0;  // back to the remembered animation once
    }
  }
  // Depth: the node's place in the level, over the layer's scale.
  float depth = node->GetPosY();
  zov_c2DItem* upper = m_ItemParent ? m_ItemParent->GetRenderNode() : nullptr;
  const float scale = upper ? upper->GetScaleX() : 1.0f;
  // A scale of 2 turns a y of 300 into depth 150. Zero is left out to avoid dividing by it.
  if (scale != 1.0f && scale != 0.0f) depth /= scale;
  Notify(ZOV_MSG_DEPTH, zov_WordOf(m_Item), zov_WordOfInt(static_cast<int32_t>(depth)),
         zov_WordOfInt(static_cast<int32_t>(m_DeactivateDistance)));
  if (m_Sample >= 0 && (m_Voice < 0 || !core_SoundIsPlaying(m_Voice))) m_Voice = core_SoundPlay(m_Sample, 0, 128, 255, 0);
  return 1;
}
