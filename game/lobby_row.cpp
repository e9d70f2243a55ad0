#include "game/lobby_row.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/rules/seats.h"

const char* const kLobbySoloRowFormat =
    "P5001P%sID%s2PROBOT0________ID0xffffffff3PROBOT1________ID0xfffffffe4PROBOT2________ID0xfffffffd";
const char* const kLobbyRobotRow =
    "P500J41PROBOT0________ID0xffffffff2PROBOT1________ID0xfffffffe3PROBOT2________ID0xfffffffd"
    "4Pnone__________IDfree";
const char* const kLobbyFullTableKey = "TBL_01";

char g_LobbySeatNames[4][95];

namespace {
const char* Text(LobbyDico dico, const char* id) {
  const char* t = dico ? dico(id) : nullptr;
  return t ? t : id;
}

void CopyCut(char* dst, size_t size, const char* from, size_t n) {
  if (size == 0) return;
  if (n >= size) n = size - 1;
  std::memcpy(dst, from, n);
  dst[n] = 0;
}

// Last "ID" in [from, to), or nullptr.
const char* LastId(const char* from, const char* to) {
  const char* found = nullptr;
  for (const char* p = from; p + 1 < to; ++p)
    if (p[0] == 'I' && p[1] == 'D') found = p;
  return found;
}

// One seat's entry: "%dP", the name, "ID", the identifier. Names are typed by
// players and may hold "ID" or another seat's "%dP"; identifiers are made by
// the system and hold neither. So the entry ends at the first next-seat mark
// that has an "ID" before it within the entry and a non-empty identifier after
// that "ID", and the name ends at the last "ID" before that mark.
struct SeatEntry {
  const char* name;     // after "%dP"
  const char* id;       // the "ID" that ends the name
  const char* idEnd;    // end of the identifier: the next entry or the end
};

bool FindEntry(const char* start, int seat, SeatEntry* e) {
  char mark[16];
  std::snprintf(mark, sizeof mark, "%dP", seat + 1);
  if (std::strncmp(start, mark, 2) != 0) return false;
  e->name = start + 2;
  const char* end = start + std::strlen(start);
  if (seat < VivarSeatCount - 1) {
    std::snprintf(mark, sizeof mark, "%dP", seat + 2);
    for (const char* next = std::strstr(e->name, mark); next; next = std::strstr(next + 1, mark)) {
      const char* id = LastId(e->name, next);
      if (id && id + 2 < next) {
        e->id = id;
        e->idEnd = next;
        return true;
      }
    }
  }
  // The last seat, or a row cut short after this seat: the identifier runs to
  // the end of the text.
  e->id = LastId(e->name, end);
  e->idEnd = end;
  return e->id != nullptr;
}

// Finds seat's entry by walking the entries from seat 0.
bool FindSeat(const char* row, int seat, SeatEntry* e) {
  if (!row || !row[0]) return false;
  const char* start = std::strstr(row + 1, "1P");
  for (int s = 0; start; ++s) {
    if (!FindEntry(start, s, e)) return false;
    if (s == seat) return true;
    start = e->idEnd;
  }
  return false;
}

// The seat scan of the description builders.
int ScanSeats(const char* row) {
  for (int s = 0; s < VivarSeatCount; ++s) std::strcpy(g_LobbySeatNames[s], "---");
  int occupied = 0;
  SeatEntry e;
  for (int s = 0; s < VivarSeatCount && FindSeat(row, s, &e); ++s) {
    char name[95];
    CopyCut(name, sizeof name, e.name, static_cast<size_t>(e.id - e.name));
    lobby_CutName(g_LobbySeatNames[s], sizeof g_LobbySeatNames[s], name);
    if (std::strcmp(g_LobbySeatNames[s], "none") != 0)
      ++occupied;
    else
      std::strcpy(g_LobbySeatNames[s], "---");
  }
  return occupied;
}
}  // namespace

void lobby_CutName(char* destination, size_t size, const char* name) {
  const char* underscore = std::strchr(name, '_');
  CopyCut(destination, size, name, underscore ? static_cast<size_t>(underscore - name) : std::strlen(name));
}

int lobby_RowParseKind(char* head, size_t headSize, int* target, const char* row) {
  if (!row || !row[0]) return 0;
  char kind = row[0];
  if (kind != 'M' && kind != 'P') return 0;
  const char* firstSeat = std::strstr(row + 1, "1P");
  size_t headLength = firstSeat ? static_cast<size_t>(firstSeat - row) : std::strlen(row);
  char digits[32];
  CopyCut(digits, sizeof digits, row + 1, headLength - 1);
  if (target) *target = std::atoi(digits);
  if (head) CopyCut(head, headSize, row, headLength);
  return kind == 'P' ? 1 : 0;
}

int lobby_RowGetSeatId(char* destination, size_t size, const char* row, int seat) {
  SeatEntry e;
  if (!VivarIsSeat(seat) || !FindSeat(row, seat, &e)) return 0;
  // Seat 0 is written "ID" + identifier; the others "ID:" + identifier, so
  // one more character is skipped (rows written without the colon lose the
  // identifier's first character: "xffffffff" for a robot).
  const char* from = e.id + (seat == VivarHostSeat ? 2 : 3);
  if (from > e.idEnd) from = e.idEnd;
  CopyCut(destination, size, from, static_cast<size_t>(e.idEnd - from));
  return 1;
}

int lobby_RowSpliceSeat(char* out, size_t size, const char* row, int seat, const char* entry) {
  if (size) out[0] = 0;
  const char* starts[5];
  SeatEntry e;
  for (int s = 0; s < 4; ++s) {
    if (!FindSeat(row, s, &e)) return 0;
    starts[s] = e.name - 2;
  }
  starts[4] = row + std::strlen(row);
  if (seat < 0 || seat > 3 || !entry) return 0;
  std::string text = "waiting='";
  text.append(row, starts[0]);
  for (int s = 0; s < 4; ++s) {
    if (s == seat)
      text += entry;
    else
      text.append(starts[s], starts[s + 1]);
  }
  text += "'";
  if (text.size() + 1 > size) return 0;
  std::memcpy(out, text.c_str(), text.size() + 1);
  return 1;
}

int lobby_FormatTableText(char* out, size_t size, const char* row, LobbyDico dico) {
  int occupied = ScanSeats(row);
  const char* length = "TR047";
  if (row && row[0] == 'M')
    length = row[1] == '1' ? "TR045" : "TR044";
  else if (row && row[0] && row[1] == '5')
    length = "TR046";
  std::snprintf(out, size, "%s %s %u %s.\n%s\n%s\n%s\n%s\n", Text(dico, length), Text(dico, "TR099"),
                static_cast<unsigned>(4 - occupied), Text(dico, occupied >= 3 ? "TR018" : "TR100"),
                g_LobbySeatNames[0], g_LobbySeatNames[1], g_LobbySeatNames[2], g_LobbySeatNames[3]);
  return occupied;
}

int lobby_FormatOwnTableText(char* out, size_t size, const char* row, LobbyDico dico) {
  int occupied = ScanSeats(row);
  // A full table waits for nobody.
  if (occupied >= 4) {
    std::snprintf(out, size, "%s\n%s\n%s\n%s\n%s\n", Text(dico, kLobbyFullTableKey), g_LobbySeatNames[0],
                  g_LobbySeatNames[1], g_LobbySeatNames[2], g_LobbySeatNames[3]);
    return occupied;
  }
  std::snprintf(out, size, "%s %u %s.\n%s\n%s\n%s\n%s\n", Text(dico, "TR103"), static_cast<unsigned>(4 - occupied),
                Text(dico, occupied >= 3 ? "TR018" : "TR100"), g_LobbySeatNames[0], g_LobbySeatNames[1],
                g_LobbySeatNames[2], g_LobbySeatNames[3]);
  return occupied;
}

int lobby_FormatSeatList(char* out, size_t size, const char* row, LobbyDico dico) {
  int occupied = ScanSeats(row);
  std::snprintf(out, size, "%s\n%s\n%s\n%s\n%s", Text(dico, "TR033"), g_LobbySeatNames[0], g_LobbySeatNames[1],
                g_LobbySeatNames[2], g_LobbySeatNames[3]);
  return occupied;
}

void lobby_FormatRobotTableText(char* out, size_t size, LobbyDico dico) {
  std::snprintf(out, size, "%s %s %u %s.\n%s\n%s\n%s\n\n", Text(dico, "TR046"), Text(dico, "TR099"), 1u,
                Text(dico, "TR018"), "ROBOT0", "ROBOT1", "ROBOT2");
}
