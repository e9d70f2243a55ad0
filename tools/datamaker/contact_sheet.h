// A contact sheet: every frame set's frames (the cards turned upright) with
// their names, and a sample line in each font, in one PNG for a person to
// look over.
#pragma once
#include <string>
#include <vector>

#include "tools/datamaker/fonts.h"
#include "tools/datamaker/sprites.h"

namespace datamaker {

Canvas DrawContactSheet(const std::vector<SpriteSet>& sets, const SpriteSet& cards,
                        const std::vector<FontMade>& fonts);

}  // namespace datamaker
