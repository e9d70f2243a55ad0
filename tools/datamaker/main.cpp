// vivar_datamaker: makes the game's data from the sources in data/ and its
// own drawing and synthesis.
//   vivar_datamaker <source folder> <static folder> <resource folder> [<contact sheet.png>]
// The static folder receives what the program needs before it mounts its
// resource archive (the dictionaries, the font list and the fonts); the
// resource folder everything else (cards, sprites, the splash, the effects).
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/datamaker/cards.h"
#include "tools/datamaker/contact_sheet.h"
#include "tools/datamaker/dico.h"
#include "tools/datamaker/fonts.h"
#include "tools/datamaker/glyphs.h"
#include "tools/datamaker/jobs.h"
#include "tools/datamaker/sounds.h"
#include "tools/datamaker/sprites.h"
#include "tools/datamaker/textures.h"
#include "tools/toolfiles/tool_files.h"

namespace {
size_t Pixels(const datamaker::SpriteSet& s) {
  size_t n = 0;
  for (const datamaker::Frame& f : s.frames) n += static_cast<size_t>(f.picture.Width()) * f.picture.Height();
  return n;
}

int Fail(const std::string& error) {
  std::fprintf(stderr, "vivar_datamaker: %s\n", error.c_str());
  return 1;
}
}  // namespace

int main(int argc, char** argv) {
  using namespace datamaker;
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: vivar_datamaker <source folder> <static folder> <resource folder> [<sheet.png>]\n");
    return 2;
  }
  const std::string source = argv[1], staticDir = argv[2], resourceDir = argv[3];
  std::string error, table, languages;
  if (!toolfiles::ReadAll((source + "/dico/Dico.tsv").c_str(), &table) ||
      !toolfiles::ReadAll((source + "/dico/languages.txt").c_str(), &languages))
    return Fail("cannot read " + source + "/dico/Dico.tsv or languages.txt");
  std::vector<Dictionary> dictionaries;
  if (!ReadDictionaries(table, languages, &dictionaries, &error)) return Fail("Dico.tsv: " + error);
  for (const Dictionary& d : dictionaries)
    if (!WriteDictionary(staticDir, d, &error)) return Fail(error);

  if (!GlyphsInit(&error)) return Fail(error);
  std::vector<FontMade> fonts;
  if (!MakeFonts(staticDir, UsedBytes(dictionaries), &fonts, &error)) return Fail(error);

  // Drawing first (one thread: FreeType), then the encoding and writing
  // of every file on a few threads.
  SpriteSet cards{"vivar", CardFrames()};
  std::vector<SpriteSet> sets;
  for (auto* make : {ButtonSprites, BackdropSprites, IconSprites, PictureSprites})
    for (SpriteSet& s : make()) sets.push_back(std::move(s));
  for (SpriteSet& s : WordedPictureSprites(dictionaries)) sets.push_back(std::move(s));
  const Canvas splash = DrawSplash();
  const Canvas sheet = argc == 5 ? DrawContactSheet(sets, cards, fonts) : Canvas();
  // The largest pictures first, so that no long job starts last.
  std::vector<const SpriteSet*> order = {&cards};
  for (const SpriteSet& s : sets) order.push_back(&s);
  std::stable_sort(order.begin(), order.end(), [](const SpriteSet* a, const SpriteSet* b) {
    return Pixels(*a) > Pixels(*b);
  });
  std::vector<Job> jobs;
  if (argc == 5) jobs.push_back([&](std::string* e) { return WritePng(argv[4], sheet, e); });
  jobs.push_back([&](std::string* e) { return WriteTextures(resourceDir, splash, e); });
  for (const SpriteSet* s : order)
    jobs.push_back([&resourceDir, s](std::string* e) { return WriteFrameSet(resourceDir, s->name, s->frames, e); });
  jobs.push_back([&](std::string* e) { return MakeSounds(resourceDir, e); });
  if (!RunJobs(jobs, 4, &error)) return Fail(error);
  GlyphsDone();
  std::printf("vivar_datamaker: %zu dictionaries, %zu fonts, %zu frame sets, %zu effects\n", dictionaries.size(),
              fonts.size(), sets.size() + 1, EffectNames().size());
  return 0;
}
