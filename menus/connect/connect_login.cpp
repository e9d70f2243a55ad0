/*
 * Keeps the one login worker and hands its result to the main thread, dropping a finished run
 * whose exchange returned false.
 */
#include "menus/connect/connect_login.h"

#include "menus/workers/worker_copy.h"

namespace {
struct LoginCopy {
  bool ran;
  MenuLoginResult result;
};
MenuWorkerCopy<LoginCopy> s_Login;
}  // namespace

bool menus_ConnectStart(const MenuLoginInput& in) {
  // Captured by value below, so the worker never reads the caller's struct.
  MenuLoginInput input = in;
  return s_Login.Start([input](LoginCopy* copy, const std::atomic<int>* run) {
    copy->ran = menus_RunLogin(input, run, &copy->result);
  });
}

void menus_ConnectStop() { s_Login.Stop(); }

bool menus_ConnectTakeOver(MenuLoginResult* out) {
  // Static keeps over 6 KB of text buffers off the stack.
  static LoginCopy taken;
  if (!s_Login.TakeOver(&taken)) return false;
  if (!taken.ran) return false;
  *out = taken.result;
  return true;
}

bool menus_ConnectPending() { return s_Login.Started(); }
