#include "service_file_claim.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <utility>

#include "platform/posix/host_child_process.h"

namespace {
// The system's list of the locks held now, with their holders.
const char kLockList[] = "/proc/locks";

typedef std::pair<unsigned long long, unsigned long long> FileKey;

// The files this process holds a claim on.
std::mutex g_HeldLock;
std::set<FileKey> g_Held;

std::string SystemError(const char* what, const std::string& path) {
  return std::string(what) + " " + path + ": " + std::strerror(errno);
}

// The process the system lists as holding a whole-file write lock (flock)
// on the file, 0 when it lists none. A line reads
// "1: FLOCK  ADVISORY  WRITE 1234 fe:00:10954018 0 EOF"; a waiter's has
// "->" after the number and is not a holder.
int Holder(dev_t device, ino_t inode) {
  char file[64];
  std::snprintf(file, sizeof file, "%02x:%02x:%llu", major(device), minor(device),
                static_cast<unsigned long long>(inode));
  std::ifstream list(kLockList);
  std::string line;
  while (std::getline(list, line)) {
    std::istringstream words(line);
    std::string number, kind, mode, access, where;
    int pid = 0;
    if (!(words >> number >> kind >> mode >> access >> pid >> where)) continue;
    if (kind == "FLOCK" && access == "WRITE" && where == file && pid > 0) return pid;
  }
  return 0;
}

std::string Refusal(int holder) {
  return holder > 0 ? "served already by process " + std::to_string(holder) : "served already by another process";
}
}  // namespace

bool ServiceFileClaim::Take(const std::string& database, std::string* error) {
  Release();
  // A claim of this process already: refused before opening, since closing
  // a descriptor of the file would drop SQLite's locks on it here.
  struct stat named;
  if (stat(database.c_str(), &named) == 0) {
    std::lock_guard<std::mutex> hold(g_HeldLock);
    if (g_Held.count(FileKey(named.st_dev, named.st_ino))) {
      *error = Refusal(host_ProcessId());
      return false;
    }
  }
  const int file = open(database.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (file < 0) {
    *error = SystemError("cannot open", database);
    return false;
  }
  struct stat opened;
  if (fstat(file, &opened) != 0) {
    *error = SystemError("cannot read", database);
    close(file);
    return false;
  }
  if (flock(file, LOCK_EX | LOCK_NB) != 0) {
    *error = errno == EWOULDBLOCK ? Refusal(Holder(opened.st_dev, opened.st_ino)) : SystemError("cannot lock", database);
    close(file);
    return false;
  }
  // A file of more than one name: SQLite finds the log of writes not yet
  // in the file by the name it opened ("<name>-wal"), so after a kill the
  // confirmed writes in one name's log are missed through another name, and
  // replayed over that one's later writes when the first name serves again.
  // Checked once the file is locked, so that a live holder is named first.
  if (opened.st_nlink > 1) {
    *error = "the file has " + std::to_string(opened.st_nlink) +
             " names (hard links): a service serves a file of one name only (remove the other names)";
    close(file);
    return false;
  }
  {
    std::lock_guard<std::mutex> hold(g_HeldLock);
    g_Held.insert(FileKey(opened.st_dev, opened.st_ino));
  }
  m_File = file;
  m_Key = FileKey(opened.st_dev, opened.st_ino);
  return true;
}

void ServiceFileClaim::Release() {
  if (m_File < 0) return;
  {
    std::lock_guard<std::mutex> hold(g_HeldLock);
    g_Held.erase(m_Key);
  }
  close(m_File);
  m_File = -1;
}
