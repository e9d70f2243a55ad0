/*
 * Sends the confirmed nickname to the service and brings back what the main thread needs to know.
 * The exchange itself is a plain blocking function, which the worker runs on its own copy of the
 * input. Start and take-over share one worker object, so a result passes from one to the other
 * through it.
 */
#include "menus/pseudo/nickname_exchange.h"

#include <cstdio>
#include <cstdlib>

#include "menus/connect/menu_request.h"
#include "menus/workers/worker_copy.h"
#include "net/web_request.h"

// Only fields that were learned are written, so *out must arrive zeroed for the others to read as
// false.
void menus_RunNameExchange(const MenuNameInput& in, MenuNameResult* out) {
  char where[MenuIdSize + 16];
  menus_Format(where, sizeof where, "where id='%s'", in.playerId);
  char reply[WEB_REPLY_SIZE];
  char statement[2048];
  if (menus_SendF(in.host, reply, sizeof reply, "doDivivivizGetEntrySQL(players3,%s,%s)", "name", where)) {
    out->rowExisted = true;
    menus_Format(statement, sizeof statement, "UPDATE players3 SET name = '%s' %s", in.nickname, where);
    menus_SendF(in.host, nullptr, 0, "doDivivivizSqlQuery(%s)", statement);
    // The level counts only when this second lookup is answered; otherwise haveLevel stays as it
    // came.
    if (menus_SendF(in.host, reply, sizeof reply, "doDivivivizGetEntrySQL(players3,%s,%s)", "level", where)) {
      out->haveLevel = true;
      out->level = std::atoi(reply);
    }
    return;
  }
  out->clickedSet = true;
  menus_Format(statement, sizeof statement,
                "INSERT INTO players3 VALUES('%s','%s','1','1','1','1','0','0','0','%s','0.0.0.0','01-01-1970',"
                "'0','0','%s','0','1','1')",
                in.playerId, in.nickname, in.today, in.adapterAddress);
  menus_SendF(in.host, nullptr, 0, "doDivivivizSqlQuery(%s)", statement);
}

namespace {
MenuWorkerCopy<MenuNameResult> s_Name;
}

bool menus_NameWorkerStart(const MenuNameInput& in) {
  // The copy is captured by value because the worker may still run after the caller's input is
  // gone.
  MenuNameInput input = in;
  return s_Name.Start([input](MenuNameResult* out, const std::atomic<int>*) { menus_RunNameExchange(input, out); });
}

bool menus_NameWorkerTakeOver(MenuNameResult* out) { return s_Name.TakeOver(out); }
