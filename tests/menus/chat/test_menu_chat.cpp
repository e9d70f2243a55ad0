// The chat screen without a server: typed keys fill the line and Enter
// echoes it in lower case, with the note that it did not go out (there is
// no server); the history shows in the 15 line items; Escape leaves once
// and only while "Quitter" shows.
#include "menus/chat/menu_chat.h"

#include <cstring>

#include "../screen_fixture.h"
#include "scene/text/text_item.h"

namespace {

using screentest::ScreenTest;

class ChatScreen : public ScreenTest<MenuChat> {
 protected:
  void SetUp() override {
    vivar_ContextSetDefaults(&g_VivarContext, "LINchat");
    std::memset(g_VivarChat.history, 0, sizeof g_VivarChat.history);
    g_ChatLogged = 0;
    Open(&g_MenuChatCreator, "MenuChat");
  }
  void TearDown() override {
    g_ChatLogged = 0;
    ScreenTest<MenuChat>::TearDown();
  }
  // One frame with key released.
  void Key(int code) {
    vrKeySetBit(code);
    vrKeyFlush();
    screen->Update();
  }
  std::string Text(zov_cTask* item) {
    zov_c2DText* text = dynamic_cast<zov_c2DText*>(item);
    return text ? text->GetText().Text() : "<none>";
  }
};

TEST_F(ChatScreen, TypedLineEchoedInLowerCaseAndToldNotSent) {
  // Logged or not, a line that cannot go out is shown and said to be unsent.
  for (uint8_t logged : {0, 1}) {
    std::memset(g_VivarChat.history, 0, sizeof g_VivarChat.history);
    g_ChatLogged = logged;
    for (int code : {'S', 'A', 'L', 'U', 'T'}) Key(code);
    EXPECT_EQ(screen->typed.length, 5);
    Key(MenuKeyBackspace);
    EXPECT_EQ(screen->typed.length, 4);
    Key(MenuKeyEnter);
    std::string expected = "<TR110> salu" + std::string(36, ' ');
    EXPECT_EQ(std::string(g_VivarChat.history[1]), expected);
    EXPECT_STREQ(g_VivarChat.history[0], "CHAT_01");
    screen->Update();
    EXPECT_EQ(Text(screen->lines[1]), expected);
    EXPECT_EQ(Text(screen->lines[0]), "CHAT_01");
    EXPECT_EQ(Text(screen->typedText), std::string(40, ' '));
    Key(MenuKeyEnter);  // an all-blank line is not sent
    EXPECT_STREQ(g_VivarChat.history[2], "");
  }
}

TEST_F(ChatScreen, EscapeOnceAndOnlyWhileQuitterShows) {
  gui_SetItemNodeActive(screen->quitButton, 0);
  EscapeFrames(1);
  EXPECT_TRUE(parent->switches.empty());
  gui_SetItemNodeActive(screen->quitButton, 1);
  EscapeFrames(3);
  EXPECT_EQ(parent->Screens(), std::vector<std::string>{"MenuPrincipal"});
  screen->OnButton(screen->quitButton);
  EXPECT_EQ(parent->switches.size(), 2u);
  g_VivarContext.landscape = 1;
  screen->Update();
  EXPECT_EQ(Y(screen->quitButton), 3276.0f);
  EXPECT_EQ(Y(screen->lines[2]), 1808.0f - 160.0f);
}

}  // namespace
