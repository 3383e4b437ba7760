/*
 * Starts the server binary as a child process, with its stdout on a pipe and its stderr appended
 * to a log file. It then reads the child's first stdout line to learn the port the server chose.
 * Running needs both a live pid and a parsed port. The destructor and StopWith signal the child,
 * reap it and set pid_ to -1, so it is reaped only once.
 */
#include "server_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

TServerProcess::TServerProcess(const std::string& binary, const std::string& dbPath, const std::string& logPath,
                               const std::vector<std::string>& extraArgs) {
  std::vector<std::string> args = {binary, "--address", "127.0.0.1", "--port", "0", "--db", dbPath};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  std::vector<char*> argv;
  // The pointers point into args, which lives past execv, so they stay valid in the child.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return;
  const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  pid_ = fork();
  if (pid_ == 0) {
    dup2(out[1], STDOUT_FILENO);
    if (log >= 0) dup2(log, STDERR_FILENO);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // The parent drops its write end so that read returns 0 once the child closes stdout or exits.
  close(out[1]);
  if (log >= 0) close(log);
  if (pid_ < 0) {
    close(out[0]);
    return;
  }
  // The first line: "qorvane-server: listening on http://127.0.0.1:PORT/ ...".
  std::string line;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The loop ends on a full line, on end of file, or after 20 seconds; each poll waits at most 200
  // ms.
  while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < give_up) {
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, 200) <= 0) continue;
    char buffer[256];
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    line.append(buffer, size_t(n));
  }
  close(out[0]);
  if (line.find('\n') != std::string::npos) firstLine_ = line.substr(0, line.find('\n'));
  const std::string mark = "http://127.0.0.1:";
  const size_t at = line.find(mark);
  // atoi stops at the first non-digit, so "...:41234/ ..." gives 41234; without the mark, port_
  // stays -1 and Running is false.
  if (at != std::string::npos) port_ = std::atoi(line.c_str() + at + mark.size());
}

TServerProcess::~TServerProcess() {
  if (pid_ > 0) StopWith(SIGTERM);
}

std::string TServerProcess::Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

int TServerProcess::StopWith(int signal) {
  if (pid_ <= 0) return -1;
  kill(pid_, signal);
  int status = 0;
  // A server that does not stop within ten seconds is killed.
  for (int i = 0; i < 1000; ++i) {
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return status;
    }
    usleep(10000);
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, &status, 0);
  pid_ = -1;
  return status;
}
