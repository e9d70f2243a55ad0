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
    static LobbyListRead late;
    if (m_Worker.TakeOver(&late)) {
      // Ended since this frame's take: its rows wait for the next read.
      answer = late.answered ? LobbyTickAnswered : LobbyTickLost;
    } else if (m_Answers->load() != m_AnswersSeen) {
      // Slow, but the service answers: the read goes on.
      m_AnswersSeen = m_Answers->load();
      lobby_CountAnswer(&m_Count, LobbyTickAnswered);
      return false;
    } else {
      // Not a word from the service for a whole tick: a lost answer.
      answer = LobbyTickLost;
      m_Worker.Drop();
    }
  }
  if (lobby_CountAnswer(&m_Count, answer)) return true;
  std::string key = ownKey ? ownKey : "";
  const bool withStart = ownKey != nullptr;
  auto answers = std::make_shared<std::atomic<int>>(0);
  m_Answers = answers;
  m_AnswersSeen = 0;
  bool started = m_Worker.Start([offset, key, withStart, answers](LobbyListRead* read, const std::atomic<int>* run) {
    read->offset = offset;
    read->withStart = withStart ? 1 : 0;
    std::snprintf(read->ownKey, sizeof read->ownKey, "%s", key.c_str());
    lobby_ReadListRows(read, run, answers.get());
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
