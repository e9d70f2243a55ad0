/*
 * Runs the login against the web service, one blocking step after another, and fills a result the
 * caller owns. The requests after the ping are made only if it was answered; otherwise the run
 * goes straight to the defaults, so the screens still get a date and links. Fetched texts are
 * written only on success and the defaults fill what is still empty, which requires the result to
 * arrive zeroed. The result code is worked out last, from the filled result.
 */
#include "menus/connect/login_exchange.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "menus/connect/menu_links.h"
#include "menus/connect/menu_request.h"
#include "net/web_request.h"
#include "platform/window/glfw_thread_list.h"

const char kMenuUnsetNick[MenuNickSize] = "______________";

int menus_ConnectCode(bool serviceAnswered, bool newVersion, bool webSiteKnown, bool nicknameUnset) {
  if (!serviceAnswered) return MenuConnectNoService;
  // A newer program outranks an unset nickname: with the service answering, a new version, a known
  // link and no nickname, the code is MenuConnectNewVersion and not MenuConnectNeedsNick.
  if (!newVersion) return nicknameUnset ? MenuConnectNeedsNick : MenuConnectReady;
  return webSiteKnown ? MenuConnectNewVersion : MenuConnectNewVersionNoLink;
}

MenuSwitch menus_ConnectTarget(int code) {
  switch (code) {
    case MenuConnectReady: return {"MenuDonate", -1};
    case MenuConnectNeedsNick: return {"MenuPseudo", -1};
    case MenuConnectNoService: return {"MenuError", 3};
    case MenuConnectNewVersion: return {"MenuVersion", 0};
    case MenuConnectNewVersionNoLink: return {"MenuVersion", 1};
    default: return {"MenuError", 5};
  }
}

namespace {
template <size_t N>
void Copy(char (&to)[N], const char* from) {
  // The text goes through "%s" so that a percent sign in a service reply is copied and not read as
  // a format.
  menus_Format(to, N, "%s", from ? from : "");
}

// A text from the service's configuration into its buffer; a failed
// request leaves the buffer as it was.
template <size_t N>
void FetchText(const char* host, const char* key, char (&to)[N]) {
  char reply[WEB_REPLY_SIZE];
  if (menus_SendF(host, reply, sizeof reply, "doDivivivizGetTextFromSQL(%s)", key)) Copy(to, reply);
}

// The buffer's size is not passed, so reply must have room for WEB_REPLY_SIZE bytes.
bool GetEntry(const char* host, const char* column, const char* where, char* reply) {
  return menus_SendF(host, reply, WEB_REPLY_SIZE, "doDivivivizGetEntrySQL(players3,%s,%s)", column, where);
}

void Query(const char* host, const char* statement) {
  // No reply buffer is given and the outcome is dropped, so a failed statement does not stop the
  // steps after it.
  menus_SendF(host, nullptr, 0, "doDivivivizSqlQuery(%s)", statement);
}

// The engine's shutdown asks its threads to stop: the login leaves between
// two of its steps (never on the main thread).
bool ShutdownAsked() { return glfw_StopRequested() != 0; }

template <size_t N>
void DefaultIfEmpty(char (&to)[N], const char* value) {
  if (!to[0]) Copy(to, value);
}
}  // namespace

bool menus_RunLogin(const MenuLoginInput& in, const std::atomic<int>* run, MenuLoginResult* out) {
  if (in.chatReconnect) in.chatReconnect();
  // The run flag is read only here. Past this point only the engine's shutdown ends the run early.
  if ((run && run->load() == 0) || ShutdownAsked()) return false;

  const char* host = in.host;  // the input is the worker's own copy
  char reply[WEB_REPLY_SIZE];
  char statement[2048];
  const bool unsetNick = std::strcmp(in.nickname, kMenuUnsetNick) == 0;

  doDivivivizSetRequestPorts(menus_ServicePort(), menus_ServiceSecondPort());
  bool answered = menus_Send(host, "ping", reply, sizeof reply);
  if (answered) {
    if (ShutdownAsked()) return false;
    out->netEnabled = 1;
    // The two tables name the player's column differently: identifier in "game", identifier0 in
    // "lobby".
    menus_SendF(host, nullptr, 0, "doDivivivizDeleteSingleEntrySQL(%s,identifier='%s')", "game", in.playerId);
    menus_SendF(host, nullptr, 0, "doDivivivizDeleteSingleEntrySQL(%s,identifier0='%s')", "lobby", in.playerId);

    FetchText(host, "regies", out->adMode);
    FetchText(host, "website", out->webSite);
    FetchText(host, "androidsite", out->store[0]);
    FetchText(host, "itunessite", out->store[1]);
    FetchText(host, "countClics", out->countClics);
    char today[WEB_REPLY_SIZE] = "";
    if (menus_Send(host, "doDivivivizGetTextFromSQL(Today)", today, sizeof today)) {
      // An empty answer takes the local date at once; a failed request leaves the field empty
      // until the defaults below, which give the same date.
      if (today[0]) menus_DateFromServiceReply(today, in.localDate, out->today);
      else Copy(out->today, in.localDate);
    }
    if (ShutdownAsked()) return false;
    FetchText(host, "paypal", out->donate);
    if (in.adHintText[0]) Copy(out->adHint, in.adHintText);

    if (menus_Send(host, "doDivivivizGetEntrySQL(version,broadcast,)", reply, sizeof reply))
      Copy(out->broadcast, reply);
    // atoi gives 0 for a reply that does not start with a number, so such a reply never announces
    // a newer program. With MenuProgramVersion at 531, a reply of 531 changes nothing and 532 sets
    // newVersion.
    if (menus_Send(host, "doDivivivizGetEntryFromIndexSQL(version,0,0)", reply, sizeof reply) &&
        std::atoi(reply) > MenuProgramVersion)
      out->newVersion = 1;
    if (menus_Send(host, "doDivivivizGetEntryFromIndexSQL(version,1,0)", reply, sizeof reply))
      out->secondVersion = std::atoi(reply);

    if (ShutdownAsked()) return false;
    char where[MenuIdSize + 16];
    menus_Format(where, sizeof where, "where id='%s'", in.playerId);
    // The defaults are filled in only after the requests, so the date can still be empty here and
    // the local one stands in.
    const char* today_ = out->today[0] ? out->today : in.localDate;
    // A player without a nickname gets no row here. For the others, a name lookup that returns
    // false is taken as a missing row.
    if (!unsetNick && !GetEntry(host, "name", where, reply)) {
      menus_Format(statement, sizeof statement,
                    "INSERT INTO players3 VALUES('%s','%s','1','1','1','1','0','0','0','%s','0.0.0.0','01-01-1970',"
                    "'0','0','%s','0','0','0')",
                    in.playerId, in.nickname, today_, in.adapterAddress);
      Query(host, statement);
    }

    if (ShutdownAsked()) return false;
    // A stored date other than today's marks the first login of a new day. The old values move to
    // the "last" columns before the current ones are cleared: a curTime of 37 ends as lastTime 37
    // and curTime 0. A second login on the same day finds equal dates and skips all this.
    if (GetEntry(host, "curDate", where, reply) && std::strcmp(reply, today_) != 0) {
      menus_Format(statement, sizeof statement, "UPDATE players3 SET lastDate = '%s' %s", reply, where);
      Query(host, statement);
      // Each lookup overwrites reply, so a value has to be written back before the next column is
      // read.
      if (GetEntry(host, "curTime", where, reply)) {
        menus_Format(statement, sizeof statement, "UPDATE players3 SET lastTime = '%s' %s", reply, where);
        Query(host, statement);
      }
      if (GetEntry(host, "clicked", where, reply)) {
        menus_Format(statement, sizeof statement, "UPDATE players3 SET lastClick = '%s' %s", reply, where);
        Query(host, statement);
      }
      menus_Format(statement, sizeof statement, "UPDATE players3 SET curDate = '%s' %s", today_, where);
      Query(host, statement);
      for (const char* column : {"curTime", "curClick", "clicked"}) {
        menus_Format(statement, sizeof statement, "UPDATE players3 SET %s = '0' %s", column, where);
        Query(host, statement);
      }
    }
    // Read after the daily roll, so the first login of a day reports the cleared counters once
    // those updates have gone through.
    if (GetEntry(host, "curClick", where, reply)) out->curClick = std::atoi(reply);
    if (GetEntry(host, "clicked", where, reply)) out->clicked = std::atoi(reply);
  }

  const MenuLinkConfig& links = menus_Links();
  DefaultIfEmpty(out->today, in.localDate);
  DefaultIfEmpty(out->webSite, links.webSite);
  DefaultIfEmpty(out->store[0], links.androidStore);
  DefaultIfEmpty(out->store[1], links.iosStore);
  DefaultIfEmpty(out->donate, links.donate);
  DefaultIfEmpty(out->adHint, links.adHint);
  DefaultIfEmpty(out->countClics, "no");
  DefaultIfEmpty(out->adMode, "no");

  // The web site is tested after its default was applied, so the no-link code needs both the
  // service's text and the configured link to be empty.
  out->code = menus_ConnectCode(answered, out->newVersion != 0, out->webSite[0] != 0, unsetNick);
  // Runs even when the ping got no answer, but not after a stop or a shutdown, which return
  // earlier.
  if (in.chatJoin) in.chatJoin();
  return true;
}
