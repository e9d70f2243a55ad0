// "MenuPseudo": the player types the nickname (on-screen keyboard or the
// physical one). Confirming stores it in the context and saves the context;
// once the store holds it, the worker that writes it to the player's row
// starts, and the screen goes to the main menu at once. A save that fails
// is shown on the screen, which stays: the next confirmation tries again
// and goes on whatever the result, without telling the service a nickname
// the store does not hold. The screen also tells the player, once, that
// the saves found at start could not be read. Main thread only.
#pragma once
#include "game/project/menu_base.h"
#include "game/project/menu_places.h"
#include "menus/common/save_notice.h"
#include "menus/pseudo/nickname_edit.h"

class zov_c2DText;

class MenuPseudo : public MenuBase {
 public:
  MenuPseudo(zov_cCreator* creator, const char* name, const core_cParam* params);
  int Update() override;
  bool Create(int restart) override;
  void Stop() override;
  int OnKeyPressed(zov_MsgWord) override { return 1; }
  int OnButton(zov_cTask*) override { return 1; }
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) override {
    return MenuBase::OnMessage(code, a, b, c);
  }
  const MenuNickEdit& Edit() const { return m_Edit; }
  // Dictionary keys of the notices.
  static constexpr const char* kSaveFailedKey = kMenuSaveFailedKey;
  static constexpr const char* kUnreadableKey = kMenuSavesUnreadableKey;
  // The notices sit between the title and the nickname, small enough for
  // two lines there in every language.
  static constexpr MenuNoticePlace kNoticePlace = {VivarNickNoticeY[0], VivarNickNoticeY[1], 1.4f};

 private:
  // The test-only report of the keys read this frame (test_report.h).
  void ReportKeys(const MenuNickFrame& frame);
  void Confirm();
  void TellService();
  // Sizes the nickname to show whole in the window (menus_NickNameFitScale).
  void FitName();
  MenuSaveNotice m_Save;
  zov_cTask* m_Logo;
  zov_c2DText* m_Title;
  zov_c2DText* m_NameText;
  MenuNickEdit m_Edit;
};
