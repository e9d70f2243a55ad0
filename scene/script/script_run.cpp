// The script interpreter: the frame loop and each command's steps.
#include <cstdio>
#include <cstring>

#include "core/util/diagnostics.h"
#include "scene/items/item_2d.h"
#include "scene/task_items/item_2d_ex.h"
#include "scene/modules/mod_respawn.h"
#include "scene/script/script.h"

// Runs a loaded script as a walk over nested blocks, spread over frames. Update resumes the
// current command's entry step, then closes blocks ending at m_Pc, opens the next header and runs
// its entry step, repeating until a step returns false. A waiting command stays current and is
// entered again next frame; m_Phase, zeroed at opening, keeps its operands from being read twice.
// The readers move m_Pc over the operands, and whatever is left of the block runs as nested
// commands. Waits end through m_Reply, which the target writes, or through m_Done.
bool zov_cScript::ReadU8(uint8_t* out) {
  if (!m_Code || m_Pc + 1 > BlockEnd()) {
    Fail("an operand past its block");
    return false;
  }
  *out = m_Code[m_Pc++];
  return true;
}

// Low byte first: 2C 01 gives 300. The value is unsigned, so callers that need coordinates or
// distances cast it to int16_t.
bool zov_cScript::ReadU16(uint16_t* out) {
  if (!m_Code || m_Pc + 2 > BlockEnd()) {
    Fail("an operand past its block");
    return false;
  }
  *out = static_cast<uint16_t>(m_Code[m_Pc] | m_Code[m_Pc + 1] << 8);
  m_Pc += 2;
  return true;
}

// The text is not copied: the result points into m_Code and is valid only as long as that buffer
// is. m_Pc ends up just behind the NUL.
bool zov_cScript::ReadText(const char** out) {
  const uint32_t end = BlockEnd();
  const void* zero = m_Code && m_Pc < end ? std::memchr(m_Code + m_Pc, 0, end - m_Pc) : nullptr;
  if (!zero) {
    Fail("a text past its block");
    return false;
  }
  *out = reinterpret_cast<const char*>(m_Code + m_Pc);
  m_Pc = static_cast<uint32_t>(static_cast<const uint8_t*>(zero) - m_Code) + 1;
  return true;
}

bool zov_cScript::ReadObject(zov_cScriptObject** out, bool targetAllowed) {
  uint16_t index = 0;
  if (!ReadU16(&index)) return false;
  if (index < m_ObjectCount) {
    *out = m_Objects[index];
    return true;
  }
  // The object count is a 16-bit number, so 65535 can never be a table index and is free to mean
  // the target. The caller gets null and true for it, which is different from a failed read.
  if (targetAllowed && index == ZOV_SCP_TARGET_OBJECT) {
    *out = nullptr;
    return true;
  }
  Fail("an object index outside the table");
  return false;
}

int zov_cScript::Update() {
  if (!m_Code || m_Finished) return 0;
  // 1: the current command's entry step.
  if (!RunScript(true) || !m_Code) return 0;
  // Every pass opens or closes a block, so a frame's work is bounded by the
  // code's size; a script that goes past that bound does not advance.
  const uint64_t limit = 4ull * m_Size + 1024;
  // For 100 bytes of code the limit is 1424 passes in one frame.
  for (uint64_t pass = 0;; ++pass) {
    if (pass > limit) {
      Fail("the script does not advance");
      return 0;
    }
    // 2: close every block that ends here.
    bool closed = true;
    // A block closes when m_Pc lands exactly on its end, so every step must leave m_Pc on a
    // command start or on the end. Blocks that end at the same position close one after another,
    // innermost first. The popped frame gives back its command, which tells the closing step what
    // it is closing.
    while (m_Code && m_Depth > 0 && m_Stack[m_Depth - 1].end == m_Pc) {
      --m_Depth;
      m_Pc = m_Stack[m_Depth].end;
      m_Command = m_Stack[m_Depth].command;
      // A closing step that returns false stops the unwinding. No new command is opened, and the
      // entry step of whatever m_Command now holds runs next.
      if (!RunScript(false)) {
        closed = false;
        break;
      }
    }
    if (!m_Code) return 0;
    if (closed) {
      if (m_Depth == 0) {
        // The top block is over: the script has ended.
        m_Finished = 1;
        return 0;
      }
      // 3: open the next command.
      const uint32_t at = m_Pc;
      if (BlockEnd() - at < 3) {
        Fail("a command header past its block");
        return 0;
      }
      const uint8_t code = m_Code[at];
      m_LastLength = static_cast<uint16_t>(m_Code[at + 1] | m_Code[at + 2] << 8);
      // A length below 3 would put the block's end before m_Pc, and the equality test above would
      // never close it.
      if (m_LastLength < 3 || m_LastLength > BlockEnd() - at) {
        Fail("a command block outside its enclosing block");
        return 0;
      }
      if (!Push(at + m_LastLength, code)) return 0;
      m_Command = code;
      m_Pc = at + 3;
      m_Phase = 0;
    }
    // 4: the entry step; waiting ends the frame's work.
    if (!RunScript(true) || !m_Code) return 0;
  }
}

bool zov_cScript::RunScript(bool first) { return first ? Entry() : Closing(); }

bool zov_cScript::Entry() {
  // True on the first call after a command opens. Later calls are repeats of a waiting step, and
  // locals such as object and text are null again in them.
  const bool opening = m_Phase == 0;
  m_Phase = 1;
  zov_cScriptObject* object = nullptr;
  const char* text = nullptr;
  uint16_t x = 0, y = 0;
  uint8_t byte = 0;
  char number[16];
  switch (m_Command) {
    case ZOV_SCP_NOP:
    case ZOV_SCP_NOP24:
    case ZOV_SCP_NOP30:
    case ZOV_SCP_SET_DONE:
    case ZOV_SCP_BREAK:
      return true;
    case ZOV_SCP_HALT:
    case ZOV_SCP_STOPPED:
      return false;
    case ZOV_SCP_WAIT_BLOCK:
      if (opening) {
        if (!ReadU16(&m_Value)) return false;
        // Cleared at the opening, so a flag left by an earlier block cannot satisfy this one's
        // wait.
        m_Done = 0;
      }
      return true;
    case ZOV_SCP_WAIT_DONE:
      return m_Done != 0;
    case ZOV_SCP_OBJECT_PROGRAM:
      if (opening) {
        if (!ReadObject(&object, false)) return false;
        // The rest of the block is the object's own program.
        object->pc = m_Pc;
        // Jumping to the end keeps the object's program out of the main flow; pc remembers where
        // it starts.
        m_Pc = BlockEnd();
      }
      return true;
    case ZOV_SCP_PLACE:
      if (opening) {
        if (!ReadObject(&object, false) || !ReadText(&text) || !ReadU16(&x) || !ReadU16(&y)) return false;
        // Coordinates are signed: a stored 65526 is -10.
        const int32_t px = static_cast<int16_t>(x), py = static_cast<int16_t>(y);
        object->params.SetField("Quartier", text);
        std::snprintf(number, sizeof number, "%d", px);
        object->params.SetField("X", number);
        if (object->task) object->task->EditParams().SetField("X", number);
        std::snprintf(number, sizeof number, "%d", py);
        object->params.SetField("Y", number);
        if (object->task) {
          object->task->EditParams().SetField("Y", number);
          if (zov_c2DItem* node = object->task->GetRenderNode()) node->SetPos(static_cast<float>(px), static_cast<float>(py));
        }
        // ReadObject yields a pointer, while the message carries an index, so the table is
        // searched for it.
        uint32_t i = 0;
        while (i < m_ObjectCount && m_Objects[i] != object) ++i;
        Send(m_Target, ZOV_SCP_PLACED, i, zov_WordOfInt(px), zov_WordOfInt(py));
      }
      return true;
    case ZOV_SCP_MOVE_BY:
      if (opening) {
        if (!ReadObject(&object, true) || !ReadU16(&x) || !ReadU16(&y)) return false;
        const int32_t dx = static_cast<int16_t>(x), dy = static_cast<int16_t>(y);
        // The wait may last several frames, so the object is kept here for the step that resets
        // MoveX and MoveY once a reply has come.
        m_MoveObject = object;
        if (object) {
          std::snprintf(number, sizeof number, "%d", dx);
          object->params.SetField("MoveX", number);
          std::snprintf(number, sizeof number, "%d", dy);
          object->params.SetField("MoveY", number);
        }
        Send(object ? object->task : m_Target, ZOV_SCP_MOVE, zov_WordOfInt(dx), zov_WordOfInt(dy), 0);
      }
      if (m_Reply.Length() == 0) return false;
      if (m_MoveObject) {
        m_MoveObject->params.SetField("MoveX", "", 1);
        m_MoveObject->params.SetField("MoveY", "", 1);
      }
      return true;
    case ZOV_SCP_PLAY:
      if (opening) {
        if (!ReadObject(&object, false) || !ReadText(&text)) return false;
        object->params.SetField("Play", text);
        // Only an animated item plays; any other bound task keeps the name
        // in the object's "Play" alone.
        if (auto* item = dynamic_cast<zov_c2DItemEx*>(object->task)) item->PlayAnimation(text);
      }
      return true;
    case ZOV_SCP_FLIP_OBJECT:
      if (opening) {
        if (!ReadObject(&object, false) || !ReadU8(&byte)) return false;
        if (object->task) {
          if (zov_c2DItem* node = object->task->GetRenderNode()) node->SetFlipX(byte != 0);
          object->task->SendMessage(ZOV_SCP_FLIP, 1, byte, 0, 1);
        }
        std::snprintf(number, sizeof number, "%d", byte);
        object->params.SetField("Flip", number);
      }
      return true;
    case ZOV_SCP_VISIBLE:
      if (opening) {
        if (!ReadObject(&object, false) || !ReadU8(&byte)) return false;
        std::snprintf(number, sizeof number, "%d", byte);
        object->params.SetField("ActiveVisible", number);
        zov_ShowItem(object->task, byte != 0);
      }
      return true;
    case ZOV_SCP_GOTO_CMD:
      if (opening) {
        if (!ReadText(&text) || !ReadU16(&x) || !ReadU16(&y)) return false;
        // The position goes out in sixteenths: a stored 65526 is -10 and is sent as -160.
        Send(m_Target, ZOV_SCP_GOTO, zov_WordOf(text), zov_WordOfInt(static_cast<int16_t>(x) * 16),
             zov_WordOfInt(static_cast<int16_t>(y) * 16));
        m_Reply = "";
      }
      return m_Reply == "quartier";
    case ZOV_SCP_QUESTION_CMD:
      if (opening) {
        if (!ReadText(&text)) return false;
        Send(m_Target, ZOV_SCP_QUESTION, zov_WordOf(text), 0, 0);
      }
      return m_Reply == "ok";
    case ZOV_SCP_HOLD_CMD:
      if (opening) Send(m_Target, ZOV_SCP_HOLD, 1, 0, 0);
      return true;
    case ZOV_SCP_DIALOGUE:
      if (opening) {
        if (!ReadObject(&object, false)) return false;
        Send(m_Target, ZOV_SCP_SPEAKER, zov_WordOf(object), 0, 0);
        // Lets the first line go out at once. From then on m_Pc serves as the cursor over the
        // texts: each "ok" sends one more line and empties the reply. The "ok" after the last line
        // finds m_Pc at the block's end and lets the dialogue close.
        m_Reply = "ok";
      }
      // One line each time the target has answered the last one.
      if (!(m_Reply == "ok")) return false;
      if (m_Pc >= BlockEnd()) return true;
      if (!ReadText(&text)) return false;
      Send(m_Target, ZOV_SCP_LINE, zov_WordOf(text), 0, 0);
      m_Reply = "";
      return false;
    case ZOV_SCP_LINE_CMD:
      if (opening) {
        if (!ReadObject(&object, false) || !ReadText(&text)) return false;
        Send(m_Target, ZOV_SCP_SPEAKER, zov_WordOf(object), 1, 0);
        Send(m_Target, ZOV_SCP_LINE, zov_WordOf(text), 0, 0);
        m_Reply = "";
      }
      return m_Reply.Length() != 0;
    case ZOV_SCP_SWITCH:
      return Switch();
    case ZOV_SCP_CHOOSE:
      if (opening) {
        if (!ReadObject(&object, false) || !ReadText(&text)) return false;
        // Only the object and the key are noted here. The value is fetched when a switch runs, so
        // it is the one current at that moment.
        m_Chosen = object;
        m_ChosenKey = text;
      }
      return true;
    case ZOV_SCP_CASE:
      if (opening && !ReadText(&text)) return false;
      return true;
    case ZOV_SCP_NEW_TASK:
      if (opening) {
        if (!ReadText(&text)) return false;
        NewTask(text);
      }
      return m_Reply.Length() != 0;
    case ZOV_SCP_SAY_CMD:
      if (opening) {
        if (!ReadText(&text)) return false;
        // Set before the message goes out, so the script goes straight on unless the reply is
        // emptied during the send.
        m_Reply = "ok";
        Send(m_Target, ZOV_SCP_SAY, zov_WordOf(text), 0, 0);
      }
      return m_Reply.Length() != 0;
    case ZOV_SCP_SET_PARAM:
      if (opening) {
        const char* value = nullptr;
        if (!ReadObject(&object, false) || !ReadText(&text) || !ReadText(&value)) return false;
        object->params.SetField(text, value);
        // The key field is a copy of the "ScpKey" parameter and has to follow it.
        if (core_StrEqual(text, "ScpKey")) object->key = value;
        if (object->task) {
          zov_ShowItem(object->task, true);
          object->task->SendMessage(ZOV_SCP_SAY, zov_WordOf(text), zov_WordOf(value), 0, 1);
        }
      }
      return true;
    default:
      // Commands this system does not run: their block is passed over.
      if (opening) m_Pc = BlockEnd();
      return true;
  }
}

// Picks the case to run by moving m_Pc to its header, which Update then opens as an ordinary
// command. With cases "a" at 100 and "b" at 120 in a block ending at 170, the reply "b" sets m_Pc
// to 120; when that case closes, m_Pc jumps to 170. An empty reply returns false, and the switch
// is tried again next frame.
bool zov_cScript::Switch() {
  if (m_Chosen) {
    const char* value = m_Chosen->task ? m_Chosen->task->GetParams().GetString(m_ChosenKey.Text(), "") : "";
    SetReply(value);
  }
  if (m_Reply.Length() == 0) return false;
  // The cases of the block: each a header and its text.
  const uint32_t end = BlockEnd();
  uint32_t fallback = end;
  for (uint32_t p = m_Pc; p + 3 <= end;) {
    const uint32_t length = static_cast<uint32_t>(m_Code[p + 1] | m_Code[p + 2] << 8);
    if (length < 3 || length > end - p) break;  // the load check rules this out
    const uint32_t caseEnd = p + length;
    const uint8_t* t = m_Code + p + 3;
    const void* zero = p + 3 < caseEnd ? std::memchr(t, 0, caseEnd - p - 3) : nullptr;
    if (zero) {
      const char* text = reinterpret_cast<const char*>(t);
      if (m_Reply == text) {
        m_Pc = p;
        return true;
      }
      // The first case with an empty text is the default. It is only remembered here, because a
      // later case may still match exactly.
      if (text[0] == 0 && fallback == end) fallback = p;
    }
    p = caseEnd;
  }
  if (fallback == end) return false;
  m_Pc = fallback;
  return true;
}

// The block's frame is already popped, so BlockEnd now gives the end of the enclosing block. That
// is how a finished case skips the cases after it.
bool zov_cScript::Closing() {
  switch (m_Command) {
    case ZOV_SCP_WAIT_BLOCK:
      // If m_Done was set inside the block, the script goes on at once. Otherwise the command has
      // become WAIT_DONE, whose entry step holds the script while m_Done is 0.
      m_Command = ZOV_SCP_WAIT_DONE;
      // The depth no longer counts this block, so below 2 means it was not nested deeper than
      // directly in the top block.
      if (m_Depth < 2 && m_Target) Send(m_Target, ZOV_SCP_BLOCK_DONE, 0, 0, 0);
      return m_Done != 0;
    case ZOV_SCP_SET_DONE:
      m_Done = 1;
      return true;
    case ZOV_SCP_QUESTION_CMD:
      Send(m_Target, ZOV_SCP_QUESTION, 0, 0, 0);
      return true;
    case ZOV_SCP_BREAK:
      // Closes the enclosing block as well; the script goes on next frame.
      if (m_Depth > 0) {
        --m_Depth;
        m_Pc = m_Stack[m_Depth].end;
        m_Command = m_Stack[m_Depth].command;
      }
      return false;
    case ZOV_SCP_HOLD_CMD:
      Send(m_Target, ZOV_SCP_HOLD, 0, 0, 0);
      return true;
    case ZOV_SCP_DIALOGUE:
      Send(m_Target, ZOV_SCP_SPEAKER, 0, 0, 0);
      return true;
    case ZOV_SCP_CASE:
      // The case is over: on past the end of its switch.
      m_Pc = BlockEnd();
      return true;
    default:
      return true;
  }
}
