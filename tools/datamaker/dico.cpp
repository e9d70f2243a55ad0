// Dictionaries through the string-table writer.
#include "tools/datamaker/dico.h"

#include <map>
#include <sstream>

#include "tools/datamaker/frameset.h"
#include "tools/stringtable/string_table_writer.h"

namespace datamaker {
namespace {
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t tab = line.find('\t', start);
    out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return out;
    start = tab + 1;
  }
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}
}  // namespace

bool ToLatin1(const std::string& s, std::string* out, std::string* error) {
  out->clear();
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out->push_back(static_cast<char>(c));
    } else if ((c == 0xC2 || c == 0xC3) && i + 1 < s.size() &&
               (static_cast<unsigned char>(s[i + 1]) & 0xC0) == 0x80) {
      out->push_back(static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F)));
      ++i;
    } else {
      size_t end = i + 1;
      while (end < s.size() && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) ++end;
      *error = "\"" + s.substr(i, end - i) + "\" is not a Latin-1 character";
      return false;
    }
  }
  return true;
}

bool ReadDictionaries(const std::string& table, const std::string& languages, std::vector<Dictionary>* out,
                      std::string* error) {
  out->clear();
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
  int number = 0;
  for (const std::string& line : Lines(table)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::string latin;
    if (!ToLatin1(line, &latin, error)) {
      *error = "line " + std::to_string(number) + ": " + *error;
      return false;
    }
    std::vector<std::string> cells = SplitTabs(latin);
    if (header.empty()) {
      header = cells;
      continue;
    }
    if (cells.size() != header.size()) {
      *error = "line " + std::to_string(number) + ": " + std::to_string(cells.size()) + " cells, " +
               std::to_string(header.size()) + " columns";
      return false;
    }
    rows.push_back(cells);
  }
  if (header.size() < 2) {
    *error = "the table names no language column";
    return false;
  }
  for (const std::string& line : Lines(languages)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    Dictionary d;
    words >> d.suffix >> d.column;
    size_t column = 0;
    for (size_t i = 1; i < header.size(); ++i)
      if (header[i] == d.column) column = i;
    if (d.suffix.empty() || column == 0) {
      *error = "language \"" + line + "\": no such column";
      return false;
    }
    for (const auto& row : rows) d.texts.emplace_back(row[0], row[column]);
    out->push_back(d);
  }
  return !out->empty() || (*error = "no language listed", false);
}

bool WriteDictionary(const std::string& folder, const Dictionary& d, std::string* error) {
  std::string source;
  for (const auto& t : d.texts) source += t.first + "\t" + t.second + "\n";
  std::vector<stringtablewriter::Entry> entries;
  std::vector<uint8_t> bytes;
  if (!stringtablewriter::Parse(source, &entries, error) || !stringtablewriter::Write(entries, &bytes, error)) {
    *error = "Dico" + d.suffix + ": " + *error;
    return false;
  }
  return WriteBytes(folder + "/Dico" + d.suffix + ".bin", bytes, error);
}

std::string UsedBytes(const std::vector<Dictionary>& dictionaries) {
  bool seen[256] = {};
  for (const Dictionary& d : dictionaries) {
    for (const auto& t : d.texts) {
      const std::string& s = t.second;
      for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '\\' && i + 1 < s.size()) {
          char n = s[++i];
          c = n == 'n' ? '\n' : n == 't' ? '\t' : static_cast<unsigned char>(n);
        }
        seen[c] = true;
      }
    }
  }
  std::string out;
  for (int c = 1; c < 256; ++c)
    if (seen[c]) out.push_back(static_cast<char>(c));
  return out;
}

}  // namespace datamaker
