// "Script": a task that runs a compiled event script. The file ("<name>.bin"
// through the file layer) names script objects, each bound to a task of
// the scene by name, and holds a tree of commands that move, show and
// address those objects, talk to a target task through messages 84 to 97,
// wait for its replies (the target writes the reply word with SetReply)
// and start new tasks. All numbers little-endian:
//   object count (16-bit); per object its name, type, a third text and its
//   parameter text (key=value pairs), each NUL-terminated;
//   the top command: its code (1 byte) and a 32-bit offset from that byte
//   to the end of the top block;
//   the commands: a code (1 byte), a 16-bit length from the code byte to the
//   end of the command's block, the operands (16-bit numbers, NUL-terminated
//   texts, objects as 16-bit indices), then the commands of its block.
// The loader checks the whole file before anything runs: object indices
// against the table, every block inside its enclosing one, every text
// ending inside its block, at most 32 open blocks. A file failing a check
// is refused whole (reported; the script stays without code).
// Parameters: "Script" (the name, default empty), "RootTask" (handle of the
// task under which objects find their tasks, default none).
#pragma once
#include <cstdint>

#include "core/params/param.h"
#include "core/text/engine_string.h"
#include "scene/task/task.h"

// Messages the script exchanges with its target task.
enum zov_ScriptMessage {
  ZOV_SCP_ACTION = 84,       // a = core_cParam list ("Action"...)
  ZOV_SCP_HOLD = 85,         // a = 1 entering, 0 leaving
  ZOV_SCP_SPEAKER = 86,      // a = script object (0 at the end), b = 1 for a single line
  ZOV_SCP_LINE = 87,         // a = text
  ZOV_SCP_SAY = 89,          // a = text; or a = key, b = value to a bound task
  ZOV_SCP_GOTO = 90,         // a = text, b = x * 16, c = y * 16
  ZOV_SCP_QUESTION = 91,     // a = text (0 at the end)
  ZOV_SCP_PLACED = 92,       // a = object index, b = x, c = y
  ZOV_SCP_MOVE = 94,         // a = dx, b = dy
  ZOV_SCP_FLIP = 95,         // a = 1, b = flip
  ZOV_SCP_BLOCK_DONE = 96,
  ZOV_SCP_BEFORE_TASK = 97,  // a = the object's core_cParam list
};

// Command codes.
enum zov_ScriptCode {
  ZOV_SCP_NOP = 0,
  ZOV_SCP_HALT = 1,
  ZOV_SCP_STOPPED = 2,
  ZOV_SCP_WAIT_BLOCK = 3,
  ZOV_SCP_WAIT_DONE = 4,
  ZOV_SCP_SET_DONE = 5,
  ZOV_SCP_OBJECT_PROGRAM = 6,
  ZOV_SCP_PLACE = 8,
  ZOV_SCP_MOVE_BY = 9,
  ZOV_SCP_PLAY = 10,
  ZOV_SCP_FLIP_OBJECT = 11,
  ZOV_SCP_VISIBLE = 12,
  ZOV_SCP_GOTO_CMD = 13,
  ZOV_SCP_QUESTION_CMD = 14,
  ZOV_SCP_BREAK = 15,
  ZOV_SCP_HOLD_CMD = 16,
  ZOV_SCP_DIALOGUE = 17,
  ZOV_SCP_LINE_CMD = 18,
  ZOV_SCP_SWITCH = 19,
  ZOV_SCP_CHOOSE = 20,
  ZOV_SCP_CASE = 21,
  ZOV_SCP_NOP24 = 24,
  ZOV_SCP_NEW_TASK = 25,
  ZOV_SCP_SAY_CMD = 28,
  ZOV_SCP_SET_PARAM = 29,
  ZOV_SCP_NOP30 = 30,
};

enum { ZOV_SCP_MAX_DEPTH = 32, ZOV_SCP_TARGET_OBJECT = 65535, ZOV_SCP_TEXT_CHARS = 32 };

// One object of the script file.
struct zov_cScriptObject {
  core_cString name, type, third;
  core_cParam params;
  core_cString key;      // the "ScpKey" value
  zov_cTask* task;       // the bound task, null when none
  uint32_t pc;           // start of its own program (command 6), 0 when none
};

class zov_cScript : public zov_cTask {
 public:
  struct Frame {
    uint32_t end;      // position where the block ends
    int32_t command;
    char param[64];
  };

  zov_cScript(zov_cCreator* creator, const char* name, const core_cParam* params);
  ~zov_cScript() override;

  // Runs the interpreter while code is loaded. 0.
  int Update() override;
  // The common start; "Script" read, target and reply cleared; with restart
  // 0 and a name, the result of LoadScript (name, "RootTask"); else true.
  bool Create(int restart) override;
  // Frees the objects and the code; the common stop.
  void Stop() override;
  // 84 with a list: ChangeQuartier, 1. Others: 0.
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) override;
  // 15: one step of the current command: its entry (first) or its closing.
  // True lets the interpreter go on this frame.
  virtual bool RunScript(bool first);

  // Only without code: reads and checks "<name>.bin"; true when loaded.
  bool LoadScript(const char* name, zov_cTask* root);
  // The same over bytes in memory (copied); the check and refusal as above.
  bool LoadScriptBytes(const uint8_t* data, uint32_t size, zov_cTask* root);

  void SetTarget(zov_cTask* target) { m_Target = target; }
  zov_cTask* GetTarget() const { return m_Target; }
  // The target's answer (at most 32 characters are kept).
  void SetReply(const char* text);
  const char* GetReply() const { return m_Reply.Text(); }

  bool HasCode() const { return m_Code != nullptr; }
  // The top block has closed: nothing more runs.
  bool IsFinished() const { return m_Finished != 0; }
  int32_t GetCommand() const { return m_Command; }
  int16_t GetDepth() const { return m_Depth; }
  uint8_t IsDone() const { return m_Done; }
  uint16_t GetObjectCount() const { return m_ObjectCount; }
  zov_cScriptObject* GetObject(uint32_t index) const { return index < m_ObjectCount ? m_Objects[index] : nullptr; }

 private:
  void Unload();
  void Fail(const char* why);
  // Operand readers over the current block; false (the script stopped)
  // past its end.
  bool ReadU8(uint8_t* out);
  bool ReadU16(uint16_t* out);
  bool ReadText(const char** out);
  bool ReadObject(zov_cScriptObject** out, bool targetAllowed);
  uint32_t BlockEnd() const { return m_Depth > 0 ? m_Stack[m_Depth - 1].end : m_Size; }
  bool Push(uint32_t end, int32_t command);
  int Send(zov_cTask* to, int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c);
  bool Entry();
  bool Closing();
  bool Switch();
  void NewTask(const char* ini);
  void ChangeQuartier(const core_cParam& list);

  uint8_t* m_Code;
  uint32_t m_Size;
  uint32_t m_Pc;
  uint32_t m_Base;
  int32_t m_Command;
  int16_t m_Depth;
  uint16_t m_LastLength;
  Frame m_Stack[ZOV_SCP_MAX_DEPTH];
  uint8_t m_Done;
  uint8_t m_Finished;
  core_cString m_Reply;
  core_cString m_Second;
  int16_t m_Phase;
  zov_cScriptObject** m_Objects;
  uint16_t m_ObjectCount;
  uint16_t m_SearchLimit;
  uint32_t m_Word;
  uint16_t m_Value;
  zov_cTask* m_Target;
  // Set by command 20, read by command 19.
  zov_cScriptObject* m_Chosen;
  zov_cScriptObject* m_MoveObject;  // command 9's object (null: the target)
  core_cString m_ChosenKey;
  uint32_t m_TextCursor;  // command 17's next text
};

// Checks a compiled script whole (see above); false with the reason.
bool zov_ScriptCheck(const uint8_t* data, uint32_t size, const char** why);
