// A sender for the menus that records every command and forwards it to the
// request client, with canned replies for chosen commands; and the game's
// dictionary texts read from its source table.
#pragma once
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "menus/connect/menu_request.h"
#include "net/web_request.h"

namespace menutest {

struct Recorder {
  std::mutex lock;
  std::vector<std::string> commands;
  std::map<std::string, std::string> canned;  // command -> reply given without the service

  static Recorder& Get() {
    static Recorder r;
    return r;
  }
  static int Send(const char* host, const char* command, char* reply, int port, size_t size) {
    Recorder& r = Get();
    {
      std::lock_guard<std::mutex> hold(r.lock);
      r.commands.push_back(command);
      auto it = r.canned.find(command);
      if (it != r.canned.end()) {
        std::snprintf(reply, size, "%s", it->second.c_str());
        return WEB_OK;
      }
    }
    return doDivivivizSendRequest(host, command, reply, port, size);
  }
  void Reset() {
    std::lock_guard<std::mutex> hold(lock);
    commands.clear();
    canned.clear();
  }
  std::vector<std::string> Commands() {
    std::lock_guard<std::mutex> hold(lock);
    return commands;
  }
  bool Sent(const std::string& prefix) {
    for (const std::string& c : Commands())
      if (c.compare(0, prefix.size(), prefix) == 0) return true;
    return false;
  }
};

// The French texts of data/dico/Dico.tsv by key.
inline const char* DicoText(const char* key) {
  static std::map<std::string, std::string> texts = [] {
    std::map<std::string, std::string> m;
    std::ifstream in(std::string(VIVAR_SOURCE_DIR) + "/data/dico/Dico.tsv");
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      size_t tab = line.find('\t');
      if (tab == std::string::npos) continue;
      size_t end = line.find('\t', tab + 1);
      m[line.substr(0, tab)] = line.substr(tab + 1, end == std::string::npos ? std::string::npos : end - tab - 1);
    }
    return m;
  }();
  auto it = texts.find(key);
  return it == texts.end() ? nullptr : it->second.c_str();
}

}  // namespace menutest
