// A ranking service in memory for the rankings tests: answers the four
// commands of the fetch (and the ping and row deletes of a rejoin) over a table kept in descending score order, fails
// the commands a test names, and counts what was asked.
#pragma once
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "menus/connect/menu_request.h"
#include "net/web_request.h"

namespace ranktest {

struct Player {
  std::string id, name;
  int score, level;
};

struct FakeRanking {
  std::mutex lock;
  std::vector<Player> rows;       // row order = rank order
  std::set<std::string> failing;  // exact commands that get no reply
  std::vector<std::string> asked;

  static FakeRanking& Get() {
    static FakeRanking f;
    return f;
  }
  void Reset() {
    std::lock_guard<std::mutex> hold(lock);
    rows.clear();
    failing.clear();
    asked.clear();
  }
  bool AskedPrefix(const std::string& prefix) {
    std::lock_guard<std::mutex> hold(lock);
    for (const std::string& c : asked)
      if (c.compare(0, prefix.size(), prefix) == 0) return true;
    return false;
  }
  static int Send(const char*, const char* command, char* reply, int, size_t size) {
    FakeRanking& f = Get();
    std::lock_guard<std::mutex> hold(f.lock);
    f.asked.push_back(command);
    if (f.failing.count(command)) return WEB_REFUSED_REPLY;
    std::string answer;
    if (!f.Answer(command, &answer)) return WEB_REFUSED_REPLY;
    if (reply && size) std::snprintf(reply, size, "%s", answer.c_str());
    return WEB_OK;
  }

 private:
  int Find(const std::string& id) const {
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].id == id) return static_cast<int>(i);
    return -1;
  }
  bool Answer(const std::string& c, std::string* out) const {
    if (c == "ping" || c.compare(0, 31, "doDivivivizDeleteSingleEntrySQL") == 0) {
      *out = "ok";
      return true;
    }
    char column[32], id[256];
    int col = 0, row = 0;
    if (std::sscanf(c.c_str(), "doDivivivizGetEntrySQL(players3,%31[^,],where id='%255[^']')", column, id) == 2) {
      int i = Find(id);
      if (i < 0) return false;
      if (std::strcmp(column, "score") == 0) *out = std::to_string(rows[i].score);
      else if (std::strcmp(column, "level") == 0) *out = std::to_string(rows[i].level);
      else return false;
      return true;
    }
    if (std::sscanf(c.c_str(), "doDivivivizGetSingleEntryIndexSQL(players3,0,%255[^)])", id) == 1) {
      *out = std::to_string(Find(id));
      return true;
    }
    if (std::sscanf(c.c_str(), "doDivivivizGetEntryFromIndexSQL(players3,%d,%d)", &col, &row) == 2) {
      if (row < 0 || row >= static_cast<int>(rows.size())) return false;
      const Player& p = rows[row];
      if (col == 0) *out = p.id;
      else if (col == 1) *out = p.name;
      else if (col == 6) *out = std::to_string(p.score);
      else return false;
      return true;
    }
    return false;
  }
};

}  // namespace ranktest
