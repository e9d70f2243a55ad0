// Sound-effect file loader: the music library's sample-loading calls
// (Sample_Load...; its own WAV object is replaced as a whole, Sample_Play
// stays the library's). Three little-endian forms are recognised by their
// first bytes:
//   ".tix"  01 01 01 01, then eight 32-bit words (unused, stored ADPCM bytes,
//           length, loop switch, speed numerator, speed denominator, loop
//           start, loop end) and the stored ADPCM nibbles and block-state
//           table from byte 36; flags SF_ADPCM_STORED | SF_ADPCM | SF_SIGNED |
//           SF_16BITS, plus SF_LOOP;
//   raw     a 32-bit length, the word 0x004000D6, signed 8-bit samples at
//           8,192 Hz without loop;
//   WAV     "RIFF" ... "WAVE", one "fmt " chunk (mono PCM, 8 or 16 bits)
//           before the "data" chunk; 16-bit data is signed, 8-bit unsigned;
//           SF_ADPCM is added when the mixer keeps samples compressed.
// Every sample gets volume 64 and is queued as an effect and loaded at once.
// A file that is not one of these gives null with the library's error code
// 6 (unknown wave type); data that the file does not hold in full is cut to
// what it holds (WAV, raw) or refused (".tix", error 10).
//
// The calls take the library's locks (MikMod_Lock) like its own loader;
// call them on the main thread, outside MikMod_Update.
#pragma once
#include <cstdint>

#include <mikmod.h>

constexpr uint32_t kTixMagic = 0x01010101u;
constexpr uint32_t kTixHeaderBytes = 36;
constexpr uint32_t kRawMarker = 0x004000D6u;
constexpr uint32_t kRawSpeed = 8192;
constexpr uint16_t kTixFlags = 0x4045;

extern "C" {
// The ten calls of the library's WAV object, with its signatures.
SAMPLE* Sample_Load(const CHAR* path);
SAMPLE* Sample_LoadFP(FILE* file);
SAMPLE* Sample_LoadMem(const char* buffer, int length);
SAMPLE* Sample_LoadGeneric(MREADER* reader);
SAMPLE* Sample_LoadRaw(const CHAR* path, ULONG rate, ULONG channel, ULONG flags);
SAMPLE* Sample_LoadRawFP(FILE* file, ULONG rate, ULONG channel, ULONG flags);
SAMPLE* Sample_LoadRawMem(const char* buffer, int length, ULONG rate, ULONG channel, ULONG flags);
SAMPLE* Sample_LoadRawGeneric(MREADER* reader, ULONG rate, ULONG channel, ULONG flags);
void Sample_Free(SAMPLE* sample);
// Sample_Free without the lock (for callers that hold it).
void Sample_Free_internal(SAMPLE* sample);
}
