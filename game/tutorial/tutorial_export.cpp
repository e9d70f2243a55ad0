/*
 * Prints the current deal from g_VivarGame into a dated text file, leaving the record unchanged.
 * VivarWriteTutorialFile supplies today's date, VivarWriteTutorialFileAt opens and fills the file,
 * and VivarTutorialFileName builds its name.
 */
#include "game/tutorial/tutorial_export.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "core/files/file_path.h"
#include "game/game_state.h"
#include "game/rules/game_record.h"

namespace {
// Written out here rather than through strftime, whose %b follows the locale.
const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
}  // namespace

void VivarTutorialFileName(char out[VivarTutorialNameSize], int day, int month, int year) {
  // The range test also protects the table: month 0 would otherwise index kMonths[-1].
  const char* mon = month >= 1 && month <= 12 ? kMonths[month - 1] : "???";
  char date[50];
  std::snprintf(date, sizeof date, "%s %02d %04d", mon, day, year);
  std::snprintf(out, VivarTutorialNameSize, "vivarINI-%s", date);
  vrFileSetExtension(out, "ini");
}

int VivarWriteTutorialFileAt(const char* folder, int day, int month, int year) {
  char name[VivarTutorialNameSize];
  VivarTutorialFileName(name, day, month, year);
  std::string path = folder && *folder ? std::string(folder) + "/" + name : std::string(name);
  std::FILE* f = std::fopen(path.c_str(), "wt");
  if (!f) return -1;
  const VivarGameRecord& g = g_VivarGame;
  std::fprintf(f, "\n[TUTORIAL]\n\n");
  std::fprintf(f, "\nJoeurContrat=%d", g.taker);
  std::fprintf(f, "\nTypeContrat=%d", g.contract);
  std::fprintf(f, "\nDonneur=%d\n", static_cast<int>(g.dealer));
  for (int seat = 0; seat < 4; ++seat) {
    std::fprintf(f, "\nMainJoeur%02d= ", seat);
    // Slots holding 0 are written too, so a hand line has 18 values whatever was played; the last
    // is printed apart to end the list without a comma.
    for (int slot = 0; slot < 17; ++slot) std::fprintf(f, "%d, ", g.hands[seat][slot]);
    std::fprintf(f, "%d ", g.hands[seat][17]);
  }
  std::fprintf(f, "\nChien= ");
  for (int i = 0; i < 5; ++i) std::fprintf(f, "%d, ", g.chien[i]);
  std::fprintf(f, "%d ", g.chien[5]);
  std::fprintf(f, "\n\n\n[COMMENTAIRES]\n\n");
  std::fprintf(f, "\nPli=00\t\"Voici le chien\" 15");
  std::fprintf(f, "\n");
  // Closing flushes the text still buffered, so a failure at that point reaches the caller as EOF.
  return std::fclose(f);
}

int VivarWriteTutorialFile() {
  std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);  // main thread
  if (!local) return -1;
  // tm_mon counts from 0 and tm_year from 1900: March 2027 arrives as 2 and 127 and is passed as 3
  // and 2027.
  return VivarWriteTutorialFileAt(nullptr, local->tm_mday, local->tm_mon + 1, local->tm_year + 1900);
}
