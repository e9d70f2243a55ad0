// The whole-file check of compiled scripts, run before a script is kept.
#include <cstring>

#include "scene/script/script.h"

namespace {
// Walks a compiled script's bytes once, from object table through nested command blocks, and stops
// at the first thing that does not fit. Checker's small readers take a position and the end of the
// current block, move the position past what they read, and record a reason through Bad on
// failure. Commands recurses into nested blocks with a narrower end each time. zov_ScriptCheck
// reads the object count first, because Object compares indices against it.
struct Checker {
  const uint8_t* data;
  uint32_t size;
  uint32_t objects;
  const char* why;

  bool Bad(const char* reason) {
    why = reason;
    return false;
  }
  bool Text(uint32_t* p, uint32_t end) {
    if (*p >= end) return Bad("a text runs past its block");
    // The search stops at the block's end, so a NUL in a later block does not count. With *p at
    // 10, "ab" has its NUL at 12 and *p becomes 13.
    const void* zero = memchr(data + *p, 0, end - *p);
    if (!zero) return Bad("a text runs past its block");
    *p = static_cast<uint32_t>(static_cast<const uint8_t*>(zero) - data) + 1;
    return true;
  }
  bool U16(uint32_t* p, uint32_t end, uint16_t* value = nullptr) {
    if (*p + 2 > end) return Bad("a number runs past its block");
    if (value) *value = static_cast<uint16_t>(data[*p] | data[*p + 1] << 8);
    *p += 2;
    return true;
  }
  bool U8(uint32_t* p, uint32_t end) {
    if (*p + 1 > end) return Bad("a number runs past its block");
    *p += 1;
    return true;
  }
  bool Object(uint32_t* p, uint32_t end, bool targetAllowed) {
    uint16_t index = 0;
    if (!U16(p, end, &index)) return false;
    if (index < objects) return true;
    if (targetAllowed && index == ZOV_SCP_TARGET_OBJECT) return true;
    return Bad("an object index outside the table");
  }
  // The operands of a command of that code; p moves past them.
  bool Operands(uint8_t code, uint32_t* p, uint32_t end) {
    // These operand lists must match what zov_cScript::Entry reads for the same code, or nested
    // commands would be checked from a different position than they run from. Codes without
    // operands take the default.
    switch (code) {
      case ZOV_SCP_WAIT_BLOCK:
        return U16(p, end);
      case ZOV_SCP_OBJECT_PROGRAM:
        return Object(p, end, false);
      case ZOV_SCP_PLACE:
        return Object(p, end, false) && Text(p, end) && U16(p, end) && U16(p, end);
      case ZOV_SCP_MOVE_BY:
        return Object(p, end, true) && U16(p, end) && U16(p, end);
      case ZOV_SCP_PLAY:
      case ZOV_SCP_LINE_CMD:
      case ZOV_SCP_CHOOSE:
        return Object(p, end, false) && Text(p, end);
      case ZOV_SCP_FLIP_OBJECT:
      case ZOV_SCP_VISIBLE:
        return Object(p, end, false) && U8(p, end);
      case ZOV_SCP_GOTO_CMD:
        return Text(p, end) && U16(p, end) && U16(p, end);
      case ZOV_SCP_QUESTION_CMD:
      case ZOV_SCP_CASE:
      case ZOV_SCP_NEW_TASK:
      case ZOV_SCP_SAY_CMD:
        return Text(p, end);
      case ZOV_SCP_DIALOGUE:
        if (!Object(p, end, false)) return false;
        // Texts fill a dialogue to its end, so it has no room for nested commands.
        while (*p < end)
          if (!Text(p, end)) return false;
        return true;
      case ZOV_SCP_SET_PARAM:
        return Object(p, end, false) && Text(p, end) && Text(p, end);
      default:
        return true;
    }
  }
  static bool SkipsBody(uint8_t code) {
    // Apart from command 6, these are the codes Entry handles in its default branch by jumping to
    // the block's end. Their bodies are left unexamined.
    return code == ZOV_SCP_OBJECT_PROGRAM || code == 7 || code == 22 || code == 23 || code == 26 || code == 27 ||
           code > ZOV_SCP_NOP30;
  }
  // The commands filling [p, end), with depth blocks already open.
  bool Commands(uint32_t p, uint32_t end, int depth) {
    while (p < end) {
      // The top block counts as one, so 31 commands can be open inside it, which fills the
      // interpreter's 32 frames.
      if (depth >= ZOV_SCP_MAX_DEPTH) return Bad("more than 32 open blocks");
      if (end - p < 3) return Bad("a command header runs past its block");
      const uint8_t code = data[p];
      const uint32_t length = static_cast<uint32_t>(data[p + 1] | data[p + 2] << 8);
      // A length of 3 is a bare header. Anything less would put the block's end before its
      // operands. With p at 45 and length 12, operands start at 48 and the next command at 57.
      if (length < 3 || length > end - p) return Bad("a command block outside its enclosing block");
      const uint32_t blockEnd = p + length;
      uint32_t q = p + 3;
      if (!SkipsBody(code)) {
        if (!Operands(code, &q, blockEnd)) return false;
        if (!Commands(q, blockEnd, depth + 1)) return false;
      } else if (code == ZOV_SCP_OBJECT_PROGRAM && !Operands(code, &q, blockEnd)) {
        return false;
      }
      p = blockEnd;
    }
    return true;
  }
};
}  // namespace

bool zov_ScriptCheck(const uint8_t* data, uint32_t size, const char** why) {
  Checker c{data, size, 0, nullptr};
  bool ok = [&]() {
    if (!data || size < 2) return c.Bad("no object count");
    uint16_t count = 0;
    uint32_t p = 0;
    c.U16(&p, size, &count);
    c.objects = count;
    for (uint32_t i = 0; i < count; ++i)
      for (int t = 0; t < 4; ++t)
        if (!c.Text(&p, size)) return c.Bad("an object record runs past the file");
    if (size - p < 5) return c.Bad("no top command");
    const uint32_t top = p;
    const uint32_t offset = static_cast<uint32_t>(data[p + 1] | data[p + 2] << 8 | data[p + 3] << 16) |
                            static_cast<uint32_t>(data[p + 4]) << 24;
    // The offset counts from the code byte, so 5 means an empty top block. With top at 40 and
    // offset 60, commands fill 45 to 99.
    if (offset < 5 || offset > size - top) return c.Bad("the top block outside the file");
    return c.Commands(top + 5, top + offset, 1);
  }();
  if (why) *why = ok ? nullptr : c.why;
  return ok;
}
