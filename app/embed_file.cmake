# Writes a C++ source holding a file's bytes as the program's static archive:
#   cmake -DINPUT=<file> -DOUTPUT=<source> -P embed_file.cmake
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT}.tmp "// Made by the build from the game's data: do not edit.\n#include \"app/static_archive.h\"\n\nalignas(8) const unsigned char g_vivarStaticArchive[] = {\n${bytes}0};\nconst uint32_t g_vivarStaticArchiveSize = ${size};\n")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
