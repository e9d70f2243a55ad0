// The mode manager ("ModeMgr"): the task that owns the running screen. One
// mode task runs under it at a time; a screen asks for another by sending
// message 0 (type name, parameter list) to its parent, and the manager
// replaces it over three frames of its Update: frame N+1 passes with input
// blocked, frame N+2 destroys the old task and creates the new one, frame
// N+3 hands it the input. A derived manager (the game's top task) may run
// its own switch over the same fields; it calls SetInputEnabled when its new
// screen may take input. Main thread only.
#pragma once
#include "core/params/param_file.h"
#include "scene/task/task.h"

class zov_cModeMgr : public zov_cTask {
 public:
  enum SwitchState : int16_t { Idle = 0, Asked = 1, ReleaseAndCreate = 2, HandOver = 3 };

  zov_cModeMgr(zov_cCreator* creator, const char* name, const core_cParam* params);
  ~zov_cModeMgr() override;

  // Slot 1: runs the switch step (slot 15); 0.
  int Update() override;
  // Slot 2: the common start step, an empty switch, and the first mode asked
  // for when "StartTaskType" is set (with "StartTaskParams" parsed as
  // blank-separated key=value pairs). True.
  bool Create(int restart) override;
  void Stop() override;
  // 0 asks for a mode, 1 remembers the return mode, 2 asks for it; input
  // messages 4 to 9 go to the input target (swallowed without one); 52 asks
  // the current task; the rest goes to the base dispatcher.
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) override;
  // Slot 15: one step of the switch; run only from Update.
  virtual void SwitchStep();

  // Stores the request (type, a copy of params, the state word to take when
  // done), blocks input and makes the current task the one to release. A
  // second request before the old task is released replaces the first.
  void RequestMode(const char* typeName, const core_cParam* params, int32_t value);
  void SetReturnMode(const char* typeName, const core_cParam* params);
  // True gives messages 4 to 9 to the current task, false to none.
  void SetInputEnabled(bool on);

  zov_cTask* GetCurrentTask() const { return m_CurrentTask; }
  zov_cTask* GetInputTarget() const { return m_InputTarget; }
  zov_cTask* GetTaskToRelease() const { return m_TaskToRelease; }
  int16_t GetSwitchStep() const { return m_SwitchStep; }
  const core_cString& GetNextType() const { return m_NextType; }
  const core_cParam& GetNextParams() const { return m_NextParams; }

 protected:
  zov_cTask* m_CurrentTask;
  zov_cTask* m_InputTarget;    // null while input is blocked
  zov_cTask* m_TaskToRelease;  // the previous mode's task, waiting to be destroyed
  core_cString m_NextType;
  core_cParam m_NextParams;
  core_cString m_ReturnType;
  core_cParam m_ReturnParams;
  int32_t m_PreviousModeValue;   // the state word when the last switch was asked for
  int32_t m_RequestedModeValue;  // the state word once the switch is done
  int16_t m_SwitchStep;          // SwitchState
  core_cParamFile m_ParamFile;   // empty; kept for derived managers
};
