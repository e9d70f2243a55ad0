// The extension matcher against a plain reference: split the list on blanks
// and compare whole words.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/gl/gl_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // name, a NUL byte, then the list.
  std::string input(reinterpret_cast<const char*>(data), size);
  size_t cut = input.find('\0');
  if (cut == std::string::npos) return 0;
  std::string name = input.substr(0, cut);
  std::string list = input.substr(cut + 1);
  if (list.find('\0') != std::string::npos) return 0;

  int expected = 0;
  if (!name.empty() && name.find(' ') == std::string::npos) {
    size_t start = 0;
    while (start <= list.size()) {
      size_t end = list.find(' ', start);
      if (end == std::string::npos) end = list.size();
      if (list.compare(start, end - start, name) == 0) expected = 1;
      start = end + 1;
    }
  }
  if (vrGLExtInList(name.c_str(), list.c_str()) != expected) std::abort();
  return 0;
}
