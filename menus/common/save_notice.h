// A screen's word on a failed save of the player's context. A screen that
// saves keeps one MenuSaveNotice: a save that fails shows a smaller text at
// the screen's notice place (one row per orientation, named by the screen)
// and is remembered, so the way out of the screen tries the save again; a
// failure the screen being left cannot show any more goes to the next
// screen (vivar_NoteUntoldSave), which tells it. A
// failed save changes nothing in memory and leaves the store's files as
// they were; the screens go on with what the player chose. Main thread.
#pragma once
#include "game/project/menu_base.h"

class zov_c2DText;

// The dictionary keys of the notices: the nickname screen's (Enter tries
// again), the other screens' (leaving the screen tries again), a failure
// with nothing left to try (the change was put back), and the saves found
// unreadable at start.
inline constexpr const char* kMenuSaveFailedKey = "SAVFAIL";
inline constexpr const char* kMenuSaveFailedLeaveKey = "SAVLEAV";
inline constexpr const char* kMenuSaveFailedPlainKey = "SAVPLN";
inline constexpr const char* kMenuSavesUnreadableKey = "SAVUNRD";

// Where a screen shows its notice: the row of its centre in each
// orientation, on the screens' centre column, and its size (smaller than
// the screens' titles and texts: a word beside them). Its lines wrap
// inside the portrait width less a margin on each side. A screen whose
// centre column is full in landscape names a column at its side instead
// (its centre and width, the lines wrapping inside it).
struct MenuNoticePlace {
  float portraitY;
  float landscapeY;
  float scale = 1.6f;
  float landscapeX = 0;      // 0: the centre column
  float landscapeWidth = 0;  // 0: the portrait width less the margins
};

class MenuSaveNotice {
 public:
  // Saves the context; a failure shows failedKey and is remembered. True
  // when the store holds the context.
  bool Save(MenuBase* screen, const MenuNoticePlace& place, const char* failedKey = kMenuSaveFailedLeaveKey);
  // For a save on the way out: saves, and true when the screen may go:
  // the save held, or it failed again after its failure was shown (then
  // handed on as untold: vivar_NoteUntoldSave, which the next screen that
  // can tells). A first failure is shown and the screen stays (false).
  bool SaveOrStay(MenuBase* screen, const MenuNoticePlace& place, const char* failedKey = kMenuSaveFailedLeaveKey);
  // The same for a save made by the caller, given its store result code.
  bool ResultOrStay(MenuBase* screen, const MenuNoticePlace& place, int saveResult,
                    const char* failedKey = kMenuSaveFailedLeaveKey);
  // Tells a save made by the caller (its store result code): a failure
  // is shown and remembered. True when the store holds the context.
  bool Told(MenuBase* screen, const MenuNoticePlace& place, int saveResult,
            const char* failedKey = kMenuSaveFailedLeaveKey);
  // On a way out that does not save by itself: a failed save is tried once
  // more; when it fails again it is handed on as untold (the screen being
  // left can no longer show it).
  void RetryIfFailed();
  // A save that a screen left behind untold (vivar_UntoldSaveFailed) is
  // tried once per visit and a failure shown here; screens call it every
  // frame (a failure left by a screen just gone arrives after Create).
  void TellUntold(MenuBase* screen, const MenuNoticePlace& place);
  // Shows a notice (a dictionary key) at the place; the text is made the
  // first time.
  void Show(MenuBase* screen, const MenuNoticePlace& place, const char* key);
  // Keeps the notice at its place for the current orientation (screens call
  // it every frame, as they place their other items).
  void Place(const MenuNoticePlace& place);
  // The last save failed (and was shown).
  bool Failed() const { return failed_; }
  // The notice's text item (null until one is shown).
  zov_c2DText* Text() const { return text_; }
  // Destroys the text with the screen's other items.
  void Release(MenuBase* screen);

 private:
  zov_c2DText* text_ = nullptr;
  bool failed_ = false;
};

// The notice's name among the screen's items.
inline constexpr const char* kMenuNoticeItemName = "Notice";
