#include "app/server_option.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
const char kOption[] = "--server";
const char kEnvironmentVariable[] = "VIVAR_SERVER";
const char kConfigFile[] = "vivar/server";

bool HostChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
         c == '_';
}

// The host as it may be shown on a terminal: printable ASCII as it is, a
// backslash doubled, every other byte (controls, ESC, bytes of 0x80 and up)
// as \xNN, so that nothing the player typed reaches the terminal raw.
void Escape(const char* text, char* out, size_t size) {
  static const char kHex[] = "0123456789abcdef";
  size_t n = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    char piece[5] = {static_cast<char>(*p), 0};
    if (*p == '\\') {
      piece[1] = '\\';
      piece[2] = 0;
    } else if (*p < 0x20 || *p >= 0x7f) {
      piece[0] = '\\';
      piece[1] = 'x';
      piece[2] = kHex[*p >> 4];
      piece[3] = kHex[*p & 15];
      piece[4] = 0;
    }
    const size_t length = std::strlen(piece);
    if (n + length >= size) break;  // never half an escape
    std::memcpy(out + n, piece, length);
    n += length;
  }
  out[n] = 0;
}

// Checks a host from one source and keeps it; false with the reason.
bool Take(const char* host, vrServerSource source, const char* from, vrServerChoice* choice) {
  if (!host || !*host) {
    std::snprintf(choice->error, sizeof choice->error, "%s gives no server host", from);
    return false;
  }
  if (std::strlen(host) > VR_SERVER_HOST_MAX) {
    std::snprintf(choice->error, sizeof choice->error, "the server host from %s is longer than %d characters",
                  from, VR_SERVER_HOST_MAX);
    return false;
  }
  if (!vrIsServerHost(host)) {
    char shown[4 * VR_SERVER_HOST_MAX + 1];
    Escape(host, shown, sizeof shown);
    std::snprintf(choice->error, sizeof choice->error,
                  "the server host \"%s\" from %s is not a host name or address", shown, from);
    return false;
  }
  std::snprintf(choice->host, sizeof choice->host, "%s", host);
  choice->source = source;
  return true;
}

// The file's first line that is neither empty nor a '#' comment, without
// the blanks around it; false when the file cannot be read or has none.
bool FirstLine(const char* path, char* out, int size) {
  std::FILE* f = std::fopen(path, "r");
  if (!f) return false;
  char line[256];
  bool found = false;
  while (!found && std::fgets(line, sizeof line, f)) {
    char* start = line;
    while (*start == ' ' || *start == '\t') ++start;
    char* end = start + std::strlen(start);
    while (end > start && (end[-1] == '\n' || end[-1] == '\r' || end[-1] == ' ' || end[-1] == '\t')) --end;
    *end = 0;
    if (*start == 0 || *start == '#') continue;
    std::snprintf(out, static_cast<size_t>(size), "%s", start);
    found = true;
  }
  std::fclose(f);
  return found;
}
}  // namespace

bool vrIsServerHost(const char* host) {
  if (!host || !*host || std::strlen(host) > VR_SERVER_HOST_MAX) return false;
  if (!HostChar(host[0]) || host[0] == '.' || host[0] == '-' || host[0] == '_') return false;
  for (const char* p = host; *p; ++p)
    if (!HostChar(*p)) return false;
  return true;
}

bool vrServerConfigPath(const vrServerPlaces& places, char* out, int size) {
  int n = -1;
  // The XDG rule: a relative XDG_CONFIG_HOME is ignored.
  if (places.configHome && places.configHome[0] == '/')
    n = std::snprintf(out, static_cast<size_t>(size), "%s/%s", places.configHome, kConfigFile);
  else if (places.home && places.home[0] == '/')
    n = std::snprintf(out, static_cast<size_t>(size), "%s/.config/%s", places.home, kConfigFile);
  return n > 0 && n < size;
}

int vrChooseServer(int argc, char** argv, const vrServerPlaces& places, vrServerChoice* choice) {
  std::memset(choice, 0, sizeof *choice);
  choice->source = VR_SERVER_BUILT_IN;
  const char* given = nullptr;
  bool missing = false;
  int kept = 1;
  const size_t optionLength = std::strlen(kOption);
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (a && std::strcmp(a, kOption) == 0) {
      if (i + 1 < argc) {
        given = argv[++i];
      } else {
        missing = true;
      }
      continue;
    }
    if (a && std::strncmp(a, kOption, optionLength) == 0 && a[optionLength] == '=') {
      given = a + optionLength + 1;
      continue;
    }
    argv[kept++] = argv[i];
  }
  if (kept < argc) argv[kept] = nullptr;
  if (missing && !given) {
    std::snprintf(choice->error, sizeof choice->error, "--server needs a host (--server HOST)");
    return -1;
  }
  if (given) return Take(given, VR_SERVER_COMMAND_LINE, "--server", choice) ? kept : -1;
  if (places.environment && *places.environment)
    return Take(places.environment, VR_SERVER_ENVIRONMENT, kEnvironmentVariable, choice) ? kept : -1;
  char path[1024];
  char line[256];
  if (vrServerConfigPath(places, path, sizeof path) && FirstLine(path, line, sizeof line))
    return Take(line, VR_SERVER_CONFIG_FILE, path, choice) ? kept : -1;
  return kept;
}

int vrChooseServerFromProcess(int argc, char** argv, vrServerChoice* choice) {
  const vrServerPlaces places = {std::getenv(kEnvironmentVariable), std::getenv("XDG_CONFIG_HOME"),
                                 std::getenv("HOME")};
  return vrChooseServer(argc, argv, places, choice);
}
