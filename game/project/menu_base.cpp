/*
 * Sets up what screens have in common and turns clicks on their buttons into messages for the
 * parent task. Create resets the camera and places the node, a derived screen then adds its items,
 * and Stop takes the background away before the task's own stop. A click enters at OnButton and
 * goes on to FollowButton, which picks the message; both the latter and SendMessage60 only report
 * upwards and switch nothing themselves.
 */
#include "game/project/menu_base.h"

#include "core/framework/framework_input.h"
#include "game/chat/vivar_chat.h"
#include "game/project/item_access.h"
#include "game/project/screen_places.h"
#include "game/project/vivar_project.h"
#include "scene/camera/camera.h"
#include "scene/input/button.h"
#include "scene/device/fade_words.h"
#include "scene/task/task_messages.h"

MenuBase::MenuBase(zov_cCreator* creator, const char* name, const core_cParam* params)
    : zov_c2DNode(creator, name, params), m_Background(nullptr) {}

MenuBase::~MenuBase() {}

bool MenuBase::Create(int restart) {
  if (g_MainCamera) {
    g_MainCamera->SetPos(0.0f, 0.0f);
    g_MainCamera->SetZoom(1.0f, 1.0f);
  }
  zov_c2DNode::Create(restart);
  g_FadeEnabled = 1;
  gui_SetItemPosition(this, -VivarScreenCentreX, -VivarScreenCentreY);
  // MakeBackground has to come after this, since a layer made earlier would lose its pointer here
  // and Stop would not find it.
  m_Background = nullptr;
  return true;
}

void MenuBase::Stop() {
  zov_cTask* layer = m_Background;
  // The member is cleared before the layer is destroyed, so it does not point at a dead item
  // during the destruction.
  m_Background = nullptr;
  gui_DestroyChildItem(this, layer);
  zov_cTask::Stop();
}

int MenuBase::OnPointerHeld(int32_t, int32_t) {
  if (!g_VivarInputBusy) {
    g_InputDevices[0].x = -1000;
    g_InputDevices[0].y = -1000;
  }
  return 0;
}

int MenuBase::OnButton(zov_cTask* button) {
  FollowButton(button);
  return 1;
}

int MenuBase::OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) {
  if (code == ZOV_MSG_READY) return 1;
  return zov_cTask::OnMessage(code, a, b, c);
}

int MenuBase::FollowButton(zov_cTask* button) {
  if (!button) return 0;
  // The engine button keeps its target ("ButType", or a widget's "Task").
  core_cString target;
  // An engine button is asked for its stored target; for another kind of task the "ButType"
  // parameter is read, and a missing one gives an empty text, which leads to the "Id" message
  // below.
  if (auto* engineButton = dynamic_cast<zov_cButton*>(button))
    target = engineButton->GetButType();
  else
    gui_GetItemParamString(button, &target, "ButType", "");
  // The text belongs to the local string target, which is gone when this method returns, so a
  // receiver that keeps the name needs its own copy.
  if (target.Length() != 0)
    return SendToParent(ZOV_MSG_SWITCH_MODE, zov_WordOf(target.Text()), zov_WordOf(&button->GetParams()), 0);
  return SendToParent(VivarMsgButtonId, zov_WordOfInt(gui_GetItemParamInt(button, "Id", 0)), 0, 0);
}

int MenuBase::SendMessage60() { return SendToParent(VivarMsgNotice, 0, 0, 0); }

void MenuBase::MakeBackground(const char* layer) {
  core_cParam params;
  params.SetField("Lay", layer ? layer : "");
  m_Background = CreateChild("LayerBG", "2DLayerEx", 1, &params, 1, 0);
}
