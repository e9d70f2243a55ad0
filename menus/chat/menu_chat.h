// "MenuChat": the chat channel's last 15 lines and a typed line of up to 40
// characters sent with Enter (see chat_line.h). A line entered while the
// client is not in the channel is shown with a note that it was not sent.
// Escape (while
// "Quitter" shows, once) and "Quitter" return to the main menu. Main
// thread.
#pragma once
#include <cstdint>

#include "game/chat/vivar_chat.h"
#include "game/project/menu_base.h"
#include "menus/chat/chat_line.h"
#include "scene/task/creator.h"

extern uint8_t g_ChatLeaving;

class MenuChat : public MenuBase {
 public:
  MenuChat(zov_cCreator* creator, const char* name, const core_cParam* params);
  bool Create(int restart) override;
  int Update() override;
  void Stop() override;
  int OnKeyPressed(zov_MsgWord) override { return 1; }
  int OnButton(zov_cTask* button) override;
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) override {
    return MenuBase::OnMessage(code, a, b, c);
  }

  zov_cTask* logo;
  zov_cTask* partText;
  zov_cTask* typedText;
  MenuChatLine typed;
  zov_cTask* lines[VivarChat::HistoryLines];
  zov_cTask* textBox;
  zov_cTask* quitButton;

 private:
  void ServeKeys();
};

extern zov_cCreatorOf<MenuChat> g_MenuChatCreator;
