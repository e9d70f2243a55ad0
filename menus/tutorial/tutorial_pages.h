// The tutorial screen's paging: manual 0 (the rules, pages 0..12, "Next"
// past 12 wraps to 0) and manual 1 (online play, pages 0..3); each page's
// text; which of "Back" and "Next" a page shows; the arrow of manual 0's
// page 1, which steps through five places, 33 frames each; and the text
// wrapper kept with the screen.
#pragma once
#include <cstddef>
#include <cstdint>

enum { MenuTutorialRules = 0, MenuTutorialOnline = 1, MenuTutorialRulesPages = 13, MenuTutorialOnlinePages = 4 };

// The manual from the "Page" parameter: 1 for 1, 0 for anything else.
int32_t menus_TutorialManual(int32_t pageParameter);
int32_t menus_TutorialPageCount(int32_t manual);
// The page's dictionary text id; null outside the manual.
const char* menus_TutorialPageText(int32_t manual, int32_t page);
// "Back": page - 1, not below 0. "Next": page + 1; in manual 0 past 12 back
// to 0; in manual 1 not past the last page.
int32_t menus_TutorialBack(int32_t page);
int32_t menus_TutorialNext(int32_t manual, int32_t page);
// Whether the page shows "Back" / "Next".
bool menus_TutorialBackShown(int32_t manual, int32_t page);
bool menus_TutorialNextShown(int32_t manual, int32_t page);

// The moving arrow of manual 0's page 1: one frame's step.
struct MenuTutorialArrow {
  int32_t step;     // 0..4
  int32_t counter;  // frames
};
void menus_TutorialArrowFrame(MenuTutorialArrow* arrow);
// Its place for the step: portrait (1396, 500 + 167 step), landscape
// (1436, 880 + 124 step).
void menus_TutorialArrowPlace(const MenuTutorialArrow& arrow, bool landscape, int32_t* x, int32_t* y);

// Splits text from its end into pieces of at most width characters, each
// cut just after a ',', '.' or ';' inside the piece (not its last
// character), else at the piece's first blank, and writes them to out last
// piece first, each followed by a line feed. The output is cut to outSize.
void menus_TutorialWrapText(const char* text, int32_t width, char* out, size_t outSize);
