// The names of the files the build packed into "resource.dat", listed by
// the build from the folder the archive is made of. The archive keys its
// entries by the CRC-32 of the name and stores no name: a damaged entry
// found by its key is named from this list.
#pragma once
#include <cstdint>
#include <string>

extern const char* const g_vivarResourceNames[];  // ends with a null
extern const unsigned g_vivarResourceNameCount;

// The listed name whose key is key; else the key as "entry 0x%08X".
std::string app_ResourceEntryName(uint32_t key);
