// "ModRespawn": a module that makes copies of its parent item when it
// starts, hidden, and once activated shows them one by one, one every
// "Delay" updates (scaled by the time factor).
//   "Delay"   updates between two copies shown (default 1)
//   "Number"  how many copies (default 0; below 0 counts as 0)
// Activation: message 84 with a parameter list whose "Action" is
// "Activate". A copy is an item of the parent's type, made with the
// parent's parameters under the parent's own parent. When the parent has a
// child of type "Trigger", each copy whose "Action" is "Activate" counts as
// armed by that trigger.
#pragma once
#include "core/util/ptr_array.h"
#include "scene/task/task.h"
#include "scene/task/task_messages.h"

class zov_cModRespawn : public zov_cTask {
 public:
  enum { MakeCopies = 99 };  // state word until the copies exist
  static constexpr const char* kTriggerType = "Trigger";

  zov_cModRespawn(zov_cCreator* creator, const char* name, const core_cParam* params);

  // Makes the copies on the first update after the start; then, while
  // activated, shows the next copy each time the delay has passed. 1.
  int Update() override;
  // restart 0: keeps the parent, reads the parameters, state word 99 and
  // message 82 to the root task with (this, 2) and (this, 3). A restart
  // restarts every copy's subtree. Either way nothing is shown nor active.
  bool Create(int restart) override;
  void Stop() override { zov_cTask::Stop(); }
  // 84 with a list whose "Action" is "Activate": activated; 84 answers 1.
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) override;

  bool IsActivated() const { return m_Activated != 0; }
  int32_t GetShown() const { return m_Shown; }
  const core_cPtrArray& GetCopies() const { return m_Copies; }
  // The copies made so far that the parent's trigger arms.
  int32_t GetArmedCopies() const { return m_Armed; }
  // The parent's first child of type "Trigger", or null.
  zov_cTask* FindTrigger() const;

 private:
  void MakeCopy();

  zov_cTask* m_Target;
  int32_t m_Activated;
  float m_Time;
  float m_Delay;
  int32_t m_Number;
  int32_t m_Shown;
  int32_t m_Armed;
  core_cPtrArray m_Copies;
};

// Hides or shows a task's item: its enabled byte and its render node.
void zov_ShowItem(zov_cTask* item, bool on);
