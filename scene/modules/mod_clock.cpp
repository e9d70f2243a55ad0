// The clock module.
#include "scene/modules/mod_clock.h"

#include "core/util/ptr_array.h"
#include "scene/task/task_messages.h"

// Counts scaled updates and sends the parent an event when the period is reached. The time factor
// arrives by message, and the module stays entered in the optional list from Create until Stop.
zov_cModClock::zov_cModClock(zov_cCreator* creator, const char* name, const core_cParam* params)
    : zov_cTask(creator, name, params), m_Event(-1), m_Period(60.0f), m_Time(0.0f), m_TimeFactorList(nullptr) {}

bool zov_cModClock::Create(int restart) {
  MarkStarted(restart);
  if (restart == 0) {
    m_Event = m_Params.GetInt("Event", -1);
    m_Period = m_Params.GetFloat("Freq", 60.0f);
    m_Time = 0.0f;
    m_TimeFactorList = static_cast<core_cPtrArray*>(m_Params.GetHandle("TimeFactorList"));
    if (m_TimeFactorList) m_TimeFactorList->FindOrAdd(this);
  }
  return true;
}

int zov_cModClock::Update() {
  if (m_State != 1) return 1;
  m_Time += m_TimeFactor;
  if (m_Time >= m_Period) {
    SendToParent(m_Event, 0, 0, 0);
    // The excess is dropped: with period 60 and factor 7, the event goes out at 63, every ninth
    // update.
    m_Time = 0.0f;
  }
  return 1;
}

void zov_cModClock::Stop() {
  // The list holds the module's address: leaving it keeps the list from
  // pointing at a module that is gone.
  if (m_TimeFactorList) m_TimeFactorList->Remove(this);
  m_TimeFactorList = nullptr;
  zov_cTask::Stop();
}

int zov_cModClock::OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) {
  if (code == ZOV_MSG_TIME_FACTOR) {
    // Fixed point with 4096 as 1.0: 2048 gives 0.5, so a period of 60 takes 120 updates.
    m_TimeFactor = static_cast<float>(static_cast<uint32_t>(a)) * 0.00024414063f;
    return 1;
  }
  return zov_cTask::OnMessage(code, a, b, c);
}
