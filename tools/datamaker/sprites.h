// Every sprite of the game other than the cards and fonts: buttons (two
// frames), keyboard keys, the "Interface" icons, backdrops and their tiles,
// icons and pictures. Each becomes one frame set "<name>.tex".
#pragma once
#include <string>
#include <vector>

#include "tools/datamaker/dico.h"
#include "tools/datamaker/frameset.h"

namespace datamaker {

struct SpriteSet {
  std::string name;
  std::vector<Frame> frames;
};

std::vector<SpriteSet> ButtonSprites();    // buttons, ticks, keys, "Interface"
std::vector<SpriteSet> BackdropSprites();  // the five backdrops and their tiles
std::vector<SpriteSet> IconSprites();      // single-frame icons and markers
std::vector<SpriteSet> PictureSprites();   // logo, levels, lessons, game icons
// The manual's pictures that hold words ("contrat", "lobby"), drawn in each
// dictionary's language as "<name><suffix>" ("contratGE"); the French ones
// also under the plain name.
std::vector<SpriteSet> WordedPictureSprites(const std::vector<Dictionary>& dictionaries);
const std::vector<std::string>& WordedPictures();
// The icon sprites of the other card games shown by the "others" screen.
const std::vector<std::string>& OtherGameIcons();

// A backdrop picture (768 x 1024) by its name, drawn at any size.
Canvas DrawBackdrop(const std::string& name, int width, int height);

}  // namespace datamaker
