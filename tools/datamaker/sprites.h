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

// A backdrop's pattern by its name, drawn whole at any size (the tiles, the
// splash).
Canvas DrawBackdrop(const std::string& name, int width, int height);
// A backdrop as the screens show it: the pattern drawn at portraitWidth x
// height in the middle of a picture width across, carried on over the two
// sides (columns left of and right of the middle continue it, not repeat
// or stretch its edge). DrawBackdrop is the case width == portraitWidth.
Canvas DrawWideBackdrop(const std::string& name, int portraitWidth, int width, int height);

}  // namespace datamaker
