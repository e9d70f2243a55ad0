// vivar_testservice: the local web service of the game, for play on one
// machine and for the tests. It answers the game's command vocabulary from an
// SQLite database. SIGTERM and SIGINT stop it as a normal end: the
// connections close, the database closes and the file is given up.
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "service_server.h"
#include "service_store.h"

namespace {
void Usage() {
  std::printf(
      "usage: vivar_testservice [--port N] [--db PATH] [--bind ADDRESS] [--workers N] [--verbose]\n"
      "  --port     TCP port to listen on (default 3500; 0 picks a free one)\n"
      "  --db       SQLite database file, created when missing (default vivar-service.db;\n"
      "             :memory: keeps everything in memory)\n"
      "  --bind     local address to listen on (default 127.0.0.1)\n"
      "  --workers  commands answered at once (default 16); idle connections take none\n"
      "  --verbose  print every command and its reply\n");
}

// The signals that ask the service to stop.
sigset_t StopSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  return set;
}
}  // namespace

int main(int argc, char** argv) {
  int port = 3500;
  int workers = 16;
  std::string db = "vivar-service.db";
  std::string bind = "127.0.0.1";
  bool verbose = false;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    bool hasValue = i + 1 < argc;
    if (std::strcmp(a, "--port") == 0 && hasValue) {
      port = std::atoi(argv[++i]);
    } else if (std::strcmp(a, "--db") == 0 && hasValue) {
      db = argv[++i];
    } else if (std::strcmp(a, "--bind") == 0 && hasValue) {
      bind = argv[++i];
    } else if (std::strcmp(a, "--workers") == 0 && hasValue) {
      workers = std::atoi(argv[++i]);
    } else if (std::strcmp(a, "--verbose") == 0) {
      verbose = true;
    } else if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
      Usage();
      return 0;
    } else {
      std::fprintf(stderr, "vivar_testservice: unknown or incomplete option %s\n", a);
      Usage();
      return 2;
    }
  }
  if (port < 0 || port > 65535 || workers < 1 || workers > 1024) {
    std::fprintf(stderr, "vivar_testservice: port 0..65535 and workers 1..1024\n");
    return 2;
  }
  // Blocked in every thread (the workers and the store's thread inherit the
  // mask): one thread of our own waits for them and stops the server, so a
  // stop runs the same end as any other.
  const sigset_t stops = StopSignals();
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);
  ServiceStore store;
  std::string error;
  if (!store.Open(db.c_str(), &error)) {
    std::fprintf(stderr, "vivar_testservice: database %s: %s\n", db.c_str(), error.c_str());
    return 1;
  }
  ServiceServer server(&store);
  server.SetVerbose(verbose);
  if (!server.Listen(bind.c_str(), port, &error)) {
    std::fprintf(stderr, "vivar_testservice: %s\n", error.c_str());
    return 1;
  }
  std::printf("vivar_testservice: listening on %s:%d, database %s\n", bind.c_str(), server.Port(), db.c_str());
  std::fflush(stdout);
  std::atomic<bool> signalled{false};
  std::thread stopper([&] {
    int signal = 0;
    sigwait(&stops, &signal);
    signalled = true;
    server.Stop();
  });
  server.Run(workers);
  // Run ended on its own: the stopper still waits for a signal.
  if (!signalled) pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  store.Close();
  std::printf("vivar_testservice: stopped, database %s closed\n", db.c_str());
  return 0;
}
