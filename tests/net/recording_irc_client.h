// A chat client that records every callback as "Name(arg|arg)" instead of
// logging it.
#pragma once
#include <string>
#include <vector>

#include "net/irc_client.h"

// Turns callbacks into strings, so a test can check which ones ran, with which arguments and in
// which order, by comparing text. The overrides hand their arguments to Note, which appends one
// entry to calls; Joined and Saw only read that list. Entries pile up for the client's lifetime
// unless a test clears calls itself. The overrides do not go on to the base versions, so those
// print nothing.
class RecordingIrcClient : public IrcClient {
 public:
  std::vector<std::string> calls;

  // A null b means there is no second argument, while an empty one still leaves its bar: "#c" and
  // "" give "OnTopic(#c|)". The first text becomes a std::string, so a callback must not pass null
  // there.
  void Note(const std::string& name, const std::string& a = std::string(), const char* b = nullptr) {
    calls.push_back(name + "(" + a + (b ? std::string("|") + b : std::string()) + ")");
  }
  std::string Joined() const {
    std::string all;
    // The space goes in only once there is text before it, so an empty list gives "" and no result
    // starts with a space.
    for (const std::string& c : calls) all += (all.empty() ? "" : " ") + c;
    return all;
  }
  bool Saw(const std::string& call) const {
    // Compares whole entries, arguments included: "OnPing" does not match the entry "OnPing()".
    for (const std::string& c : calls)
      if (c == call) return true;
    return false;
  }

  void Log(const char*, const char*, ...) override {}
  void OnSocketError(const int* code) override { Note("OnSocketError", std::to_string(*code)); }
  void OnErrorLogMessage(const char* t) override { Note("OnErrorLogMessage", t); }
  void OnInfoLogMessage(const char* t) override { Note("OnInfoLogMessage", t); }
  void OnChannelMessage(const char* n, const char* t) override { Note("OnChannelMessage", n, t); }
  void OnNotice(const char* s, const char* t) override { Note("OnNotice", s, t); }
  void OnErrorMessage(int code, const char* t) override { Note("OnErrorMessage", std::to_string(code), t); }
  void OnNoticeAuth(const char* t) override { Note("OnNoticeAuth", t); }
  void OnPing() override { Note("OnPing"); }
  void OnMOTDStart(const char* t) override { Note("OnMOTDStart", t); }
  void OnMOTD(const char* t) override { Note("OnMOTD", t); }
  void OnMOTDEnd(const char* t) override { Note("OnMOTDEnd", t); }
  void OnListStart(const char* t) override { Note("OnListStart", t); }
  void OnList(const char* t) override { Note("OnList", t); }
  void OnListEnd(const char* t) override { Note("OnListEnd", t); }
  void OnUsersStart(const char* t) override { Note("OnUsersStart", t); }
  void OnUsers(const char* t) override { Note("OnUsers", t); }
  void OnNoUsers(const char* t) override { Note("OnNoUsers", t); }
  void OnUsersEnd(const char* t) override { Note("OnUsersEnd", t); }
  void OnNoTopic(const char* c) override { Note("OnNoTopic", c); }
  void OnTopic(const char* c, const char* t) override { Note("OnTopic", c, t); }
  void OnInfo(const char* t) override { Note("OnInfo", t); }
  void OnEndOfInfo(const char* t) override { Note("OnEndOfInfo", t); }
  void OnConnect() override { Note("OnConnect"); }
  void OnDisconnect() override { Note("OnDisconnect"); }
  void OnRunIdentServer() override { Note("OnRunIdentServer"); }
  void OnIdentRequest(const char* t) override { Note("OnIdentRequest", t); }
  void OnIdentReply(const char* t) override { Note("OnIdentReply", t); }
};
