/*
 * Keeps name and value lists as chains of fixed-size entries joined by relative offsets, with new
 * entries taken from one global pool. A handle parses text into a chain, finds fields by linear
 * search, edits them and gives its pool entries back on release. A chain whose first entry lies
 * outside the pool is read in place and copied into pool entries before a write. The pool has to
 * be made before an entry can be taken, and since pool and cursor are plain globals, callers must
 * not use them from several threads at once.
 */
#include "core/params/param.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/util/diagnostics.h"
#include "core/text/engine_string.h"

namespace {
// The free entries are the chain at freeHead followed by the never used ones
// from untouched to the end, in order: the same order as one chain through
// the whole block, without writing every entry (and faulting in the whole
// block) at start-up.
struct ParamPool {
  core_cParamEntry* start;
  uint32_t byteSize;
  uint32_t count;
  // Entries handed back, joined through their own link words, with the chain released last in
  // front.
  core_cParamEntry* freeHead;
  uint32_t untouched;  // index of the first never used entry
};
ParamPool g_ParamPool = {nullptr, 0, 0, nullptr, 0};
// The field cursor of IterBegin / IterNext.
const core_cParamEntry* g_ParamCursor = nullptr;

const char kNoEntry[] = "Plus de structure core_cParamEntry disponible...";

core_cParamEntry* TakeEntry() {
  core_cParamEntry* e = g_ParamPool.freeHead;
  if (e) {
    g_ParamPool.freeHead = e->Next();
  } else if (g_ParamPool.untouched < g_ParamPool.count) {
    e = g_ParamPool.start + g_ParamPool.untouched++;
    // The pool's memory is not initialised; two zero bytes make an empty name followed by an empty
    // value.
    e->text[0] = 0;
    e->text[1] = 0;
  } else {
    core_Assert(0, "%s", kNoEntry);
    return nullptr;
  }
  // Cuts the entry off from the free chain; otherwise appending it to a list would pull the free
  // entries in as well.
  e->SetNext(nullptr);
  return e;
}

bool FitsEntry(size_t nameLength, size_t valueLength) {
  // The limit of 126 leaves room for two zero bytes: a name of 5 and a value of 121 fill text[0]
  // to text[127] exactly.
  return nameLength + valueLength <= core_cParamEntry::MaxChars;
}

void Fill(core_cParamEntry* e, const char* name, size_t nameLength, const char* value, size_t valueLength) {
  std::memcpy(e->text, name, nameLength);
  e->text[nameLength] = 0;
  std::memcpy(e->text + nameLength + 1, value, valueLength);
  e->text[nameLength + 1 + valueLength] = 0;
}

// A pool entry holding name and value, or null (reported).
core_cParamEntry* MakeEntry(const char* name, const char* value) {
  size_t n = core_StrLen(name), v = core_StrLen(value);
  if (!FitsEntry(n, v)) {
    core_Assert(0, "parameter %.40s: name and value over %d characters", name ? name : "",
                static_cast<int>(core_cParamEntry::MaxChars));
    return nullptr;
  }
  core_cParamEntry* e = TakeEntry();
  if (e) Fill(e, name ? name : "", n, value ? value : "", v);
  return e;
}

core_cParamEntry* LastOf(core_cParamEntry* e) {
  while (e && e->Next()) e = e->Next();
  return e;
}

bool IsSeparator(char c) { return c == ' ' || c == '='; }
}  // namespace

core_cParamEntry* core_cParamEntry::Next() const {
  int32_t offset;
  // Entries may lie at any address, so the word is copied out rather than read through an int
  // pointer. An offset of 132 is the neighbouring entry, and -264 is two entries back.
  std::memcpy(&offset, link, 4);
  if (offset == 0) return nullptr;
  return reinterpret_cast<core_cParamEntry*>(const_cast<char*>(reinterpret_cast<const char*>(this)) + offset);
}

void core_cParamEntry::SetNext(core_cParamEntry* next) {
  // The distance counts from this entry, so copying a single entry's bytes elsewhere would make
  // its link point wrong; set the link again after a move.
  int64_t offset = next ? reinterpret_cast<char*>(next) - reinterpret_cast<char*>(this) : 0;
  if (offset != static_cast<int32_t>(offset)) {
    // Chains never span blocks this far apart; end the chain rather than corrupt it.
    core_Assert(0, "parameter entry link out of range");
    offset = 0;
  }
  int32_t word = static_cast<int32_t>(offset);
  std::memcpy(link, &word, 4);
}

const char* core_cParamEntry::Value() const { return text + std::strlen(text) + 1; }

void core_ParamPoolInit(uint32_t count, uint8_t force) {
  if (g_ParamPool.start && !force) return;
  // byteSize has 32 bits: 32537631 entries of 132 bytes make 4294967292, and one more would
  // overflow it.
  if (count == 0 || count > 0xFFFFFFFFu / sizeof(core_cParamEntry)) {
    core_Assert(0, "parameter pool of %u entries refused", count);
    return;
  }
  auto* block = static_cast<core_cParamEntry*>(::operator new(count * sizeof(core_cParamEntry)));
  g_ParamPool.start = block;
  g_ParamPool.byteSize = count * static_cast<uint32_t>(sizeof(core_cParamEntry));
  g_ParamPool.count = count;
  g_ParamPool.freeHead = nullptr;
  g_ParamPool.untouched = 0;
}

uint32_t core_ParamPoolCount() { return g_ParamPool.count; }

uint32_t core_ParamPoolFreeCount() {
  // Never used entries are counted by subtraction, but the handed back ones are walked, so the
  // cost grows with the free chain.
  uint32_t n = g_ParamPool.count - g_ParamPool.untouched;
  for (core_cParamEntry* e = g_ParamPool.freeHead; e; e = e->Next()) ++n;
  return n;
}

bool core_ParamPoolContains(const core_cParamEntry* entry) {
  if (!entry || !g_ParamPool.start) return false;
  auto p = reinterpret_cast<uintptr_t>(entry), s = reinterpret_cast<uintptr_t>(g_ParamPool.start);
  // Comparing the difference avoids an overflow in s + byteSize. An address in the middle of an
  // entry also counts as inside.
  return p >= s && p - s < g_ParamPool.byteSize;
}

core_cParam::core_cParam() : m_First(nullptr), m_Share(0), m_Source(nullptr) {}

core_cParam::core_cParam(const char* text) : core_cParam() { ParseText(text); }

core_cParam::core_cParam(const core_cParam* other) : core_cParam() {
  if (other) *this = *other;
}

core_cParam::core_cParam(const core_cParam& other) : core_cParam() { *this = other; }

core_cParam::~core_cParam() { Release(); }

core_cParam& core_cParam::operator=(const char* text) {
  ParseText(text);
  return *this;
}

core_cParam& core_cParam::operator=(const core_cParam& other) {
  // Without this check Release would give back the very chain that is about to be copied.
  if (&other == this) return *this;
  Release();
  if (!other.m_First) return *this;
  // A shared chain is not copied: both handles point at the same entries, so a change made through
  // one shows in the other.
  if (other.m_Share) {
    m_First = other.m_First;
    m_Share = 1;
  } else {
    CopyEntries(other.m_First);
  }
  return *this;
}

core_cParamEntry* core_cParam::Find(const char* name) const {
  if (!name) name = "";
  for (core_cParamEntry* e = m_First; e; e = e->Next())
    if (std::strcmp(e->text, name) == 0) return e;
  return nullptr;
}

const char* core_cParam::GetString(const char* name, const char* defaultText) const {
  core_cParamEntry* e = Find(name);
  return e ? e->Value() : defaultText;
}

int core_cParam::GetInt(const char* name, int defaultValue) const {
  core_cParamEntry* e = Find(name);
  // The default covers an absent field only; a value that does not begin with a number gives 0.
  return e ? std::atoi(e->Value()) : defaultValue;
}

void* core_cParam::GetHandle(const char* name, void* defaultValue) const {
  core_cParamEntry* e = Find(name);
  if (!e) return defaultValue;
  const char* text = e->Value();
  // strtoull would accept leading blanks or a sign and give 0 for text without digits; this test
  // sends those to the default.
  if (*text < '0' || *text > '9') return defaultValue;
  static_assert(sizeof(unsigned long long) >= sizeof(uintptr_t), "a handle fits the decimal reader");
  unsigned long long value = std::strtoull(text, nullptr, 10);
  return reinterpret_cast<void*>(static_cast<uintptr_t>(value));
}

core_cParam& core_cParam::SetHandle(const char* name, const void* object, uint8_t onlyIfPresent, int position) {
  // The largest 64-bit value has 20 digits, so with its zero byte it needs 21 characters.
  char text[24];
  std::snprintf(text, sizeof text, "%llu",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(object)));
  return SetField(name, text, onlyIfPresent, position);
}

float core_cParam::GetFloat(const char* name, float defaultValue) const {
  core_cParamEntry* e = Find(name);
  return e ? static_cast<float>(std::atof(e->Value())) : defaultValue;
}

const char* core_cParam::GetName() const { return GetString("_Name", ""); }
int core_cParam::GetType() const { return GetInt("_Type", -1); }
int core_cParam::GetSize() const { return GetInt("_Size", 0); }

// Looking at the first entry is enough because the writers copy an outside chain before they link
// a pool entry to it.
bool core_cParam::IsExternal() const { return m_First && !core_ParamPoolContains(m_First); }

uint32_t core_cParam::Count() const {
  uint32_t n = 0;
  for (core_cParamEntry* e = m_First; e; e = e->Next()) ++n;
  return n;
}

core_cParam& core_cParam::SetField(const char* name, const char* value, uint8_t onlyIfPresent, int position) {
  // Writes must not land in entries outside the pool. The copy is made even when onlyIfPresent
  // then leaves the list unchanged.
  if (IsExternal()) CopyEntries(m_First);
  if (!value) value = "";
  if (core_cParamEntry* e = Find(name)) {
    size_t n = std::strlen(e->text), v = std::strlen(value);
    if (!FitsEntry(n, v)) {
      core_Assert(0, "parameter %.40s: name and value over %d characters", e->text,
                  static_cast<int>(core_cParamEntry::MaxChars));
      // The field keeps its old value when the new one does not fit.
      return *this;
    }
    std::memcpy(e->text + n + 1, value, v + 1);
    return *this;
  }
  if (onlyIfPresent) return *this;
  core_cParamEntry* e = MakeEntry(name, value);
  if (!e) return *this;
  if (!m_First) {
    m_First = e;
  } else if (position == -1) {
    LastOf(m_First)->SetNext(e);
  } else if (position <= 0) {
    e->SetNext(m_First);
    m_First = e;
  } else {
    core_cParamEntry* after = m_First;
    // In A B C, position 2 steps once to B and gives A B new C. Position 9 stops at C, so the
    // entry goes to the end.
    for (int i = 1; i < position && after->Next(); ++i) after = after->Next();
    e->SetNext(after->Next());
    after->SetNext(e);
  }
  return *this;
}

void core_cParam::AddIfMissing(const char* name, const char* value) {
  if (IsExternal()) CopyEntries(m_First);
  if (Find(name)) return;
  core_cParamEntry* e = MakeEntry(name, value);
  if (!e) return;
  if (m_First)
    LastOf(m_First)->SetNext(e);
  else
    m_First = e;
}

void core_cParam::CopyEntries(const core_cParamEntry* chain) {
  core_cParamEntry* head = nullptr;
  core_cParamEntry* tail = nullptr;
  for (const core_cParamEntry* s = chain; s; s = s->Next()) {
    core_cParamEntry* e = TakeEntry();
    if (!e) break;  // reported; the copy stops here
    const char* value = s->Value();
    Fill(e, s->text, std::strlen(s->text), value, std::strlen(value));
    if (tail)
      tail->SetNext(e);
    else
      head = e;
    tail = e;
  }
  // The old chain goes back only now because the source may be this handle's own chain, as in
  // SetField.
  Release();
  m_First = head;
  m_Share = 0;
}

bool core_cParam::Release() {
  bool pool = !m_First || core_ParamPoolContains(m_First);
  if (m_First && pool) {
    // The whole chain goes in front of the free chain with one link. A chain outside the pool is
    // merely dropped, and the result is false.
    LastOf(m_First)->SetNext(g_ParamPool.freeHead);
    g_ParamPool.freeHead = m_First;
  }
  m_First = nullptr;
  m_Share = 0;
  return pool;
}

void core_cParam::ParseText(const char* text) { Parse(text, false); }

void core_cParam::ParseTextKeepFirst(const char* text) { Parse(text, true); }

// "A=1 B" gives A the value 1 and B an empty one. Runs of separators count as one, so a value in
// the middle cannot be left empty: "A= B=2" reads as A with value B, then 2 with an empty value.
void core_cParam::Parse(const char* text, bool keepFirst) {
  // text must not point into this handle's own entries: they return to the pool here and may be
  // refilled while the text is still being read.
  Release();
  if (!text || !*text) return;
  // Tokens are runs of characters other than blank and '='; they pair up as
  // name then value. A last name without a value gets an empty value.
  const char* p = text;
  for (;;) {
    const char* token[2] = {nullptr, nullptr};
    size_t length[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
      while (*p && IsSeparator(*p)) ++p;
      if (!*p) break;
      token[k] = p;
      while (*p && !IsSeparator(*p)) ++p;
      length[k] = static_cast<size_t>(p - token[k]);
    }
    if (!token[0]) return;
    if (!FitsEntry(length[0], length[1])) {
      // An overlong pair is reported and skipped; parsing goes on with the next one.
      core_Assert(0, "parameter %.40s: name and value over %d characters", token[0],
                  static_cast<int>(core_cParamEntry::MaxChars));
    } else {
      char name[core_cParamEntry::TextSize], value[core_cParamEntry::TextSize];
      std::memcpy(name, token[0], length[0]);
      name[length[0]] = 0;
      if (length[1]) std::memcpy(value, token[1], length[1]);
      value[length[1]] = 0;
      // With "A=1 B=2 A=3", keepFirst leaves A at 1. Otherwise SetField overwrites the value in
      // place, giving A=3 B=2.
      if (keepFirst)
        AddIfMissing(name, value);
      else
        SetField(name, value, 0, -1);
    }
    if (!token[1]) return;
  }
}

void core_cParam::IterBegin() const { g_ParamCursor = m_First; }

int core_cParam::IterNext(core_cString* name, core_cString* value) const {
  // The cursor is not tied to this handle: an IterBegin inside a loop moves the outer loop as
  // well, and the chain must not be released while it is being walked.
  if (!g_ParamCursor) return 0;
  if (name) *name = g_ParamCursor->text;
  if (value) *value = g_ParamCursor->Value();
  g_ParamCursor = g_ParamCursor->Next();
  return 1;
}

void core_cParam::IterEnd() const { g_ParamCursor = nullptr; }
