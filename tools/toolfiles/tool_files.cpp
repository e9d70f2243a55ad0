#include "tools/toolfiles/tool_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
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
  std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // The last bytes reach the disk only at the close: a full disk may say so
  // there alone, and then the old file must stay.
  if (out) out.close();
  if (!out || out.is_open()) {
    const int error = errno;
    out.close();
    std::remove(tmp.c_str());
    std::fprintf(stderr, "%s: cannot write %s: %s\n", tool, path, std::strerror(error ? error : EIO));
    return 1;
  }
  if (std::rename(tmp.c_str(), path) != 0) {
    const int error = errno;
    std::remove(tmp.c_str());
    std::fprintf(stderr, "%s: cannot write %s: %s\n", tool, path, std::strerror(error));
    return 1;
  }
  return 0;
}

}  // namespace toolfiles
