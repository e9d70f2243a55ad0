// File helpers the data-making tools share.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace toolfiles {

// The whole file into *out; false when it cannot be opened.
bool ReadAll(const char* path, std::string* out);

// Writes bytes to path through path.tmp and a rename once every write and
// the close succeeded, so a failed run (a full disk) leaves the old file as
// it was and no half-written one. 0 on success; 1 after an error line on
// stderr that starts with the tool's name and gives the system's reason.
int WriteReplacing(const char* tool, const char* path, const std::vector<uint8_t>& bytes);

}  // namespace toolfiles
