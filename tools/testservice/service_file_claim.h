// The claim of one service on its database file: an exclusive advisory lock
// (flock) on a file beside the database, "<database>.lock", which holds the
// serving process's number for the refusal's words. The system drops the
// lock when its holder ends, however it ends (a stop, a crash, SIGKILL), so
// no other process can ever hold a claim it never took, whatever number it
// was given later. A claim is one open lock file: a second claim on the same
// file is refused also within one process.
#pragma once
#include <string>

class ServiceFileClaim {
 public:
  ServiceFileClaim() = default;
  ~ServiceFileClaim() { Release(); }

  // The lock file's name for a database path.
  static std::string LockPath(const std::string& database);

  // Takes the claim on the database's file. False, with the error's words,
  // when a live service holds it ("served already by process N") or the
  // lock file cannot be made.
  bool Take(const std::string& database, std::string* error);
  // Gives the claim up (the lock file goes); nothing when none is held.
  void Release();
  bool Held() const { return m_File >= 0; }

 private:
  ServiceFileClaim(const ServiceFileClaim&) = delete;
  ServiceFileClaim& operator=(const ServiceFileClaim&) = delete;

  int m_File = -1;
  std::string m_Path;
};
