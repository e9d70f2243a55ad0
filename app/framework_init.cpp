// Framework start-up: window layer, file layer and archives, profile, memory
// banks, resource registry, then the game's init callback.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/framework.h"
#include "app/resource_check.h"
#include "app/shown_text.h"
#include "app/game_services.h"
#include "render/vadurov.h"
#include "scene/resources/res_registry.h"
#include "scene/task/task.h"
#include "app/static_archive.h"
#include "core/memory/allocator.h"
#include "core/memory/mem_banks.h"
#include "core/framework/platform_services.h"
#include "core/framework/start_trace.h"
#include "core/params/profile.h"
#include "platform/window/glfw.h"
#include "platform/input/key_set.h"

doDivivivizCallback g_doDivivivizInitCallback = nullptr;
doDivivivizCallback g_doDivivivizFrameCallback = nullptr;
doDivivivizBankTable g_doDivivivizBanks = {0, {0, 0}};
uint32_t g_doDivivivizLargestBank = 0;
uint32_t g_doDivivivizLargestBankSize = 0;
picSettings g_doDivivivizPicSettings = {0, 0, 0, 0, nullptr};
vadurovParams g_doDivivivizRenderParams = {0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr};
vrBigFileSettings g_doDivivivizFileSettings;

namespace {
// The file layer's tables for 2048 names of 40 characters and archive slots
// of at most 300 + 2048 entries.
alignas(8) uint8_t g_fileLayerBlock[256 * 1024];

void Trace(const char* text) {
  std::printf("%s", text);
  std::printf("\n");
}

// The window layer's start opens the display and nothing else that can
// fail: the player is told which display, on standard error, and the
// process ends with a status of its own (an unusable archive, told before,
// keeps its own).
void TellNoWindow() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    std::fprintf(stderr, "vivar: no display is set (DISPLAY is empty): the game cannot start without one\n");
  } else {
    char shown[4 * VR_DISPLAY_SHOWN + 32];
    vrShownText(display, std::strlen(display), VR_DISPLAY_SHOWN, shown, sizeof shown);
    std::fprintf(stderr, "vivar: the display %s cannot be opened: the game cannot start without it\n", shown);
  }
  std::fflush(stderr);
  if (!app_ResourceArchiveProblem()[0]) doDivivivizSetExitStatus(VR_EXIT_NO_WINDOW);
}
}  // namespace

const char* doDivivivizProfileNameFromArgs(int argc, char** argv) {
  if (argc == 2) {
    const char* a = argv[1];
    if (a && *a && !std::strchr(a, ':')) return a;
  } else if (argc == 3) {
    const char* a = argv[1];
    if (a && *a) return a;
  }
  return nullptr;
}

int doDivivivizSetCallbacks(doDivivivizCallback init, doDivivivizCallback frame) {
  g_doDivivivizInitCallback = init;
  g_doDivivivizFrameCallback = frame;
  return 1;
}

int doDivivivizInit() {
  Trace("\ndoDivivivizInit");
  std::fflush(stdout);
  doDivivivizClearEvents();
  Trace("\nGLFW INIT");
  if (!glfwInit()) return 0;
  Trace("\nGLFW OPENWINDOW");
  glfwOpenWindowHint(GLFW_REFRESH_RATE, 60);
  return 1;
}

int doDivivivizUserInit(int argc, char** argv) {
  Trace("\nEnter doDivivivizUserInit\n");
  std::fflush(stdout);
  const char* name = doDivivivizProfileNameFromArgs(argc, argv);
  if (name) core_ProfileSetName(name);
  core_ProfileGetDir();

  Trace("\nFrameworkINIT\n");
  std::fflush(stdout);
  // The window layer first: its start sets the GL driver loading on a
  // thread of its own, the start's longest step, and the archive's check
  // runs beside it. The check comes before anything else can fail, so that
  // a start with no display names a bad archive on standard error too.
  const int windowLayer = doDivivivizInit();
  app_CheckResourceArchive();
  if (!windowLayer) {
    app_CheckResourceBlocksNow();
    std::printf("\nfatal error: failed Framework initialisation!\n");
    std::printf("\n");
    std::fflush(stdout);
    TellNoWindow();
    doDivivivizShutdown();
  }
  app_StartResourceBlockCheck();
  vrStartTrace("window layer started (GL driver loading on its thread)");

  Trace("\ncore_ProfileGetName()");
  vrBigFileSettings& fs = g_doDivivivizFileSettings;
  std::memset(&fs, 0, sizeof fs);
  bool named = core_ProfileGetName()[0] != 0;
  if (named) {
    Trace("\n1 RES");
    fs.archiveCount = 1;
    fs.entryCapacity[0] = 2048;
  } else {
    Trace("\n2 RES");
    fs.archiveCount = 2;
    fs.entryCapacity[0] = 300;
    fs.entryCapacity[1] = 2048;
  }
  std::fflush(stdout);
  fs.nameCapacity = 2048;
  fs.nameSlotLength = 40;
  fs.memory = g_fileLayerBlock;
  if (vrBigFileCheckSettings(&fs) && fs.memorySize <= sizeof g_fileLayerBlock) {
    vrBigFileInit(&fs);
  } else {
    std::printf("\nfile layer: the settings need %u bytes, %u are kept for them\n", fs.memorySize,
                static_cast<unsigned>(sizeof g_fileLayerBlock));
  }

  vivar_InitMemory();

  if (named) {
    char archive[600];
    std::snprintf(archive, sizeof archive, "%s%s_BigFile.data", core_ProfileGetDir(), core_ProfileGetName());
    vrBigFileMount(archive);
  } else {
    vrBigFileMountStatic(g_vivarStaticArchive, g_vivarStaticArchiveSize);
  }

  vrStartTrace("file layer and archives");
  core_ProfileLoad(&g_Profile, "_Profile.bin");
  vrStartTrace("profile read");
  doDivivivizMemoryBudget();
  new zov_cResRegistry2D();
  vrStartTrace("memory banks and resource registry");
  // A task asked for after the window closed ends the program.
  zov_SetShutdownCall(doDivivivizShutdown);
  vivar_RegisterCallbacks();
  if (g_doDivivivizInitCallback) g_doDivivivizInitCallback();
  app_ShowResourceProblem();
  vrStartTrace("game start (window, start task, splash)");
  return 1;
}

int doDivivivizMemoryBudget() {
  doDivivivizBankTable& t = g_doDivivivizBanks;
  t.count = 0;
  uint32_t largestSize = 0;
  int largest = -1;
  for (int i = 0; i < g_Profile.m_MemEntryCount && i < CORE_PROFILE_MAX_MEM_ENTRIES; ++i) {
    const core_cProfileMemEntry& e = g_Profile.m_MemEntries[i];
    if (e.m_Type == CORE_MEM_TYPE_VRAM) continue;
    if (t.count >= VR_ALLOC_MAX_BANKS) break;  // the bank table holds two
    if (e.m_Size > largestSize) {
      largestSize = e.m_Size;
      largest = static_cast<int>(t.count);
    }
    t.size[t.count++] = e.m_Size;
  }
  if (largest >= 0) {
    g_doDivivivizLargestBank = static_cast<uint32_t>(largest);
    g_doDivivivizLargestBankSize = largestSize;
  }
  uint32_t table[1 + VR_ALLOC_MAX_BANKS] = {t.count, t.size[0], t.size[1]};
  if (t.count && vrAllocInit(table)) {
    uint8_t* area = static_cast<uint8_t*>(vrAllocGetBankArea(static_cast<int>(g_doDivivivizLargestBank)));
    if (area) core_MemInit(area, area + g_doDivivivizLargestBankSize);
  } else {
    std::printf("\nmemory: the profile's memory entries make no usable bank; the engine heap stays as it is\n");
  }
  return TARGET_GetLibraryNeeds();
}

int TARGET_GetLibraryNeeds() {
  vrKeyRepeatOn();
  picSettings& ps = g_doDivivivizPicSettings;
  ps.width = static_cast<uint32_t>(g_Profile.m_MaxTextureSize);
  ps.height = static_cast<uint32_t>(g_Profile.m_MaxTextureSize);
  ps.bytesPerPixel = static_cast<uint32_t>(g_Profile.m_MaxTextureBpp);
  picGetBufferSize(&ps);
  vadurovParams& rp = g_doDivivivizRenderParams;
  rp.textureHandles = static_cast<uint32_t>(g_Profile.m_MaxTextureHandles);
  rp.uvChannels = static_cast<uint32_t>(g_Profile.m_MaxUvChannels);
  rp.cachedVertexSize = static_cast<uint32_t>(g_Profile.m_MaxCacheVerticeSize);
  rp.displayLists = static_cast<uint32_t>(g_Profile.m_MaxDisplayList);
  rp.displayLists2D = static_cast<uint32_t>(g_Profile.m_MaxDisplayList2D);
  rp.projectors = 0;
  rp.depthCopyWidth = 0;
  rp.depthCopyHeight = 0;
  return static_cast<int>(vadurov_GetMemorySize(&rp));
}
