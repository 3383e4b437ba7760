// qorvane-server: the world high scores of Qorvane, over HTTP, kept in SQLite
// or in a PostgreSQL database that several such processes share.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

#include "server/pg_connection.h"
#include "server/replay_checker.h"
#include "server/score_server.h"
#include "server/score_store.h"
#include "server/server_options.h"

int main(int argc, char** argv) {
  TServerOptions options = DefaultServerOptions();
  bool help = false;
  std::string error;
  if (!ParseServerOptions(argc, argv, &options, &help, &error)) {
    std::fprintf(stderr, "qorvane-server: %s\n", error.c_str());
    return 2;
  }
  if (help) {
    std::fputs(ServerUsage().c_str(), stdout);
    return 0;
  }
  // A database's connection words may hold a password: messages name only
  // the database and its host.
  const bool shared = IsPgConnInfo(options.DbPath);
  const std::string where = shared ? DescribePgConnInfo(options.DbPath) : options.DbPath;
  // A connection for each request thread and each check worker of this process.
  const int connections = (options.Role == TServerRole::Checker ? 0 : options.Threads) +
                          (ChecksHere(options) ? options.Checkers : 0) + 1;
  const std::unique_ptr<TScoreStore> store = OpenScoreStore(options.DbPath, &error, connections);
  if (!store) {
    std::fprintf(stderr, "qorvane-server: %s: %s\n", where.c_str(), error.c_str());
    return 1;
  }

  // Interrupt and terminate stop the server from a thread of their own; the
  // request threads never see the signals.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  // Checking games by playing them again needs the game's pictures.
  std::unique_ptr<TReplayChecker> checker;
  if (ChecksHere(options)) {
    namespace fs = std::filesystem;
    std::error_code ec;
    TCheckerOptions c;
    c.DataDir = fs::absolute(options.DataDir, ec).string();
    c.Checker = !options.Checker.empty() ? fs::absolute(options.Checker, ec).string()
                                         : (fs::read_symlink("/proc/self/exe", ec).parent_path() / "qorvane-replay-check").string();
    c.Workers = options.Checkers;
    c.SecondsPerReplay = options.CheckSeconds;
    c.LeaseSeconds = options.CheckLeaseSeconds;
    c.ScratchDir = fs::absolute(!options.ScratchDir.empty() ? options.ScratchDir
                                : shared                  ? std::string("qorvane-scratch")
                                                          : options.DbPath + ".scratch",
                                ec)
                       .string();
    if (!fs::exists(fs::path(c.DataDir) / "Data" / "data.oil", ec)) {
      std::fprintf(stderr, "qorvane-server: no Data/data.oil in %s\n", c.DataDir.c_str());
      return 1;
    }
    if (access(c.Checker.c_str(), X_OK) != 0) {
      std::fprintf(stderr, "qorvane-server: cannot run the checker %s\n", c.Checker.c_str());
      return 1;
    }
    // The scratch folder is this process's alone: what it finds there at
    // start is removed, so a second process must not work in it too.
    const std::string lockPath = c.ScratchDir + ".lock";
    fs::create_directories(fs::path(c.ScratchDir).parent_path(), ec);
    const int lock = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0) {
      std::fprintf(stderr, "qorvane-server: cannot make %s\n", lockPath.c_str());
      return 1;
    }
    if (flock(lock, LOCK_EX | LOCK_NB) != 0) {
      std::fprintf(stderr, "qorvane-server: the scratch folder %s is another checker's (give each --scratch)\n",
                   c.ScratchDir.c_str());
      return 1;
    }
    checker = std::make_unique<TReplayChecker>(c, *store, stderr);
  }

  if (options.Role == TServerRole::Checker) {
    std::printf("qorvane-server: checking games from %s\n", where.c_str());
    std::fflush(stdout);
    int signal = 0;
    while (signal != SIGINT && signal != SIGTERM) sigwait(&stopSignals, &signal);
    // Checks under way go back to the queue for another checker.
    checker->Stop();
    std::fprintf(stderr, "qorvane-server: stopped\n");
    return 0;
  }
  TScoreServer server(options, *store, stderr, checker.get());
  const int port = server.Bind();
  if (port < 0) {
    std::fprintf(stderr, "qorvane-server: cannot listen on %s port %d\n", options.Address.c_str(), options.Port);
    return 1;
  }
  const bool v6 = options.Address.find(':') != std::string::npos;
  std::printf("qorvane-server: listening on http://%s%s%s:%d/ (scores in %s)\n", v6 ? "[" : "",
              options.Address.c_str(), v6 ? "]" : "", port, where.c_str());
  std::fflush(stdout);

  std::thread stopper([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    if (signal == SIGINT || signal == SIGTERM) server.Stop();
  });
  const bool served = server.Run();
  // Run also ends without a signal (a failed listener): wake the stopper.
  pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  // Checks under way are abandoned, not waited for: their jobs go back to
  // the queue and are checked at the next start.
  if (checker) checker->Stop();
  std::fprintf(stderr, "qorvane-server: stopped\n");
  return served ? 0 : 1;
}
