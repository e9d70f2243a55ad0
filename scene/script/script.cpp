// The script task: loading, start and stop, the target's messages.
#include "scene/script/script.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "core/files/archive_damage.h"
#include "core/files/file_layer.h"
#include "core/memory/allocator.h"
#include "core/text/ini_file.h"
#include "core/util/diagnostics.h"

namespace {
// Loads a compiled script into a task and links it with the tasks it speaks to. A load checks the
// bytes, keeps a private copy in m_Code, reads the object table at its front and opens the
// outermost block on m_Stack, leaving m_Pc at the first byte after that block's head. A non-null
// m_Code means a script is loaded, and Unload must run before another load is accepted. Messages
// then change the objects' parameters or ask the parent task to start a new task.
const char kFrameParam[] = "In=Empty Out=Empty";

// The result is a temporary. Callers use its c_str() within the same statement, before it is
// destroyed.
std::string Capped(const char* text) { return std::string(text).substr(0, ZOV_SCP_TEXT_CHARS); }
}  // namespace

zov_cScript::zov_cScript(zov_cCreator* creator, const char* name, const core_cParam* params)
    : zov_cTask(creator, name, params),
      m_Code(nullptr),
      m_Size(0),
      m_Pc(0),
      m_Base(0),
      m_Command(0),
      m_Depth(0),
      m_LastLength(0),
      m_Done(0),
      m_Finished(0),
      m_Phase(0),
      m_Objects(nullptr),
      m_ObjectCount(0),
      m_SearchLimit(0),
      m_Word(0),
      m_Value(0),
      m_Target(nullptr),
      m_Chosen(nullptr),
      m_MoveObject(nullptr),
      m_TextCursor(0) {
  for (Frame& f : m_Stack) {
    f.end = 0;
    f.command = 0;
    std::snprintf(f.param, sizeof f.param, "%s", kFrameParam);
  }
}

zov_cScript::~zov_cScript() { Unload(); }

void zov_cScript::Unload() {
  // The objects belong to the script, but the tasks they point to were found in the task tree and
  // are left alone.
  for (uint32_t i = 0; i < m_ObjectCount; ++i) delete m_Objects[i];
  delete[] m_Objects;
  m_Objects = nullptr;
  m_ObjectCount = m_SearchLimit = 0;
  core_MemFree(m_Code);
  m_Code = nullptr;
  m_Size = 0;
  m_Pc = 0;
  m_Depth = 0;
  // These two pointers are dropped together with the objects, so nothing chosen in the old script
  // survives into the next.
  m_Chosen = nullptr;
  m_MoveObject = nullptr;
}

void zov_cScript::Fail(const char* why) {
  // Fail unloads everything, so after it a caller must not touch m_Code or the objects.
  core_Trace("\nScript %s stopped: %s\n", m_Name.Text(), why);
  Unload();
}

bool zov_cScript::Create(int restart) {
  MarkStarted(restart);
  core_cString name(m_Params.GetString("Script", ""));
  m_Target = nullptr;
  m_Reply = "";
  m_Reply.Reserve(ZOV_SCP_TEXT_CHARS);
  // A restart, or a missing script name, loads nothing and still counts as success. Only a load
  // that was tried and failed gives false.
  if (restart == 0 && name.Length() > 0)
    return LoadScript(name.Text(), static_cast<zov_cTask*>(m_Params.GetHandle("RootTask")));
  return true;
}

void zov_cScript::Stop() {
  Unload();
  zov_cTask::Stop();
}

void zov_cScript::SetReply(const char* text) { m_Reply = Capped(text ? text : "").c_str(); }

bool zov_cScript::LoadScript(const char* name, zov_cTask* root) {
  if (m_Code) return false;
  char fileName[300];
  // The buffer takes a name of up to 295 characters with its ".bin" and closing zero; anything
  // longer is cut.
  std::snprintf(fileName, sizeof fileName, "%s.bin", name ? name : "");
  uint32_t size = vrFileSizeByName(fileName);
  if (size == 0) return false;
  vrFile file = vrFileOpen(fileName);
  if (!file) return false;
  uint8_t* bytes = static_cast<uint8_t*>(core_MemAlloc(size));
  // From here failures only clear ok instead of returning, so the file is closed and the buffer
  // freed on every path.
  bool ok = bytes && vrFileRead(bytes, 1, size, file) == size;
  if (vrFileClose(file) != 0) ok = false;
  // Code the check refuses, held by an archive: the archive is damaged.
  const char* why = nullptr;
  // LoadScriptBytes makes the same check, but only here is the file name known, which the archive
  // note needs.
  if (ok && !zov_ScriptCheck(bytes, size, &why)) {
    core_Trace("\nScript %s refused: %s\n", m_Name.Text(), why);
    vrArchiveNoteUnreadable(fileName);
    ok = false;
  }
  if (ok) ok = LoadScriptBytes(bytes, size, root);
  // LoadScriptBytes works on its own copy, so this buffer is freed after success as well.
  core_MemFree(bytes);
  return ok;
}

bool zov_cScript::LoadScriptBytes(const uint8_t* data, uint32_t size, zov_cTask* root) {
  if (m_Code) return false;
  m_Command = 0;
  m_Depth = 0;
  m_Done = 0;
  m_Finished = 0;
  m_Value = 0;
  m_ObjectCount = 0;
  const char* why = nullptr;
  // The check comes before any allocation. The parsing below has no bounds tests of its own and
  // relies on the check having passed.
  if (!zov_ScriptCheck(data, size, &why)) {
    core_Trace("\nScript %s refused: %s\n", m_Name.Text(), why);
    return false;
  }
  m_Code = static_cast<uint8_t*>(core_MemAlloc(size));
  if (!m_Code) return false;
  std::memcpy(m_Code, data, size);
  m_Size = size;

  // The count is stored low byte first: bytes 3 and 1 give 3 + 256 = 259 objects.
  const uint16_t count = static_cast<uint16_t>(m_Code[0] | m_Code[1] << 8);
  m_Objects = new (std::nothrow) zov_cScriptObject*[count ? count : 1]();
  if (!m_Objects) {
    Unload();
    return false;
  }
  uint32_t p = 2;
  // Returns the text at p and moves p past its closing zero: "abc" at 2 leaves p at 6. The four
  // texts of an object must therefore be read in file order.
  auto text = [&]() {
    const char* t = reinterpret_cast<const char*>(m_Code + p);
    p += static_cast<uint32_t>(std::strlen(t)) + 1;  // the check found its zero byte
    return t;
  };
  for (uint16_t i = 0; i < count; ++i) {
    zov_cScriptObject* o = new (std::nothrow) zov_cScriptObject();
    if (!o) {
      Unload();
      return false;
    }
    // Stored and counted before it is filled, so an Unload after a later failure deletes this
    // object too.
    m_Objects[m_ObjectCount++] = o;
    o->name = Capped(text()).c_str();
    o->type = Capped(text()).c_str();
    o->third = Capped(text()).c_str();
    // The parameter text is taken whole, unlike the three capped texts before it.
    o->params = text();
    char id[16];
    std::snprintf(id, sizeof id, "%u", i);
    o->params.SetField("DefId", id);
    o->key = o->params.GetString("ScpKey", "");
    o->task = nullptr;
    // The children of root are searched in turn until one finds a task of that name. Without a
    // match, or without a root, the task stays null.
    if (root)
      for (zov_cTask* t = root->GetFirstChild(); t && !o->task; t = t->GetNextSibling()) o->task = t->FindByName(o->name.Text());
    o->pc = 0;
    o->params.SetHandle("ScpPtr", this);
  }
  m_SearchLimit = m_ObjectCount;
  const uint32_t top = p;
  // The offset is four bytes, low byte first, after the command byte. The highest byte is made
  // unsigned before its shift, so a large value does not run into the sign bit. With top at 100
  // and an offset of 20, the block ends at 120 and m_Pc starts at 105.
  const uint32_t offset = static_cast<uint32_t>(m_Code[p + 1] | m_Code[p + 2] << 8 | m_Code[p + 3] << 16) |
                          static_cast<uint32_t>(m_Code[p + 4]) << 24;
  m_Command = m_Code[top];
  m_Base = top;
  m_Pc = top + 5;
  m_Phase = 0;
  Push(top + offset, m_Command);
  return true;
}

bool zov_cScript::Push(uint32_t end, int32_t command) {
  // The depth is tested before the write, so a full stack is never overrun. A false answer means
  // the script has already been unloaded.
  if (m_Depth >= ZOV_SCP_MAX_DEPTH) {
    Fail("more than 32 open blocks");
    return false;
  }
  m_Stack[m_Depth].end = end;
  m_Stack[m_Depth].command = command;
  ++m_Depth;
  return true;
}

int zov_cScript::Send(zov_cTask* to, int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) {
  // A script whose target was never set talks to no one.
  return to ? to->SendMessage(code, a, b, c, 1) : 0;
}

int zov_cScript::OnMessage(int code, zov_MsgWord a, zov_MsgWord, zov_MsgWord) {
  if (code == ZOV_SCP_ACTION) {
    if (const core_cParam* list = zov_ObjectOf<const core_cParam>(a)) ChangeQuartier(*list);
    // The message counts as handled even when its word yields no list.
    return 1;
  }
  return 0;
}

void zov_cScript::ChangeQuartier(const core_cParam& list) {
  if (core_StrEqual(list.GetString("Action", ""), "ChangeQuartier")) {
    const char* wanted = list.GetString("TgtName", "");
    // The search runs from the end, so of several objects with the same name the last one is
    // changed. The signed index lets the loop end at -1, and with no objects it does not start.
    for (int i = static_cast<int>(m_SearchLimit) - 1; i >= 0; --i) {
      zov_cScriptObject* o = m_Objects[i];
      if (!(o->name == wanted)) continue;
      char number[16];
      o->params.SetField("Quartier", list.GetString("Goto", "Village"));
      // Positions are multiplied by 16 before they are stored: a NewX of 12 becomes "192", and a
      // missing one "0".
      std::snprintf(number, sizeof number, "%d", list.GetInt("NewX", 0) * 16);
      o->params.SetField("PosX", number);
      std::snprintf(number, sizeof number, "%d", list.GetInt("NewY", 0) * 16);
      o->params.SetField("PosY", number);
      std::snprintf(number, sizeof number, "%d", list.GetInt("Dir", 0));
      o->params.SetField("Dir", number);
      break;
    }
  }
  // The target gets the list whatever its action was and whether or not an object matched. The
  // list itself is unchanged, so it still carries 12 and not 192.
  Send(m_Target, ZOV_SCP_ACTION, zov_WordOf(&list), 0, 0);
}

void zov_cScript::NewTask(const char* ini) {
  // Objects that have a task are told before the switch below, while their parameters can still be
  // passed along.
  for (uint32_t i = 0; i < m_ObjectCount; ++i)
    if (m_Objects[i]->task)
      m_Objects[i]->task->SendMessage(ZOV_SCP_BEFORE_TASK, zov_WordOf(&m_Objects[i]->params), 0, 0, 1);
  core_cIniFile file;
  file.Parse(ini, static_cast<uint32_t>(std::strlen(ini)));
  core_cString name, type, config, params;
  file.GetString("Task", "Name", "NewTask", &name, 0, 0);
  file.GetString("Task", "Type", "", &type, 0, 0);
  // When the text has no MGConfig entry, the whole ini text is taken as its value.
  file.GetString("Task", "MGConfig", ini, &config, 0, 0);
  file.GetString("Task", "Params", " ", &params, 0, 0);
  core_cString text;
  text.Format("MGConfig=%s %s", config.Text(), params.Text());
  // The mode switch takes a parameter list: the text is made into one.
  core_cParam list(text.Text());
  // The words refer to locals of this method, so they hold only for the length of the call.
  // Without a parent the request ends here.
  if (zov_cTask* parent = GetParent())
    parent->OnMessage(0, zov_WordOf(type.Text()), zov_WordOf(&list), zov_WordOf(name.Text()));
}
