#include "service_file_claim.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/posix/host_child_process.h"

namespace {
const char kLockSuffix[] = ".lock";
// A holder writes its number just after it took the lock: a refused service
// reads again for this long before it names nobody.
const int kHolderNumberWaitMs = 500;
const int kHolderNumberStepMs = 5;
// Taking the lock races with a holder's release, which removes the file:
// the tries before giving up.
const int kTakeTries = 20;

std::string SystemError(const char* what, const std::string& path) {
  return std::string(what) + " " + path + ": " + std::strerror(errno);
}

// The live process the lock file names, 0 when none.
int Holder(int file) {
  char text[32];
  ssize_t n = pread(file, text, sizeof text - 1, 0);
  if (n <= 0) return 0;
  text[n] = 0;
  int number = std::atoi(text);
  return number > 0 && host_ProcessExists(number) ? number : 0;
}

// True while the name still leads to the open file (a release removes it).
bool StillNamed(int file, const std::string& path) {
  struct stat opened, named;
  return fstat(file, &opened) == 0 && stat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
         opened.st_ino == named.st_ino;
}
}  // namespace

std::string ServiceFileClaim::LockPath(const std::string& database) { return database + kLockSuffix; }

bool ServiceFileClaim::Take(const std::string& database, std::string* error) {
  Release();
  const std::string path = LockPath(database);
  for (int attempt = 0; attempt < kTakeTries; ++attempt) {
    const int file = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (file < 0) {
      *error = SystemError("cannot open the lock file", path);
      return false;
    }
    if (flock(file, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK) {
        *error = SystemError("cannot lock", path);
        close(file);
        return false;
      }
      int holder = Holder(file);
      for (int waited = 0; holder == 0 && waited < kHolderNumberWaitMs; waited += kHolderNumberStepMs) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kHolderNumberStepMs));
        holder = Holder(file);
      }
      close(file);
      *error = holder > 0 ? "served already by process " + std::to_string(holder) : "served already by another process";
      return false;
    }
    // The holder before gave up between our open and our lock, and took
    // the file we opened with it: lock the one the name leads to now.
    if (!StillNamed(file, path)) {
      close(file);
      continue;
    }
    const std::string self = std::to_string(host_ProcessId()) + "\n";
    if (ftruncate(file, 0) != 0 ||
        pwrite(file, self.data(), self.size(), 0) != static_cast<ssize_t>(self.size())) {
      *error = SystemError("cannot write the lock file", path);
      unlink(path.c_str());
      close(file);
      return false;
    }
    m_File = file;
    m_Path = path;
    return true;
  }
  *error = "cannot lock " + path + ": it was made anew on every try";
  return false;
}

void ServiceFileClaim::Release() {
  if (m_File < 0) return;
  // Removed while still locked: whoever opened it meanwhile finds it gone
  // once the lock is free, and opens the name anew.
  unlink(m_Path.c_str());
  close(m_File);
  m_File = -1;
  m_Path.clear();
}
