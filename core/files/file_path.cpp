/*
 * Finds and edits parts of path strings in the caller's own buffer: most calls search for a
 * separator or a dot, then return a pointer into the text or cut it there. Nothing is allocated,
 * so a returned pointer lasts as long as the caller's text.
 */
#include "core/files/file_path.h"

#include <cstring>

namespace {
const char* LastSeparator(const char* path) {
  const char* s = std::strrchr(path, '/');
  return s ? s : std::strrchr(path, '\\');
}
}  // namespace

const char* vrFileBaseName(const char* path) {
  if (!path) return path;
  const char* s = LastSeparator(path);
  return s ? s + 1 : path;
}

char* vrFileBaseName(char* path) {
  return const_cast<char*>(vrFileBaseName(static_cast<const char*>(path)));
}

char* vrFileDirName(char* path) {
  if (!path) return path;
  char* s = const_cast<char*>(LastSeparator(path));
  // The separator itself stays: "dir/a.bin" becomes "dir/", and a name without a separator is left
  // whole.
  if (s) s[1] = 0;
  return path;
}

char* vrFileSetExtension(char* name, const char* extension) {
  if (!name || !extension || !name[0]) return name;
  // At most 1,022 characters pass, so with the added dot and the terminator the result needs at
  // most 1,024 bytes.
  if (std::strlen(name) + std::strlen(extension) >= 1023) return name;
  const char* slash = std::strrchr(name, '/');
  const char* back = std::strrchr(name, '\\');
  const char* sep = slash > back ? slash : back;
  char* dot = std::strrchr(name, '.');
  // A dot before the last separator belongs to a folder: with "bin", "a.b/c" becomes "a.b/c.bin",
  // while "a/c.txt" becomes "a/c.bin".
  char* end = (dot && (!sep || dot > sep)) ? dot : name + std::strlen(name);
  while (*extension == '.') ++extension;
  *end++ = '.';
  std::memmove(end, extension, std::strlen(extension) + 1);
  return name;
}

int vrFileHasExtension(const char* name, const char* extension) {
  if (!name || !extension) return 0;
  const char* dot = std::strchr(name, '.');
  return dot && !std::strcmp(dot, extension);
}

char* vrFileGetExtension(char* name) { return name ? std::strrchr(name, '.') : nullptr; }

char* vrFileCutExtension(char* name) {
  if (char* dot = vrFileGetExtension(name)) *dot = 0;
  return name;
}

int vrFileHasPrefix(const char* name, const char* prefix) {
  if (!name || !prefix) return 0;
  return std::strncmp(name, prefix, std::strlen(prefix)) == 0;
}

char* vrStringXorCopy(char* destination, const char* source, unsigned char key) {
  if (!destination || !source) return nullptr;
  size_t i = 0;
  // destination needs source's length plus one byte, as the terminator is added after the loop.
  for (; source[i]; ++i) destination[i] = static_cast<char>(source[i] ^ key);
  destination[i] = 0;
  return destination;
}
