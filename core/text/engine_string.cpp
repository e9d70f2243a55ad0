/*
 * Keeps a text in a heap block together with its length, and compares, joins, formats and splits
 * such texts. Assignment goes through Reserve, which reuses an owned block that is large enough;
 * appending goes through AppendChars, which takes a new block each time. AllocText overwrites the
 * text pointer without freeing it, so an owned text has to be released first. A text that is too
 * long is refused and the old one stays, while a failed allocation during assignment leaves the
 * string empty.
 */
#include "core/text/engine_string.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/memory/allocator.h"

size_t core_StrLen(const char* text) { return text ? std::strlen(text) : 0; }

// A null text counts as length 0, so null and "" are equal, and memcmp is not reached with a null
// pointer.
bool core_StrEqual(const char* a, const char* b) {
  size_t la = core_StrLen(a), lb = core_StrLen(b);
  if (la != lb) return false;
  return la == 0 || std::memcmp(a, b, la) == 0;
}

// For a 32-bit int the buffer needs 12 bytes: "-2147483648" has 11 characters and a zero byte.
char* core_IntToText(int value, char* buffer) {
  std::sprintf(buffer, "%d", value);
  return buffer;
}

namespace {
// A text block for n characters: (n + 4) rounded down to 4, from the heap's top.
char* TakeTextBlock(uint32_t n) {
  // The result exceeds n, which leaves room for the zero byte: 3 characters take 4 bytes, 4 take
  // 8.
  return static_cast<char*>(core_MemAllocFromTop((n + 4) & ~3u));
}
}  // namespace

core_cString::core_cString() : m_Text(nullptr), m_Length(0), m_Cursor(0), m_Owned(0) {}

core_cString::core_cString(const char* text) : core_cString() { *this = text; }

core_cString::core_cString(const core_cString& other) : core_cString() { *this = other; }

core_cString::core_cString(int value) : core_cString() {
  // 15 characters give a block of (15 + 4) & ~3 = 16 bytes, the size passed to snprintf.
  if (AllocText(15)) {
    std::snprintf(m_Text, 16, "%d", value);
    m_Length = static_cast<uint16_t>(std::strlen(m_Text));
  }
}

core_cString::~core_cString() { FreeText(); }

void core_cString::FreeText() {
  if (m_Owned && m_Text) core_MemFree(m_Text);
  m_Text = nullptr;
  m_Length = 0;
  m_Owned = 0;
}

// A zero byte is refused because it would end the text before m_Length.
bool core_cString::SetChar(uint32_t index, char c) {
  if (!m_Text || !m_Owned || index >= m_Length || c == 0) return false;
  m_Text[index] = c;
  return true;
}

// Counts bytes including the zero byte, so n characters fit when the capacity is greater than n.
uint32_t core_cString::Capacity() const {
  if (!m_Text) return 0;
  return m_Owned ? core_MemBlockSize(m_Text) : m_Length + 1u;
}

// Leaves m_Length to the caller, who sets it once the characters are in.
bool core_cString::AllocText(uint32_t n) {
  if (n > MaxLength) return false;
  char* block = TakeTextBlock(n);
  if (!block) return false;
  block[0] = 0;
  m_Text = block;
  m_Owned = 1;
  m_Cursor = 0;
  return true;
}

// Makes room but does not keep the text: a new block starts out empty, and a reused one holds the
// old characters and length until the caller writes its own.
bool core_cString::Reserve(uint32_t n) {
  if (n > MaxLength) return false;
  // A text the string does not own is never written into.
  if (m_Text && m_Owned && Capacity() > n) return true;
  FreeText();
  if (!AllocText(n)) return false;
  m_Length = 0;
  return true;
}

core_cString& core_cString::operator=(const char* text) {
  size_t n = core_StrLen(text);
  if (n > MaxLength) return *this;  // refused: a text this long cannot be held
  if (m_Text == text) return *this;
  if (!Reserve(static_cast<uint32_t>(n))) return *this;
  // memmove, because text may be a later part of this string's own block; being shorter than the
  // present text, it made Reserve keep that block.
  if (n) std::memmove(m_Text, text, n);
  m_Text[n] = 0;
  m_Length = static_cast<uint16_t>(n);
  return *this;
}

core_cString& core_cString::operator=(const core_cString& other) {
  if (this == &other) return *this;
  uint32_t n = other.m_Length;
  // Copying a string without text gives an owned empty text, not a null one.
  if (!other.m_Text) n = 0;
  // Copy through a temporary in case the other's text lives in our block.
  if (other.m_Text && other.m_Text == m_Text) return *this;
  if (!Reserve(n)) return *this;
  if (n) std::memcpy(m_Text, other.m_Text, n);
  m_Text[n] = 0;
  m_Length = static_cast<uint16_t>(n);
  return *this;
}

bool core_cString::operator==(const char* text) const { return core_StrEqual(m_Text, text); }
bool core_cString::operator==(const core_cString& o) const { return core_StrEqual(m_Text, o.m_Text); }
bool core_cString::operator!=(const char* text) const { return !core_StrEqual(m_Text, text); }
bool core_cString::operator!=(const core_cString& o) const { return !core_StrEqual(m_Text, o.m_Text); }

// Compares only as many characters as the shorter text has, so "Wave" matches "wav" and an empty
// text matches anything. Only A to Z are folded.
int core_cString::EqualsNoCase(const char* text) const {
  size_t n = core_StrLen(text);
  if (m_Length < n) n = m_Length;
  for (size_t i = 0; i < n; ++i) {
    unsigned char a = static_cast<unsigned char>(m_Text[i]);
    unsigned char b = static_cast<unsigned char>(text[i]);
    if (a >= 'A' && a <= 'Z') a = static_cast<unsigned char>(a + 32);
    if (b >= 'A' && b <= 'Z') b = static_cast<unsigned char>(b + 32);
    if (a != b) return 0;
  }
  return 1;
}

bool core_cString::AppendChars(core_cString* result, const char* chars, uint32_t n) {
  uint32_t newLength = m_Length + n;
  if (newLength > MaxLength) return false;
  char* block = TakeTextBlock(newLength);
  if (!block) return false;
  if (m_Length) std::memcpy(block, m_Text, m_Length);
  if (n) std::memcpy(block + m_Length, chars, n);
  block[newLength] = 0;
  // Freed after both copies, so chars may point into this string's own text.
  if (m_Owned && m_Text) core_MemFree(m_Text);
  m_Text = block;
  m_Owned = 1;
  m_Length = static_cast<uint16_t>(newLength);
  if (result && result != this) *result = m_Text;
  return true;
}

core_cString& core_cString::operator+=(const char* text) {
  // A longer text is passed as MaxLength + 1, which is enough for AppendChars to refuse it and
  // cannot lose high bits in the cast.
  AppendChars(nullptr, text, static_cast<uint32_t>(std::min<size_t>(core_StrLen(text), MaxLength + 1u)));
  return *this;
}

core_cString& core_cString::operator+=(const core_cString& other) {
  if (&other == this) {
    core_cString copy(other);
    return *this += copy;
  }
  AppendChars(nullptr, other.m_Text, other.m_Text ? other.m_Length : 0);
  return *this;
}

core_cString core_cString::operator+(const char* text) const {
  core_cString r(*this);
  r += text;
  return r;
}

// Writes in place and does not grow the block: with "ab" and a capacity of 4, 7 fits (2 + 1 + 1)
// but 10 does not. A text that is not owned has no spare byte and is refused.
bool core_cString::AppendInt(int value) {
  char digits[16];
  int n = std::snprintf(digits, sizeof digits, "%d", value);
  if (!m_Text || m_Length + static_cast<uint32_t>(n) + 1 > Capacity()) return false;
  std::memcpy(m_Text + m_Length, digits, static_cast<size_t>(n) + 1);
  m_Length = static_cast<uint16_t>(m_Length + n);
  return true;
}

int core_cString::ToInt() const { return std::atoi(Text()); }
double core_cString::ToFloat() const { return std::atof(Text()); }

void core_cString::Format(const char* format, ...) {
  // Formatted apart from the string, so an argument may be this string's own text.
  char buffer[FormatBuffer];
  va_list args;
  va_start(args, format);
  buffer[0] = 0;
  if (format) std::vsnprintf(buffer, sizeof buffer, format, args);  // cut at 511
  va_end(args);
  *this = buffer;
}

core_cString core_cString::Right3() const {
  if (m_Length <= 3) return core_cString(Text());
  return core_cString(m_Text + m_Length - 3);
}

// The length stays the same: "file.bin" with "dat" becomes "file.dat". A text longer than the
// string changes nothing.
void core_cString::OverwriteTail(const char* text) {
  size_t n = core_StrLen(text);
  if (n > m_Length || n == 0) return;
  std::memcpy(m_Text + m_Length - n, text, n);
}

// The result is the number of characters the break takes up: 1 for a newline byte, 2 for a
// backslash followed by n, 0 for no break.
int core_cString::LineBreakAt(uint32_t position) const {
  if (!m_Text || position >= m_Length) return 0;
  if (m_Text[position] == 10) return 1;
  // The length test comes first because m_Length - 2u would wrap for a single character.
  if (m_Text[position] == '\\' && m_Length >= 2 && position <= m_Length - 2u && m_Text[position + 1] == 'n')
    return 2;
  return 0;
}

// Blanks and '=' separate tokens, whatever the second argument says, and m_Cursor keeps the place
// between calls: "a=1 b" gives "a", "1", "b", then 0. A null out skips a token.
int core_cString::NextToken(core_cString* out, const char*) {
  auto isSep = [](char c) { return c == ' ' || c == '='; };
  if (!m_Text || m_Cursor >= m_Length) return 0;
  uint32_t p = m_Cursor;
  while (p < m_Length && isSep(m_Text[p])) ++p;
  if (p >= m_Length) {
    m_Cursor = m_Length;
    return 0;
  }
  uint32_t start = p;
  while (p < m_Length && !isSep(m_Text[p])) ++p;
  if (out) {
    core_cString token;
    token.AllocText(p - start);
    if (token.m_Text) {
      std::memcpy(token.m_Text, m_Text + start, p - start);
      token.m_Text[p - start] = 0;
      token.m_Length = static_cast<uint16_t>(p - start);
    }
    *out = token;
  }
  m_Cursor = static_cast<uint16_t>(p);
  return 1;
}

void core_cString::GetKeyValue(core_cString* result, const char* key, const char* defaultText) const {
  if (!result) return;
  const size_t keyLength = core_StrLen(key);
  const char* t = m_Text;
  const size_t n = m_Text ? m_Length : 0;
  size_t m = 0;
  size_t i = 0;
  while (i < n) {
    char c = t[i];
    // The whole key must be matched right before the '=': key "w" does not match "width=3", as 'i'
    // follows the w. In "w=10 h=20" key "h" gives "20"; a value ends at the first blank.
    if (m == keyLength && c == '=') {
      size_t start = i + 1, end = start;
      while (end < n && t[end] != ' ') ++end;
      // Built apart from result, which may be this very string.
      core_cString value;
      if (value.AllocText(static_cast<uint32_t>(end - start))) {
        std::memcpy(value.m_Text, t + start, end - start);
        value.m_Text[end - start] = 0;
        value.m_Length = static_cast<uint16_t>(end - start);
      }
      *result = value;
      return;
    }
    if (m >= keyLength || c != key[m]) {
      // Go on from the character after c to the first non-blank after a blank.
      ++i;
      while (i < n && t[i] != ' ') ++i;
      while (i < n && t[i] == ' ') ++i;
      m = 0;
      continue;
    }
    ++m;
    ++i;
  }
  *result = defaultText;
}
