// The named GL texture resource: a renderer texture made blank ("Create"
// non-zero: "Width", "Height", "BufferFormat", filters and tilings, sizes
// rounded up to powers of two, named "Tex000", "Tex001"...) or from a
// picture file named by the resource's path (a ".jpg" takes its alpha
// from the ".tga" of the same name). Kept and shared by the texture manager;
// the renderer texture is released with the resource. A resource that made
// no texture carries the number -1, which unbinds, and width and height 0.
#pragma once
#include <cstdint>

#include "scene/textures/texture.h"

class zov_cGLTexture : public zov_cTexture {
 public:
  zov_cGLTexture(zov_cResourceMgr* manager, const char* name, const core_cParam* params);
  // Wraps nothing yet: the keyword codes only, nothing loaded (the word is
  // not read).
  zov_cGLTexture(zov_cResourceMgr* manager, const char* name, uint32_t word, const core_cParam* params);
  // Releases the renderer texture.
  ~zov_cGLTexture() override;
  // The texture number and the second word; true.
  bool Describe(zov_TextureDescription* out) override;

  int32_t GetWidth() const { return m_Width; }
  int32_t GetHeight() const { return m_Height; }
  int32_t GetTextureNumber() const { return m_TextureNumber; }
  int32_t GetFilterValue() const { return m_FilterValue; }
  // The renderer's own picture width and height of the texture (copied
  // once it is made).
  int32_t GetStoredWidth() const { return m_StoredWidth; }
  int32_t GetStoredHeight() const { return m_StoredHeight; }

  // Renderer format code for a picture pixel format (0 to 13), -1 outside.
  static int FormatCode(int pictureFormat);
  // Blank textures made so far in this run (the next name's number).
  static uint32_t BlankCount();
  // Takes count names of the same numbering for textures made elsewhere (the
  // layer graphics' pages); returns the first number taken.
  static uint32_t TakeBlankNames(uint32_t count);

 private:
  void MakeBlank(const core_cParam& params);
  void LoadPicture(const core_cParam* params);
  bool LoadJpegWithAlpha(const char* path, uint32_t flags);
  // Copies the renderer's stored width and height once the texture is made.
  void TakeDescription();
  // The failure report: the file-error handler when the file layer asks
  // for retries, else the "texture buffer full" assertion.
  static void ReportFull();

  int32_t m_Width;
  int32_t m_Height;
  int32_t m_StoredWidth;
  int32_t m_StoredHeight;
  int32_t m_TextureNumber;
  uint32_t m_Word2;
  int32_t m_FilterValue;
};
