// Writer of string tables (language tables) and the readable source they are
// made from. Used by the data build and by test fixtures.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace stringtablewriter {

struct Entry {
  std::string key;                 // at most 7 characters
  std::vector<std::string> texts;  // one per language column
};

// The second header word is written as the number of columns (the largest
// text count of any entry). False with a message for a key over 7
// characters or a text holding a zero byte.
bool Write(const std::vector<Entry>& entries, std::vector<uint8_t>* out, std::string* error);

// Source: one entry per line, the key and its texts separated by tabs;
// escapes \n \t \\ in texts; lines starting with '#' and empty lines skipped.
bool Parse(const std::string& source, std::vector<Entry>* entries, std::string* error);

}  // namespace stringtablewriter
