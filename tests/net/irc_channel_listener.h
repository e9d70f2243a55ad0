// Another chat client on the channel, for the tests that watch what the
// game says there: it keeps each channel message as "nick: text" and notes
// when the server has registered it and when its join went through.
#pragma once
#include <string>
#include <vector>

#include "net/irc_client.h"

class IrcChannelListener : public IrcClient {
 public:
  void OnChannelMessage(const char* nick, const char* text) override {
    heard.push_back(std::string(nick) + ": " + text);
  }
  void OnMOTDEnd(const char*) override { registered = true; }
  void OnTopic(const char*, const char*) override { joined = true; }
  void OnNoUsers(const char*) override {}
  std::vector<std::string> heard;
  bool registered = false;
  bool joined = false;  // the channel's topic came: the join is through
};
