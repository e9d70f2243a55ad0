// Dictionaries through the string-table writer.
#include "tools/datamaker/dico.h"

#include <map>
#include <set>
#include <sstream>

#include "tools/datamaker/frameset.h"
#include "tools/stringtable/string_table_writer.h"

namespace datamaker {
namespace {
// Turns the tab-separated source and the language list into one list of keys and texts per
// language, and writes each as a string table. ReadDictionaries runs both readers, checks the
// columns the languages name and picks each text; WriteDictionary then handles one result at a
// time. Lines become Latin-1 before they are split, so all later steps work on single bytes.
// Escapes stay as written, and only UsedBytes resolves them, for the check of the fonts'
// characters.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t tab = line.find('\t', start);
    // Empty cells are kept: "a\t\tb" gives three cells, and a line without a tab gives one. The
    // result therefore holds at least one cell, which lets ReadTable use cells[0] unchecked.
    out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return out;
    start = tab + 1;
  }
}

// Blank lines are kept, so that ReadTable's count matches the line numbers of the source. A
// carriage return before the line end is dropped, or it would become part of the last cell.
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
      // The lead bytes C2 and C3 cover exactly U+0080 to U+00FF; the lead's low two bits become
      // the top two of the result. For "é", C3 A9, that is (3 << 6) | 0x29 = 0xE9.
      out->push_back(static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F)));
      ++i;
    } else {
      // Takes in the continuation bytes that follow, so the message quotes the whole character and
      // not a fragment of it.
      size_t end = i + 1;
      while (end < s.size() && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) ++end;
      *error = "\"" + s.substr(i, end - i) + "\" is not a Latin-1 character";
      return false;
    }
  }
  return true;
}

bool ReadTable(const std::string& text, Table* out, std::string* error) {
  out->columns.clear();
  out->rows.clear();
  std::set<std::string> keys;
  int number = 0;
  for (const std::string& line : Lines(text)) {
    ++number;
    // Skipped before the conversion, so a comment line may hold characters beyond Latin-1. The
    // count above has already moved on.
    if (line.empty() || line[0] == '#') continue;
    std::string latin;
    if (!ToLatin1(line, &latin, error)) {
      *error = "line " + std::to_string(number) + ": " + *error;
      return false;
    }
    std::vector<std::string> cells = SplitTabs(latin);
    // The first line that is neither blank nor a comment names the columns, so it has to come
    // before any row.
    if (out->columns.empty()) {
      out->columns = cells;
      continue;
    }
    // A row added before its translations ends early; a longer one is a
    // misplaced tab.
    if (cells.size() < 2 || cells.size() > out->columns.size()) {
      *error = "line " + std::to_string(number) + ": " + std::to_string(cells.size()) + " cells, " +
               std::to_string(out->columns.size()) + " columns";
      return false;
    }
    // A second row of a key would shadow the first in every language.
    if (!keys.insert(cells[0]).second) {
      *error = "line " + std::to_string(number) + ": " + cells[0] + " twice";
      return false;
    }
    // A short row is stored short, without padding; Cell checks the row's own length as well as
    // the column count.
    out->rows.push_back(cells);
  }
  // Also catches a source with no lines but blanks and comments, where the columns are still
  // empty.
  if (out->columns.size() < 2) {
    *error = "the table names no language column";
    return false;
  }
  return true;
}

bool ReadLanguages(const std::string& text, std::vector<Language>* out, std::string* error) {
  out->clear();
  for (const std::string& line : Lines(text)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    Language l;
    // Words beyond the third, such as a note, are not read. A line that stops after the column
    // leaves the fallback empty, the same as "-".
    words >> l.suffix >> l.column >> l.fallback;
    if (l.fallback == "-") l.fallback.clear();
    if (l.column.empty()) {
      *error = "language \"" + line + "\": no column";
      return false;
    }
    out->push_back(l);
  }
  // The comma expression sets the message and then yields false, so an empty list counts as a
  // failure.
  return !out->empty() || (*error = "no language listed", false);
}

// The reference points into the table, or to the shared empty string, so it must not outlive the
// table. The search starts at 1 because cell 0 is the key.
const std::string& Cell(const Table& table, size_t row, const std::string& column) {
  static const std::string none;
  const std::vector<std::string>& cells = table.rows[row];
  for (size_t i = 1; i < table.columns.size() && i < cells.size(); ++i)
    if (table.columns[i] == column) return cells[i];
  return none;
}

bool ReadDictionaries(const std::string& table, const std::string& languages, std::vector<Dictionary>* out,
                      std::string* error) {
  out->clear();
  Table t;
  std::vector<Language> listed;
  if (!ReadTable(table, &t, error) || !ReadLanguages(languages, &listed, error)) return false;
  // Cell returns the same empty string for an unknown column as for a missing text, so the names
  // are checked here first to give the right message.
  auto named = [&](const std::string& column) {
    for (size_t i = 1; i < t.columns.size(); ++i)
      if (t.columns[i] == column) return true;
    return false;
  };
  for (const Language& l : listed) {
    if (!named(l.column) || (!l.fallback.empty() && !named(l.fallback))) {
      *error = "language \"" + l.suffix + "\": no such column";
      return false;
    }
    Dictionary d;
    d.suffix = l.suffix;
    d.column = l.column;
    for (size_t r = 0; r < t.rows.size(); ++r) {
      const std::string* text = &Cell(t, r, l.column);
      // The fallback is one step only: its column is read directly, and a fallback that another
      // language entry gives for that column is not followed.
      if (text->empty() && !l.fallback.empty()) text = &Cell(t, r, l.fallback);
      if (text->empty()) {
        *error = t.rows[r][0] + ": no text in " + l.column + (l.fallback.empty() ? "" : " nor " + l.fallback);
        return false;
      }
      d.texts.emplace_back(t.rows[r][0], *text);
    }
    out->push_back(d);
  }
  return true;
}

bool WriteDictionary(const std::string& folder, const Dictionary& d, std::string* error) {
  std::string source;
  // Rebuilds a two-column source in memory for Parse, with the escapes passed on as they were
  // written.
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
        // Takes the backslash and the next character as one: "\n" marks the line feed, "\t" the
        // tab, and any other pair marks its second character. A backslash at the very end of a
        // text counts as itself.
        if (c == '\\' && i + 1 < s.size()) {
          char n = s[++i];
          c = n == 'n' ? '\n' : n == 't' ? '\t' : static_cast<unsigned char>(n);
        }
        seen[c] = true;
      }
    }
  }
  std::string out;
  // Gives each byte once, in ascending order; the zero byte is left out.
  for (int c = 1; c < 256; ++c)
    if (seen[c]) out.push_back(static_cast<char>(c));
  return out;
}

}  // namespace datamaker
