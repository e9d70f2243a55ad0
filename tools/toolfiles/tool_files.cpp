#include "tools/toolfiles/tool_files.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace toolfiles {

bool ReadAll(const char* path, std::string* out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  out->assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return true;
}

int WriteReplacing(const char* tool, const char* path, const std::vector<uint8_t>& bytes) {
  std::string tmp = std::string(path) + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "%s: cannot write %s\n", tool, tmp.c_str());
      return 1;
    }
  }
  if (std::rename(tmp.c_str(), path) != 0) {
    std::fprintf(stderr, "%s: cannot write %s\n", tool, path);
    return 1;
  }
  return 0;
}

}  // namespace toolfiles
