#include "server/checker_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

extern char** environ;

namespace {

// What a checker may use beyond its CPU time.
constexpr rlim_t kCheckerMemoryBytes = rlim_t(2) << 30;
// A checker built with AddressSanitizer (the test builds) maps terabytes of
// shadow memory at start: an address-space limit would stop it there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLimitAddressSpace = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kLimitAddressSpace = false;
#else
constexpr bool kLimitAddressSpace = true;
#endif
#else
constexpr bool kLimitAddressSpace = true;
#endif
constexpr size_t kMaxCheckerOutput = 4096;
// The exit code of a child whose program could not be started.
constexpr int kExecFailed = 127;

TCheckerResult Result(TCheckerOutcome outcome, std::string line, std::string reason = {}) {
  return TCheckerResult{outcome, std::move(line), std::move(reason)};
}

// "refused: development keys used" -> "development keys used".
std::string ReasonOf(const std::string& line) {
  for (const char* verdict : {"verified: ", "mismatch: ", "refused: "})
    if (line.rfind(verdict, 0) == 0) return line.substr(std::char_traits<char>::length(verdict));
  return line;
}

}  // namespace

TCheckerResult RunChecker(const TCheckerRunOptions& options, int32_t score, const std::string& recording,
                          const std::function<bool()>& keepGoing) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // A fresh folder for every run: nothing of an earlier check is left for this one.
  fs::remove_all(options.Scratch, ec);
  if (!fs::create_directories(options.Scratch, ec))
    return Result(TCheckerOutcome::CouldNotRun, "cannot make the scratch folder " + options.Scratch);
  const std::string path = (fs::path(options.Scratch) / "recording.qvreplay").string();
  {
    std::ofstream out(path, std::ios::binary);
    out.write(recording.data(), std::streamsize(recording.size()));
    if (!out.flush()) return Result(TCheckerOutcome::CouldNotRun, "cannot write the recording into the scratch folder");
  }

  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return Result(TCheckerOutcome::CouldNotRun, "no pipe");
  // Everything the child needs is made before the fork: after it, in a
  // process of many threads, only plain system calls are safe.
  const std::string scoreText = std::to_string(score);
  std::vector<const char*> argv = {options.Checker.c_str(), "--data", options.DataDir.c_str(), "--score",
                                   scoreText.c_str(), path.c_str(), nullptr};
  const std::string tmpdir = "TMPDIR=" + options.Scratch;
  std::vector<const char*> envp;
  for (char** e = environ; e && *e; ++e)
    if (std::string_view(*e).rfind("TMPDIR=", 0) != 0) envp.push_back(*e);
  envp.push_back(tmpdir.c_str());
  envp.push_back(nullptr);
  const rlimit cpu{rlim_t(options.CpuSeconds), rlim_t(options.CpuSeconds) + 1};
  const rlimit memory{kCheckerMemoryBytes, kCheckerMemoryBytes};
  const long maxFd = sysconf(_SC_OPEN_MAX) > 0 ? sysconf(_SC_OPEN_MAX) : 1024;
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    // Dies with the thread that started it, even when that one is killed.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(kExecFailed);
    setpgid(0, 0);  // a group of its own: stopping it stops whatever it started
    dup2(out[1], 1);
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, 0);
      dup2(null, 2);
    }
    for (long f = 3; f < maxFd && f < 65536; ++f) close(int(f));
    if (chdir(options.Scratch.c_str()) != 0) _exit(kExecFailed);
    setrlimit(RLIMIT_CPU, &cpu);
    if (kLimitAddressSpace) setrlimit(RLIMIT_AS, &memory);
    execve(argv[0], const_cast<char* const*>(argv.data()), const_cast<char* const*>(envp.data()));
    _exit(kExecFailed);
  }
  close(out[1]);
  if (pid < 0) {
    close(out[0]);
    return Result(TCheckerOutcome::CouldNotRun, "cannot start the checker");
  }
  setpgid(pid, pid);  // also from here, so the group exists before any kill
  // The wall clock too: a checker that waits on something instead of
  // computing is stopped all the same.
  const int wallSeconds = CheckerWallSeconds(options.CpuSeconds);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(wallSeconds);
  std::string text;
  bool timedOut = false, abandoned = false;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timedOut = true;
      break;
    }
    if (!keepGoing()) {
      abandoned = true;
      break;
    }
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, int(std::min<int64_t>(left.count(), 100))) < 0 && errno != EINTR) break;
    if (!(p.revents & (POLLIN | POLLHUP))) continue;
    char buffer[512];
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    if (text.size() < kMaxCheckerOutput) text.append(buffer, size_t(n));
  }
  if (timedOut || abandoned) kill(-pid, SIGKILL);
  close(out[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Whatever the checker started goes with it.
  kill(-pid, SIGKILL);
  fs::remove_all(options.Scratch, ec);

  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (text.find('\n') != std::string::npos) text.resize(text.find('\n'));
  if (abandoned) return Result(TCheckerOutcome::Abandoned, "abandoned");
  if (timedOut) {
    const std::string why = "took longer than " + std::to_string(wallSeconds) + " s";
    return Result(TCheckerOutcome::Refused, why, why);
  }
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    const std::string why = signal == SIGXCPU || signal == SIGKILL
                                ? "took more than " + std::to_string(options.CpuSeconds) + " s of CPU time"
                                : "the check crashed (signal " + std::to_string(signal) + ")";
    return Result(TCheckerOutcome::Refused, why, why);
  }
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const std::string line = text.empty() ? "no answer" : text;
  switch (code) {
    case 0: return Result(TCheckerOutcome::Verified, line);
    case 1: return Result(TCheckerOutcome::Mismatch, line, text.empty() ? "played out to another end" : ReasonOf(text));
    case 2: return Result(TCheckerOutcome::Refused, line, text.empty() ? "refused" : ReasonOf(text));
    case kExecFailed: return Result(TCheckerOutcome::CouldNotRun, "cannot run " + options.Checker);
    default: return Result(TCheckerOutcome::CouldNotRun, "exit code " + std::to_string(code) + ": " + line);
  }
}
