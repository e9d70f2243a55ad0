#include "app/server_option.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/shown_text.h"
#include "platform/posix/host_regular_file.h"

namespace {
const char kOption[] = "--server";
const char kEnvironmentVariable[] = "VIVAR_SERVER";
const char kConfigFile[] = "vivar/server";

bool HostChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
         c == '_';
}

// Checks a host of length bytes (the text may hold only the first of them,
// as a long line of the host file does) from one source and keeps it;
// false with the reason.
bool Take(const char* host, size_t length, vrServerSource source, const char* from, vrServerChoice* choice) {
  if (length == 0) {
    std::snprintf(choice->error, sizeof choice->error, "%s gives no server host (%s)", from, VR_SERVER_HOST_RULE);
    return false;
  }
  char shown[4 * VR_SERVER_HOST_SHOWN + 32];
  vrShownText(host, length, VR_SERVER_HOST_SHOWN, shown, sizeof shown);
  if (length > VR_SERVER_HOST_MAX) {
    std::snprintf(choice->error, sizeof choice->error, "the server host %s from %s is longer than %d characters (%s)",
                  shown, from, VR_SERVER_HOST_MAX, VR_SERVER_HOST_RULE);
    return false;
  }
  if (!vrIsServerHost(host)) {
    std::snprintf(choice->error, sizeof choice->error, "the server host %s from %s is not a host name or address (%s)",
                  shown, from, VR_SERVER_HOST_RULE);
    return false;
  }
  std::snprintf(choice->host, sizeof choice->host, "%s", host);
  choice->source = source;
  return true;
}
bool Take(const char* host, vrServerSource source, const char* from, vrServerChoice* choice) {
  return Take(host, host ? std::strlen(host) : 0, source, from, choice);
}

bool Blank(int c) { return c == ' ' || c == '\t'; }

// The file's first line that is neither empty nor a '#' comment, without
// the blanks around it (' ' and tab; '\r' too at its end): its first bytes
// in out (size bytes, ended), its whole length in *length. Every line is
// read whole, however long, so a long comment stays a comment and a long
// host is measured, never split. NUL bytes are passed over. False when the
// file has no such line. Closes the file.
bool FirstLine(std::FILE* f, char* out, size_t size, size_t* length) {
  size_t n = 0, end = 0;  // the line's bytes from its first non-blank; to its last
  bool comment = false, found = false;
  for (int c = std::getc(f);; c = std::getc(f)) {
    if (c == EOF || c == '\n') {
      if (end > 0) {
        found = true;
        break;
      }
      if (c == EOF) break;
      n = end = 0;
      comment = false;
      continue;
    }
    if (c == 0 || comment || (n == 0 && Blank(c))) continue;
    if (n == 0 && c == '#') {
      comment = true;
      continue;
    }
    if (n < size - 1) out[n] = static_cast<char>(c);
    ++n;
    if (!Blank(c) && c != '\r') end = n;
  }
  std::fclose(f);
  out[end < size - 1 ? end : size - 1] = 0;
  *length = end;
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
  char path[VR_SERVER_PATH_SIZE];
  char line[VR_SERVER_HOST_SHOWN + 1];
  size_t length = 0;
  if (!vrServerConfigPath(places, path, sizeof path)) return kept;
  // Only a regular file is read: a FIFO would block the start, a device
  // such as /dev/zero never ends.
  vrHostFileKind kind = VR_HOST_FILE_NONE;
  std::FILE* file = vrFileHostOpenRegular(path, &kind);
  if (kind == VR_HOST_FILE_OTHER) {
    std::snprintf(choice->error, sizeof choice->error, "the host file %s %s", path, VR_SERVER_FILE_RULE);
    return -1;
  }
  if (file && FirstLine(file, line, sizeof line, &length))
    return Take(line, length, VR_SERVER_CONFIG_FILE, path, choice) ? kept : -1;
  return kept;
}

int vrChooseServerFromProcess(int argc, char** argv, vrServerChoice* choice) {
  const vrServerPlaces places = {std::getenv(kEnvironmentVariable), std::getenv("XDG_CONFIG_HOME"),
                                 std::getenv("HOME")};
  return vrChooseServer(argc, argv, places, choice);
}
