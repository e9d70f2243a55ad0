// Loads through the file layer: by name (open, read, close) and from a file
// the caller opened.
#include "core/files/file_layer.h"
#include "picture/pic_formats.h"

int picLoad(const char* path, picImage* r, uint32_t target, uint32_t forcedType) {
  // A type of 0 ends the load here, before any file is opened.
  const uint32_t type = picBeginLoad(path, r, forcedType, false);
  if (!type) return 0;
  vrFile file = vrFileOpen(path);
  if (!file) return picRefuse("the file cannot be opened");
  picInput in = picInputFromFile(file);
  // The result is held back so that the file is closed after a failed load as well as a good one.
  int ok = picFinishLoad(path, &in, vrFileSize(file), r, target, type, false);
  vrFileClose(file);
  return ok;
}

// Takes an open file, not a block of memory: reading starts at the file's current position, size
// is the caller's word for the length, and the file stays open afterwards.
int picLoadMemory(const char* name, vrFile file, uint32_t size, picImage* r, uint32_t target,
                  uint32_t forcedType) {
  picClearError();
  if (!file) return picRefuse("no file");
  picInput in = picInputFromFile(file);
  return picLoadInput(name, &in, size, r, target, forcedType, true);
}

namespace {

// Shared path of the four loads by name below. The reader gets 0 as its last argument, so the
// callers' own third argument has no effect.
int ByName(const char* path, picImage* r, picReader reader, bool nameAsGiven) {
  picClearError();
  if (!path || !r) return picRefuse("no picture or no name");
  vrFile file = vrFileOpen(path);
  if (!file) return picRefuse("the file cannot be opened");
  picInput in = picInputFromFile(file);
  int ok = reader(&in, r, vrFileSize(file), 0);
  vrFileClose(file);
  // The name is recorded only once the reader has succeeded; of the callers here only the BMP load
  // asks for it.
  if (ok && nameAsGiven) picSetName(r, path, false);
  return ok;
}

}  // namespace

int picLoadTga(const char* path, picImage* r, uint32_t) { return ByName(path, r, picReadTga, false); }
int picLoadBmp(const char* path, picImage* r, uint32_t) { return ByName(path, r, picReadBmp, true); }
int picLoadPng(const char* path, picImage* r, uint32_t) { return ByName(path, r, picReadPng, false); }
// The JPEG reader keeps the reason for a refusal in its own decoder state, so after it fails the
// text comes from picJpegErrorText.
int picLoadJpeg(const char* path, picImage* r, uint32_t) { return ByName(path, r, picReadJpeg, false); }

int picLoadTgaFile(vrFile file, picImage* r, uint32_t flags) {
  // Building the input only stores the handle, so the null test can wait until the next line.
  picInput in = picInputFromFile(file);
  return file ? picReadTga(&in, r, vrFileSize(file), flags) : 0;
}
int picLoadBmpFile(vrFile file, picImage* r, uint32_t size, uint32_t flags) {
  picInput in = picInputFromFile(file);
  return file ? picReadBmp(&in, r, size, flags) : 0;
}
int picLoadPngFile(vrFile file, picImage* r, uint32_t size, uint32_t flags) {
  picInput in = picInputFromFile(file);
  return file ? picReadPng(&in, r, size, flags) : 0;
}
// The reader fetches all size bytes in one read from the current position, so a size beyond what
// the file has left is refused, as is 0.
int picLoadJpegMemory(vrFile file, picImage* r, uint32_t size) {
  picInput in = picInputFromFile(file);
  return file ? picReadJpeg(&in, r, size, 0) : 0;
}
