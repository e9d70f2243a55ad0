// "MenuCreation": the player who opens a new online table chooses how long
// the game lasts. Each of the four length buttons switches to "MenuLobby"
// with the integer "Create" (1 four deals, 2 ten deals, 3 first to 500
// points, 4 first to 1000 points); "Quitter" and Escape go back to
// "MenuPrincipal". The item names "Manche10" and "Manche4" do not match
// their lengths: the dictionary text and the "Create" value decide.
// Opened while the service is not in use, it starts the login's ping again
// (service_rejoin.h) for the lobby that follows. Main thread only.
#pragma once
#include "game/project/menu_base.h"
#include "scene/task/creator.h"

// The four length buttons, top to bottom.
struct MenuCreationChoice {
  const char* item;
  const char* text;
  int create;
};
extern const MenuCreationChoice kMenuCreationChoices[4];

extern uint8_t g_CreationLeaving;

class MenuCreation : public MenuBase {
 public:
  MenuCreation(zov_cCreator* creator, const char* name, const core_cParam* params);
  bool Create(int restart) override;
  int Update() override;
  void Stop() override;
  int OnKeyPressed(zov_MsgWord) override { return 1; }
  int OnButton(zov_cTask* button) override;
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) override {
    return MenuBase::OnMessage(code, a, b, c);
  }

  zov_cTask* logo;
  zov_cTask* lengthButtons[4];
  zov_cTask* quitButton;

 private:
  void SwitchTo(const char* screen, const core_cParam* params);
};

extern zov_cCreatorOf<MenuCreation> g_MenuCreationCreator;
