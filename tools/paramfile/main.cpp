// vivar_paramfile: builds a parameter file from its readable source, or lists
// one through the engine's own reader.
//   vivar_paramfile build <source> <out.bin> [--text] [--pad N]
//   vivar_paramfile dump <file.bin>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/params/param.h"
#include "core/params/param_file.h"
#include "tools/paramfile/param_writer.h"
#include "tools/toolfiles/tool_files.h"

namespace {

// Exit code 2 marks wrong arguments; 1 marks a file that cannot be read or used.
int Usage() {
  std::fprintf(stderr,
               "usage: vivar_paramfile build <source> <out.bin> [--text] [--pad N]\n"
               "       vivar_paramfile dump <file.bin>\n");
  return 2;
}

int Build(int argc, char** argv) {
  if (argc < 4) return Usage();
  paramwriter::Options options;
  for (int i = 4; i < argc; ++i) {
    if (std::strcmp(argv[i], "--text") == 0) {
      options.binary = false;
    } else if (std::strcmp(argv[i], "--pad") == 0 && i + 1 < argc) {
      // ++i steps over the number. Text that is no number gives 0, which Write refuses because a
      // pad must be a power of two.
      options.pad = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    } else {
      return Usage();
    }
  }
  std::string source;
  if (!toolfiles::ReadAll(argv[2], &source)) {
    std::fprintf(stderr, "vivar_paramfile: cannot read %s\n", argv[2]);
    return 1;
  }
  // Files named by leaves are looked up beside the source, not in the working directory:
  // data/a.txt gives "data", and a plain a.txt gives ".".
  std::string base = argv[2];
  size_t slash = base.find_last_of('/');
  base = slash == std::string::npos ? "." : base.substr(0, slash);
  paramwriter::Node root;
  std::string error;
  std::vector<uint8_t> bytes;
  // Write runs only if Parse succeeded, and the output is touched only after both, so a bad source
  // leaves an existing file as it was.
  if (!paramwriter::Parse(source, base, &root, &error) || !paramwriter::Write(root, options, &bytes, &error)) {
    std::fprintf(stderr, "vivar_paramfile: %s: %s\n", argv[2], error.c_str());
    return 1;
  }
  return toolfiles::WriteReplacing("vivar_paramfile", argv[3], bytes);
}

// Pre-order walk over the parent links: no recursion, whatever the depth.
void DumpTree(const core_cParamNode* root) {
  int depth = 0;
  for (const core_cParamNode* n = root; n;) {
    // The width argument indents by two blanks per level.
    std::printf("%*s%s", depth * 2, "", n->GetName());
    core_cString name, value;
    n->GetParams().IterBegin();
    // _Name is left out because the line already starts with it.
    while (n->GetParams().IterNext(&name, &value))
      if (name != "_Name") std::printf(" %s=%s", name.Text(), value.Text());
    n->GetParams().IterEnd();
    std::printf("\n");
    if (n->GetFirstChild()) {
      n = n->GetFirstChild();
      ++depth;
      continue;
    }
    // Climbs until a node has a next sibling; past the root n is null and the outer loop ends.
    // With root { a { b } c }, b climbs to a at depth 1, and c is printed at that depth.
    while (n && !n->GetNext()) {
      n = n->GetParent();
      --depth;
    }
    if (n) n = n->GetNext();
  }
}

int Dump(int argc, char** argv) {
  if (argc != 3) return Usage();
  std::string bytes;
  // An empty file is reported as unreadable and never reaches the reader.
  if (!toolfiles::ReadAll(argv[2], &bytes) || bytes.empty()) {
    std::fprintf(stderr, "vivar_paramfile: cannot read %s\n", argv[2]);
    return 1;
  }
  core_ParamPoolInit(100000, 0);
  core_cParamFile file;
  if (!file.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), 1)) {
    std::fprintf(stderr, "vivar_paramfile: %s is not a valid parameter file\n", argv[2]);
    return 1;
  }
  std::printf("%s\n", file.GetHeaderText().Text());
  DumpTree(file.GetRoot());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "build") == 0) return Build(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "dump") == 0) return Dump(argc, argv);
  return Usage();
}
