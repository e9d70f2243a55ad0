// Parameter lists: chains of fixed 132-byte entries (a link and 128 bytes of
// "name\0value\0") taken from one global pool, and the handle core_cParam that
// reads, writes, copies and shares them.
//
// The link is a 32-bit offset from the entry's own start to the next entry
// (0 = end of chain). It is the same word a binary node header of a parameter
// file holds, so a file's header can be used as a chain where it lies.
#pragma once
#include <cstdint>

class core_cString;

struct core_cParamEntry {
  enum { TextSize = 128, MaxChars = TextSize - 2 };

  unsigned char link[4];  // little-endian int32, may be unaligned in file data
  char text[TextSize];

  core_cParamEntry* Next() const;
  void SetNext(core_cParamEntry* next);
  const char* Name() const { return text; }
  // The value follows the name's zero byte.
  const char* Value() const;
};
static_assert(sizeof(core_cParamEntry) == 132, "a parameter entry stays 132 bytes");
static_assert(alignof(core_cParamEntry) == 1, "entries are read at any address");

// Makes the pool of count entries. With a pool in place and force 0 nothing
// happens; an earlier pool is kept (its entries count as external).
void core_ParamPoolInit(uint32_t count, uint8_t force);
uint32_t core_ParamPoolCount();
uint32_t core_ParamPoolFreeCount();
bool core_ParamPoolContains(const core_cParamEntry* entry);

class core_cParam {
 public:
  core_cParam();
  core_cParam(const char* text);
  explicit core_cParam(const core_cParam* other);
  core_cParam(const core_cParam& other);
  virtual ~core_cParam();

  core_cParam& operator=(const char* text);
  core_cParam& operator=(const core_cParam& other);

  // Reading: the first entry with exactly that name.
  const char* GetString(const char* name, const char* defaultText) const;
  int GetInt(const char* name, int defaultValue) const;
  float GetFloat(const char* name, float defaultValue) const;
  const char* GetName() const;
  int GetType() const;
  int GetSize() const;
  core_cParamEntry* Find(const char* name) const;
  // A field that carries an object ("RootTask", "Camera", "ParentLayer"...):
  // its address as unsigned decimal text, as wide as a pointer. A field that
  // is absent, empty or does not start with a digit gives the default.
  void* GetHandle(const char* name, void* defaultValue = nullptr) const;

  // Writing. position -1 appends, 0 or below puts in front, p > 0 after the
  // p-th entry. A name and value over 126 characters are refused (reported).
  core_cParam& SetField(const char* name, const char* value, uint8_t onlyIfPresent = 0, int position = -1);
  void AddIfMissing(const char* name, const char* value);
  // Writes the object's address as decimal text (null gives "0").
  core_cParam& SetHandle(const char* name, const void* object, uint8_t onlyIfPresent = 0, int position = -1);
  void CopyEntries(const core_cParamEntry* chain);
  // True when the chain was a pool chain (handed back) or empty.
  bool Release();

  void ParseText(const char* text);
  void ParseTextKeepFirst(const char* text);

  // Node header of a parameter file at header, whose bytes end at limit.
  // Fills the handle and the padded header length; false (handle empty, a
  // report made) when the header does not fit the bytes or holds a bad entry.
  bool ReadNodeHeader(unsigned char* header, const unsigned char* limit, uint32_t* headerLength, uint32_t pad,
                      uint8_t share, uint8_t binary);

  // One program-wide cursor, shared by every handle.
  void IterBegin() const;
  int IterNext(core_cString* name, core_cString* value) const;
  void IterEnd() const;

  core_cParamEntry* First() const { return m_First; }
  bool Shared() const { return m_Share != 0; }
  bool IsExternal() const;
  const char* SourceText() const { return m_Source; }
  uint32_t Count() const;

 private:
  void Parse(const char* text, bool keepFirst);
  core_cParamEntry* m_First;
  uint8_t m_Share;
  const char* m_Source;
};
