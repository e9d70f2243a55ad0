// The chat screen's typed line: 40 characters and the 41st ignored, the
// accepted keys, Backspace at 0, an all-blank line neither sent nor
// cleared, a line echoed in lower case after the "TR110" text.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "game/chat/vivar_chat.h"
#include "menus/chat/chat_line.h"

namespace {

std::string Typed(const MenuChatLine& line) { return std::string(line.text, line.length); }

TEST(ChatLine, FortyCharactersAndTheFortyFirstIgnored) {
  MenuChatLine line;
  menus_ChatLineClear(&line);
  EXPECT_EQ(std::string(line.text), std::string(40, ' '));
  for (int i = 0; i < 40; ++i) EXPECT_TRUE(menus_ChatLineType(&line, 'a' + i % 26));
  EXPECT_FALSE(menus_ChatLineType(&line, 'z'));
  EXPECT_EQ(line.length, 40);
  EXPECT_EQ(line.text[40], 0);
  EXPECT_EQ(line.text[39], 'a' + 39 % 26);
  EXPECT_TRUE(menus_ChatLineErase(&line));
  EXPECT_EQ(line.length, 39);
  EXPECT_EQ(line.text[39], ' ');
}

TEST(ChatLine, AcceptedKeysAndBackspaceAtZero) {
  MenuChatLine line;
  menus_ChatLineClear(&line);
  EXPECT_FALSE(menus_ChatLineErase(&line));
  EXPECT_EQ(line.length, 0);
  const std::string accepted = "Az09 !?.,+-'@#\"/:;$&=*()";
  for (char c : accepted) EXPECT_TRUE(menus_ChatKeyAccepted(c)) << c;
  for (int code : {312, 313, 314, 315, 316}) EXPECT_TRUE(menus_ChatKeyAccepted(code)) << code;
  for (int code : std::initializer_list<int>{'%', '_', '<', '>', '[', '\\', '~', 0, 257, 294, 295, 311, 317, 0x141, -65})
    EXPECT_FALSE(menus_ChatKeyAccepted(code)) << code;
  for (int code : std::initializer_list<int>{'H', 'i', '%', '!', 314}) menus_ChatLineType(&line, code);
  // The keypad's subtract key stores its code's low byte.
  EXPECT_EQ(Typed(line), std::string("Hi!") + static_cast<char>(314 & 0xFF));
}

TEST(ChatLine, BlankLineIsNeitherSentNorCleared) {
  VivarChat chat;
  MenuChatLine line;
  menus_ChatLineClear(&line);
  menus_ChatLineType(&line, ' ');
  menus_ChatLineType(&line, ' ');
  std::snprintf(chat.history[0], VivarChat::HistoryLineSize, "older");
  EXPECT_FALSE(menus_ChatLineEnter(&line, &chat, "moi", nullptr, 0));
  EXPECT_EQ(line.length, 2);
  EXPECT_STREQ(chat.history[0], "older");
}

TEST(ChatLine, LineEchoedInLowerCaseAtTheTop) {
  VivarChat chat;
  for (int i = 0; i < VivarChat::HistoryLines; ++i)
    std::snprintf(chat.history[i], VivarChat::HistoryLineSize, "line %d", i);
  MenuChatLine line;
  menus_ChatLineClear(&line);
  for (char c : std::string("Bonjour A TOUS!")) menus_ChatLineType(&line, c);
  char sent[64];
  EXPECT_TRUE(menus_ChatLineEnter(&line, &chat, "vous", sent, sizeof sent));
  std::string expected = "bonjour a tous!" + std::string(25, ' ');
  EXPECT_EQ(std::string(sent), expected);
  // This client has no server: the note that the line did not go out tops it.
  EXPECT_STREQ(chat.history[0], "CHAT_01");
  EXPECT_EQ(std::string(chat.history[1]), "<vous> " + expected);
  EXPECT_STREQ(chat.history[2], "line 0");
  EXPECT_STREQ(chat.history[14], "line 12");
  EXPECT_EQ(line.length, 0);
  EXPECT_EQ(std::string(line.text), std::string(40, ' '));
}

}  // namespace
