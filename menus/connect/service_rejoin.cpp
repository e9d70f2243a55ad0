/*
 * Pings the service on a worker and brings the outcome back to the main thread. menus_RejoinStart
 * copies host and player into the job, menus_RejoinExchange does the talking, and
 * menus_RejoinUpkeep takes the finished copy and only then turns the service on. The worker leaves
 * s_Answered and s_Reached alone, so these can be plain variables.
 */
#include "menus/connect/service_rejoin.h"

#include <cstdio>

#include "core/util/diagnostics.h"
#include "game/context/vivar_context.h"
#include "game/netsync/net_service.h"
#include "menus/connect/menu_request.h"
#include "menus/workers/worker_copy.h"
#include "net/web_request.h"

namespace {
struct RejoinCopy {
  bool answered;
};
MenuWorkerCopy<RejoinCopy> s_Rejoin;
int s_Answered = 0;
bool s_Reached = false;
}  // namespace

bool menus_RejoinExchange(const MenuRejoinInput& in, const std::atomic<int>* run) {
  doDivivivizSetRequestPorts(menus_ServicePort(), menus_ServiceSecondPort());
  char reply[WEB_REPLY_SIZE];
  if (!menus_Send(in.host, "ping", reply, sizeof reply)) return false;
  // Still true with the deletes skipped: the result reports the answered ping, not the cleanup.
  if (MenuWorkerShouldStop(run)) return true;
  // Rows a lost game or table left behind would show to the others.
  menus_SendF(in.host, nullptr, 0, "doDivivivizDeleteSingleEntrySQL(%s,identifier='%s')", "game", in.playerId);
  menus_SendF(in.host, nullptr, 0, "doDivivivizDeleteSingleEntrySQL(%s,identifier0='%s')", "lobby", in.playerId);
  return true;
}

bool menus_RejoinStart() {
  if (s_Rejoin.Started()) return true;
  if (g_NetEnabled.load() != 0) return false;
  MenuRejoinInput in{};
  std::snprintf(in.host, sizeof in.host, "%s", vivar_NetServiceHost());
  std::snprintf(in.playerId, sizeof in.playerId, "%s", g_VivarContext.playerId);
  // The input is captured by value, because the local ends before the worker may be done with it.
  return s_Rejoin.Start(
      [in](RejoinCopy* copy, const std::atomic<int>* run) { copy->answered = menus_RejoinExchange(in, run); });
}

bool menus_RejoinPending() { return s_Rejoin.Started(); }

bool menus_RejoinUpkeep() {
  RejoinCopy taken{};
  if (!s_Rejoin.TakeOver(&taken)) return false;
  // An unanswered ping leaves g_NetEnabled as it was, but the attempt still counts as taken over.
  if (taken.answered) {
    g_NetEnabled = 1;
    ++s_Answered;
    s_Reached = true;
    core_Trace("service answers again\n");
  }
  return true;
}

int menus_RejoinAnswered() { return s_Answered; }

bool menus_ServiceReached() { return s_Reached; }
void menus_MarkServiceReached(bool reached) { s_Reached = reached; }
