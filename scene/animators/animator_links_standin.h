// Stand-in for the animators' links to scene parts still being built: the
// drawing device's file-data manager, the scene's frame-set sprites and
// their frame and flag calls. Files are read whole through the file layer;
// no sprite is made (the animator then reports each frame to its parent).
// The real calls replace these in place.
#pragma once
#include <cstdint>

class core_cParam;
class zov_cSceneObject;

// A file read whole: its bytes and the holder that owns them.
struct zov_AnimatorFile {
  void* holder;
  const uint8_t* data;
  uint32_t size;
};

// True when the file was read (data, size set); false, file empty, when it
// is missing or empty.
bool zov_AnimatorLoadFile(const char* name, const core_cParam* params, zov_AnimatorFile* file);
// Gives the bytes back; the record is emptied (an empty one is left alone).
void zov_AnimatorReleaseFile(zov_AnimatorFile* file);
// The frame-set sprite named name on the current scene; null when none.
zov_cSceneObject* zov_AnimatorMakeFrameSet(const char* name, const core_cParam* params, bool share);
// The sprite shows frame n.
void zov_AnimatorShowFrame(zov_cSceneObject* item, int32_t n);
// The sprite's flag (its operation 11).
void zov_AnimatorSetItemFlag(zov_cSceneObject* item, uint32_t value);
