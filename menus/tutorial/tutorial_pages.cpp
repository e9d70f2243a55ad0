/*
 * Holds the tutorial's page logic apart from any screen item: the choice of manual, page counts
 * and text keys, where Back and Next lead, the arrow's steps and a line wrapper. The functions
 * work only on what the caller passes in and on constant tables, so the screen owns the page
 * number and the arrow state. Pages count from 0.
 */
#include "menus/tutorial/tutorial_pages.h"

#include <cstring>
#include <string>

#include "game/project/menu_places.h"

namespace {
// The index is the page, and the keys do not run in number order: pages 6 and 7 use TR214 and
// TR215, then page 8 goes on with TR173.
const char* const kRulesTexts[MenuTutorialRulesPages] = {"TR167", "TR168", "TR169", "TR170", "TR171",
                                                         "TR172", "TR214", "TR215", "TR173", "TR174",
                                                         "TR175", "TR176", "TR177"};
const char* const kOnlineTexts[MenuTutorialOnlinePages] = {"TR180", "TR181", "TR182", "TR183"};
enum { ArrowSteps = 5, ArrowFrames = 32 };
}  // namespace

int32_t menus_TutorialManual(int32_t pageParameter) {
  return pageParameter == MenuTutorialOnline ? MenuTutorialOnline : MenuTutorialRules;
}

int32_t menus_TutorialPageCount(int32_t manual) {
  return manual == MenuTutorialOnline ? MenuTutorialOnlinePages : MenuTutorialRulesPages;
}

const char* menus_TutorialPageText(int32_t manual, int32_t page) {
  if (page < 0 || page >= menus_TutorialPageCount(manual)) return nullptr;
  return manual == MenuTutorialOnline ? kOnlineTexts[page] : kRulesTexts[page];
}

int32_t menus_TutorialBack(int32_t page) { return page > 0 ? page - 1 : 0; }

int32_t menus_TutorialNext(int32_t manual, int32_t page) {
  int32_t last = menus_TutorialPageCount(manual) - 1;
  if (page < last) return page + 1;
  return manual == MenuTutorialOnline ? last : 0;
}

bool menus_TutorialBackShown(int32_t, int32_t page) { return page > 0; }

bool menus_TutorialNextShown(int32_t manual, int32_t page) {
  return manual != MenuTutorialOnline || page < MenuTutorialOnlinePages - 1;
}

void menus_TutorialArrowFrame(MenuTutorialArrow* arrow) {
  // The counter has to pass 32, so a step lasts 33 calls, and the five steps take 165 calls before
  // step returns to 0.
  if (++arrow->counter > ArrowFrames) {
    arrow->counter = 0;
    if (++arrow->step >= ArrowSteps) arrow->step = 0;
  }
}

void menus_TutorialArrowPlace(const MenuTutorialArrow& arrow, bool landscape, int32_t* x, int32_t* y) {
  const VivarTutorialArrowPath& path = VivarTutorialArrowPathOf[landscape ? 1 : 0];
  *x = path.x;
  *y = path.firstY + path.stepY * arrow.step;
}

// Works from the end of the text backwards and writes the last piece first. With width 5, "ab cd
// ef" gives the piece "cd ef", cut at its blank to " ef"; then "ab cd" fits whole, so out holds "
// ef", a newline, "ab cd" and a newline. Width counts bytes.
void menus_TutorialWrapText(const char* text, int32_t width, char* out, size_t outSize) {
  if (!outSize) return;
  out[0] = 0;
  if (!text || width < 1) return;
  std::string rest(text);
  std::string built;
  while (!rest.empty()) {
    size_t start = rest.size() > static_cast<size_t>(width) ? rest.size() - width : 0;
    std::string piece = rest.substr(start);
    size_t cut = 0;
    if (start > 0) {
      // Just after a punctuation mark inside the piece, else at its first blank.
      size_t mark = piece.find_first_of(",.;");
      // A mark at the very end of the piece is not used, since cutting after it would leave an
      // empty line and remove nothing from rest, and the loop would not end.
      if (mark != std::string::npos && mark + 1 < piece.size()) {
        cut = mark + 1;
      } else {
        size_t blank = piece.find(' ');
        if (blank != std::string::npos) cut = blank;
      }
    }
    built += piece.substr(cut);
    built += '\n';
    rest.erase(start + cut);
  }
  // Text too long for out is cut short to leave room for the final zero. The early return for
  // outSize 0 keeps the subtraction from wrapping.
  size_t keep = built.size() < outSize - 1 ? built.size() : outSize - 1;
  std::memcpy(out, built.data(), keep);
  out[keep] = 0;
}
