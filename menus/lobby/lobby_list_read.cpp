/*
 * Runs the list's reads as a small state machine driven from the main thread. OnTick stores the
 * page and key and starts a worker; Poll then takes its result, notes its progress through a
 * shared atomic counter, or gives it up as lost. A retry reuses the stored page and key until a
 * tick replaces them.
 */
#include "menus/lobby/lobby_list_read.h"

#include <cstdio>

bool lobby_CountAnswer(LobbyAnswerCount* count, bool answered) {
  count->lostInRow = answered ? 0 : count->lostInRow + 1;
  return count->lostInRow >= LobbyLostAnswersToFail;
}

void LobbyListReader::Start(double now) {
  // A tick that comes before a pending retry takes its place, so the two never start two reads.
  m_RetryAt = -1.0;
  m_StartedAt = m_AnsweredAt = now;
  // A fresh counter for each read: a dropped worker still holds its own and cannot pass for
  // progress of the next.
  auto answers = std::make_shared<std::atomic<int>>(0);
  m_Answers = answers;
  m_AnswersSeen = 0;
  const int offset = m_Offset;
  const bool withStart = m_WithStart;
  const std::string key = m_OwnKey;
  bool started = m_Worker.Start([offset, key, withStart, answers](LobbyListRead* read, const std::atomic<int>* run) {
    read->offset = offset;
    read->withStart = withStart ? 1 : 0;
    std::snprintf(read->ownKey, sizeof read->ownKey, "%s", key.c_str());
    lobby_ReadListRows(read, run, answers.get());
  });
  if (!started) m_RetryAt = now + kLobbyRetryPause;  // no thread now: as a lost answer, without counting it
}

void LobbyListReader::OnTick(double now, int offset, const char* ownKey) {
  if (m_Worker.Started()) return;
  m_Offset = offset;
  m_WithStart = ownKey != nullptr;
  m_OwnKey = ownKey ? ownKey : "";
  Start(now);
}

LobbyListReader::Event LobbyListReader::Lost(double now) {
  m_Worker.Drop();
  if (lobby_CountAnswer(&m_Count, false)) {
    m_RetryAt = -1.0;
    return Gone;
  }
  // Counted from the read's start: begun at 10 and failed at 10.5, it retries at 12; given up at
  // 18.1, it retries at the next Poll.
  const double retry = m_StartedAt + kLobbyRetryPause;
  m_RetryAt = retry > now ? retry : now;
  return Nothing;
}

LobbyListReader::Event LobbyListReader::Poll(double now, LobbyListRead* out) {
  if (!m_Worker.Started()) {
    if (m_RetryAt >= 0.0 && now >= m_RetryAt) Start(now);
    return Nothing;
  }
  // Looked at before the patience, so a read that ended in time is not lost to a late frame.
  if (m_Worker.TakeOver(out)) {
    if (!out->answered) return Lost(now);
    lobby_CountAnswer(&m_Count, true);
    return Rows;
  }
  const int answers = m_Answers->load();
  if (answers != m_AnswersSeen) {
    // Slow, but the service answers: the read goes on.
    m_AnswersSeen = answers;
    m_AnsweredAt = now;
    lobby_CountAnswer(&m_Count, true);
  } else if (now - m_AnsweredAt > kLobbyReadPatience) {
    return Lost(now);
  }
  return Nothing;
}

void LobbyListReader::Stop() {
  m_Worker.Drop();
  m_Count = LobbyAnswerCount();
  m_RetryAt = -1.0;
}
