// Picture library: one picture record type, two work buffers, loaders and
// writers per file type, pixel-format conversion and resizing.
//
// Every loaded picture's pixels live in the first work buffer; the library
// palette is shared by every paletted picture. One picture is current at a
// time: a load overwrites the buffers, so callers copy or upload first.
#pragma once
#include <cstdint>

// Pixel formats (picImage::format).
enum : uint32_t {
  PIC_FMT_NONE = 0,
  PIC_FMT_PAL4 = 1,     // 4-bit indices, two per byte, left pixel in the high nibble
  PIC_FMT_PAL8 = 2,     // 8-bit indices
  PIC_FMT_GREY8 = 3,    // 8-bit grey levels with a palette
  PIC_FMT_RGB1555 = 4,  // red 10-14, green 5-9, blue 0-4, bit 15 alpha
  PIC_FMT_RGB565 = 5,   // red 11-15, green 5-10, blue 0-4
  PIC_FMT_RGB24 = 6,    // bytes R, G, B
  PIC_FMT_ARGB32 = 7,   // word 0xAARRGGBB (bytes B, G, R, A)
  PIC_FMT_PVRTC2 = 8,
  PIC_FMT_PVRTC4 = 9,
  PIC_FMT_DXT1 = 10,
  PIC_FMT_DXT3 = 11,
  PIC_FMT_DXT5 = 12,
  PIC_FMT_ETC1 = 13,
};

// File types (picImage::fileType).
enum : uint32_t {
  PIC_FILE_GIF = 1,
  PIC_FILE_TGA = 2,
  PIC_FILE_PCX = 3,
  PIC_FILE_BMP = 4,
  PIC_FILE_SP3 = 5,
  PIC_FILE_JPEG = 6,
  PIC_FILE_DDS = 7,
  PIC_FILE_PVR = 8,
  PIC_FILE_XBX = 9,
  PIC_FILE_KTX = 10,
  PIC_FILE_PNG = 11,
};

struct picImage {
  uint32_t format;
  uint32_t fileType;
  int32_t width;
  int32_t height;
  int32_t depth;
  int32_t bytesPerPixel;
  uint32_t saveOption;   // TGA descriptor bit 4 / BMP reserved-1 flag
  uint32_t colourCount;  // set by picConvert from format
  uint8_t* palette;      // 256 x (R, G, B) or null
  uint32_t dataSize;     // compressed byte count (ETC1)
  uint32_t quality;      // ETC1 quality: 1 medium, 2 high, else low
  uint8_t* pixels;
  char name[96];
};

// Library settings, filled by start-up.
struct picSettings {
  uint32_t width;          // largest picture width
  uint32_t height;         // largest picture height
  uint32_t bytesPerPixel;
  uint32_t bufferSize;     // written by picGetBufferSize
  void* memory;            // block of bufferSize bytes owned by the caller
};
// The block comes from the heap or a private anonymous mapping: picInit
// clears the buffers by giving their whole pages back to the system
// (host_MemoryZero), so they read as zero without being written, and a page
// takes memory again only when a picture writes it.

int picGetBufferSize(picSettings* settings);
int picInit(picSettings* settings);
void picGetSettings(picSettings* out);

struct vrHostFile;
struct vrFileHandle;

// Loads a picture file by name through the file layer and converts it to
// `target` (0 keeps the file's format); the type comes from the name's
// extension unless forcedType is given. 1 or 0.
int picLoad(const char* path, picImage* record, uint32_t target, uint32_t forcedType);
// The same from a file already opened through the file layer, `size` bytes
// available; the name gives only the type and the record's name.
int picLoadMemory(const char* name, vrFileHandle* file, uint32_t size, picImage* record, uint32_t target,
                  uint32_t forcedType);

// Saves through the writer of the record's file type (or forcedType); the
// record is first converted to `target` and then to what the writer accepts.
int picSave(const char* path, picImage* record, uint32_t target, uint32_t forcedType, uint32_t option);
// TGA only, to a stream the caller opened; on failure closed with nothing
// written reaching its file (vrFileHostDiscard), left open on success.
int picSaveMemory(vrHostFile* stream, picImage* record, uint32_t target, uint32_t forcedType,
                  uint32_t option);
// Why the last load or save of this thread was refused, in a few words ("empty
// file", "bad CRC in the IHDR chunk", "width 0", "the folder out does not
// exist"...); "" after a success. Every refusal of the PNG, TGA, BMP and JPEG
// readers and writers tells its own cause; the other types may leave only
// the library's general words.
const char* picErrorText();

int picImport(const char* name, picImage* record, uint32_t target, uint32_t fileType);
int picAdopt(picImage* record);
void picSwapCurrent(picImage* record);
void memswap(void* a, void* b, uint32_t n);

// Conversion (target 0..8) and resizing.
int picConvert(picImage* record, uint32_t target);
int picResize(picImage* record, int32_t width, int32_t height, int32_t depth);
int picBlur(picImage* record, int flag, const float* radius);

// Library internals shared by the readers, writers and converters.
uint8_t* picWorkBuffer();
uint8_t* picSecondBuffer();
uint32_t picWorkSize();
uint8_t* picPalette();
// A count that changes each time the work buffers or the palette are handed
// out (every load, conversion, resize and adoption asks for them): a caller
// that left a picture in the buffers finds it there still while the count
// has not changed since.
uint32_t picBufferUses();
const picImage* picLastPicture();
// True when width x height x depth x bytesPerPixel fits the work size.
bool picFits(int64_t width, int64_t height, int64_t depth, int64_t bytesPerPixel);
// Bytes of one picture slice in the given format (rows of 4-bit pictures are
// padded to whole bytes).
uint64_t picSliceBytes(uint32_t format, int64_t width, int64_t height, int64_t bytesPerPixel);
