/*
 * Lists folders and keeps a separate list of names, both in storage handed over by the caller, and
 * enumerates files without that storage. A listing fills name slots and records side by side,
 * sorts them together, then passes them to the callback; its records stay readable by index until
 * the next listing. The name list has its own count but uses the same name slots from slot 0, so
 * filling one overwrites the other's names. Storage has to be set before either can hold anything.
 */
#include "core/files/dir_listing.h"

#include <cstdio>
#include <cstring>

#include "core/files/archive_format.h"
#include "core/files/file_layer_state.h"
#include "platform/posix/host_dirs.h"

namespace {
// Three 32-bit words at 0, 4 and 8, then the attribute byte at 12.
constexpr uint32_t kRecordSize = 13;

struct Listing {
  char* names = nullptr;
  uint8_t* records = nullptr;
  uint32_t capacity = 0;
  uint32_t slot = 0;
  uint32_t count = 0;      // listed entries
  uint32_t nameCount = 0;  // name list
};
Listing g_List;
vrEnumRecord g_EnumRecord;

char* Name(uint32_t i) { return g_List.names + static_cast<size_t>(i) * g_List.slot; }
uint8_t* Record(uint32_t i) { return g_List.records + static_cast<size_t>(i) * kRecordSize; }
bool IsDir(uint32_t i) { return Record(i)[12] & VR_ATTR_DIRECTORY; }

void PutName(uint32_t i, const char* name) {
  // A slot of 16 bytes keeps 15 characters; the rest of a shorter name's slot is zeroed.
  char* slot = Name(i);
  std::strncpy(slot, name, g_List.slot - 1);
  slot[g_List.slot - 1] = 0;
}

// The slot length is known only at run time, so names are exchanged in pieces: 300 bytes go as 256
// and 44. i and j must differ, since memcpy must not be given overlapping ranges.
void Swap(uint32_t i, uint32_t j, bool withRecords) {
  char tmp[256];
  char* a = Name(i);
  char* b = Name(j);
  for (uint32_t k = 0; k < g_List.slot; k += sizeof tmp) {
    uint32_t n = g_List.slot - k < sizeof tmp ? g_List.slot - k : static_cast<uint32_t>(sizeof tmp);
    std::memcpy(tmp, a + k, n);
    std::memcpy(a + k, b + k, n);
    std::memcpy(b + k, tmp, n);
  }
  if (withRecords) {
    uint8_t r[kRecordSize];
    std::memcpy(r, Record(i), kRecordSize);
    std::memcpy(Record(i), Record(j), kRecordSize);
    std::memcpy(Record(j), r, kRecordSize);
  }
}

// True when name j sorts before name i: first differing character, as
// signed bytes, over the shorter length.
bool NameBefore(const char* j, const char* i) {
  size_t n = std::strlen(i) < std::strlen(j) ? std::strlen(i) : std::strlen(j);
  for (size_t k = 0; k < n; ++k)
    if (i[k] != j[k]) return static_cast<signed char>(j[k]) < static_cast<signed char>(i[k]);
  // When one name begins with the other, as "a" and "ab" do, neither sorts before the other.
  return false;
}

// Folders first, then by name. After a swap the scan starts again right
// after i.
void Sort(uint32_t count, bool folders) {
  // Without folders the records are neither read nor moved, because the name list has none of its
  // own.
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t j = i + 1;
    while (j < count) {
      bool move;
      if (folders && IsDir(j) && !IsDir(i)) move = true;
      else if (folders && IsDir(i) && !IsDir(j)) move = false;
      else move = NameBefore(Name(j), Name(i));
      if (move) {
        Swap(i, j, folders);
        j = i + 1;
      } else {
        ++j;
      }
    }
  }
}
}  // namespace

void vrListDirSetStorage(char* names, uint8_t* records, uint32_t capacity, uint32_t slotLength) {
  // Resetting first means refused arguments leave a capacity of 0, which turns listing and adding
  // names into no-ops. Both counts are dropped too.
  g_List = Listing();
  if (!names || !records || slotLength == 0) return;
  g_List.names = names;
  g_List.records = records;
  g_List.capacity = capacity;
  g_List.slot = slotLength;
}

int vrListDir(const char* pattern, vrListDirCallback callback) {
  g_List.count = 0;
  if (!pattern || g_List.capacity == 0) return 0;
  char cwd[1024];
  const bool haveCwd = vrGetCurrentDir(cwd) != 0;
  vrHostFindData d;
  vrHostFind* f = vrHostFindFirst(pattern, &d);
  if (!f) return 0;
  // Storing before testing the capacity is sound because it is at least 1 here. Matches beyond the
  // capacity are dropped before sorting, so those kept are the first found, not the first in
  // order.
  do {
    uint32_t i = g_List.count++;
    PutName(i, d.name);
    uint8_t* r = Record(i);
    vrStore32LE(r, d.size);
    vrStore32LE(r + 4, d.timeLow);
    vrStore32LE(r + 8, d.timeHigh);
    r[12] = d.attributes;
  } while (g_List.count < g_List.capacity && vrHostFindNext(f, &d));
  vrHostFindClose(f);
  Sort(g_List.count, true);
  for (uint32_t i = 0; i < g_List.count; ++i)
    if (callback && !callback(Name(i), Record(i)[12])) break;
  // Undoes a change of folder made by a callback.
  if (haveCwd) vrChangeDir(cwd);
  return 1;
}

uint32_t vrListDirCount() { return g_List.count; }
const uint8_t* vrListDirRecord(uint32_t i) { return i < g_List.count ? Record(i) : nullptr; }

int vrEnumFiles(const char* pattern, vrEnumCallback callback) {
  if (!pattern) return 0;
  vrHostFindData d;
  vrHostFind* f = vrHostFindFirst(pattern, &d);
  if (!f) return 0;
  // The folder part of the pattern, up to its last separator.
  size_t folder = 0;
  for (size_t k = 0; pattern[k]; ++k)
    if (pattern[k] == '/' || pattern[k] == '\\') folder = k + 1;
  do {
    vrEnumRecord& r = g_EnumRecord;
    r.attributes = d.attributes;
    r.size = d.size;
    r.timeLow = d.timeLow;
    r.timeHigh = d.timeHigh;
    int n = std::snprintf(r.path, sizeof r.path, "%.*s%s", static_cast<int>(folder), pattern, d.name);
    // In a do-while loop, continue goes to the condition, so the search still moves on to the next
    // match.
    if (n < 0 || static_cast<size_t>(n) >= sizeof r.path) continue;  // too long to name
    if (callback && !callback(r.path)) break;
  } while (vrHostFindNext(f, &d));
  vrHostFindClose(f);
  return 1;
}

const vrEnumRecord* vrEnumFilesRecord() { return &g_EnumRecord; }

void vrNameListAdd(const char* name) {
  if (!name || g_List.nameCount >= g_List.capacity) return;
  PutName(g_List.nameCount++, name);
}

void vrNameListSort() { Sort(g_List.nameCount, false); }

void vrNameListForEach(int (*callback)(const char* name)) {
  // The count is read again on each pass, so a name added by the callback is visited too. Stopping
  // early still empties the list.
  for (uint32_t i = 0; i < g_List.nameCount; ++i)
    if (callback && !callback(Name(i))) break;
  g_List.nameCount = 0;
}

uint32_t vrNameListCount() { return g_List.nameCount; }
