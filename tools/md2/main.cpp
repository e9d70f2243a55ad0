// vivar_md2maker: writes the small MD2 model of the data build.
//   vivar_md2maker <out.md2> [frames] [skin]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/md2/md2_writer.h"
#include "tools/toolfiles/tool_files.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "usage: vivar_md2maker <out.md2> [frames] [skin]\n");
    return 2;
  }
  int frames = argc > 2 ? std::atoi(argv[2]) : 2;
  if (frames < 1 || frames > 256) {
    std::fprintf(stderr, "vivar_md2maker: frames must be 1 to 256\n");
    return 2;
  }
  std::string skin = argc > 3 ? argv[3] : "skin.tga";
  return toolfiles::WriteReplacing("vivar_md2maker", argv[1], md2writer::Write(md2writer::Tetrahedron(frames, skin)));
}
