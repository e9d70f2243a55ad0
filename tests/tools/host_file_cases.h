// Host files that the game (app/server_option.h) and the run command
// (tools/run-game.sh) must read the same way, with what both take from each:
// every line whole however long, so a long comment stays a comment and a
// long line is refused with its host cut, never split; the blanks around a
// line, a CR at its end, empty lines and NUL bytes do not count. Only a
// regular file (after its links) is read: anything else there is refused
// by both, and a link to nothing is no file.
#pragma once
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace hostfiles {
// What stands at the host file's path.
enum Kind { kText, kLinkToText, kFifo, kLinkToDevZero, kFolder, kDanglingLink };

struct Case {
  std::string what;
  std::string text;
  std::string host;     // the host taken ("" when none or refused)
  std::string refused;  // a part of both refusals ("" when taken or none)
  Kind kind = kText;
};

// The rule a refusal states.
inline const std::string kRule =
    "is not a host name or address (1 to 31 letters, digits, \".\", \"-\" and \"_\", the first a letter or a digit)";

// The end of both refusals of a host file that is not a regular file.
inline const std::string kNotRegular =
    "is not a regular file (a text file holding the server host, or a link to one)";

// Lays the case down at path (its folder made), in place of what was there.
inline void Lay(const Case& c, const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  fs::create_directories(path.parent_path());
  fs::remove_all(path);
  fs::remove_all(path.string() + ".text");
  switch (c.kind) {
    case kText:
      std::ofstream(path, std::ios::binary) << c.text;
      break;
    case kLinkToText:
      std::ofstream(path.string() + ".text", std::ios::binary) << c.text;
      fs::create_symlink(path.string() + ".text", path);
      break;
    case kFifo:
      mkfifo(path.c_str(), 0600);
      break;
    case kLinkToDevZero:
      fs::create_symlink("/dev/zero", path);
      break;
    case kFolder:
      fs::create_directory(path);
      break;
    case kDanglingLink:
      fs::create_symlink(path.string() + ".nowhere", path);
      break;
  }
}

inline std::vector<Case> Cases() {
  const std::string tail = "evil.example.org";
  const std::string good = "good.example.org";
  return {
      {"a 300-character comment whose tail is a host", "#" + std::string(299 - tail.size(), 'c') + tail + "\n" +
       good + "\n", good, ""},
      {"a 300-character comment whose tail is not a host", "#" + std::string(290, 'c') + " bad host!\n" + good + "\n",
       good, ""},
      {"a 255-character comment", "#" + std::string(254, 'c') + "\n" + good + "\n", good, ""},
      {"a comment after 300 blanks", std::string(300, ' ') + "# " + tail + "\n" + good + "\n", good, ""},
      {"a host among 300 blanks", std::string(300, ' ') + good + std::string(300, '\t') + "\r\n", good, ""},
      {"a last line without its end", "\n# x\n\n" + good, good, ""},
      {"NUL bytes", std::string("go\0od.example.org\n", 18), good, ""},
      {"a 300-character line, cut", std::string(300, 'h') + "\n" + good + "\n", "",
       std::string(40, 'h') + "..."},
      {"a 271-character line, its length told", std::string(255, 'h') + tail + "\n", "", "(271 characters)"},
      {"a leading dash, with the rule", "# x\n-x\n", "", kRule},
      {"comments only", "# one\n  # two\n\n\r\n", "", ""},
      {"a link to a text file", "# x\n" + good + "\n", good, "", kLinkToText},
      {"a FIFO", "", "", kNotRegular, kFifo},
      {"a link to /dev/zero", "", "", kNotRegular, kLinkToDevZero},
      {"a folder", "", "", kNotRegular, kFolder},
      {"a link to nothing", "", "", "", kDanglingLink},
  };
}
}  // namespace hostfiles
