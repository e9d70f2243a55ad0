// The language dictionaries "Dico<suffix>.bin": string tables of one column
// each, made from the shared source (key, then one text per language
// column, the first line naming the columns) and the language list (suffix,
// the column it takes, a note).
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

// Reads the two sources into one dictionary per listed language.
bool ReadDictionaries(const std::string& table, const std::string& languages, std::vector<Dictionary>* out,
                      std::string* error);

// Writes "Dico<suffix>.bin" into the folder.
bool WriteDictionary(const std::string& folder, const Dictionary& d, std::string* error);

// Every byte the dictionaries' texts use, escapes resolved.
std::string UsedBytes(const std::vector<Dictionary>& dictionaries);

}  // namespace datamaker
