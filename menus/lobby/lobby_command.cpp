/*
 * Runs one job at a time on a worker and hands its result to Poll.
 */
#include "menus/lobby/lobby_command.h"

#include "menus/lobby/lobby_thread_requests.h"

bool LobbyCommand::Start(std::function<int()> job) {
  if (Running()) return false;
  lobby_ResetCycleAnswers();
  const bool started = m_Worker.Start([job](int* result, const std::atomic<int>* run) {
    lobby_MarkCommandThread(run);
    LobbyCycleScope requests;
    *result = job();
  });
  if (!started) {
    // Holds the caller until the job ends; the result then waits for the next Poll, as a worker's
    // would.
    m_Result = job();
    m_HasResult = true;
  }
  return true;
}

bool LobbyCommand::Poll(int* result) {
  lobby_ServeClockAsk();
  if (m_HasResult) {
    m_HasResult = false;
    *result = m_Result;
    return true;
  }
  return m_Worker.TakeOver(result);
}

void LobbyCommand::Drop() {
  m_Worker.Drop();
  m_HasResult = false;
}
