// The texture table: clearing, look-up by name, allocation, loading and
// creation, release, and the small per-unit and screen calls.
#include <cstdio>
#include <cstring>

#include "core/files/archive_damage.h"
#include "core/files/file_layer.h"
#include "core/files/file_path.h"
#include "picture/picture.h"
#include "platform/gl/gl_table.h"
#include "platform/gl/gl_values.h"
#include "render/render_internal.h"
#include "render/texture/texture_internal.h"

// Owns the texture table: records are found by base name, filled from a file, a memory block or
// caller pixels, and counted by reference until their GL names are deleted. The three creating
// calls share one path: check the name, look it up (a hit only adds a reference), TakeRecord, get
// a picture, vadurov_UploadPicture, then Finish. Neither TakeRecord nor Finish sets
// VADUROV_TEX_IN_USE, and look-up and release pass over a record while that flag is clear. The
// side arrays in g_vadurovTextures run parallel to the table, so vadurov_ClearTextures must size
// them before use.
vadurovTextureState g_vadurovTextures;

namespace {
const int kNameLimit = 95;  // a stored name holds at most 94 characters

// The caller-side format codes: picture format, bytes per pixel (0 for half a
// byte), file type. Format 0 marks a refused code.
struct FormatCode {
  uint32_t format;
  int bytes;
  uint32_t fileType;
};
// Indexed directly by the caller's format code, so the order is part of the interface. Codes 9 to
// 14 and 21 are refused.
const FormatCode kCodes[23] = {
    {PIC_FMT_PAL4, 0, PIC_FILE_TGA},   {PIC_FMT_PAL4, 0, PIC_FILE_TGA},   {PIC_FMT_PAL8, 1, PIC_FILE_TGA},
    {PIC_FMT_GREY8, 1, PIC_FILE_TGA},  {PIC_FMT_GREY8, 1, PIC_FILE_TGA},  {PIC_FMT_RGB1555, 2, PIC_FILE_TGA},
    {PIC_FMT_RGB565, 2, PIC_FILE_TGA}, {PIC_FMT_ARGB32, 4, PIC_FILE_TGA}, {PIC_FMT_ARGB32, 4, PIC_FILE_TGA},
    {0, 0, 0},                         {0, 0, 0},                         {0, 0, 0},
    {0, 0, 0},                         {0, 0, 0},                         {0, 0, 0},
    {PIC_FMT_DXT1, 0, PIC_FILE_DDS},   {PIC_FMT_DXT3, 1, PIC_FILE_DDS},   {PIC_FMT_DXT5, 1, PIC_FILE_DDS},
    {PIC_FMT_PVRTC2, 1, PIC_FILE_PVR}, {PIC_FMT_PVRTC4, 1, PIC_FILE_PVR}, {PIC_FMT_ETC1, 1, PIC_FILE_KTX},
    {0, 0, 0},                         {PIC_FMT_PAL8, 1, PIC_FILE_SP3},
};

// Measures the base name, not the whole path, because only the base name is stored; a long
// directory part does no harm.
bool NameFits(const char* name) { return name && std::strlen(vrFileBaseName(name)) < size_t(kNameLimit); }

// The first record free for a new texture, with the steps every creation
// shares before its upload.
vadurov_TextureRecord* TakeRecord(int minFilter, int magFilter, int wrapS, int wrapT) {
  // A full table gives -1 here, which the record look-up turns into null, so the one check below
  // covers both.
  int n = vadurov_AllocTexture();
  vadurov_TextureRecord* rec = vadurov_TextureRecordRW(n);
  if (!rec) return nullptr;
  if (!g_vadurov.capsQueried) vadurov_QueryCaps();
  // A record taken again starts clean: no flags, sizes or palette of the
  // texture it held before (compaction has already removed its copy).
  std::memset(rec, 0, sizeof *rec);
  // Must follow the memset: the zero it leaves is the offset of a real kept copy, not "none".
  rec->desc.keptPixels = VADUROV_NO_KEPT_PIXELS;
  rec->index = static_cast<uint16_t>(n);
  rec->minFilter = uint32_t(minFilter);
  rec->magFilter = uint32_t(magFilter);
  rec->wrapS = uint32_t(wrapS);
  rec->wrapT = uint32_t(wrapT);
  return rec;
}

// Called only after a successful upload. The whole name field is zeroed first, so a copy of at
// most 94 characters stays terminated. It stores the base name, which is what later look-ups
// compare.
int Finish(vadurov_TextureRecord* rec, const char* name) {
  std::memset(rec->name, 0, sizeof rec->name);
  std::strncpy(rec->name, vrFileBaseName(name), sizeof rec->name - 1);
  rec->references = 1;
  ++g_vadurov.caps.texturesInUse;
  return rec->index;
}

// Deletes the record's GL name and, if it has one, the second name from the side array. The side
// entry is zeroed so that the next texture in this slot does not inherit it.
void DeleteNames(vadurov_TextureRecord* rec) {
  int n = vadurov_TextureIndexOf(rec);
  GLuint names[2] = {rec->glName, 0};
  GLsizei count = 1;
  if (n >= 0 && size_t(n) < g_vadurovTextures.secondName.size() && g_vadurovTextures.secondName[n]) {
    names[1] = g_vadurovTextures.secondName[n];
    g_vadurovTextures.secondName[n] = 0;
    count = 2;
  }
  vrGL.glDeleteTextures(count, names);
}
}  // namespace

// The common bounds check of the table: null for a negative or too large index, or while no table
// exists. The sign is tested before the cast, which would turn -1 into a huge number.
vadurov_TextureRecord* vadurov_TextureRecordRW(int n) {
  if (n < 0 || uint32_t(n) >= g_vadurov.textureCount || !g_vadurov.tables.textures) return nullptr;
  return reinterpret_cast<vadurov_TextureRecord*>(g_vadurov.tables.textures) + n;
}

const vadurov_TextureRecord* vadurov_TextureRecordAt(int n) { return vadurov_TextureRecordRW(n); }

// Gets the slot from the distance to the table's start, counted in records. DeleteNames needs it
// to reach the side array.
int vadurov_TextureIndexOf(const vadurov_TextureRecord* rec) {
  if (!rec || !g_vadurov.tables.textures) return -1;
  ptrdiff_t n = rec - reinterpret_cast<const vadurov_TextureRecord*>(g_vadurov.tables.textures);
  return n >= 0 && uint64_t(n) < g_vadurov.textureCount ? int(n) : -1;
}

// 0 means no second name. The test is against the side array's own size, so a call before
// vadurov_ClearTextures also gives 0.
uint32_t vadurov_SecondTextureName(int n) {
  if (n < 0 || size_t(n) >= g_vadurovTextures.secondName.size()) return 0;
  return g_vadurovTextures.secondName[n];
}

// Forgets records without deleting anything in GL, so live textures have to be released first. The
// side arrays are sized even when there is no table yet.
void vadurov_ClearTextures() {
  vadurovTextureState& s = g_vadurovTextures;
  // This drops every kept copy at once; the loop below then resets the offsets, so that no record
  // points into the emptied area.
  s.spareUsed = 0;
  s.secondName.assign(g_vadurov.textureCount, 0);
  s.lockNames.assign(g_vadurov.textureCount, nullptr);
  if (!g_vadurov.tables.textures) return;
  for (uint32_t n = 0; n < g_vadurov.textureCount; ++n) {
    vadurov_TextureRecord* rec = vadurov_TextureRecordRW(int(n));
    std::memset(rec, 0, sizeof *rec);
    rec->desc.keptPixels = VADUROV_NO_KEPT_PIXELS;
  }
}

// Packs six switches into kind bits, a lowest; any non-zero value counts as 1. With a = 1, c = 5
// and the rest 0 the result is 1 | 4 = 5, alpha plus cube map.
uint32_t vadurov_MakeTextureFlags(int a, int b, int c, int d, int e, int f) {
  return uint32_t(a != 0) | uint32_t(b != 0) << 1 | uint32_t(c != 0) << 2 | uint32_t(d != 0) << 3 |
         uint32_t(e != 0) << 4 | uint32_t(f != 0) << 5;
}

// Linear search for an exact, case-sensitive match. The name is compared as given, so a caller
// holding a path must reduce it to its base name first.
int vadurov_FindTexture(const char* name, int addReference) {
  if (!name) return -1;
  for (uint32_t n = 0; n < g_vadurov.textureCount; ++n) {
    vadurov_TextureRecord* rec = vadurov_TextureRecordRW(int(n));
    if (!rec) return -1;
    // A released record keeps its old name until it is taken again, so the flag has to be tested
    // before the name.
    if (!(rec->desc.flags & VADUROV_TEX_IN_USE)) continue;
    if (std::strncmp(rec->name, name, sizeof rec->name) != 0) continue;
    if (addReference) ++rec->references;
    return int(n);
  }
  return -1;
}

// Returns the first free slot but does not reserve it: until the in-use flag is set, a second call
// can return the same number.
int vadurov_AllocTexture() {
  vadurov_CompactKeptPixels();
  for (uint32_t n = 0; n < g_vadurov.textureCount; ++n) {
    vadurov_TextureRecord* rec = vadurov_TextureRecordRW(int(n));
    if (!rec) return -1;
    if (!(rec->desc.flags & VADUROV_TEX_IN_USE)) return int(n);
  }
  return -1;
}

int vadurov_LoadTexture(const char* path, int minFilter, int magFilter, int wrapS, int wrapT, uint32_t kind,
                        int keep) {
  if (!NameFits(path)) return -1;
  const char* name = vrFileBaseName(path);
  int found = vadurov_FindTexture(name, 0);
  // Two paths with the same base name share one record. On a hit the filters, wraps, kind and keep
  // of this call are ignored.
  if (found >= 0) {
    ++vadurov_TextureRecordRW(found)->references;
    return found;
  }
  vadurov_TextureRecord* rec = TakeRecord(minFilter, magFilter, wrapS, wrapT);
  if (!rec) return -1;
  picImage picture = {};
  // A picture prepared for this path is tried first. Asking for it uses it up even when it does
  // not suit, and picLoad then reads the file as usual.
  if (!vadurov_TakePreparedTexture(path, kind, &picture) && !picLoad(path, &picture, 0, 0)) {
    // Missing or damaged: named, so that a lost picture is not silent; one
    // that an archive holds but cannot give marks the archive damaged.
    std::fprintf(stderr, "vivar: cannot load the picture %s\n", path);
    vrArchiveNoteUnreadable(path);
    return -1;
  }
  if (!vadurov_UploadPicture(rec, &picture, kind, keep)) return -1;
  return Finish(rec, name);
}

// Same path as vadurov_LoadTexture, but from a memory block. Null data is refused even when the
// name is already in the table.
int vadurov_LoadTextureMemory(const char* name, vrFileHandle* data, uint32_t size, int minFilter, int magFilter,
                              int wrapS, int wrapT, uint32_t kind, int keep) {
  if (!data || !NameFits(name)) return -1;
  const char* base = vrFileBaseName(name);
  int found = vadurov_FindTexture(base, 0);
  if (found >= 0) {
    ++vadurov_TextureRecordRW(found)->references;
    return found;
  }
  vadurov_TextureRecord* rec = TakeRecord(minFilter, magFilter, wrapS, wrapT);
  if (!rec) return -1;
  picImage picture = {};
  if (!picLoadMemory(name, data, size, &picture, 0, 0)) return -1;
  if (!vadurov_UploadPicture(rec, &picture, kind, keep)) return -1;
  return Finish(rec, base);
}

int vadurov_CreateTexture(const void* pixels, int width, int height, int formatCode, const char* name,
                          int minFilter, int magFilter, int wrapS, int wrapT, uint32_t kind, int depth,
                          const uint8_t* palette, int keep) {
  if (!NameFits(name) || width < 1 || height < 1) return -1;
  if (formatCode < 0 || formatCode > 22 || kCodes[formatCode].format == 0) return -1;
  // Leaves code 22 as the only one that can make a texture of several slices, since 21 is refused
  // above.
  if (depth >= 2 && formatCode < 21) return -1;
  if (depth < 1) depth = 1;
  const char* base = vrFileBaseName(name);
  int found = vadurov_FindTexture(base, 0);
  if (found >= 0) {
    ++vadurov_TextureRecordRW(found)->references;
    return found;
  }
  const FormatCode& code = kCodes[formatCode];
  // The copy into the work buffer is bounded by the work size: picAdopt
  // checks one slice only.
  const uint64_t pixelsTotal = uint64_t(width) * uint64_t(height) * uint64_t(depth);
  // Half-byte formats round up over the whole picture: 5 x 3 x 1 pixels give (15 + 1) / 2 = 8
  // bytes.
  const uint64_t bytes = code.bytes ? pixelsTotal * uint64_t(code.bytes) : (pixelsTotal + 1) / 2;
  // A depth copy takes its content from the frame buffer, so the work size check, the work buffer
  // and the pixel copy are all skipped.
  const bool depthCopy = kind & VADUROV_KIND_DEPTH_COPY;
  if (!depthCopy && bytes > picWorkSize()) return -1;

  vadurov_TextureRecord* rec = TakeRecord(minFilter, magFilter, wrapS, wrapT);
  if (!rec) return -1;
  picImage picture = {};
  picture.format = code.format;
  picture.fileType = code.fileType;
  picture.width = width;
  picture.height = height;
  picture.depth = depth;
  picture.bytesPerPixel = code.bytes ? code.bytes : 1;
  std::strncpy(picture.name, base, sizeof picture.name - 1);
  if (!depthCopy) {
    if (!picAdopt(&picture)) return -1;
    picture.depth = depth;
    // Without caller pixels the picture starts with every byte 0xFF, which is opaque white in the
    // 32-bit formats.
    if (pixels)
      std::memcpy(picture.pixels, pixels, size_t(bytes));
    else
      std::memset(picture.pixels, 0xFF, size_t(bytes));
    // Reads a full 256 entries of three bytes, so the caller must supply 768 bytes even for a
    // 4-bit code.
    if (palette && picture.palette) std::memcpy(picture.palette, palette, 768);
    if (formatCode >= 15 && (!vadurov_HaveCompressedUpload()) && !picConvert(&picture, 6)) return -1;
  }
  if (!vadurov_UploadPicture(rec, &picture, kind, keep)) return -1;
  return Finish(rec, base);
}

// Drops one reference; the last one frees the slot and deletes its GL names. The other fields stay
// until TakeRecord wipes them.
void vadurov_ReleaseTexture(int n) {
  vadurov_TextureRecord* rec = vadurov_TextureRecordRW(n);
  if (!rec) return;
  // A record already free keeps its count: deleting its GL name again could
  // delete another record's texture, as GL reuses names.
  if (!(rec->desc.flags & VADUROV_TEX_IN_USE) || rec->references < 1) return;
  --rec->references;
  if (rec->references < 1) {
    rec->desc.flags &= static_cast<uint16_t>(~VADUROV_TEX_IN_USE);
    DeleteNames(rec);
  }
}

void vadurov_ReleaseAllTextures() {
  for (uint32_t n = 0; n < g_vadurov.textureCount; ++n) {
    vadurov_TextureRecord* rec = vadurov_TextureRecordRW(int(n));
    if (!rec) return;
    if (rec->desc.flags & VADUROV_TEX_IN_USE) vadurov_ReleaseTexture(int(n));
  }
}

void vadurov_SetTextureMatrix(int unit, const float* matrix) {
  if (!matrix || unit < 0 || uint32_t(unit) >= g_vadurov.unitCount || !g_vadurov.tables.texMatrices) return;
  float* m = g_vadurov.tables.texMatrices + 16 * unit;
  std::memcpy(m, matrix, 16 * sizeof(float));
  // The last element is forced to 1, so vadurov_GetTextureMatrix returns 1 there whatever was
  // passed in.
  m[15] = 1.0f;
}

void vadurov_GetTextureMatrix(int unit, float* out) {
  if (!out || unit < 0 || uint32_t(unit) >= g_vadurov.unitCount || !g_vadurov.tables.texMatrices) return;
  std::memcpy(out, g_vadurov.tables.texMatrices + 16 * unit, 16 * sizeof(float));
}

// Accepts exact powers of two from 32 to 4096: 256 gives 8, while 300 and 16 give 0.
int vadurov_TextureSizeLog2(int size) {
  for (int k = 5; k <= 12; ++k)
    if (size == (1 << k)) return k;
  return 0;
}

int vadurov_ScreenIsSet() { return g_vadurov.screen.width != 0 && g_vadurov.screen.height != 0; }

void vadurov_CopyScreenToTexture(int n, int x, int y, int width, int height) {
  vadurov_TextureRecord* rec = vadurov_TextureRecordRW(n);
  if (!rec) return;
  // The bind below goes straight to GL, so the tables of what unit 0 holds are brought into line
  // here.
  if (g_vadurov.unitCount > 0 && g_vadurov.tables.boundIndex) {
    g_vadurov.tables.boundIndex[0] = n;
    g_vadurov.tables.boundRecord[0] = n;
  }
  if (vadurov_GetPathLevel() >= 1) vadurov_ActiveTexture(0);
  vrGL.glBindTexture(VR_GL_TEXTURE_2D, rec->glName);
  vadurov_ApplyTextureParams(VR_GL_TEXTURE_2D, rec);
  // Writes into the existing image from its corner; GL rejects the call if width x height does not
  // fit in the texture.
  vrGL.glCopyTexSubImage2D(VR_GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
}
