// Writers of two scene file kinds: animation files (".ani": a frame set's
// named animations) and compiled scripts (the script module's byte code:
// an object table and a tree of commands). All numbers little-endian.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace scenefiles {

struct AniRecord {
  std::string name;  // at most 63 characters are kept (64 bytes with the zero)
  uint32_t framesPerSecond = 30;
  uint32_t playOnce = 0;
  std::vector<int16_t> frames;
};

// The file: the frame-set name (at most 39 characters), the count, the
// records, each sized to its head plus its entries.
std::vector<uint8_t> WriteAni(const std::string& frameSetName, const std::vector<AniRecord>& records);

// Byte offsets in a written ".ani" (for fixtures that damage one field).
enum { kAniCountOffset = 40, kAniFirstRecord = 44, kAniRecordSizeField = 72, kAniFrameCountField = 76 };

// One command of a script: its code, its operands (built with the helpers
// below) and the commands of its block.
struct Command {
  uint8_t code = 0;
  std::vector<uint8_t> operands;
  std::vector<Command> body;

  explicit Command(uint8_t c = 0) : code(c) {}
  Command& U8(uint8_t v);
  Command& U16(uint16_t v);
  Command& Text(const std::string& s);  // with its zero byte
  Command& Add(const Command& child);
};

struct ScriptObject {
  std::string name, type, third;
  std::string params;  // key=value pairs
};

// The file: the object count and records, the top command (its code and
// the 32-bit offset from its code byte to the end of the top block), then
// the top block's commands, each with its 16-bit block length. False with a
// message when a block is longer than 65,535 bytes or there are more than
// 65,535 objects.
bool WriteScript(const std::vector<ScriptObject>& objects, uint8_t topCode, const std::vector<Command>& top,
                 std::vector<uint8_t>* out, std::string* error);

}  // namespace scenefiles
