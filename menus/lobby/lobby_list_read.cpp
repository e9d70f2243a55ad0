#include "menus/lobby/lobby_list_read.h"

#include <cstdio>
#include <string>

bool lobby_CountAnswer(LobbyAnswerCount* count, LobbyTickAnswer answer) {
  switch (answer) {
    case LobbyTickAnswered:
      count->lostInRow = 0;
      break;
    case LobbyTickLost:
      ++count->lostInRow;
      break;
    default:
      break;
  }
  return count->lostInRow >= LobbyLostAnswersToFail;
}

bool LobbyListReader::OnTick(int offset, const char* ownKey) {
  LobbyTickAnswer answer = m_Last;
  m_Last = LobbyTickNoRead;
  if (m_Worker.Started()) {
    // Ended since this frame's take (its rows wait for the next read), or
    // still running: then it is late by a whole tick, a lost answer.
    static LobbyListRead late;
    answer = m_Worker.TakeOver(&late) && late.answered ? LobbyTickAnswered : LobbyTickLost;
    m_Worker.Drop();
  }
  if (lobby_CountAnswer(&m_Count, answer)) return true;
  std::string key = ownKey ? ownKey : "";
  const bool withStart = ownKey != nullptr;
  bool started = m_Worker.Start([offset, key, withStart](LobbyListRead* read, const std::atomic<int>* run) {
    read->offset = offset;
    read->withStart = withStart ? 1 : 0;
    std::snprintf(read->ownKey, sizeof read->ownKey, "%s", key.c_str());
    lobby_ReadListRows(read, run);
  });
  if (!started) m_Last = LobbyTickLost;  // no thread: no answer this tick either
  return false;
}

bool LobbyListReader::Take(LobbyListRead* out) {
  if (!m_Worker.TakeOver(out)) return false;
  m_Last = out->answered ? LobbyTickAnswered : LobbyTickLost;
  return out->answered != 0;
}

void LobbyListReader::Stop() {
  m_Worker.Drop();
  m_Count = LobbyAnswerCount();
  m_Last = LobbyTickNoRead;
}
