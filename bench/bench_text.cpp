// Texts: the layout of one 128-letter line (words of six letters, no zone
// and a 500-unit zone), and one frame of the chat screen's 15 full lines of
// text items in the data maker's font through the scene and the drawing
// device over do-nothing GL entry points (the engine's own CPU time), from
// the layers' tree update (DrawLayers) through the device's frame
// (BeginFrame).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files/framework_files.h"
#include "core/params/param.h"
#include "picture/picture.h"
#include "platform/gl/gl_loader.h"
#include "platform/gl/gl_table.h"
#include "render/render_internal.h"
#include "render/vadurov.h"
#include "scene/camera/camera.h"
#include "scene/device/draw_device_2d.h"
#include "scene/device/display_device.h"
#include "scene/resources/res_registry.h"
#include "scene/scenes/scene_2d.h"
#include "scene/task/creator.h"
#include "scene/task/factory.h"
#include "scene/text/font_list.h"
#include "scene/text/text_item.h"
#include "scene/text/text_layout.h"
#include "scene/device/view_2d.h"
#include "tools/datamaker/fonts.h"
#include "tools/datamaker/glyphs.h"

namespace {

class Glyphs : public zov_cGlyphSource {
 public:
  // Widths run from 14 to 21 and vary with the letter: 'a' (97) gives 15, 'g' (103) gives 21 and
  // 'h' (104) gives 14. The widest equals the fontWidth that BM_LayoutLine128 sets.
  int32_t GetGlyphWidth(uint8_t c) const override { return 14 + (c & 7); }
};

// Gives exactly the asked number of characters, spaces counted. Every seventh place is a space and
// the others take their letter from their position, so the text begins "abcdef hijklm", the g lost
// to the space. Line(128) holds 110 letters and 18 spaces; 0 or less gives an empty string.
std::string Line(int letters) {
  std::string s;
  while (static_cast<int>(s.size()) < letters) {
    if (!s.empty() && s.size() % 7 == 6) s += ' ';
    else s += static_cast<char>('a' + s.size() % 26);
  }
  return s;
}

// Settings and text are made before the loop, so only the layout call is timed. The argument is
// the zone width, 0 for no zone. r is reused, and the lines counter reads what the last pass left
// in it.
void BM_LayoutLine128(benchmark::State& state) {
  static const Glyphs glyphs;
  zov_TextLayoutSettings s = zov_DefaultLayoutSettings();
  s.fonts[0] = &glyphs;
  s.fontCount = 1;
  s.fontWidth = 21;
  s.fontHeight = 30;
  s.spaceWidth = 10;
  s.zoneWidth = static_cast<uint16_t>(state.range(0));
  s.zoneHeight = 4000;
  s.justifyX = ZOV_JUSTIFY_CENTRE;
  const std::string text = Line(128);
  zov_TextLayoutResult r;
  for (auto _ : state) {
    zov_LayoutText(text.c_str(), s, &r);
    benchmark::DoNotOptimize(r.width);
  }
  state.counters["lines"] = r.lines;
  state.SetItemsProcessed(state.iterations() * 128);
}
BENCHMARK(BM_LayoutLine128)->Arg(0)->Arg(500);

// The parent task the 15 text items are attached to. Its Update does nothing, so the tree adds
// hardly any work besides the texts themselves.
class Holder : public zov_cTask {
 public:
  Holder(zov_cCreator* c, const char* n, const core_cParam* p) : zov_cTask(c, n, p) {}
  int Update() override { return 0; }
  bool Create(int restart) override { return MarkStarted(restart); }
  void Stop() override { zov_cTask::Stop(); }
};
zov_cCreatorOf<Holder> g_holderCreator("Holder");

// block and pictures back the renderer and the picture library, which are handed raw pointers into
// them: neither vector may be resized or freed once Build has run.
struct ChatWorld {
  std::vector<uint8_t> block, pictures;
  zov_cResRegistry* registry = nullptr;
  zov_c2DScene* scene = nullptr;
  Holder* holder = nullptr;
  int letters = 0;

  // The order matters: both libraries get their memory first, the fonts are made before the font
  // list is loaded, and the creators are registered before one is looked up by name. False means
  // that the fonts could not be made or loaded. Call it once per world, as it adds to letters and
  // a second call would count on from the first.
  bool Build() {
    vrClearGLEntryPoints();
    vadurovParams params = {};
    params.textureHandles = 16;
    params.uvChannels = 2;
    // Works out memorySize from the counts set above, so they must be set before it.
    // picGetBufferSize below does the same for bufferSize.
    vadurov_GetMemorySize(&params);
    block.assign(params.memorySize + 64, 0);
    params.memory = block.data();
    vadurov_Init(&params);
    picSettings ps = {};
    ps.width = ps.height = 2048;
    ps.bytesPerPixel = 4;
    picGetBufferSize(&ps);
    pictures.assign(ps.bufferSize, 0);
    ps.memory = pictures.data();
    picInit(&ps);
    core_ParamPoolInit(8000, 0);
    const std::string dir = (std::filesystem::temp_directory_path() / "vivar_bench_text").string();
    std::filesystem::create_directories(dir);
    std::vector<datamaker::FontMade> fonts;
    std::string error;
    if (!datamaker::GlyphsInit(&error) || !datamaker::MakeFonts(dir, "", &fonts, &error)) {
      std::fprintf(stderr, "bench_text: %s\n", error.c_str());
      return false;
    }
    datamaker::GlyphsDone();
    core_FileSetBaseFolder((dir + "/").c_str());
    registry = new zov_cResRegistry2D();
    zov_c2DDrawDevice* device = zov_cResRegistry::GetDevice();
    device->MakeManagers2D();
    auto* display = new zov_c2DDisplay();
    display->SetSize(768, 1024);
    device->RegisterDisplay(display, 1);
    scene = static_cast<zov_c2DScene*>(registry->CreateLayer(1));
    core_SetCurrentScene(scene);
    zov_c2DView* view = display->AddView(nullptr, 0, 0, 0, 768, 1024, 0);
    zov_cCamera* camera = scene->CreateCamera(0);
    // Four camera units to one view pixel on both axes: 3072 / 768 and 4096 / 1024.
    camera->SetSize(3072, 4096);
    view->SetEntry(camera, 0);
    if (!core_FontListLoad("Fontes.bin")) return false;
    core_RegisterCreators();
    holder = new Holder(&g_holderCreator, "chat", nullptr);
    holder->Create(0);
    // 15 lines of the chat's width in the game's font, at half size.
    zov_cCreator* textCreator = core_CreatorFind("2DText");
    for (int i = 0; i < 15; ++i) {
      core_cParam p;
      p.SetField("Fonte", "fira");
      p.SetField("Scale", "0.5");
      p.SetField("PosX", "-1500");
      // Lines lie 240 units apart, from -1800 to -1800 + 14 * 240 = 1560.
      p.SetField("PosY", std::to_string(-1800 + i * 240).c_str());
      auto* t = static_cast<zov_c2DText*>(textCreator->Create("line", &p));
      holder->Attach(t, 1);
      t->Create(0);
      t->SetText(("Joueur" + std::to_string(i) + ": " + Line(100)).c_str(), true);
      // Sums what the items say they show, not the string lengths; BM_ChatScreenFrame holds the
      // sprite count against this total.
      letters += t->GetLettersShown();
    }
    return true;
  }
  void Frame() {
    zov_cResRegistry::DrawLayers();
    zov_cResRegistry::BeginFrame();
  }
};

// Serves both glActiveTextureARB and glClientActiveTextureARB, as each takes one GLenum. The
// parameters must match the GL prototypes, since the functions are stored through a cast that
// hides a mismatch from the compiler.
void NoUnit(GLenum) {}
void NoMultiTexCoord(GLenum, GLfloat, GLfloat) {}

void BM_ChatScreenFrame(benchmark::State& state) {
  // The library may call this function several times while it looks for an iteration count. The
  // statics keep one world for all the calls, and a failed build stays failed.
  static ChatWorld world;
  static bool built = world.Build();
  if (!built) {
    state.SkipWithError("no fonts");
    return;
  }
  vrGLExt.glActiveTextureARB = reinterpret_cast<vrGLProc>(NoUnit);
  vrGLExt.glClientActiveTextureARB = reinterpret_cast<vrGLProc>(NoUnit);
  vrGLExt.glMultiTexCoord2fARB = reinterpret_cast<vrGLProc>(NoMultiTexCoord);
  g_vadurov.pathLevel = 1;
  // ORed in, so repeated calls leave the same value.
  g_vadurov.caps.wordA |= 2u << VADUROV_CAPS_A_UNITS_SHIFT;
  // One untimed frame first, to check that each shown letter became one sprite. Without the check,
  // a scene that drew nothing would pass as a very fast one.
  world.Frame();
  const uint32_t drawn = zov_cResRegistry::GetDevice()->GetSpriteCount();
  if (drawn != static_cast<uint32_t>(world.letters)) {
    state.SkipWithError(("letters drawn " + std::to_string(drawn) + " of " + std::to_string(world.letters)).c_str());
    return;
  }
  for (auto _ : state) world.Frame();
  state.counters["letters"] = world.letters;
  state.SetItemsProcessed(state.iterations() * world.letters);
}
BENCHMARK(BM_ChatScreenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
