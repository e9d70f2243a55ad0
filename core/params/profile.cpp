/*
 * Fills a profile's settings from a parameter tree and gives it a memory bank where the tree has
 * none. core_ProfileLoad opens the file and hands its root to core_ProfileRead, which swaps the
 * kept tree for a deep copy and reads the fields out of that copy; core_ProfileEnsureBank runs
 * last, even after a failed load. The node getters return parts of the kept tree, so pointers from
 * them end with the next core_ProfileRead. The program's name and folder are kept apart from the
 * profile, in two static buffers.
 */
#include "core/params/profile.h"

#include <cstring>

#include "core/util/diagnostics.h"
#include "core/params/param_file.h"
#include "platform/window/glfw.h"
#include "platform/posix/host_dirs.h"

core_cProfile g_Profile;

namespace {
char g_ProfileName[CORE_PROFILE_TEXT_SIZE];
char g_ProfileDir[CORE_PROFILE_TEXT_SIZE];

void CopyCut(char* buffer, const char* text) {
  if (!text) return;
  size_t n = std::strlen(text);
  // A text of 300 characters keeps 254, with the zero byte at index 254.
  if (n >= CORE_PROFILE_TEXT_SIZE - 1) n = CORE_PROFILE_TEXT_SIZE - 2;
  std::memcpy(buffer, text, n);
  buffer[n] = 0;
}

// A direct child of node with that name.
core_cParamNode* Child(const core_cParamNode* node, const char* name) {
  // A search from the first child without deep covers the children and nothing below them. Null in
  // gives null out, so calls can be nested.
  if (!node || !node->GetFirstChild()) return nullptr;
  return node->GetFirstChild()->Find(name, 0);
}

// The place in kTypes is the CORE_MEM_TYPE_ value, so both orders must agree. An unknown text
// gives 0, Cache, while ReadMemory turns a missing Type into Normal.
int32_t TypeOf(const char* text) {
  static const char* const kTypes[] = {"Cache", "Fast", "Normal", "Slow", "VRam"};
  for (int32_t i = 0; i < 5; ++i)
    if (core_StrEqual(text, kTypes[i])) return i;
  return 0;
}

// An unknown name gives no flag, so it changes nothing when or-ed into an entry.
uint8_t ContainerOf(const char* text) {
  if (core_StrEqual(text, "PictureLib")) return CORE_MEM_PICTURELIB;
  if (core_StrEqual(text, "Rasteriser")) return CORE_MEM_RASTERISER;
  if (core_StrEqual(text, "Vorozu")) return CORE_MEM_VOROZU;
  return 0;
}

void ReadMemory(core_cProfile* p, const core_cParamNode* memory) {
  p->m_MemEntryCount = 0;
  // Only the first Ram is looked up by name; the siblings after it count as entries whatever their
  // names. The Container loop below works the same way.
  for (const core_cParamNode* ram = Child(memory, "Ram"); ram; ram = ram->GetNext()) {
    if (p->m_MemEntryCount == CORE_PROFILE_MAX_MEM_ENTRIES) {
      core_Assert(0, "profile: more than %d memory entries, the rest ignored", CORE_PROFILE_MAX_MEM_ENTRIES);
      break;
    }
    core_cProfileMemEntry& e = p->m_MemEntries[p->m_MemEntryCount++];
    int size = ram->GetInt("Size", 0);
    if (size < 0) {
      core_Assert(0, "profile: memory entry size %d taken as 0", size);
      size = 0;
    }
    e.m_Size = static_cast<uint32_t>(size);
    const char* name = ram->GetString("Name", "");
    size_t n = std::strlen(name);
    if (n >= CORE_PROFILE_MEM_NAME_SIZE) {
      core_Assert(0, "profile: memory entry name %s cut to %d characters", name, CORE_PROFILE_MEM_NAME_SIZE - 1);
      n = CORE_PROFILE_MEM_NAME_SIZE - 1;
    }
    // The whole field is zeroed and at most 30 characters are copied, so the name keeps its zero
    // byte.
    std::memset(e.m_Name, 0, sizeof e.m_Name);
    std::memcpy(e.m_Name, name, n);
    e.m_Type = TypeOf(ram->GetString("Type", "Normal"));
    e.m_Containers = 0;
    for (const core_cParamNode* c = Child(ram, "Container"); c; c = c->GetNext())
      e.m_Containers |= ContainerOf(c->GetString("Name", ""));
  }
}
}  // namespace

core_cProfile::core_cProfile()
    : m_Width(640),
      m_Height(480),
      m_Bpp(0),
      m_Landscape(0),
      m_Rotatable(0),
      m_LogicalWidth(0),
      m_LogicalHeight(0),
      m_ScaleX(0),
      m_ScaleY(0),
      m_MaxTextureSize(0),
      m_MaxTextureBpp(0),
      m_ExtraTextureMemorySize(0),
      m_SoundSize(0),
      m_MusicSize(0),
      m_MemEntryCount(0),
      m_MemEntries{},
      m_MaxTextureHandles(0),
      m_MaxUvChannels(0),
      m_MaxCacheVerticeSize(0),
      m_MaxDisplayList(0),
      m_MaxDisplayList2D(0),
      m_MaxFiles(0),
      m_MaxStringLength(0),
      m_Tree(nullptr),
      m_StaticArchive(0) {}

core_cProfile::~core_cProfile() { delete m_Tree; }

core_cParamNode* core_cProfile::GetGameNode() const { return Child(m_Tree, "Game"); }
core_cParamNode* core_cProfile::GetCapsNode() const { return Child(Child(m_Tree, "Target"), "Caps"); }
core_cParamNode* core_cProfile::GetLibrariesNode() const { return Child(Child(m_Tree, "Target"), "Libraries"); }

void core_ProfileSetName(const char* text) { CopyCut(g_ProfileName, text); }
const char* core_ProfileGetName() { return g_ProfileName; }
void core_ProfileSetDir(const char* text) { CopyCut(g_ProfileDir, text); }

const char* core_ProfileGetDir() {
  char dir[1024];
  // When the platform gives no folder, the text set before is returned.
  if (vrGetProgramDir(dir)) {
    if (std::strlen(dir) >= CORE_PROFILE_TEXT_SIZE - 1) core_Assert(0, "program folder too long: %s", dir);
    CopyCut(g_ProfileDir, dir);
  }
  return g_ProfileDir;
}

int core_ProfileLoad(core_cProfile* profile, const char* fileName) {
  if (!profile) return 0;
  int result = 0;
  if (fileName && *fileName) {
    core_cParamFile file(core_cString(fileName), 0);
    if (file.IsLoaded()) result = core_ProfileRead(profile, file.GetRoot());
  }
  core_ProfileEnsureBank(profile);
  return result;
}

bool core_ProfileEnsureBank(core_cProfile* p) {
  for (int32_t i = 0; i < p->m_MemEntryCount; ++i)
    if (p->m_MemEntries[i].m_Type != CORE_MEM_TYPE_VRAM) return false;
  core_Trace("\nprofile: no memory bank, a default bank of %u bytes", CORE_PROFILE_DEFAULT_BANK_SIZE);
  // First, so that bank 0 is paired with this entry.
  int32_t keep = p->m_MemEntryCount < CORE_PROFILE_MAX_MEM_ENTRIES ? p->m_MemEntryCount
                                                                   : CORE_PROFILE_MAX_MEM_ENTRIES - 1;
  // Moved from the top down so that no entry is overwritten before it is copied. Three VRam
  // entries give keep = 2: entry 1 goes to 2, entry 0 to 1, and the old third is lost.
  for (int32_t i = keep; i > 0; --i) p->m_MemEntries[i] = p->m_MemEntries[i - 1];
  core_cProfileMemEntry& e = p->m_MemEntries[0];
  std::memset(e.m_Name, 0, sizeof e.m_Name);
  std::memcpy(e.m_Name, "Default", 7);
  e.m_Containers = CORE_MEM_PICTURELIB | CORE_MEM_RASTERISER | CORE_MEM_VOROZU;
  e.m_Type = CORE_MEM_TYPE_NORMAL;
  e.m_Size = CORE_PROFILE_DEFAULT_BANK_SIZE;
  p->m_MemEntryCount = keep + 1;
  return true;
}

void core_ProfileFitDesktop(core_cProfile* p, int desktopHeight) {
  const int room = desktopHeight - 64;
  if (room <= 0 || p->m_Width <= 0 || p->m_Height <= room) return;
  // At least 1, as the height exceeds room here. A desktop of 1080 leaves 1016: 1536 by 2048 has
  // ratio 2 and becomes 768 by 1016, while a height of 1200 has ratio 1 and keeps its width.
  const int ratio = p->m_Height / room;
  p->m_Width /= ratio;
  if (p->m_Width < 1) p->m_Width = 1;
  p->m_Height = room;
}

int core_ProfileRead(core_cProfile* p, const core_cParamNode* root) {
  // root must not belong to the kept tree, which is gone before root is looked at. A wrong root
  // leaves the profile without a tree but with its earlier settings.
  delete p->m_Tree;
  p->m_Tree = nullptr;
  if (!root || !core_StrEqual(root->GetName(), "Profile")) return 0;
  p->m_Tree = new core_cParamNode(*root, 1);
  // The kept tree must not point into the file, even when the file was
  // loaded with shared fields.
  for (core_cParamNode* n = p->m_Tree; n;) {
    if (n->GetParams().IsExternal()) n->GetParams().CopyEntries(n->GetParams().First());
    if (n->GetFirstChild()) {
      n = n->GetFirstChild();
      continue;
    }
    while (n && !n->GetNext()) n = n->GetParent();
    // Null here means the climb went past the copied root, which has no parent and no siblings.
    if (n) n = n->GetNext();
  }
  const core_cParamNode* tree = p->m_Tree;
  p->m_Name = tree->GetString("Name", "None");

  // Without a "Target" node every group takes its defaults, as if each of
  // its nodes were present and empty.
  static const core_cParamNode kEmpty;
  const core_cParamNode* target = Child(tree, "Target");
  const bool noTarget = target == nullptr;
  // With a Target, a missing group gives null instead, and its fields keep the values they had.
  auto group = [&](const core_cParamNode* parent, const char* name) {
    return noTarget ? &kEmpty : Child(parent, name);
  };
  if (target) p->m_StaticArchive = target->GetInt("StaticArchiveAvailable", 0) != 0;

  if (const core_cParamNode* caps = group(target, "Caps")) {
    if (const core_cParamNode* display = group(caps, "Display")) {
      p->m_Width = display->GetInt("Width", 640);
      p->m_Height = display->GetInt("Height", 480);
      p->m_Bpp = display->GetInt("Bpp", 4);
      // Any Format other than Portrait counts as landscape.
      p->m_Landscape = core_StrEqual(display->GetString("Format", "Portrait"), "Portrait") ? 0 : 1;
      // Zeroed, so that a mode left unfilled means height 0, for which core_ProfileFitDesktop
      // changes nothing.
      GLFWvidmode desktop = {0, 0, 0, 0, 0};
      glfwGetDesktopMode(&desktop);
      core_ProfileFitDesktop(p, desktop.Height);
      p->m_Rotatable = static_cast<uint8_t>(display->GetInt("Rotable", 0));
      // Comes after the fitting, so a logical size that is not given follows the fitted window.
      const core_cParamNode* game = Child(tree, "Game");
      p->m_LogicalWidth = game ? game->GetInt("LogicalWidth", p->m_Width) : p->m_Width;
      p->m_LogicalHeight = game ? game->GetInt("LogicalHeight", p->m_Height) : p->m_Height;
      p->m_ScaleX = 1.0f;
      p->m_ScaleY = 1.0f;
    }
    // Child in place of group: a missing Sound resets these fields to the defaults even when there
    // is a Target.
    const core_cParamNode* sound = Child(caps, "Sound");
    p->m_SoundFormat = sound ? sound->GetString("Format", "wav") : "wav";
    p->m_SoundSize = sound ? sound->GetInt("Size", 0) : 0;
    p->m_MusicSize = sound ? sound->GetInt("MusicSize", 0) : 0;
    if (const core_cParamNode* texture = group(caps, "Texture")) {
      p->m_MaxTextureSize = texture->GetInt("MaxTextureSize", 1024);
      p->m_MaxTextureBpp = texture->GetInt("MaxTextureBpp", 4);
      p->m_ExtraTextureMemorySize = texture->GetInt("ExtraTextureMemorySize", 0);
    }
    // Without a Memory node the list becomes empty, so a direct caller of core_ProfileRead has to
    // call core_ProfileEnsureBank itself to get a bank.
    ReadMemory(p, Child(caps, "Memory"));
  }

  if (const core_cParamNode* libraries = group(target, "Libraries")) {
    if (const core_cParamNode* r = group(libraries, "Rasteriser")) {
      p->m_MaxTextureHandles = r->GetInt("MaxTextureHandles", 256);
      p->m_MaxUvChannels = r->GetInt("MaxUvChannels", 2);
      p->m_MaxCacheVerticeSize = r->GetInt("MaxCacheVerticeSize", 0);
      p->m_MaxDisplayList = r->GetInt("MaxDisplayList", 0);
      p->m_MaxDisplayList2D = r->GetInt("MaxDisplayList2D", 0);
    }
    if (const core_cParamNode* fs = group(libraries, "FileSystem")) {
      p->m_MaxFiles = fs->GetInt("MaxFiles", 2048);
      p->m_MaxStringLength = fs->GetInt("MaxStringLength", 40);
    }
  }
  return 1;
}
