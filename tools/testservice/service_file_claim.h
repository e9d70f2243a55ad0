// The claim of one service on its database file: an exclusive advisory lock
// (flock) on the database file itself. The lock belongs to the file, not to
// the name it was opened by, so a second service is refused whichever path
// leads it to the same file (a symlink, a hard link, another spelling), and a
// service on any other file is never refused, even one that took the name of
// a file some service still serves. The system drops the lock when its
// holder ends, however it ends (a stop, a crash, SIGKILL), so no claim
// outlives its process. A refusal names the holder as the system lists it
// ("served already by process N"). A file of more than one name (hard
// links) is refused: SQLite names its write-ahead log after the name it
// opened, so a service through another name after a kill would not see
// the confirmed writes in the first name's log, and the first name would
// later replay them over the other's writes.
//
// SQLite keeps its own locks on the file, of another kind (fcntl), which
// the system drops for a whole process when any of its descriptors of the
// file closes: a process therefore takes its claim before SQLite opens the
// file and gives it up after SQLite closed it, and a second claim within one
// process is refused without opening the file at all.
#pragma once
#include <string>
#include <utility>

class ServiceFileClaim {
 public:
  ServiceFileClaim() = default;
  ~ServiceFileClaim() { Release(); }

  // Takes the claim on the database's file, creating it empty when missing
  // (SQLite takes an empty file as a new database). False, with the error's
  // words, when a live service holds it ("served already by process N", or
  // "by another process" when the holder cannot be named), the file has
  // more than one name, or it cannot be opened or locked.
  bool Take(const std::string& database, std::string* error);
  // Gives the claim up; nothing when none is held.
  void Release();
  bool Held() const { return m_File >= 0; }

 private:
  ServiceFileClaim(const ServiceFileClaim&) = delete;
  ServiceFileClaim& operator=(const ServiceFileClaim&) = delete;

  int m_File = -1;
  std::pair<unsigned long long, unsigned long long> m_Key;  // the file: device, inode
};
