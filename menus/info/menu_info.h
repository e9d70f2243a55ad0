// The information screens: "MenuVersion" (a newer version, or with "Error"
// a message that returns to the main menu), "MenuScreen" (the orientation
// switch), "MenuIntro" (the service's introduction; Ok opens the web site
// and ends the program), "MenuFriends" (the game on other platforms) and
// "MenuOthers" (other card games). Main thread.
#pragma once
#include <cstdint>

#include "game/project/menu_base.h"
#include "menus/common/save_notice.h"
#include "scene/task/creator.h"

extern uint8_t g_VersionLeaving;
extern uint8_t g_ScreenLeaving;

// The common part: Create's backdrop and the stubs of every screen here.
class MenuInfoBase : public MenuBase {
 public:
  using MenuBase::MenuBase;
  int OnKeyPressed(zov_MsgWord) override { return 1; }
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) override {
    return MenuBase::OnMessage(code, a, b, c);
  }
  void Stop() override;

 protected:
  // MenuBase::Create, the fade switch, the view flag and (restart 0) the
  // backdrop.
  void CreateCommon(int restart);
  // Keeps an item for Stop.
  zov_cTask* Keep(zov_cTask* item);

  zov_cTask* m_Items[16] = {};
  int m_ItemCount = 0;

 public:
  zov_cTask* logo = nullptr;
};

class MenuVersion : public MenuInfoBase {
 public:
  using MenuInfoBase::MenuInfoBase;
  bool Create(int restart) override;
  int Update() override;
  int OnButton(zov_cTask* button) override;
  zov_cTask* picture = nullptr;
  zov_cTask* text = nullptr;
  zov_cTask* okButton = nullptr;
  int32_t error = 0;
};

class MenuScreen : public MenuInfoBase {
 public:
  using MenuInfoBase::MenuInfoBase;
  bool Create(int restart) override;
  int Update() override;
  int OnButton(zov_cTask* button) override;
  void Stop() override;
  zov_cTask* formatButton = nullptr;
  zov_cTask* title = nullptr;
  zov_cTask* quitButton = nullptr;
  // A "Format" the store did not take: told under the button, and the
  // screen stays with the orientation as it was.
  MenuSaveNotice saveNotice;
  static constexpr MenuNoticePlace kSaveNoticePlace = {2300.0f, 2300.0f};
};

class MenuIntro : public MenuInfoBase {
 public:
  using MenuInfoBase::MenuInfoBase;
  bool Create(int restart) override;
  int Update() override { return MenuBase::Update(); }
  int OnButton(zov_cTask* button) override;
  zov_cTask* text = nullptr;
  zov_cTask* okButton = nullptr;
  int32_t error = 0;
};

class MenuFriends : public MenuInfoBase {
 public:
  using MenuInfoBase::MenuInfoBase;
  bool Create(int restart) override;
  int Update() override;
  int OnButton(zov_cTask* button) override;
  zov_cTask* text = nullptr;
  zov_cTask* okButton = nullptr;
  zov_cTask* frames[2] = {};
  zov_cTask* platformButtons[5] = {};  // Android, Apple, Windows, Linux, OS X
};

class MenuOthers : public MenuInfoBase {
 public:
  using MenuInfoBase::MenuInfoBase;
  bool Create(int restart) override;
  int Update() override;
  int OnButton(zov_cTask* button) override;
  zov_cTask* text = nullptr;
  zov_cTask* okButton = nullptr;
  zov_cTask* gameButtons[5] = {};
};

extern zov_cCreatorOf<MenuVersion> g_MenuVersionCreator;
extern zov_cCreatorOf<MenuScreen> g_MenuScreenCreator;
extern zov_cCreatorOf<MenuIntro> g_MenuIntroCreator;
extern zov_cCreatorOf<MenuFriends> g_MenuFriendsCreator;
extern zov_cCreatorOf<MenuOthers> g_MenuOthersCreator;
