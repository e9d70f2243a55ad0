// The texture manager: one fixed table of texture records in the renderer's
// block. Callers hold record indexes (-1 for none), never GL names. Textures
// are shared by base name (a second load only counts a reference), can keep a
// copy of their pixels in the spare area to be made again when a new GL
// window opens, and are bound to texture units by index.
//
// Every call that takes a record index ignores indexes outside the table;
// look-ups and creations answer -1 for failure.
#pragma once
#include <cstdint>

#include "render/texture/texture_record.h"

struct picImage;
struct vrFileHandle;

// The kind word: a | b<<1 | c<<2 | d<<3 | e<<4 | f<<5, each argument counting
// as 1 when non-zero (alpha-only, two-part, cube map, depth copy of the
// screen, stored only, ask for compression).
uint32_t vadurov_MakeTextureFlags(int a, int b, int c, int d, int e, int f);

// Loads a picture file and uploads it; a name already present (the file's
// base name, case-sensitive) only gains a reference. -1 for a null path, a
// base name of 95 characters or more, a full table, an unreadable picture or
// a failed upload (no record is then in use).
int vadurov_LoadTexture(const char* path, int minFilter, int magFilter, int wrapS, int wrapT, uint32_t kind,
                        int keep);
// Decodes the picture file at path for a later vadurov_LoadTexture of the
// same path, with no GL call (start-up does it while the GL driver loads):
// the file is read now, so it must already be where the load will find it.
// The picture waits in the picture library's buffers: the load of that
// path, plain (kind 0) and at the picture's own size, then uploads it
// instead of reading the file again, unless the library's buffers were
// handed out meanwhile (picBufferUses); any other load of it reads the file.
// Held until that load or the next preparation; one at a time. 1 when held;
// 0 (nothing held) for a null or too long path, an unreadable picture, or
// one not of 24 or 32 bits.
enum { VADUROV_PREPARED_PATH_MAX = 256 };
int vadurov_PrepareTexture(const char* path);
// Forgets the prepared picture.
void vadurov_DropPreparedTexture();
// Asks that the windows vadurov_SetScreen opens show the prepared picture
// of path until their first present (glfwOpenWindowBackdrop): its part s0..s1
// across and t0..t1 down (fractions, t from the top) stretched over the
// window. Start-up's splash is then on screen as soon as the window is,
// before the GL driver has drawn anything. Holds while that picture stays
// prepared and in the picture library's buffers; its load or a new
// preparation ends it. 1 when asked; 0 for a path that is not the one
// prepared, or a picture holding magenta (the upload's colour key makes it
// black, so the window would show another picture than the one then drawn).
int vadurov_ShowPreparedOnOpen(const char* path, float s0, float t0, float s1, float t1);
// The same from a file already opened through the file layer (size bytes);
// name gives the type and the shared name.
int vadurov_LoadTextureMemory(const char* name, vrFileHandle* data, uint32_t size, int minFilter, int magFilter,
                              int wrapS, int wrapT, uint32_t kind, int keep);
// Makes a texture from the caller's pixels in one of the caller-side format
// codes (0 and 1: 16 colours, 2: 256 colours, 3 and 4: grey, 5: 15-bit, 6:
// 16-bit, 7 and 8: 32-bit, 15/16/17: DXT1/3/5, 18/19: PVRTC, 20: ETC1, 22: 3D
// 256 colours). Null pixels give every byte 0xFF. A palette is 768 bytes.
// -1 for a bad name, size, depth or code, pixels larger than the picture
// library's work buffer, or a failed upload.
int vadurov_CreateTexture(const void* pixels, int width, int height, int formatCode, const char* name,
                          int minFilter, int magFilter, int wrapS, int wrapT, uint32_t kind, int depth,
                          const uint8_t* palette, int keep);
// First in-use record named name (byte comparison); addReference non-zero
// counts one more reference. -1 when none.
int vadurov_FindTexture(const char* name, int addReference);
// Squeezes released copies out of the spare area, then answers the first
// record not in use, or -1.
int vadurov_AllocTexture();
// Drops one reference; at 0 the record is free and its GL names deleted. A
// record already free is left alone. Its kept copy stays until compaction.
void vadurov_ReleaseTexture(int n);

// Binds record n to a texture unit of the per-unit tables with a coordinate-
// generation mode; n outside the table (-1) unbinds that unit and every
// higher unit of the tables. Units outside the tables are ignored.
void vadurov_BindTexture(int unit, int n, int mode);
// The current texture unit (the last one bound or unbound).
int vadurov_CurrentTextureUnit();

// Replaces the rectangle (x, y, width, height) of record n with the caller's
// pixels in a caller-side format code; the kept copy, when there is one, is
// patched at (x, y) too. Refused (nothing done) for null pixels, a record
// not in use, or a rectangle outside the record.
void vadurov_UpdateTexture(int n, int x, int y, int width, int height, const void* pixels, int formatCode,
                           int minFilter, int magFilter, int wrapS, int wrapT, int ignored, const uint8_t* palette);
void vadurov_UpdateTexture2(int n, int x, int y, int width, int height, const void* pixels, int formatCode,
                            int minFilter, int magFilter, int wrapS, int wrapT, int ignored, const uint8_t* palette);
// New wraps, filters, alpha kind and palette, then the GL texture made again
// from the kept copy.
void vadurov_RedefineTexture(int n, int minFilter, int magFilter, int wrapS, int wrapT, int alpha,
                             const uint8_t* palette);
// Binds record n on unit 0 and copies the screen rectangle at (x, y) into its
// level 0 at (0, 0).
void vadurov_CopyScreenToTexture(int n, int x, int y, int width, int height);
// Texture matrices of the per-unit tables (units outside them are ignored).
void vadurov_SetTextureMatrix(int unit, const float* matrix);
void vadurov_GetTextureMatrix(int unit, float* out);
// 5..12 for 32 .. 4096, else 0.
int vadurov_TextureSizeLog2(int size);
// 1 when the display width and height are both set.
int vadurov_ScreenIsSet();

// Read-only view of record n (null outside the table or without a block).
const vadurov_TextureRecord* vadurov_TextureRecordAt(int n);
// The second GL name of a two-part record n (0 for none).
uint32_t vadurov_SecondTextureName(int n);

// Size rules: the nearer power of two of 32..8192 (down when less than half
// way), the same over 1..8192 for depths, and the depth-copy floor (1 below
// 64). Each then capped by the capability maximum for that dimension.
int vadurov_TextureSizeRound(int n);
int vadurov_TextureDepthRound(int n);
int vadurov_TextureSizeFloor(int n);
// Bytes of a record's pixels by its size rule (4 bits: half, 8: whole, else
// four bytes a pixel; 2 bits: a quarter).
uint32_t vadurov_TextureBytes(uint32_t bits, uint32_t width, uint32_t height, uint32_t depth);

// The upload of a picture into record rec: sizes, format, colour keys,
// flags, statistics and the kept copy. 1 or 0.
int vadurov_UploadPicture(vadurov_TextureRecord* rec, picImage* picture, uint32_t kind, int keep);
int vadurov_Upload2D(vadurov_TextureRecord* rec, picImage* picture, uint32_t kind);
int vadurov_UploadAlpha(vadurov_TextureRecord* rec, picImage* picture);
int vadurov_UploadTwoPart(vadurov_TextureRecord* rec, picImage* picture);
int vadurov_UploadCubeMap(vadurov_TextureRecord* rec, picImage* picture);
int vadurov_Upload3D(vadurov_TextureRecord* rec, picImage* picture);
// Making a record's GL texture again from its kept copy (newName 1 makes a
// new GL name, 0 re-specifies the image under the existing one).
void vadurov_Recreate2D(vadurov_TextureRecord* rec, int newName);
void vadurov_RecreateAlpha(vadurov_TextureRecord* rec);
void vadurov_RecreateTwoPart(vadurov_TextureRecord* rec);
void vadurov_RecreateCubeMap(vadurov_TextureRecord* rec);
void vadurov_Recreate3D(vadurov_TextureRecord* rec);

// Kept copies in the spare area: the offset of a new copy of the picture's
// pixels (VADUROV_NO_KEPT_PIXELS when the area cannot hold it), the squeeze
// of released copies, and the removal of one record's copy.
uint32_t vadurov_KeepPixels(vadurov_TextureRecord* rec, const picImage* picture);
void vadurov_CompactKeptPixels();
void vadurov_DropKeptPixels(vadurov_TextureRecord* rec);
// Bytes of the spare area handed out so far.
uint32_t vadurov_SpareUsed();
// The kept copy of rec, or null.
uint8_t* vadurov_KeptPixels(const vadurov_TextureRecord* rec);
