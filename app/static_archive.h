// The archive the program carries in its own data, made by the build from
// the game's data folder; mounted when no profile name is given.
#pragma once
#include <cstdint>

extern const unsigned char g_vivarStaticArchive[];
extern const uint32_t g_vivarStaticArchiveSize;
