// The service host the program talks to (the web service, and the chat on
// the same host), chosen by the player. In order of precedence:
//   1. "--server HOST" (or "--server=HOST") on the command line;
//   2. the environment variable VIVAR_SERVER;
//   3. the first line that is neither empty nor a # comment of the file
//      "vivar/server" in the XDG config folder ($XDG_CONFIG_HOME, else
//      ~/.config), read whole: a line too long for a host is refused; the
//      file (after its links) must be a regular file: a FIFO, a device or a
//      folder there is refused, never read;
//   4. the built-in host (127.0.0.1).
// The option is taken out of the argument list before the profile rule reads
// it, so a host never becomes the profile's name. Main thread, start-up.
#pragma once

enum {
  VR_SERVER_HOST_MAX = 31,      // characters: the service host text holds 32 bytes
  VR_SERVER_HOST_SHOWN = 40,    // bytes of a refused host shown; a longer one is cut
  VR_SERVER_PATH_SIZE = 1024,   // bytes of the host file's path
  VR_SERVER_ERROR_SIZE = VR_SERVER_PATH_SIZE + 4 * VR_SERVER_HOST_SHOWN + 192,
};

// The rule a host is checked by, as a refusal states it.
inline constexpr const char* VR_SERVER_HOST_RULE =
    "1 to 31 letters, digits, \".\", \"-\" and \"_\", the first a letter or a digit";
// What a refusal of a host file that is not a regular file says after its path.
inline constexpr const char* VR_SERVER_FILE_RULE =
    "is not a regular file (a text file holding the server host, or a link to one)";

// Where the chosen host came from.
enum vrServerSource {
  VR_SERVER_BUILT_IN = 0,
  VR_SERVER_CONFIG_FILE = 1,
  VR_SERVER_ENVIRONMENT = 2,
  VR_SERVER_COMMAND_LINE = 3,
};

struct vrServerChoice {
  char host[VR_SERVER_HOST_MAX + 1];  // empty for the built-in host
  vrServerSource source;
  char error[VR_SERVER_ERROR_SIZE];   // why the choice failed, else empty
};

// The places the choice reads besides the command line (null: not set).
struct vrServerPlaces {
  const char* environment;  // the value of VIVAR_SERVER
  const char* configHome;   // XDG_CONFIG_HOME (used only when absolute)
  const char* home;         // HOME
};

// True for a host name or IPv4 address of 1 to 31 letters, digits, '.', '-'
// and '_', starting with a letter or digit.
bool vrIsServerHost(const char* host);
// The config file's path for the places, in out (size bytes); false when
// there is none (no usable folder, or too long).
bool vrServerConfigPath(const vrServerPlaces& places, char* out, int size);
// Takes every "--server" option out of argv[1..argc-1] (the rest keep their
// order; argv[new count] becomes null), then chooses the host. Returns the
// new argument count, or -1 with choice->error set when a host is missing,
// too long or not a host name, or the host file is not a regular file (the argument list is then left as it was
// cut). A refusal shows the host escaped, cut after VR_SERVER_HOST_SHOWN
// bytes. The last "--server" given wins.
int vrChooseServer(int argc, char** argv, const vrServerPlaces& places, vrServerChoice* choice);
// The same with the process's own environment.
int vrChooseServerFromProcess(int argc, char** argv, vrServerChoice* choice);
