/*
 * Turns tab-separated source lines into entries and entries into the binary table. Parse reads all
 * rows first, because the column count is known only after the last one, then refuses or pads the
 * short rows. Write lays out an 8-byte header, one 16-byte record per entry and then the
 * zero-terminated texts, which the records point to by offset.
 */
#include "tools/stringtable/string_table_writer.h"

#include <algorithm>
#include <sstream>

namespace stringtablewriter {
namespace {
// Stores the low byte first whatever the host's byte order. The four bytes must already exist in
// the vector.
void PutU32(std::vector<uint8_t>* out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*out)[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
}  // namespace

bool Write(const std::vector<Entry>& entries, std::vector<uint8_t>* out, std::string* error) {
  size_t columns = 0;
  for (const Entry& e : entries) {
    // Seven characters leave at least one zero in the 8-byte key field, which ends the key.
    if (e.key.empty() || e.key.size() > 7 || e.key.find('\0') != std::string::npos) {
      if (error) *error = "key '" + e.key + "' must hold 1 to 7 characters";
      return false;
    }
    for (const std::string& t : e.texts)
      if (t.find('\0') != std::string::npos) {
        if (error) *error = "a text of key '" + e.key + "' holds a zero byte";
        return false;
      }
    if (e.texts.size() > columns) columns = e.texts.size();
  }
  // Every entry is checked by now, so a refused table leaves the caller's vector untouched. Header
  // and records are reserved as zeros, and the texts grow behind them: with 2 entries the first
  // text starts at byte 40.
  out->assign(8 + 16 * entries.size(), 0);
  PutU32(out, 0, static_cast<uint32_t>(entries.size()));
  PutU32(out, 4, static_cast<uint32_t>(columns));
  for (size_t i = 0; i < entries.size(); ++i) {
    size_t at = 8 + 16 * i;
    for (size_t k = 0; k < entries[i].key.size(); ++k) (*out)[at + k] = static_cast<uint8_t>(entries[i].key[k]);
    // The offset counts from the start of the table and must be taken before the entry's texts are
    // appended.
    PutU32(out, at + 8, static_cast<uint32_t>(out->size()));
    for (const std::string& t : entries[i].texts) {
      out->insert(out->end(), t.begin(), t.end());
      out->push_back(0);
    }
    // An entry without texts still gets one zero byte, so its offset points at an empty text of
    // its own.
    if (entries[i].texts.empty()) out->push_back(0);
  }
  return true;
}

bool Parse(const std::string& source, std::vector<Entry>* entries, std::string* error, ShortRows shortRows) {
  std::istringstream in(source);
  std::string line;
  int lineNo = 0;
  entries->clear();
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    Entry e;
    e.line = lineNo;
    std::string field;
    bool first = true;
    // The loop runs one step past the end, where a pretended tab closes the last field. A real tab
    // at the end of a line therefore adds an empty text.
    for (size_t i = 0; i <= line.size(); ++i) {
      char c = i < line.size() ? line[i] : '\t';
      if (c == '\t') {
        if (first)
          e.key = field;
        else
          e.texts.push_back(field);
        first = false;
        field.clear();
      } else if (c == '\\' && i + 1 < line.size()) {
        // Any other escaped character stands for itself, so a key starting with # can be written
        // \#. A backslash that ends the line is kept as it is.
        char n = line[++i];
        field += n == 'n' ? '\n' : n == 't' ? '\t' : n;
      } else {
        field += c;
      }
    }
    if (e.key.empty() || e.key.size() > 7) {
      if (error) *error = "line " + std::to_string(lineNo) + ": key must hold 1 to 7 characters";
      return false;
    }
    entries->push_back(e);
  }
  size_t columns = 0;
  for (const Entry& e : *entries) columns = std::max(columns, e.texts.size());
  for (Entry& e : *entries) {
    if (e.texts.size() == columns) continue;
    if (shortRows == kPadShortRows) {
      // The column count is the largest of all rows, so this can only add empty texts and cuts
      // none.
      e.texts.resize(columns);
      continue;
    }
    if (error)
      *error = "line " + std::to_string(e.line) + ": key '" + e.key + "' has " + std::to_string(e.texts.size()) +
               " of the table's " + std::to_string(columns) + " texts";
    entries->clear();
    return false;
  }
  return true;
}

}  // namespace stringtablewriter
