# Writes a C++ source listing the names of the files packed into
# resource.dat, from the folder the archive is made of:
#   cmake -DINPUT=<folder> -DOUTPUT=<source> -P resource_names.cmake
# The archive stores no names (its entries are keyed by the CRC-32 of the
# name): the program names a damaged entry from this list.
file(GLOB paths LIST_DIRECTORIES false ${INPUT}/*)
set(names "")
foreach(path ${paths})
  get_filename_component(name ${path} NAME)
  list(APPEND names ${name})
endforeach()
list(SORT names)
list(LENGTH names count)
set(lines "")
foreach(name ${names})
  string(APPEND lines "    \"${name}\",\n")
endforeach()
file(WRITE ${OUTPUT}.tmp "// Made by the build from the game's data: do not edit.\n#include \"app/resource_names.h\"\n\nconst char* const g_vivarResourceNames[] = {\n${lines}    nullptr};\nconst unsigned g_vivarResourceNameCount = ${count};\n")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
