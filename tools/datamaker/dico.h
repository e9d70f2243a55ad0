// The language dictionaries "Dico<suffix>.bin": string tables of one column
// each, made from the shared source (key, then one text per language
// column, the first line naming the columns) and the language list (suffix,
// the column it takes, its fallback column or "-", a note). A row without a
// text in a language's column (a key added before its translation: the row
// ends early or the cell is empty) takes the fallback column's text.
#pragma once
#include <string>
#include <vector>

namespace datamaker {

struct Dictionary {
  std::string suffix;  // "FR", "EN", ...
  std::string column;  // the source column it takes
  std::vector<std::pair<std::string, std::string>> texts;  // key, Latin-1 text with its escapes
};

// UTF-8 to Latin-1; false (with the offending character in *error) for a
// character beyond U+00FF or a malformed sequence.
bool ToLatin1(const std::string& utf8, std::string* out, std::string* error);

// The source table: its column names (the key's first) and its rows, each
// as written (a row may hold fewer cells than there are columns, never
// more, and each key once), texts in Latin-1 with their escapes.
struct Table {
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
};
bool ReadTable(const std::string& table, Table* out, std::string* error);

// One line of the language list.
struct Language {
  std::string suffix, column, fallback;  // fallback empty for "-"
};
bool ReadLanguages(const std::string& languages, std::vector<Language>* out, std::string* error);

// The row's text in a column: empty when the row has none there.
const std::string& Cell(const Table& table, size_t row, const std::string& column);

// Reads the two sources into one dictionary per listed language. Fails on
// a row without a text for a language that has no fallback.
bool ReadDictionaries(const std::string& table, const std::string& languages, std::vector<Dictionary>* out,
                      std::string* error);

// Writes "Dico<suffix>.bin" into the folder.
bool WriteDictionary(const std::string& folder, const Dictionary& d, std::string* error);

// Every byte the dictionaries' texts use, escapes resolved.
std::string UsedBytes(const std::vector<Dictionary>& dictionaries);

}  // namespace datamaker
