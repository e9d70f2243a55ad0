/*
 * Forks, lets the child write into a pipe, and has the parent read to the end before it reaps the
 * child and splits each line at its first space.
 */
#include "tests/support/child_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

std::map<std::string, std::string> RunInChild(const std::string& extensionOverride,
                                              const std::function<void(FILE* out)>& body) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  // Empties the buffer before fork copies it, so a flush in the child cannot print the same text
  // again.
  fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    if (extensionOverride.empty())
      unsetenv("MESA_EXTENSION_OVERRIDE");
    else
      setenv("MESA_EXTENSION_OVERRIDE", extensionOverride.c_str(), 1);
    FILE* out = fdopen(fds[1], "w");
    body(out);
    fclose(out);
    _exit(0);
  }
  // While the parent holds this write end, read would never report the end of the pipe.
  close(fds[1]);
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  std::map<std::string, std::string> found;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    size_t space = line.find(' ');
    found[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
  }
  found["exit"] = std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  return found;
}
