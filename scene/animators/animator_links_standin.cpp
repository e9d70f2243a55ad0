// Stand-in for the animators' links (see the header).
#include "scene/animators/animator_links_standin.h"

#include "core/files/file_layer.h"
#include "core/memory/allocator.h"

// Reads a file whole into one allocated block and passes its ownership to the caller through the
// holder, to be given back with zov_AnimatorReleaseFile; the sprite calls make and change nothing.
bool zov_AnimatorLoadFile(const char* name, const core_cParam*, zov_AnimatorFile* file) {
  *file = {nullptr, nullptr, 0};
  const uint32_t size = vrFileSizeByName(name);
  // Size 0 ends the load before anything is opened or allocated.
  if (size == 0) return false;
  vrFile f = vrFileOpen(name);
  if (!f) return false;
  uint8_t* bytes = static_cast<uint8_t*>(core_MemAlloc(size));
  // A short read counts as failure, so a caller never receives a partly filled block.
  bool ok = bytes && vrFileRead(bytes, 1, size, f) == size;
  vrFileClose(f);
  if (!ok) {
    core_MemFree(bytes);
    return false;
  }
  *file = {bytes, bytes, size};
  return true;
}

void zov_AnimatorReleaseFile(zov_AnimatorFile* file) {
  core_MemFree(file->holder);
  *file = {nullptr, nullptr, 0};
}

zov_cSceneObject* zov_AnimatorMakeFrameSet(const char*, const core_cParam*, bool) { return nullptr; }

void zov_AnimatorShowFrame(zov_cSceneObject*, int32_t) {}

void zov_AnimatorSetItemFlag(zov_cSceneObject*, uint32_t) {}
