// Readers of the GIF, PCX and texture-container types by name (open, read,
// close) and on a file the caller opened.
#include "core/files/file_layer.h"
#include "picture/pic_formats.h"

namespace {

// Unlike its namesake in the other loader, this one hands the caller's flags to the reader and
// returns a bare 0 without setting a reason when the file cannot be opened.
int ByName(const char* path, picImage* r, picReader reader, uint32_t flags, bool nameAsGiven) {
  if (!path || !r) return 0;
  vrFile file = vrFileOpen(path);
  if (!file) return 0;
  picInput in = picInputFromFile(file);
  int ok = reader(&in, r, vrFileSize(file), flags);
  // Closed whatever the reader returned; the pixels are in memory by then and need no open file.
  vrFileClose(file);
  if (ok && nameAsGiven) picSetName(r, path, false);
  return ok;
}

// The caller keeps ownership of the file and must have placed it at the picture's first byte,
// since reading starts at the current position. A null record is not caught here but left to the
// reader.
int OnFile(vrFile file, picImage* r, uint32_t size, uint32_t flags, picReader reader) {
  if (!file) return 0;
  picInput in = picInputFromFile(file);
  return reader(&in, r, size, flags);
}

}  // namespace

// The GIF load is the only one here that records the path as the picture's name.
int picLoadGif(const char* path, picImage* r, uint32_t flags) { return ByName(path, r, picReadGif, flags, true); }
int picLoadPcx(const char* path, picImage* r, uint32_t flags) { return ByName(path, r, picReadPcx, flags, false); }
int picLoadDds(const char* path, picImage* r, uint32_t flags) { return ByName(path, r, picReadDds, flags, false); }
int picLoadKtx(const char* path, picImage* r, uint32_t flags) { return ByName(path, r, picReadKtx, flags, false); }
int picLoadPvr(const char* path, picImage* r, uint32_t flags) { return ByName(path, r, picReadPvr, flags, false); }
int picLoadXbx(const char* path, picImage* r, uint32_t flags) { return ByName(path, r, picReadXbx, flags, false); }

// The GIF and PCX readers ignore both size and flags: they take their extent from the header and
// stop when the picture is complete.
int picLoadGifFile(vrFile f, picImage* r, uint32_t size, uint32_t flags) { return OnFile(f, r, size, flags, picReadGif); }
int picLoadPcxFile(vrFile f, picImage* r, uint32_t size, uint32_t flags) { return OnFile(f, r, size, flags, picReadPcx); }
int picLoadDdsFile(vrFile f, picImage* r, uint32_t size, uint32_t flags) { return OnFile(f, r, size, flags, picReadDds); }
int picLoadKtxFile(vrFile f, picImage* r, uint32_t size, uint32_t flags) { return OnFile(f, r, size, flags, picReadKtx); }
int picLoadPvrFile(vrFile f, picImage* r, uint32_t size, uint32_t flags) { return OnFile(f, r, size, flags, picReadPvr); }
int picLoadXbxFile(vrFile f, picImage* r, uint32_t size, uint32_t flags) { return OnFile(f, r, size, flags, picReadXbx); }
