// The support pages: "MenuSupport" (a 29-second pause with a donation
// button before online play; 10 s on it count as the day's support click),
// "MenuAdblocker" (the notice shown instead when the platform reports an
// advertising blocker), "MenuDonate" (the donation page after login) and
// "MenuMobile" (the same with the mobile text; it takes the player's own
// lobby table off the service). Main thread only.
#pragma once
#include "game/project/menu_base.h"
#include "game/project/menu_places.h"
#include "menus/support/support_clock.h"

class zov_c2DText;

// What the four pages share: backdrop, text, Ok and an optional donation
// button, and the kept "Create" parameter.
class MenuSupportPage : public MenuBase {
 public:
  MenuSupportPage(zov_cCreator* creator, const char* name, const core_cParam* params);
  void Stop() override;
  int OnKeyPressed(zov_MsgWord) override { return 1; }
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) override {
    return MenuBase::OnMessage(code, a, b, c);
  }

 protected:
  struct Layout {
    const char* okText;
    const VivarSupportPagePlaces* places;  // portrait, landscape
    const char* textName;
    const char* textKey;
    float textScale[2];
    const char* donateName;  // null: none
  };
  void Build(const Layout& layout);
  // Ok of the support and adblocker pages: to "MenuCreation" when "Create"
  // was not 0, else to "MenuLobby" with "Create" = 0.
  void GoOnline();
  void Donate();
  zov_cTask* m_Backdrop;
  zov_c2DText* m_Text;
  zov_cTask* m_Ok;
  zov_cTask* m_DonateButton;
  int32_t m_Create;
  uint8_t m_Flag;
};

class MenuSupport : public MenuSupportPage {
 public:
  MenuSupport(zov_cCreator* creator, const char* name, const core_cParam* params);
  bool Create(int restart) override;
  int Update() override;
  void Stop() override;
  int OnButton(zov_cTask* button) override;

 private:
  // The test-only report of the frame f (test_report.h).
  void Report(const MenuSupportFrame& f);
  zov_c2DText* m_Countdown;
  int32_t m_Counted;
  double m_StartTime;
  char m_Reported[8];  // the countdown last reported
  bool m_OkWasShown;   // Ok shown since the last frame's update
};

class MenuAdblocker : public MenuSupportPage {
 public:
  using MenuSupportPage::MenuSupportPage;
  bool Create(int restart) override;
  int Update() override { return MenuBase::Update(); }
  int OnButton(zov_cTask* button) override;
};

class MenuDonate : public MenuSupportPage {
 public:
  using MenuSupportPage::MenuSupportPage;
  bool Create(int restart) override;
  int Update() override;
  int OnButton(zov_cTask* button) override;
};

class MenuMobile : public MenuDonate {
 public:
  using MenuDonate::MenuDonate;
  bool Create(int restart) override;
};

// The clock the support pause reads (glfwGetTime unless a test sets one).
void menus_SetSupportClock(double (*clock)());
// Tests that run the program: the default clock runs rate times as fast
// (rate 0 or less: 1).
void menus_SetSupportClockRate(double rate);
