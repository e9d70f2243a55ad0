/*
 * Drives the game's screens from the top task: creation prepares sound, texts and keyboard and
 * requests the first screen, and Update then moves a requested switch forward by at most one step
 * a frame, only while no fade is running or settling. AdvanceSwitch passes from the outgoing task
 * to the new one through m_TaskToRelease, m_NextType and m_CurrentTask. The same step value also
 * blocks pausing while a switch is under way.
 */
#include "game/project/mgr_project.h"

#include "core/framework/platform_services.h"
#include "game/context/vivar_context.h"
#include "game/project/item_access.h"
#include "game/project/menu_places.h"
#include "game/project/screen_places.h"
#include "game/project/service_texts.h"
#include "game/project/vivar_fade.h"
#include "game/project/vivar_project.h"
#include "game/project/vivar_sound.h"
#include "scene/task/task_messages.h"
#include "scene/view/viewport.h"

const char kVivarFirstScreen[] = "MenuConnect";

namespace {
const core_cColor kWhite = {1.0f, 1.0f, 1.0f};
}

MgrProject::MgrProject(zov_cCreator* creator, const char* name, const core_cParam* params)
    : zov_cModeMgr(creator, name, params), m_Paused(0), m_MusicStopped(0) {}

MgrProject::~MgrProject() {
  if (g_MgrProject == this) g_MgrProject = nullptr;
}

bool MgrProject::Create(int restart) {
  zov_cModeMgr::Create(restart);
  g_MgrProject = this;
  vivar_LoadEffects();
  core_cParam params;
  params.SetField("World", "0");
  doDivivivizTakeValue();
  vivar_ResetServiceTexts();
  RequestMode(kVivarFirstScreen, &params, 0);
  zov_cTask* parent = g_ViewPortBook ? static_cast<zov_cTask*>(g_ViewPortBook) : this;
  // At the front: the viewport hands pointer messages to its first child
  // only, so the keyboard's keys can be clicked.
  g_GameKeyboard = parent->CreateChild("GameKeyboard", "VivarGameKeyboard", 1, &params, 0, 0);
  if (g_GameKeyboard) {
    gui_SetItemPosition(g_GameKeyboard, VivarScreenCentreX, VivarKeyboardCreateY);
    gui_SetItemActive(g_GameKeyboard, 0);
  }
  return true;
}

int MgrProject::Update() {
  vivar_SetVolume(g_VivarContext.soundOn ? 255 : 0);
  // A one-way latch: nothing here clears it again, and while it is set AdvanceSwitch does not turn
  // the output back on after a switch.
  if (!m_MusicStopped && doDivivivizIsMusicOffRequested()) {
    vivar_SoundOutput(false);
    m_MusicStopped = 1;
  }
  if (m_SwitchStep != Idle && vivar_FadeSettled()) AdvanceSwitch();
  return 1;
}

void MgrProject::AdvanceSwitch() {
  switch (m_SwitchStep) {
    case Asked:
      vivar_MusicFadeOut(VivarMusicFadeFrames);
      VivarStartTransition(1.0f, VivarSwitchFadeFrames, kWhite);
      m_SwitchStep = ReleaseAndCreate;
      break;
    case ReleaseAndCreate: {
      if (!m_MusicStopped) vivar_SoundOutput(false);
      if (m_TaskToRelease) {
        // Both members let go of the task before Destroy runs, so neither still points at it
        // during or after its destruction.
        zov_cTask* old = m_TaskToRelease;
        m_TaskToRelease = nullptr;
        if (old == m_CurrentTask) m_CurrentTask = nullptr;
        old->Destroy();
      }
      m_CurrentTask = nullptr;
      // An empty type creates nothing; the fade back still runs, with no current task to show.
      if (m_NextType.Length() != 0) {
        m_CurrentTask = CreateChild(m_NextType.Text(), m_NextType.Text(), 1, &m_NextParams, 0, 0);
        // Hidden while the screen is white.
        if (m_CurrentTask) gui_SetItemActive(m_CurrentTask, 0);
      }
      m_Paused = 0;
      // No fade is started in this step, so the level normally rests at white and the next Update
      // goes straight on to HandOver.
      m_SwitchStep = HandOver;
      break;
    }
    case HandOver:
      if (!m_MusicStopped) vivar_SoundOutput(true);
      VivarStartTransition(0.0f, VivarSwitchFadeFrames, kWhite);
      if (m_CurrentTask) gui_SetItemActive(m_CurrentTask, 1);
      m_State = m_RequestedModeValue;
      SetInputEnabled(true);
      m_SwitchStep = Idle;
      break;
    default:
      m_SwitchStep = Idle;
      break;
  }
}

int MgrProject::OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) {
  if (code == ZOV_MSG_KEYS_PRESSED && (a & VivarPauseKeyBit)) {
    // The screen decides: a reply of 0 or less to ZOV_MSG_READY refuses the pause, yet the key is
    // still consumed.
    if (m_SwitchStep == Idle && m_CurrentTask && m_CurrentTask->OnMessage(ZOV_MSG_READY, 0, 0, 0) > 0) {
      m_Paused = m_Paused ? 0 : 1;
      gui_SetItemActiveByte(m_CurrentTask, m_Paused ? 0 : 1);
    }
    return 1;
  }
  if (code == VivarMsgIgnored) return 1;
  return zov_cModeMgr::OnMessage(code, a, b, c);
}
