// The animation-file and compiled-script writers.
#include "tools/scenefiles/scene_file_writers.h"

namespace scenefiles {
namespace {
// Serializes scene data by appending to a byte vector through the small Put helpers, low byte
// first. The animation writer runs straight through, while the script writer leaves zero
// placeholders for lengths and patches them once the bytes they cover are out. A command tree is
// built first with the chaining Command methods; WriteScript then clears the output and walks the
// tree depth first. On failure, the bytes written so far stay in the output.
void Put16(std::vector<uint8_t>* out, uint32_t v) {
  out->push_back(static_cast<uint8_t>(v));
  out->push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>* out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void PutText(std::vector<uint8_t>* out, const std::string& s) {
  out->insert(out->end(), s.begin(), s.end());
  out->push_back(0);
}
// The test on i + 1 keeps the last byte zero, so a longer string is cut silently and a shorter one
// is zero-filled.
void PutFixed(std::vector<uint8_t>* out, const std::string& s, size_t size) {
  for (size_t i = 0; i < size; ++i) out->push_back(i + 1 < size && i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
}

bool PutCommand(const Command& c, std::vector<uint8_t>* out, std::string* error) {
  size_t start = out->size();
  out->push_back(c.code);
  Put16(out, 0);
  out->insert(out->end(), c.operands.begin(), c.operands.end());
  for (const Command& child : c.body)
    if (!PutCommand(child, out, error)) return false;
  // Counts the code byte, the length field itself and all nested commands: one operand byte and no
  // body gives 4.
  size_t length = out->size() - start;
  if (length > 0xFFFF) {
    *error = "a command block is longer than 65535 bytes";
    return false;
  }
  (*out)[start + 1] = static_cast<uint8_t>(length);
  (*out)[start + 2] = static_cast<uint8_t>(length >> 8);
  return true;
}
}  // namespace

std::vector<uint8_t> WriteAni(const std::string& frameSetName, const std::vector<AniRecord>& records) {
  std::vector<uint8_t> out;
  PutFixed(&out, frameSetName, 40);
  Put32(&out, static_cast<uint32_t>(records.size()));
  for (const AniRecord& r : records) {
    PutFixed(&out, r.name, 64);
    Put32(&out, r.framesPerSecond);
    Put32(&out, r.playOnce);
    // The 80 is the 64-byte name plus four 32-bit fields, this one included; 3 frames give 86.
    Put32(&out, static_cast<uint32_t>(80 + 2 * r.frames.size()));
    Put32(&out, static_cast<uint32_t>(r.frames.size()));
    for (int16_t f : r.frames) Put16(&out, static_cast<uint16_t>(f));
  }
  return out;
}

Command& Command::U8(uint8_t v) {
  operands.push_back(v);
  return *this;
}
Command& Command::U16(uint16_t v) {
  Put16(&operands, v);
  return *this;
}
Command& Command::Text(const std::string& s) {
  PutText(&operands, s);
  return *this;
}
// Stores a copy, so finish the child before adding it.
Command& Command::Add(const Command& child) {
  body.push_back(child);
  return *this;
}

bool WriteScript(const std::vector<ScriptObject>& objects, uint8_t topCode, const std::vector<Command>& top,
                 std::vector<uint8_t>* out, std::string* error) {
  out->clear();
  if (objects.size() > 0xFFFF) {
    *error = "more than 65535 objects";
    return false;
  }
  Put16(out, static_cast<uint32_t>(objects.size()));
  for (const ScriptObject& o : objects) {
    PutText(out, o.name);
    PutText(out, o.type);
    PutText(out, o.third);
    PutText(out, o.params);
  }
  size_t topAt = out->size();
  out->push_back(topCode);
  Put32(out, 0);
  for (const Command& c : top)
    if (!PutCommand(c, out, error)) return false;
  // Measured from the top code byte, so an empty top block gives 5.
  uint32_t offset = static_cast<uint32_t>(out->size() - topAt);
  for (int i = 0; i < 4; ++i) (*out)[topAt + 1 + i] = static_cast<uint8_t>(offset >> (8 * i));
  return true;
}

}  // namespace scenefiles
