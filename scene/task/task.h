// Tasks: every live object of the scene framework that takes part in the
// frame (screens, items, modules, the mode manager) is a zov_cTask in one
// tree under a root task. The tree is updated from the root each frame;
// input and notices travel through it as numbered messages (codes 0 to 102,
// see task_messages.h). Tasks are built by their creators (creator.h) when a
// parent asks for a child by type name. Main thread only.
//
// Every walk of the tree treats a link holding the freed-memory pattern
// (0xDD in every byte of the pointer) as null.
#pragma once
#include <cstdint>

#include "core/params/param.h"
#include "core/text/engine_string.h"
#include "core/util/link.h"
#include "scene/nodes/freed_link.h"

class zov_cCreator;
class zov_c2DItem;

// A message word: a number or an object, as wide as a pointer.
typedef uintptr_t zov_MsgWord;

inline zov_MsgWord zov_WordOf(const void* object) { return reinterpret_cast<zov_MsgWord>(object); }
inline zov_MsgWord zov_WordOfInt(int32_t value) { return static_cast<zov_MsgWord>(static_cast<intptr_t>(value)); }
inline int32_t zov_IntOf(zov_MsgWord word) { return static_cast<int32_t>(static_cast<intptr_t>(word)); }
template <class T>
T* zov_ObjectOf(zov_MsgWord word) {
  return reinterpret_cast<T*>(word);
}


class zov_cTask : public core_cLink {
 public:
  // creator: the one that builds this class; params may be null (empty list).
  zov_cTask(zov_cCreator* creator, const char* name, const core_cParam* params);
  zov_cTask(const zov_cTask&) = delete;
  zov_cTask& operator=(const zov_cTask&) = delete;

  // Virtual operations, in slot order.
  ~zov_cTask() override;                                  // 0
  virtual int Update() = 0;                               // 1: per-frame work
  virtual bool Create(int restart) = 0;                   // 2: runs MarkStarted first; true when it may run
  virtual void Stop() = 0;                                // 3: ends with the common stop step zov_cTask::Stop
  virtual int OnKeyReleased(zov_MsgWord keys);            // 4 (message 8): 1
  virtual int OnKeyPressed(zov_MsgWord keys);             // 5 (message 7): 1
  virtual int OnKeyHeld(zov_MsgWord keys);                // 6 (message 9): 1
  virtual int OnPointerPressed(int32_t x, int32_t y);     // 7 (message 4): 0
  virtual int OnPointerReleased(int32_t x, int32_t y);    // 8 (message 5): 0
  virtual int OnPointerHeld(int32_t x, int32_t y);        // 9 (message 6): 0
  virtual int OnButton(zov_cTask* button);                // 10 (message 40): passed to the parent; 1
  virtual int OnButtonHover(zov_cTask* button);           // 11 (message 38): passed to the parent; 1
  virtual void SetUserValue(uintptr_t value);             // 12
  virtual uintptr_t GetUserValue();                       // 13
  // 14: the dispatcher; non-zero when the message was handled.
  virtual int OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c);

  // The common start step: state word 0, enabled and started; true.
  bool MarkStarted(int restart);

  // Creates a child by type name (null when the window has closed, which
  // starts the framework shutdown, or when no creator has the type) and
  // attaches it (at the end of the children or in front). With start set it
  // is created at once, else by the next tree update.
  zov_cTask* CreateChild(const char* name, const char* type, int start, const core_cParam* params, int atEnd,
                         uintptr_t userValue);
  void Attach(zov_cTask* child, int atEnd);
  // Links child behind after (in front when after is not a child), tells
  // the broadcast listeners (99) and hangs its render node.
  void InsertChild(zov_cTask* child, zov_cTask* after);
  // Tells the broadcast listeners (100) and unlinks child; false, nothing
  // changed, when child is not one of this task's children.
  bool Detach(zov_cTask* child);
  void MoveTo(zov_cTask* newParent, zov_cTask* after);
  // Destroys the descendants (children last to first, each after its own
  // descendants), then this task when it has a parent.
  void Destroy();
  void UpdateTree();
  void CreateTree();

  int SendMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c, int passOn);
  int SendToParent(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c);
  void SendToChildren(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c);
  bool IsReady();

  const char* GetTypeName() const;
  zov_cTask* FindByType(const char* type);
  zov_cTask* FindByName(const char* name);

  zov_cCreator* GetCreator() const { return m_Creator; }
  zov_cTask* GetParent() const { return zov_LiveLink(m_Parent); }
  zov_cTask* GetFirstChild() const { return zov_LiveLink(m_FirstChild); }
  zov_cTask* GetNextSibling() const { return zov_LiveLink(m_NextSibling); }
  bool IsStarted() const { return m_Started != 0; }
  bool IsEnabled() const { return m_Enabled != 0; }
  void SetEnabled(bool on) { m_Enabled = on ? 1 : 0; }
  bool IsDeliverable() const { return m_Deliverable != 0; }
  void SetDeliverable(bool on) { m_Deliverable = on ? 1 : 0; }
  int32_t GetId() const { return m_Id; }
  void SetId(int32_t id) { m_Id = id; }
  zov_c2DItem* GetRenderNode() const { return m_RenderNode; }
  void SetRenderNode(zov_c2DItem* node) { m_RenderNode = node; }
  const core_cString& GetName() const { return m_Name; }
  const core_cParam& GetParams() const { return m_Params; }
  core_cParam& EditParams() { return m_Params; }
  int32_t GetStateWord() const { return m_State; }
  void SetStateWord(int32_t state) { m_State = state; }
  float GetTimeFactor() const { return m_TimeFactor; }

 protected:
  zov_cCreator* m_Creator;
  uint8_t m_Started;      // 0 until Create has run; a stop keeps it
  uint8_t m_Enabled;      // messages and updates reach the task only while set
  uint8_t m_Deliverable;  // messages reach the task only while set
  zov_cTask* m_Parent;
  zov_cTask* m_NextSibling;
  zov_cTask* m_FirstChild;
  int32_t m_Id;
  zov_c2DItem* m_RenderNode;
  core_cString m_Name;
  core_cParam m_Params;
  uintptr_t m_UserValue;
  int32_t m_State;  // derived classes keep their own state here
  float m_TimeFactor;

 private:
  static void DestroyChain(zov_cTask* first);
};

// The framework shutdown that CreateChild runs once the window has closed
// (installed by the program; without one CreateChild only returns null).
typedef void (*zov_ShutdownCall)();
void zov_SetShutdownCall(zov_ShutdownCall call);
