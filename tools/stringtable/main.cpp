// vivar_stringtable: builds a string table from its tab-separated source, or
// lists one through the engine's own reader.
//   vivar_stringtable build [--pad-short-rows] <source> <out.bin>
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
               "usage: vivar_stringtable build [--pad-short-rows] <source> <out.bin>\n"
               "         a row with fewer texts than the table's columns is refused, or with\n"
               "         --pad-short-rows given empty texts for the missing columns\n"
               "       vivar_stringtable dump <file.bin> [column]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // The count is tested first, so argv[2] is read only when it exists. The flag is recognised in
  // that one place, right after the command word.
  const bool pad = argc == 5 && std::strcmp(argv[2], "--pad-short-rows") == 0;
  if ((argc == 4 || pad) && std::strcmp(argv[1], "build") == 0) {
    // Counting from the end lets both forms share the code: the paths are arguments 2 and 3
    // without the flag, 3 and 4 with it.
    const char* from = argv[argc - 2];
    const char* to = argv[argc - 1];
    std::string source, error;
    std::vector<stringtablewriter::Entry> entries;
    std::vector<uint8_t> bytes;
    if (!toolfiles::ReadAll(from, &source)) {
      std::fprintf(stderr, "vivar_stringtable: cannot read %s\n", from);
      return 1;
    }
    const auto shortRows = pad ? stringtablewriter::kPadShortRows : stringtablewriter::kRefuseShortRows;
    // Write runs only after Parse has succeeded, so error holds the message of whichever step
    // failed.
    if (!stringtablewriter::Parse(source, &entries, &error, shortRows) ||
        !stringtablewriter::Write(entries, &bytes, &error)) {
      std::fprintf(stderr, "vivar_stringtable: %s: %s\n", from, error.c_str());
      // The hint hangs on the wording of Parse's short-row message, which ends in " texts".
      // Rewording that message would silently drop the hint.
      if (!pad && error.find(" texts") != std::string::npos)
        std::fprintf(stderr, "vivar_stringtable: --pad-short-rows gives the missing texts as empty ones\n");
      return 1;
    }
    return toolfiles::WriteReplacing("vivar_stringtable", to, bytes);
  }
  if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "dump") == 0) {
    std::string bytes;
    core_cStringTable table;
    if (!toolfiles::ReadAll(argv[2], &bytes) || !table.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()))) {
      std::fprintf(stderr, "vivar_stringtable: %s is not a valid string table\n", argv[2]);
      return 1;
    }
    // strtoul gives 0 for an argument that is not a number, which selects column 0.
    table.SelectColumn(argc == 4 ? static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)) : 0);
    for (uint32_t i = 0; i < table.Count(); ++i) {
      // One byte more than the key field, so the copied key always ends in a zero.
      char key[9] = {0};
      // Keys are read straight from the file image: an 8-byte header, then 16-byte records that
      // start with the key. Record 2 starts at byte 40.
      std::memcpy(key, bytes.data() + 8 + 16 * i, 8);
      const char* text = table.Find(key);
      std::printf("%s\t%s\n", key, text ? text : "(none)");
    }
    return 0;
  }
  return Usage();
}
