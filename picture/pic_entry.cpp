// Entry points of the picture library: loads by type, import and adoption of
// caller pixels, saves, and the swap of the current picture.
#include <cstring>

#include "picture/pic_formats.h"
#include "picture/picture.h"
#include "platform/posix/host_output.h"
#include "platform/posix/host_files.h"

picImage* picLastPictureRecord();

namespace {

struct Extension {
  const char* upper;
  const char* lower;
  uint32_t type;
};

// Tested in this order; the first match anywhere in the name wins.
const Extension kExtensions[] = {
    {".TGA", ".tga", PIC_FILE_TGA}, {".GIF", ".gif", PIC_FILE_GIF}, {".PCX", ".pcx", PIC_FILE_PCX},
    {".BMP", ".bmp", PIC_FILE_BMP}, {".SP3", ".sp3", PIC_FILE_SP3}, {".JPG", ".jpg", PIC_FILE_JPEG},
    {".DDS", ".dds", PIC_FILE_DDS}, {".PVR", ".pvr", PIC_FILE_PVR}, {".KTX", ".ktx", PIC_FILE_KTX},
    {".XBX", ".xbx", PIC_FILE_XBX}, {".PNG", ".png", PIC_FILE_PNG},
};

// A slash anywhere wins, and a backslash counts only in a path without one: "a/b\c.tga" gives
// "b\c.tga".
const char* BaseName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  if (slash) return slash + 1;
  const char* back = std::strrchr(path, '\\');
  return back ? back + 1 : path;
}

bool IsLibraryPalette(const uint8_t* p) { return p == picPalette(); }

// Steps shared by import and adoption: pixels and palette into library storage.
void TakePixelsAndPalette(picImage* r, uint64_t bytes, uint32_t paletteBytes) {
  uint8_t* work = picWorkBuffer();
  // memmove, because the caller's pixels may overlap the work buffer. With null pixels the present
  // content of the work buffer is taken as the picture.
  if (r->pixels && r->pixels != work) std::memmove(work, r->pixels, bytes);
  r->pixels = work;
  if (r->format >= PIC_FMT_PAL4 && r->format <= PIC_FMT_GREY8) {
    uint8_t* pal = picPalette();
    // A palette from outside is copied in, and a grey picture without one gets the ramp 0 to 255.
    // A 4-bit or 8-bit picture without one uses what the library palette already holds.
    if (r->palette && !IsLibraryPalette(r->palette)) {
      std::memmove(pal, r->palette, paletteBytes);
    } else if (!r->palette && r->format == PIC_FMT_GREY8) {
      for (int k = 0; k < 256; ++k) pal[k * 3] = pal[k * 3 + 1] = pal[k * 3 + 2] = uint8_t(k);
    }
    r->palette = pal;
  } else {
    r->palette = nullptr;
  }
}

}  // namespace

void picSetName(picImage* r, const char* path, bool baseName) {
  const char* src = baseName ? BaseName(path) : path;
  // strncpy writes no terminator when the source fills the space, so the last byte is set by hand;
  // a longer name is cut.
  std::strncpy(r->name, src, sizeof r->name - 1);
  r->name[sizeof r->name - 1] = 0;
}

uint32_t picFileTypeOfName(const char* name, bool openFile) {
  if (!name) return 0;
  for (const Extension& e : kExtensions) {
    const char* up = e.upper;
    const char* low = e.lower;
    if (openFile && e.type == PIC_FILE_XBX) up = ".XPR", low = ".xpr";
    // Plain substring tests, in all capitals or all small letters: "a.Tga" matches nothing, and
    // "a.dds.bmp" is a BMP because that row comes first.
    if (std::strstr(name, up) || std::strstr(name, low)) return e.type;
  }
  return 0;
}

// SP3 has a row among the extensions but no case here, so picBeginLoad refuses such a name.
picReader picReaderOf(uint32_t fileType) {
  switch (fileType) {
    case PIC_FILE_GIF: return picReadGif;
    case PIC_FILE_TGA: return picReadTga;
    case PIC_FILE_PCX: return picReadPcx;
    case PIC_FILE_BMP: return picReadBmp;
    case PIC_FILE_JPEG: return picReadJpeg;
    case PIC_FILE_DDS: return picReadDds;
    case PIC_FILE_PVR: return picReadPvr;
    case PIC_FILE_XBX: return picReadXbx;
    case PIC_FILE_KTX: return picReadKtx;
    case PIC_FILE_PNG: return picReadPng;
    default: return nullptr;
  }
}

// The old reason is cleared first, so that picErrorText speaks of this load. Type 0 stands for a
// refusal, which is why the 0 from picRefuse can be returned as it is.
uint32_t picBeginLoad(const char* name, picImage* r, uint32_t forcedType, bool openFile) {
  picClearError();
  if (!r || !name) return picRefuse("no picture or no name");
  if (!picWorkBuffer()) return picRefuse("the picture library has no buffers");
  r->pixels = picWorkBuffer();
  r->palette = nullptr;
  r->depth = 1;
  r->saveOption = 0;
  // A forced type bypasses the name, but it still needs a reader to pass the last test.
  uint32_t type = forcedType ? forcedType : picFileTypeOfName(name, openFile);
  if (!type) return picRefuse("unknown picture type (by its extension)");
  r->fileType = type;
  return picReaderOf(type) ? type : picRefuse("the library reads no file of its type");
}

int picFinishLoad(const char* name, picInput* in, uint32_t size, picImage* r, uint32_t target,
                  uint32_t type, bool openFile) {
  // The type has to be a nonzero result of picBeginLoad, which made sure that a reader exists; the
  // pointer is called here without a test.
  if (!picReaderOf(type)(in, r, size, 0)) {
    // The JPEG reader keeps its reason in a text of its own. It goes through "%s" so that a
    // percent sign in it is not taken as a format.
    if (type == PIC_FILE_JPEG && picJpegErrorText()[0]) return picRefuse("%s", picJpegErrorText());
    return picRefuseUnlessTold("not a picture of its type that the library reads");
  }
  r->fileType = type;
  if (!picConvert(r, target)) {
    if (!openFile) host_DebugOutput("\n (picLoad) Image conversion failed!");
    return picRefuse("its pixels cannot be converted to the target format");
  }
  // Set last, so that a refused read or conversion does not give the record this name.
  picSetName(r, name, true);
  return 1;
}

int picLoadInput(const char* name, picInput* in, uint32_t size, picImage* r, uint32_t target,
                 uint32_t forcedType, bool openFile) {
  const uint32_t type = in ? picBeginLoad(name, r, forcedType, openFile) : 0;
  return type ? picFinishLoad(name, in, size, r, target, type, openFile) : 0;
}

int picImport(const char* name, picImage* r, uint32_t target, uint32_t fileType) {
  if (!r || !name || r->format == 0 || r->format > PIC_FMT_ETC1 || !picWorkBuffer()) return 0;
  if (fileType) r->fileType = fileType;
  if (r->fileType < 5) r->depth = 1;
  if (r->width < 1 || r->height < 1 || r->depth < 1 || r->bytesPerPixel < 1 ||
      r->bytesPerPixel > 4 || !name[0])
    return 0;
  picSetName(r, name, true);
  const uint64_t bytes = picSliceBytes(r->format, r->width, r->height, r->bytesPerPixel) * r->depth;
  if (!picFits(r->width, r->height, r->depth, r->bytesPerPixel) || bytes > picWorkSize()) return 0;
  // Three bytes an entry: 16 colours take 48 bytes, 256 take 768.
  TakePixelsAndPalette(r, bytes, r->format == PIC_FMT_PAL4 ? 48 : 768);
  return picConvert(r, target);
}

// Unlike picImport, this neither names nor converts the picture, and it takes one slice whatever
// depth the record had.
int picAdopt(picImage* r) {
  if (!r || r->format == 0 || !picWorkBuffer()) return 0;
  r->depth = 1;
  const uint64_t bytes = picSliceBytes(r->format, r->width, r->height, r->bytesPerPixel);
  if (r->width < 1 || r->height < 1 || r->bytesPerPixel < 1 || bytes > picWorkSize()) return 0;
  TakePixelsAndPalette(r, bytes, 768);
  return 1;
}

void picSwapCurrent(picImage* r) {
  if (!r || !picWorkBuffer()) return;
  picImage* last = picLastPictureRecord();
  // The length comes from the last record, not from r: 64 x 64, one slice and 4 bytes per pixel
  // give 16384. Negative fields count as 0, and the result is held to the work size before it is
  // narrowed.
  uint64_t bytes = uint64_t(last->width > 0 ? last->width : 0) * uint64_t(last->height > 0 ? last->height : 0) *
                   uint64_t(last->depth > 0 ? last->depth : 0) *
                   uint64_t(last->bytesPerPixel > 0 ? last->bytesPerPixel : 0);
  if (bytes > picWorkSize()) bytes = picWorkSize();
  // A loaded or imported record points at the first work buffer, and so does the copy that
  // picConvert kept of it. The pixels therefore have to change places together with the records.
  memswap(picWorkBuffer(), picSecondBuffer(), uint32_t(bytes));
  picImage t = *r;
  *r = *last;
  *last = t;
}

namespace {

bool HasPalette(const picImage* r) { return r->palette != nullptr; }

// Brings the record to what the TGA writer accepts.
int PrepareTga(picImage* r) {
  // Compressed data as ReadData leaves it has one byte per pixel and no palette, so it is refused
  // here. Pictures of 3 or 4 bytes pass unchanged.
  if (r->bytesPerPixel == 1) {
    if (!HasPalette(r)) return 0;
    if (r->format == PIC_FMT_PAL4 && !picConvert(r, 2)) return 0;
  } else if (r->bytesPerPixel == 2) {
    if (!picConvert(r, 5)) return 0;
  }
  return 1;
}

// The save's body: converts the record for its type's writer and calls it.
int SaveAs(const char* path, picImage* r, uint32_t target, uint32_t forcedType, uint32_t option) {
  if (!r || r->fileType == 0) return picRefuse("no picture, or a picture of no file type");
  const char* out = path ? path : r->name;
  picConvert(r, target);  // its result does not decide the save
  if (forcedType) r->fileType = forcedType;
  r->saveOption = option;
  // Read after the conversion above, which may have changed it. The tests below go by this value
  // even when a further picConvert has changed the record.
  const int bpp = r->bytesPerPixel;
  switch (r->fileType) {
    case PIC_FILE_GIF:
      if (!HasPalette(r)) return picRefuse("a GIF file takes only a paletted picture");
      if (bpp != 1 && !picConvert(r, 2)) return picRefuse("its pixels cannot be converted to 8 bits");
      return picSaveGif(out, r);
    case PIC_FILE_TGA:
      if (!PrepareTga(r)) return picRefuse("its pixels cannot be converted for a TGA file");
      return picSaveTga(out, r);
    case PIC_FILE_PCX:
    case PIC_FILE_BMP:
      if (bpp == 1 && !HasPalette(r)) return picRefuse("an 8-bit picture without a palette");
      if ((bpp == 2 || bpp == 4) && !picConvert(r, 5))
        return picRefuse("its pixels cannot be converted to 24 bits");
      return r->fileType == PIC_FILE_PCX ? picSavePcx(out, r) : picSaveBmp(out, r);
    case PIC_FILE_JPEG:
      if ((bpp == 1 || bpp == 2 || bpp == 4) && !picConvert(r, 5)) return 0;
      return picSaveJpeg(out, r);
    case PIC_FILE_DDS:
      // DDS and XBX files are written as DXT1, which is target 7. picConvert refuses DXT3 and DXT5
      // for it, so such pictures can be loaded but not saved here.
      if (!picConvert(r, 7)) return 0;
      return picSaveDds(out, r);
    case PIC_FILE_XBX:
      if (!picConvert(r, 7)) return 0;
      return picSaveXbx(out, r);
    case PIC_FILE_KTX:
      if (!picConvert(r, 8)) return 0;
      return picSaveKtx(out, r);
    case PIC_FILE_PNG:
      if (bpp >= 1 && bpp <= 3 && !picConvert(r, 6))
        return picRefuse("its pixels cannot be converted to 32 bits");
      return picSavePng(out, r);
    // PVR has no case, so a picture loaded from such a file needs a forced type of another kind to
    // be saved.
    default: return picRefuse("the library writes no file of its type");
  }
}

}  // namespace

int picSave(const char* path, picImage* r, uint32_t target, uint32_t forcedType, uint32_t option) {
  picClearError();
  const int saved = SaveAs(path, r, target, forcedType, option);
  // A reason already told by a writer or by SaveAs is kept; the general text only fills an empty
  // one.
  return saved ? saved : picRefuseUnlessTold("the picture cannot be written as its file type");
}

int picSaveMemory(vrHostFile* stream, picImage* r, uint32_t target, uint32_t forcedType,
                  uint32_t option) {
  picClearError();
  if (!stream) return picRefuse("no stream to write to");
  int ok = 0;
  if (r && r->fileType != 0) {
    picConvert(r, target);
    if (forcedType) r->fileType = forcedType;
    r->saveOption = option;
    // Only TGA can go to a stream. The order matters: PrepareTga has to bring the record into
    // shape before the writer sees it.
    ok = r->fileType == PIC_FILE_TGA && PrepareTga(r) && picWriteTga(stream, r);
  }
  if (!ok) {
    picRefuseUnlessTold("the picture cannot be written as a TGA file");
    // A failed save gives the stream up here; after a successful one this function does not close
    // it.
    vrFileHostDiscard(stream);
  }
  return ok;
}
