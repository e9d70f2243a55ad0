// State the texture files share beside the records in the block: the spare
// area's fill, the side arrays that keep what the fixed record has no room
// for, and small helpers over the records.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/gl/gl_types.h"
#include "platform/window/glfw.h"
#include "render/draw/tex_gen.h"
#include "render/texture/texture.h"

struct vadurovTextureState {
  uint32_t spareUsed = 0;  // bytes handed out; the next copy goes there
  // Per record: the second GL name of a two-part texture.
  std::vector<GLuint> secondName;
  // Per record: the name pointer the last lock handed out.
  std::vector<const char*> lockNames;
};
extern vadurovTextureState g_vadurovTextures;

// Record n, or null outside the table or without a block.
vadurov_TextureRecord* vadurov_TextureRecordRW(int n);
int vadurov_TextureIndexOf(const vadurov_TextureRecord* rec);
// Sets the bound texture's wraps and filters from the record's indexes.
void vadurov_ApplyTextureParams(GLenum target, const vadurov_TextureRecord* rec);
// Whether the driver takes compressed images and paletted ones.
int vadurov_HaveCompressedUpload();
int vadurov_HaveColorTable();
// Extension calls through the entry-point table (no-ops when not loaded).
void vadurov_ColorTable(GLenum target, GLsizei entries, const uint8_t* palette);
void vadurov_CompressedTexImage2D(GLenum target, GLenum internal, GLsizei w, GLsizei h, GLsizei bytes,
                                  const void* data);
void vadurov_CompressedTexSubImage2D(GLenum target, GLint x, GLint y, GLsizei w, GLsizei h, GLenum format,
                                     GLsizei bytes, const void* data);
void vadurov_ActiveTexture(int unit);
int vadurov_TexImage3D(GLenum internal, GLsizei w, GLsizei h, GLsizei d, GLenum format, const void* data);
// The prepared picture for a load of path with kind, in the picture
// library's work buffer as picLoad would leave it (32 bits); 1 when taken.
// The preparation is forgotten either way once a load of that path asks.
int vadurov_TakePreparedTexture(const char* path, uint32_t kind, picImage* picture);
// The backdrop vadurov_ShowPreparedOnOpen asked for, while its picture is
// still there to show; null otherwise. Valid until the next call here.
const GLFWbackdrop* vadurov_OpeningBackdrop();
// The size rules' results capped by the capability maxima.
int vadurov_CapWidth(int n);
int vadurov_CapHeight(int n);
int vadurov_CapDepth(int n);
// The 2D and alpha uploads with their three answers: -1 the picture could
// not be converted, 0 GL reported an error, 1 done.
int vadurov_Upload2DChecked(vadurov_TextureRecord* rec, picImage* picture, uint32_t kind);
int vadurov_UploadAlphaChecked(vadurov_TextureRecord* rec, picImage* picture);
// The GL side of the two-part, cube-map and 3D kinds, from pixels in the
// record's stored form (shared by the upload and the re-creation).
void vadurov_TwoPartMasks(uint32_t* pixels, int width, int height);
void vadurov_SendTwoPart(vadurov_TextureRecord* rec, const uint8_t* pixels);
void vadurov_SendCubeFaces(const vadurov_TextureRecord* rec, const uint8_t* pixels);
void vadurov_Send3D(const vadurov_TextureRecord* rec, const uint8_t* pixels);
