// "MenuError": the failure the player must see, by an "Error" number or a
// "Messy" code under the general message. Building it removes the player's
// "game" row and own lobby table (from a worker: the screen shows at once). Its Ok (and Escape) ends the program for
// errors 1 to 3, else goes back to the main menu. Main thread only.
#pragma once
#include "game/project/menu_base.h"

class zov_c2DText;

extern uint8_t g_ErrorEscapeHandled;

class MenuError : public MenuBase {
 public:
  MenuError(zov_cCreator* creator, const char* name, const core_cParam* params);
  int Update() override;
  bool Create(int restart) override;
  void Stop() override;
  int OnKeyPressed(zov_MsgWord) override { return 1; }
  int OnButton(zov_cTask* button) override;
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) override {
    return MenuBase::OnMessage(code, a, b, c);
  }
  int32_t ErrorNumber() const { return m_Error; }

 private:
  void Leave();
  zov_cTask* m_Backdrop;
  zov_c2DText* m_Text;
  zov_cTask* m_Ok;
  zov_cTask* m_Connect;
  zov_cTask* m_Warning;
  uint8_t m_Flag;
  int32_t m_Error;
};

// The lobby's own-table removal with the program's state (the network
// game's thread, the service flag, the player identifier).
void menus_DeleteOwnTable();
