// File helpers the data-making tools share.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace toolfiles {

// The whole file into *out; false when it cannot be opened.
bool ReadAll(const char* path, std::string* out);

// Writes bytes to path through path.tmp and a rename, so a failed run never
// leaves a half-written file behind. 0 on success; 1 after an error line on
// stderr that starts with the tool's name.
int WriteReplacing(const char* tool, const char* path, const std::vector<uint8_t>& bytes);

}  // namespace toolfiles
