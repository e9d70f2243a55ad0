// The mode manager's requests and its three-frame switch.
#include "scene/task/mode_mgr.h"

#include "scene/task/task_messages.h"

// Runs one mode task at a time as a child and replaces it step by step. A request, by message or
// direct call, only fills fields; the work is done by SwitchStep, which Update calls once a frame.
// This matters because a request can come from a handler of the very task that is to be destroyed.
// From the request to the hand-over the state word is -1 and no task receives input.
zov_cModeMgr::zov_cModeMgr(zov_cCreator* creator, const char* name, const core_cParam* params)
    : zov_cTask(creator, name, params),
      m_CurrentTask(nullptr),
      m_InputTarget(nullptr),
      m_TaskToRelease(nullptr),
      m_PreviousModeValue(0),
      m_RequestedModeValue(0),
      m_SwitchStep(Idle) {}

zov_cModeMgr::~zov_cModeMgr() {}

int zov_cModeMgr::Update() {
  SwitchStep();
  return 0;
}

bool zov_cModeMgr::Create(int restart) {
  MarkStarted(restart);
  m_CurrentTask = nullptr;
  m_InputTarget = nullptr;
  m_TaskToRelease = nullptr;
  m_PreviousModeValue = 0;
  m_RequestedModeValue = 0;
  m_SwitchStep = Idle;
  core_cString type(m_Params.GetString("StartTaskType", ""));
  if (type.Length() != 0) {
    // The list may be a local because RequestMode copies it into m_NextParams.
    core_cParam first(m_Params.GetString("StartTaskParams", ""));
    RequestMode(type.Text(), &first, 0);
  }
  return true;
}

void zov_cModeMgr::Stop() { zov_cTask::Stop(); }

int zov_cModeMgr::OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) {
  switch (code) {
    case ZOV_MSG_SWITCH_MODE:
      RequestMode(zov_ObjectOf<const char>(a), zov_ObjectOf<const core_cParam>(b), 0);
      return 1;
    case ZOV_MSG_SET_RETURN_MODE:
      SetReturnMode(zov_ObjectOf<const char>(a), zov_ObjectOf<const core_cParam>(b));
      return 1;
    case ZOV_MSG_RETURN_MODE: {
      // Copied first: the request replaces the fields it reads from.
      core_cString type(m_ReturnType);
      core_cParam params(m_ReturnParams);
      RequestMode(type.Text(), &params, 0);
      return 1;
    }
    // The answer is 1 whatever the target did, so SendMessage does not pass the input on to the
    // children and the mode task is reached only through m_InputTarget.
    case ZOV_MSG_POINTER_PRESSED:
    case ZOV_MSG_POINTER_RELEASED:
    case ZOV_MSG_POINTER_HELD:
    case ZOV_MSG_KEYS_PRESSED:
    case ZOV_MSG_KEYS_RELEASED:
    case ZOV_MSG_KEYS_HELD:
      if (m_InputTarget) m_InputTarget->SendMessage(code, a, b, c, 1);
      return 1;
    case ZOV_MSG_READY:
      return m_CurrentTask && m_CurrentTask->IsReady() ? 1 : 0;
    default:
      return zov_cTask::OnMessage(code, a, b, c);
  }
}

void zov_cModeMgr::RequestMode(const char* typeName, const core_cParam* params, int32_t value) {
  m_NextType = typeName ? typeName : "";
  if (params)
    m_NextParams = *params;
  else
    m_NextParams.Release();
  m_PreviousModeValue = m_State;
  m_RequestedModeValue = value;
  m_State = -1;
  m_InputTarget = nullptr;
  // Until the release step m_CurrentTask is unchanged, so a repeated request names the same task
  // for release and starts the count again at Asked.
  m_TaskToRelease = m_CurrentTask;
  m_SwitchStep = Asked;
}

void zov_cModeMgr::SetReturnMode(const char* typeName, const core_cParam* params) {
  m_ReturnType = typeName ? typeName : "";
  if (params)
    m_ReturnParams = *params;
  else
    m_ReturnParams.Release();
}

void zov_cModeMgr::SetInputEnabled(bool on) { m_InputTarget = on ? m_CurrentTask : nullptr; }

void zov_cModeMgr::SwitchStep() {
  switch (m_SwitchStep) {
    case Asked:
      m_SwitchStep = ReleaseAndCreate;
      break;
    case ReleaseAndCreate:
      // UpdateTree calls Update before it walks the children, so the old task has left the list by
      // then and the new one is updated in the same frame.
      if (m_TaskToRelease) {
        zov_cTask* old = m_TaskToRelease;
        m_TaskToRelease = nullptr;
        // Both pointers are cleared before Destroy, since that sends a stop message and a detach
        // broadcast whose handlers could otherwise reach the dying task through them.
        if (old == m_CurrentTask) m_CurrentTask = nullptr;
        old->Destroy();
      }
      // An empty type name leaves no current task; the hand-over still follows and sets the state
      // word, with a null input target.
      if (m_NextType.Length() != 0)
        m_CurrentTask = CreateChild(m_NextType.Text(), m_NextType.Text(), 1, &m_NextParams, 0, 0);
      else
        m_CurrentTask = nullptr;
      m_SwitchStep = HandOver;
      break;
    case HandOver:
      m_State = m_RequestedModeValue;
      SetInputEnabled(true);
      m_SwitchStep = Idle;
      break;
    default:
      break;
  }
}
