/*
 * Turns ini text into an array of sections, each with its own array of keys, and answers lookups
 * by section, key name and occurrence. Load reads a whole file and passes it to Parse, which hands
 * ParseLine one line at a time in m_Line; the other member buffers hold the trimmed pieces until
 * they are copied into records. Lookups walk the records from UsedHead along m_Next. Load and
 * Parse can both replace the section array, so section and key pointers taken earlier must not be
 * kept across them.
 */
#include "core/text/ini_file.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "core/util/diagnostics.h"
#include "core/text/engine_string.h"
#include "core/params/param_file_read.h"

namespace {
bool IsBlank(uint8_t c) { return c == ' ' || c == '\t'; }

// Bytes [from, to) of the line with trailing blanks removed (and, with
// skipLeading, leading ones too) into buffer.
void TakeTrimmed(const core_cByteBuffer& line, uint32_t from, uint32_t to, bool skipLeading, core_cByteBuffer* out) {
  // Without skipLeading, blanks at the front stay: "[ a ]" names the section " a".
  if (skipLeading)
    while (from < to && IsBlank(line.m_Data[from])) ++from;
  while (to > from && IsBlank(line.m_Data[to - 1])) --to;
  // Both loops stop when the bounds meet, so a blank range gives length 0 instead of wrapping.
  out->Set(line.m_Data + from, to - from);
}
}  // namespace

// The array base is told only a record's size, so each derived array supplies the constructor
// call.
void core_cIniKeyArray::Construct(void* place) { new (place) core_cIniKey(); }
void core_cIniSectionArray::Construct(void* place) { new (place) core_cIniSection(); }

core_cIniFile::core_cIniFile() : m_Sections(new core_cIniSectionArray()), m_Data(nullptr), m_Size(0) {}

core_cIniFile::~core_cIniFile() {
  delete m_Sections;
  delete[] m_Data;
}

int core_cIniFile::Load(const char* name) {
  char fileName[512];
  int n = std::snprintf(fileName, sizeof fileName, "%s.ini", name ? name : "");
  // snprintf returns the length it wanted, so 512 or more means a cut name. The old sections stay
  // in this case, while a failed read below empties them.
  if (n < 0 || static_cast<size_t>(n) >= sizeof fileName) {
    core_Assert(0, "ini file name too long");
    return 0;
  }
  if (!core_FileReadWhole(fileName, &m_Data, &m_Size)) {
    delete m_Sections;
    m_Sections = new core_cIniSectionArray();
    return 0;
  }
  Parse(reinterpret_cast<const char*>(m_Data), m_Size);
  // Set only after a successful read; Parse on its own leaves the name alone.
  m_FileName.SetText(fileName);
  // The parsed records hold their own copies.
  delete[] m_Data;
  // Cleared so that the destructor does not free the block a second time.
  m_Data = nullptr;
  m_Size = 0;
  return 1;
}

void core_cIniFile::Parse(const char* text, uint32_t size) {
  delete m_Sections;
  m_Sections = new core_cIniSectionArray();
  core_cIniSection* current = nullptr;
  uint32_t start = 0;
  int32_t lineNumber = 0;
  while (start < size) {
    const void* nl = std::memchr(text + start, '\n', size - start);
    // For "a=1\r\nb=2" the first line ends at 4 and loses its \r, leaving length 3; the next
    // starts at 5 and, having no newline, ends at the size, 8.
    uint32_t end = nl ? static_cast<uint32_t>(static_cast<const char*>(nl) - text) : size;
    uint32_t length = end - start;
    if (length && text[start + length - 1] == '\r') --length;
    m_Line.Set(text + start, length);
    // Blank and comment lines are counted too, so m_Line matches the line number in the text.
    ParseLine(++lineNumber, &current);
    start = end + 1;
  }
  m_Line.Free();
}

void core_cIniFile::ParseLine(int32_t lineNumber, core_cIniSection** current) {
  core_cByteBuffer& line = m_Line;
  line.m_Position = 0;
  if (line.SkipBlanks() == 0) return;
  uint8_t first = line.m_Data[line.m_Position];
  if (first == ';') return;
  if (first == '[') {
    line.m_Position++;
    int32_t close = line.FindByte(']');
    // A header without its closing bracket takes the rest of the line as the name.
    uint32_t end = close < 0 ? line.m_Length : static_cast<uint32_t>(close);
    TakeTrimmed(line, line.m_Position, end, false, &m_Section);
    // A repeated header makes a separate record; FindSection returns the first match it meets.
    auto* section = static_cast<core_cIniSection*>(m_Sections->Append());
    section->m_Name.Copy(m_Section);
    *current = section;
    return;
  }
  int32_t equals = line.FindByte('=');
  // Lines without '=' and keys before the first section are dropped silently.
  if (equals < 0 || !*current) return;
  TakeTrimmed(line, line.m_Position, static_cast<uint32_t>(equals), false, &m_Key);
  // Only the first non-blank byte of a line is tested for ';', so one after a value remains part
  // of the value.
  TakeTrimmed(line, static_cast<uint32_t>(equals) + 1, line.m_Length, true, &m_Value);
  // current is the last section appended: its array grows only when a new
  // section comes, which then becomes current.
  auto* key = static_cast<core_cIniKey*>((*current)->m_Keys.Append());
  key->m_Name.Copy(m_Key);
  key->m_Value.Copy(m_Value);
  key->m_Line = lineNumber;
}

core_cIniSection* core_cIniFile::FindSection(const char* name) const {
  for (int32_t i = m_Sections->UsedHead(); i >= 0;) {
    auto* s = static_cast<core_cIniSection*>(m_Sections->At(i));
    if (s->m_Name.Equals(name)) return s;
    i = s->m_Next;
  }
  return nullptr;
}

core_cIniKey* core_cIniFile::FindKey(const char* section, const char* key, int occurrence) const {
  core_cIniSection* s = FindSection(section);
  if (!s || occurrence < 0) return nullptr;
  for (int32_t i = s->m_Keys.UsedHead(); i >= 0;) {
    auto* k = static_cast<core_cIniKey*>(s->m_Keys.At(i));
    // The count drops only on a name match: occurrence 1 passes over the first match and returns
    // the second.
    if (k->m_Name.Equals(key) && occurrence-- == 0) return k;
    i = k->m_Next;
  }
  return nullptr;
}

int core_cIniFile::GetValue(const char* section, const char* key, const char* defaultText, char* out,
                            uint32_t outSize, int, int occurrence) {
  core_cIniKey* k = FindKey(section, key, occurrence);
  const char* value = k ? (k->m_Value.m_Data ? reinterpret_cast<const char*>(k->m_Value.m_Data) : "")
                        : (defaultText ? defaultText : "");
  size_t length = k ? k->m_Value.m_Length : std::strlen(value);
  // Without an output buffer the call still tells whether the key exists.
  if (!out || outSize == 0) return k != nullptr;
  // One byte is kept for the zero: with outSize 4, "abcd" becomes "abc".
  if (length >= outSize) {
    core_Assert(0, "ini value of %s too long: cut to %u characters", key ? key : "", outSize - 1);
    length = outSize - 1;
  }
  std::memcpy(out, value, length);
  out[length] = 0;
  return k != nullptr;
}

int core_cIniFile::GetString(const char* section, const char* key, const char* defaultText, core_cString* out,
                             int conversion, int occurrence) {
  char buffer[StringBufferSize];
  int found = GetValue(section, key, defaultText, buffer, sizeof buffer, conversion, occurrence);
  if (out) *out = buffer;
  return found;
}
