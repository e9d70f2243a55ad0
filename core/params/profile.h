// The profile: the machine the program runs on (window, colour depth,
// textures, sound memory, memory banks, renderer tables, file limits), read
// once at start-up from the parameter file "_Profile.bin" into g_Profile.
#pragma once
#include <cstdint>

#include "core/text/engine_string.h"
#include "core/params/param_tree.h"

enum {
  CORE_PROFILE_MAX_MEM_ENTRIES = 3,
  CORE_PROFILE_MEM_NAME_SIZE = 31,  // 30 characters and the zero byte
  CORE_PROFILE_TEXT_SIZE = 256,
};

// Size of the bank a profile without one gets.
const uint32_t CORE_PROFILE_DEFAULT_BANK_SIZE = 256u << 20;

// Container flags of a memory entry: which library takes its block there.
enum {
  CORE_MEM_PICTURELIB = 1,
  CORE_MEM_RASTERISER = 2,
  CORE_MEM_VOROZU = 4,
};

// Memory entry types.
enum {
  CORE_MEM_TYPE_CACHE = 0,
  CORE_MEM_TYPE_FAST = 1,
  CORE_MEM_TYPE_NORMAL = 2,
  CORE_MEM_TYPE_SLOW = 3,
  CORE_MEM_TYPE_VRAM = 4,
};

struct core_cProfileMemEntry {
  char m_Name[CORE_PROFILE_MEM_NAME_SIZE];
  uint8_t m_Containers;
  int32_t m_Type;
  uint32_t m_Size;
};

class core_cProfile {
 public:
  core_cProfile();
  virtual ~core_cProfile();
  core_cProfile(const core_cProfile&) = delete;
  core_cProfile& operator=(const core_cProfile&) = delete;

  // Nodes of the kept tree (null when absent).
  core_cParamNode* GetGameNode() const;
  core_cParamNode* GetCapsNode() const;
  core_cParamNode* GetLibrariesNode() const;

  core_cString m_Name;
  core_cString m_SoundFormat;
  int32_t m_Width;
  int32_t m_Height;
  int32_t m_Bpp;
  int32_t m_Landscape;
  uint8_t m_Rotatable;
  int32_t m_LogicalWidth;
  int32_t m_LogicalHeight;
  float m_ScaleX;
  float m_ScaleY;
  int32_t m_MaxTextureSize;
  int32_t m_MaxTextureBpp;
  int32_t m_ExtraTextureMemorySize;
  int32_t m_SoundSize;
  int32_t m_MusicSize;
  int32_t m_MemEntryCount;
  core_cProfileMemEntry m_MemEntries[CORE_PROFILE_MAX_MEM_ENTRIES];
  int32_t m_MaxTextureHandles;
  int32_t m_MaxUvChannels;
  int32_t m_MaxCacheVerticeSize;
  int32_t m_MaxDisplayList;
  int32_t m_MaxDisplayList2D;
  int32_t m_MaxFiles;
  int32_t m_MaxStringLength;
  core_cParamNode* m_Tree;  // owned deep copy of the profile's tree
  uint8_t m_StaticArchive;
};

extern core_cProfile g_Profile;

// The profile name given on the command line and the profile folder: texts
// of at most 254 characters (longer ones are cut); a null text changes nothing.
void core_ProfileSetName(const char* text);
const char* core_ProfileGetName();
void core_ProfileSetDir(const char* text);
// Fills the folder buffer with the program's folder (with its last
// separator) and returns it.
const char* core_ProfileGetDir();

// Loads the parameter file and reads it; 0 for a null or empty name, a file
// that did not load, or a root not named "Profile". Whatever the result, the
// profile ends with at least one memory entry that makes a bank (see
// core_ProfileEnsureBank), so that start-up always has a heap to move to.
int core_ProfileLoad(core_cProfile* profile, const char* fileName);
// When no memory entry makes a bank (none, or only VRam ones), puts a
// default entry "Default" (Normal, every library, CORE_PROFILE_DEFAULT_BANK_SIZE
// bytes) first, the others after it (the last dropped when all three slots
// were taken). Returns whether it added one.
bool core_ProfileEnsureBank(core_cProfile* profile);
int core_ProfileRead(core_cProfile* profile, const core_cParamNode* root);
// Fits the window height under the desktop height less 64; the width shrinks
// by the same whole-number ratio. Nothing changes when the desktop is not
// taller than 64 or the sizes are not positive.
void core_ProfileFitDesktop(core_cProfile* profile, int desktopHeight);
