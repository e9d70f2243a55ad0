// Library start-up: renderer, picture library and sound layer, each over a
// block from the bank the profile names for it, then the input devices and
// the system information.
#include <cstdio>
#include <cstdlib>

#include "app/framework.h"
#include "render/vadurov.h"
#include "sound/layer/vorozu.h"
#include "core/memory/allocator.h"
#include "core/util/diagnostics.h"
#include "core/framework/frame_figures.h"
#include "core/framework/framework_input.h"
#include "core/util/math_tables.h"
#include "core/memory/mem_banks.h"
#include "core/params/profile.h"
#include "core/util/random.h"
#include "core/framework/start_trace.h"
#include "core/framework/system_info.h"
#include "platform/window/glfw.h"

doDivivivizLibraryState g_doDivivivizLibraries = {0, 0, 0, 0};
vrSystemInfo g_doDivivivizSystemInfo;

namespace {
// Takes the library's block from every bank whose memory entry names it;
// the last one is kept. 0 when a block could not be had: the size comes from
// the profile, so a bank too small for it fails the library, never the
// program (the largest bank is the engine heap, whose plain allocation would
// stop the program).
int LibraryBlock(uint8_t container, uint32_t size, void** block) {
  *block = nullptr;
  for (uint32_t i = 0; i < g_doDivivivizBanks.count && i < CORE_PROFILE_MAX_MEM_ENTRIES; ++i) {
    if (!(g_Profile.m_MemEntries[i].m_Containers & container)) continue;
    void* p = i == g_doDivivivizLargestBank ? core_MemAllocOrNull(size) : vrAlloc(static_cast<int>(i), size);
    if (!p) return 0;
    *block = p;
  }
  return 1;
}

void SeedFromClock() {
  uint32_t ms = static_cast<uint32_t>(static_cast<int64_t>(glfwGetTime() * 1000.0));
  std::srand(ms);
  vrRandSeed(ms);
}
}  // namespace

int TARGET_InitRasteriser() {
  vadurovParams& rp = g_doDivivivizRenderParams;
  rp.memorySize += static_cast<uint32_t>(g_Profile.m_ExtraTextureMemorySize);
  void* block;
  if (!LibraryBlock(CORE_MEM_RASTERISER, rp.memorySize, &block)) return 0;
  rp.memory = block;
  // The accumulation test waits until the first frame is on screen (see
  // doDivivivizFrame): nothing before it reads the test's bit.
  vadurov_DeferAccumTest(1);
  return vadurov_Init(&rp);
}

int TARGET_InitPictureLib() {
  picSettings& ps = g_doDivivivizPicSettings;
  void* block;
  if (!LibraryBlock(CORE_MEM_PICTURELIB, ps.bufferSize, &block)) return 0;
  ps.memory = block;
  return picInit(&ps);
}

int TARGET_InitVorozu() {
  VorozuMemory record;
  record.musicSize = static_cast<uint32_t>(g_Profile.m_MusicSize);
  record.totalSize = static_cast<uint32_t>(g_Profile.m_SoundSize);
  // Music carved out of more than the whole would make the sample pool run
  // past the block: a budget the sound layer cannot have.
  if (g_Profile.m_MusicSize < 0 || record.musicSize > record.totalSize) return 0;
  record.sampleSize = record.totalSize - record.musicSize;
  void* block;
  if (!LibraryBlock(CORE_MEM_VOROZU, record.totalSize, &block)) return 0;
  record.memory = block;
  Vorozu_SetupMemory(&record);
  // The device is opened once the first frame is on screen (doDivivivizFrame):
  // OpenAL and its back ends would load now beside the GL driver, behind
  // the same loader lock, and hold back the window.
  return Vorozu_InitDeviceLater(44100, 0, 1, 0, 0, 16, 16) != 0;
}

void TARGET_configure() {
  vrMathInitTables();
  vrSetFloatControl();
  // A library that fails is left unused; the input devices are set up
  // whatever happened, so the program keeps its keyboard and mouse.
  g_doDivivivizLibraries.rasteriser = TARGET_InitRasteriser() ? 1 : 0;
  vrStartTrace("renderer");
  if (!g_doDivivivizLibraries.rasteriser) {
    std::printf("\nfatal error: failed Vadurov initialisation!\n");
  } else {
    g_doDivivivizLibraries.pictureLib = TARGET_InitPictureLib() ? 1 : 0;
    vrStartTrace("picture library");
    if (!g_doDivivivizLibraries.pictureLib) {
      std::printf("\nfatal error: failed PictureLib initialisation!\n");
    } else {
      g_doDivivivizLibraries.vorozu = TARGET_InitVorozu() ? 1 : 0;
      vrStartTrace("sound layer");
      if (!g_doDivivivizLibraries.vorozu) std::printf("\nfatal error: failed Vorozu initialisation!\n");
    }
  }
  core_InputInit();
  g_doDivivivizLibraries.input = 1;
  vrStartTrace("input devices");
  vrGetSystemInfo(&g_doDivivivizSystemInfo);
  vrStartTrace("system information");
  core_Trace("TARGET_configure END\n");
}

void doDivivivizCoreInit() {
  SeedFromClock();
  TARGET_configure();
  SeedFromClock();
  core_InputReset();
}
