// GL textures: blank ones, pictures through the file layer, and JPEG colour
// with a TGA alpha.
#include "scene/textures/gl_texture.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "core/files/archive_damage.h"
#include "core/files/file_layer.h"
#include "core/files/file_path.h"
#include "core/files/framework_files.h"
#include "core/params/param.h"
#include "core/util/diagnostics.h"
#include "picture/picture.h"
#include "render/vadurov.h"

namespace {

// Renderer format code by picture pixel format. 24-bit pictures are made
// 32-bit before they are handed over (code 8 reads four bytes a pixel).
const int kFormatCodes[14] = {0, 0, 2, 3, 5, 6, 8, 8, 18, 19, 15, 16, 17, 20};

// Conversion targets of the picture library.
const uint32_t kTargetIndexed8 = 2;  // grey pictures pass as they are
const uint32_t kTargetArgb32 = 6;

uint32_t g_BlankCount = 0;

uint32_t PowerOfTwoAtLeast(int32_t n) {
  uint32_t p = 1;
  while (p < uint32_t(n > 0 ? n : 1) && p < 0x40000000u) p <<= 1;
  return p;
}

const char* kFullMessage = "(zov_cGLTexture) Buffer de texture sature!\n";

}  // namespace

int zov_cGLTexture::FormatCode(int pictureFormat) {
  return pictureFormat >= 0 && pictureFormat < 14 ? kFormatCodes[pictureFormat] : -1;
}

uint32_t zov_cGLTexture::BlankCount() { return g_BlankCount; }

uint32_t zov_cGLTexture::TakeBlankNames(uint32_t count) {
  const uint32_t first = g_BlankCount;
  g_BlankCount += count;
  return first;
}

zov_cGLTexture::zov_cGLTexture(zov_cResourceMgr* manager, const char* name, const core_cParam* params)
    : zov_cTexture(manager, name, params), m_Width(0), m_Height(0), m_StoredWidth(0), m_StoredHeight(0),
      m_TextureNumber(-1), m_Word2(0), m_FilterValue(0) {
  if (params && params->GetInt("Create", 0) != 0)
    MakeBlank(*params);
  else
    LoadPicture(params);
}

zov_cGLTexture::zov_cGLTexture(zov_cResourceMgr* manager, const char* name, uint32_t, const core_cParam* params)
    : zov_cTexture(manager, name, params), m_Width(0), m_Height(0), m_StoredWidth(0), m_StoredHeight(0),
      m_TextureNumber(-1), m_Word2(0), m_FilterValue(0) {}

zov_cGLTexture::~zov_cGLTexture() {
  if (m_TextureNumber >= 0) vadurov_ReleaseTexture(m_TextureNumber);
  m_TextureNumber = -1;
}

bool zov_cGLTexture::Describe(zov_TextureDescription* out) {
  if (!out) return false;
  out->number = m_TextureNumber;
  out->word = m_Word2;
  return true;
}

void zov_cGLTexture::ReportFull() {
  if (vrFileGetRetryFlag())
    core_FileError(nullptr);
  else
    core_Assert(0, "%s", kFullMessage);
}

void zov_cGLTexture::TakeDescription() {
  vadurov_TextureLock lock;
  if (!vadurov_LockTexture(m_TextureNumber, &lock)) return;
  vadurov_UnlockTexture(m_TextureNumber);
  m_StoredWidth = lock.desc.width;
  m_StoredHeight = lock.desc.height;
}

void zov_cGLTexture::MakeBlank(const core_cParam& params) {
  vadurov_DisplayMode mode = {};
  vadurov_GetDisplayMode(&mode);
  int format = params.GetInt("BufferFormat", 8);
  m_Width = int32_t(PowerOfTwoAtLeast(params.GetInt("Width", mode.width)));
  int minFilter = params.GetInt("FilterMin", 0);
  int magFilter = params.GetInt("FilterMag", 0);
  int tilingU = params.GetInt("TilingU", 0);
  int tilingV = params.GetInt("TilingV", 0);
  m_Height = int32_t(PowerOfTwoAtLeast(params.GetInt("Height", mode.height)));
  char name[32];
  std::snprintf(name, sizeof name, "Tex%03u", g_BlankCount++);
  m_TextureNumber = vadurov_CreateTexture(nullptr, m_Width, m_Height, format, name, minFilter, magFilter, tilingU,
                                          tilingV, 0, 1, nullptr, 1);
  if (m_TextureNumber >= 0)
    TakeDescription();
  else
    ReportFull();
}

bool zov_cGLTexture::LoadJpegWithAlpha(const char* path, uint32_t) {
  picImage colour = {};
  if (!picLoad(path, &colour, kTargetArgb32, 0)) return false;  // not a JPEG after all: the plain path
  // The alpha's load reuses the work buffer: the colour texels are kept
  // aside first.
  const uint64_t texels = uint64_t(colour.width) * uint64_t(colour.height);
  uint32_t* kept = texels ? new (std::nothrow) uint32_t[texels] : nullptr;
  if (!kept) return true;
  std::memcpy(kept, colour.pixels, size_t(texels) * 4);
  char alphaName[CORE_FILE_PATH_MAX];
  std::snprintf(alphaName, sizeof alphaName, "%s", path);
  vrFileSetExtension(alphaName, "tga");
  picImage alpha = {};
  if (picLoad(alphaName, &alpha, kTargetIndexed8, 0)) {
    if (alpha.width != colour.width || alpha.height != colour.height) {
      core_Assert(0, "(zov_cGLTexture) %s: alpha %dx%d for colour %dx%d\n", alphaName, alpha.width, alpha.height,
                  colour.width, colour.height);
    } else {
      for (uint64_t i = 0; i < texels; ++i)
        kept[i] = (kept[i] & 0x00FFFFFFu) | uint32_t(alpha.pixels[i]) << 24;
      m_Width = alpha.width;
      m_Height = alpha.height;
      m_TextureNumber = vadurov_CreateTexture(kept, m_Width, m_Height, 8, path, m_FilterValue, m_FilterValue, 0, 0,
                                              0, 1, nullptr, 1);
      if (m_TextureNumber >= 0)
        TakeDescription();
      else
        core_Assert(0, "%s", kFullMessage);
    }
  }
  delete[] kept;
  return true;
}

void zov_cGLTexture::LoadPicture(const core_cParam* params) {
  core_cString resourcePath = GetPath();
  char path[CORE_FILE_PATH_MAX];
  std::snprintf(path, sizeof path, "%s", core_FileFullPath(resourcePath.Text()));
  m_FilterValue = params ? params->GetInt("Filter", 0) : 0;
  uint32_t flags = vadurov_MakeTextureFlags(0, 0, 0, 0, 0, 0);
  if (m_Codes[ZOV_TEX_INTENSITY] != 0) {
    flags = vadurov_MakeTextureFlags(1, 0, 0, 0, 0, 0);
    m_FilterValue = 0;
  }
  if (std::strstr(path, ".jpg") && LoadJpegWithAlpha(path, flags)) return;

  // A picture the renderer already holds under its base name is read all
  // the same (its size is the resource's): the renderer's creation then
  // takes one more reference on the texture it has and answers its number.
  const char* base = vrFileBaseName(path);
  bool decoded = false;
  for (int round = 0; round < CORE_FILE_MAX_RETRIES && m_TextureNumber < 0; ++round) {
    vrFile file = vrFileOpen(path);
    if (!file) break;
    core_FileSetHandle(file);
    core_FileSetReadCount(0);
    core_FileSetCurrentName(path);
    picImage picture = {};
    if (picLoadMemory(base, file, vrFileSize(file), &picture, 0, 0)) {
      // Three bytes a pixel become four: the renderer's 32-bit code reads
      // four.
      if (picture.format == PIC_FMT_RGB24 && !picConvert(&picture, kTargetArgb32)) picture.format = PIC_FMT_NONE;
      int code = FormatCode(int(picture.format));
      if (picture.format != PIC_FMT_NONE && code >= 0) {
        decoded = true;
        m_Width = picture.width;
        m_Height = picture.height;
        m_TextureNumber = vadurov_CreateTexture(picture.pixels, picture.width, picture.height, code, base,
                                                m_FilterValue, m_FilterValue, 0, 0, flags, 1, picture.palette, 1);
      }
    }
    vrFileClose(file);
    core_FileSetHandle(nullptr);
    if (m_TextureNumber >= 0 || !core_FileCheckError()) break;
  }
  if (m_TextureNumber >= 0) {
    TakeDescription();
    return;
  }
  // A picture that never loaded is no texture: width 0, number -1; it is
  // named, so that a lost picture (a sprite, a font's letters) is not silent.
  // A picture an archive holds but that does not decode marks the archive
  // damaged (a full texture table does not).
  std::fprintf(stderr, "vivar: cannot load the picture %s\n", path);
  if (!decoded) vrArchiveNoteUnreadable(path);
  m_Width = m_Height = 0;
  ReportFull();
}
