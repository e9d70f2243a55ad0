// Fonts for the text tests: frame sets of N frames cut from one picture
// (frame i is 4 + i wide and 10 + i tall, hotspot (2, 5)) and a font
// description file listing them, written with the parameter-file writer.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/scenes/scene_2d.h"
#include "scene/task/factory.h"
#include "scene/text/font_list.h"
#include "tests/scene/scene_files.h"

namespace fontfiles {

struct Font {
  std::string label;
  int frames;
  std::string characters;
};

class FontFiles : public SceneFiles {
 protected:
  void SetUp() override {
    SceneFiles::SetUp();
    scene_ = static_cast<zov_c2DScene*>(registry_->CreateLayer(1));
    ASSERT_NE(scene_, nullptr);
    core_SetCurrentScene(scene_);
    Write("glyphs.tga", scenefiles::Tga(256, 32, 32));
  }
  void TearDown() override {
    core_FontListFree();
    core_SetCurrentScene(nullptr);
    registry_->DestroyLayer(scene_);
    SceneFiles::TearDown();
  }
  void WriteFrameSet(const std::string& name, int frames) {
    std::vector<uint8_t> e;
    for (int i = 0; i < frames; ++i) scenefiles::Entry(&e, 0, i * 20, 0, uint16_t(4 + i), uint16_t(10 + i), 2, 5);
    ASSERT_TRUE(scenefiles::WriteTex(Path(name + ".tex"), {{"NbSprites", std::to_string(frames)}},
                                     {Path("glyphs.tga")}, e));
  }
  // The frame sets and "Fontes.bin" over them; nbChars -1 writes the
  // characters' length.
  void WriteFonts(const std::vector<Font>& fonts, int nbChars = -1) {
    paramwriter::Node root;
    root.name = "Fontes";
    root.fields = {{"NbFonte", std::to_string(fonts.size())}};
    for (const Font& f : fonts) {
      WriteFrameSet(f.label, f.frames);
      paramwriter::Node entry;
      entry.name = "Fonte";
      entry.leaf = true;
      entry.fields = {{"Label", f.label},
                      {"TexFile", Path(f.label + ".tex")},
                      {"UseOffsetX", "1"},
                      {"NbChars", std::to_string(nbChars < 0 ? int(f.characters.size()) : nbChars)}};
      entry.data.assign(f.characters.begin(), f.characters.end());
      root.children.push_back(entry);
    }
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(paramwriter::Write(root, paramwriter::Options(), &bytes, &error)) << error;
    Write("Fontes.bin", bytes);
    ASSERT_TRUE(core_FontListLoad(Path("Fontes.bin").c_str()));
  }
  zov_c2DScene* scene_ = nullptr;
};

}  // namespace fontfiles
