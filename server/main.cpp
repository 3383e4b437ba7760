// qorvane-server: the world high scores of Qorvane, over HTTP, kept in SQLite.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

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
  const std::unique_ptr<TScoreStore> store = OpenScoreStore(options.DbPath, &error);
  if (!store) {
    std::fprintf(stderr, "qorvane-server: %s: %s\n", options.DbPath.c_str(), error.c_str());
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
  if (!options.DataDir.empty()) {
    namespace fs = std::filesystem;
    std::error_code ec;
    TCheckerOptions c;
    c.DataDir = fs::absolute(options.DataDir, ec).string();
    c.Checker = !options.Checker.empty() ? fs::absolute(options.Checker, ec).string()
                                         : (fs::read_symlink("/proc/self/exe", ec).parent_path() / "qorvane-replay-check").string();
    c.Workers = options.Checkers;
    c.SecondsPerReplay = options.CheckSeconds;
    c.LeaseSeconds = options.CheckLeaseSeconds;
    c.ScratchDir = fs::absolute(options.ScratchDir.empty() ? options.DbPath + ".scratch" : options.ScratchDir, ec).string();
    if (!fs::exists(fs::path(c.DataDir) / "Data" / "data.oil", ec)) {
      std::fprintf(stderr, "qorvane-server: no Data/data.oil in %s\n", c.DataDir.c_str());
      return 1;
    }
    if (access(c.Checker.c_str(), X_OK) != 0) {
      std::fprintf(stderr, "qorvane-server: cannot run the checker %s\n", c.Checker.c_str());
      return 1;
    }
    checker = std::make_unique<TReplayChecker>(c, *store, stderr);
  }
  TScoreServer server(options, *store, stderr, checker.get());
  const int port = server.Bind();
  if (port < 0) {
    std::fprintf(stderr, "qorvane-server: cannot listen on %s port %d\n", options.Address.c_str(), options.Port);
    return 1;
  }
  const bool v6 = options.Address.find(':') != std::string::npos;
  std::printf("qorvane-server: listening on http://%s%s%s:%d/ (scores in %s)\n", v6 ? "[" : "",
              options.Address.c_str(), v6 ? "]" : "", port, options.DbPath.c_str());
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
