// "ModClock": a module (a small task under the item it acts on) that sends
// its parent an event code at a fixed period while its state word is 1.
// Time counts in updates, scaled by the task's time factor.
//   "Event"          the code sent (default -1)
//   "Freq"           the period in updates (default 60.0)
//   "TimeFactorList" handle of a core_cPtrArray the module enters itself
//                    into (default none); it leaves the list when stopped
#pragma once
#include "scene/task/task.h"

class core_cPtrArray;

class zov_cModClock : public zov_cTask {
 public:
  zov_cModClock(zov_cCreator* creator, const char* name, const core_cParam* params);

  // While the state word is 1: the time grows by the time factor; once it
  // reaches the period the event goes to the parent and the time restarts
  // at 0. 1.
  int Update() override;
  // The common start; with restart 0 the parameters are read. True.
  bool Create(int restart) override;
  // Leaves the time-factor list, then the common stop.
  void Stop() override;
  // 81: the time factor becomes value / 4096, answered; others as a task.
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) override;

  int32_t GetEvent() const { return m_Event; }
  float GetPeriod() const { return m_Period; }

 private:
  int32_t m_Event;
  float m_Period;
  float m_Time;
  core_cPtrArray* m_TimeFactorList;
};
