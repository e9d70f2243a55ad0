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
  int line = 0;                    // source line it came from (0: not from a source)
};

// What Parse does with a row holding fewer texts than the table has
// columns. The reader finds a key's text by counting texts from the key's
// first one, so a short row would hand out the next key's texts.
enum ShortRows {
  kRefuseShortRows,  // fail, naming the key and its line
  kPadShortRows,     // add empty texts up to the column count
};

// The second header word is written as the number of columns (the largest
// text count of any entry). False with a message for a key over 7
// characters or a text holding a zero byte.
bool Write(const std::vector<Entry>& entries, std::vector<uint8_t>* out, std::string* error);

// Source: one entry per line, the key and its texts separated by tabs;
// escapes \n \t \\ in texts; lines starting with '#' and empty lines skipped.
// The table's column count is the most texts any row has; shorter rows are
// refused or padded as asked.
bool Parse(const std::string& source, std::vector<Entry>* entries, std::string* error,
           ShortRows shortRows = kRefuseShortRows);

}  // namespace stringtablewriter
