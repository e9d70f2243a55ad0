// The bitmap fonts and their list "Fontes.bin". Each font is a frame set
// "<label>.tex" with one frame per character (white letters with a dark
// outline, the line in a box 1.4 lines high, its middle about 48 pixels
// below the box's top, the hotspot at the box's top left). The
// list's root "Fontes" has "NbFonte" and one leaf child "Fonte" per font
// with "Label", "TexFile" (the frame set), "UseOffsetX" 1 and "NbChars";
// the leaf's data is the character text: byte i is drawn by frame i.
#pragma once
#include <string>
#include <vector>

#include "tools/datamaker/frameset.h"

namespace datamaker {

struct FontMade {
  std::string label;
  std::string characters;  // Latin-1, frame order
  std::vector<Frame> frames;
};

// The characters every font holds: "?" first (absent bytes show frame 0),
// then the printable ASCII and Latin-1 bytes.
std::string FontCharacters();

// Makes "fira", "firaBold" and "firaBlack" and "Fontes.bin" in the folder.
// False when a font lacks a glyph for a byte of `used` (the dictionaries'
// bytes) other than the blanks and line ends the text layout handles itself.
bool MakeFonts(const std::string& folder, const std::string& used, std::vector<FontMade>* made,
               std::string* error);

}  // namespace datamaker
