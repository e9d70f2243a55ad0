// vivar_stringtable: builds a string table from its tab-separated source, or
// lists one through the engine's own reader.
//   vivar_stringtable build <source> <out.bin>
//   vivar_stringtable dump <file.bin> [column]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/text/string_table.h"
#include "tools/stringtable/string_table_writer.h"
#include "tools/toolfiles/tool_files.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: vivar_stringtable build <source> <out.bin>\n"
               "       vivar_stringtable dump <file.bin> [column]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "build") == 0) {
    std::string source, error;
    std::vector<stringtablewriter::Entry> entries;
    std::vector<uint8_t> bytes;
    if (!toolfiles::ReadAll(argv[2], &source)) {
      std::fprintf(stderr, "vivar_stringtable: cannot read %s\n", argv[2]);
      return 1;
    }
    if (!stringtablewriter::Parse(source, &entries, &error) || !stringtablewriter::Write(entries, &bytes, &error)) {
      std::fprintf(stderr, "vivar_stringtable: %s: %s\n", argv[2], error.c_str());
      return 1;
    }
    return toolfiles::WriteReplacing("vivar_stringtable", argv[3], bytes);
  }
  if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "dump") == 0) {
    std::string bytes;
    core_cStringTable table;
    if (!toolfiles::ReadAll(argv[2], &bytes) || !table.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()))) {
      std::fprintf(stderr, "vivar_stringtable: %s is not a valid string table\n", argv[2]);
      return 1;
    }
    table.SelectColumn(argc == 4 ? static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)) : 0);
    for (uint32_t i = 0; i < table.Count(); ++i) {
      char key[9] = {0};
      std::memcpy(key, bytes.data() + 8 + 16 * i, 8);
      const char* text = table.Find(key);
      std::printf("%s\t%s\n", key, text ? text : "(none)");
    }
    return 0;
  }
  return Usage();
}
