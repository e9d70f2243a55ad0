// core_cString: the engine's text type. Owns a zero-terminated text taken from
// the top end of the engine heap, a 16-bit length and a 16-bit token cursor.
#pragma once
#include <cstddef>
#include <cstdint>

size_t core_StrLen(const char* text);
bool core_StrEqual(const char* a, const char* b);
char* core_IntToText(int value, char* buffer);

class core_cString {
 public:
  enum { MaxLength = 65535, FormatBuffer = 512 };

  core_cString();
  core_cString(const char* text);
  core_cString(const core_cString& other);
  explicit core_cString(int value);
  virtual ~core_cString();

  // Storage. Both return false when n is over MaxLength (nothing changes).
  bool Reserve(uint32_t n);
  bool AllocText(uint32_t n);

  core_cString& operator=(const char* text);
  core_cString& operator=(const core_cString& other);
  bool operator==(const char* text) const;
  bool operator==(const core_cString& other) const;
  bool operator!=(const char* text) const;
  bool operator!=(const core_cString& other) const;
  int EqualsNoCase(const char* text) const;

  // Appends n characters; refused (false, nothing changes) past MaxLength.
  bool AppendChars(core_cString* result, const char* chars, uint32_t n);
  core_cString& operator+=(const char* text);
  core_cString& operator+=(const core_cString& other);
  core_cString operator+(const char* text) const;
  // Refused when the text's block has no room for the digits.
  bool AppendInt(int value);

  int ToInt() const;
  double ToFloat() const;
  void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
  core_cString Right3() const;
  void OverwriteTail(const char* text);
  int LineBreakAt(uint32_t position) const;

  int NextToken(core_cString* out, const char* separators);
  void GetKeyValue(core_cString* result, const char* key, const char* defaultText) const;

  const char* Text() const { return m_Text ? m_Text : ""; }
  const char* RawText() const { return m_Text; }
  uint16_t Length() const { return m_Length; }
  uint16_t Cursor() const { return m_Cursor; }
  void SetCursor(uint16_t c) { m_Cursor = c; }
  bool Owned() const { return m_Owned != 0; }
  uint32_t Capacity() const;
  // For callers that filled an AllocText block themselves.
  void SetLength(uint16_t n) { m_Length = n; }
  char* Buffer() { return m_Text; }
  // Replaces the character at index of an owned text (index below the
  // length); refused (false, nothing changes) past the text, for a text the
  // string does not own (it may be read-only) or for a NUL.
  bool SetChar(uint32_t index, char c);

 private:
  void FreeText();
  char* m_Text;
  uint16_t m_Length;
  uint16_t m_Cursor;
  uint8_t m_Owned;
};
