#include "server/replay_checker.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "server/log_text.h"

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

std::string TempFolder() {
  const char* dir = std::getenv("TMPDIR");
  return dir && *dir ? dir : "/tmp";
}

}  // namespace

TReplayChecker::TReplayChecker(const TCheckerOptions& options, TScoreStore& store, std::FILE* log)
    : options_(options), store_(store), log_(log) {
  for (int i = 0; i < options_.Workers; ++i) workers_.emplace_back([this] { Work(); });
}

TReplayChecker::~TReplayChecker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  ready_.notify_all();
  for (auto& t : workers_) t.join();
}

bool TReplayChecker::Queue(int64_t id, int32_t score, const std::string& replay) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_ || jobs_.size() >= options_.MaxQueued || workers_.empty()) return false;
    jobs_.push_back(TJob{id, score, replay});
  }
  ready_.notify_one();
  return true;
}

void TReplayChecker::Drain() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
}

void TReplayChecker::Work() {
  for (;;) {
    TJob job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      ready_.wait(lock, [this] { return !jobs_.empty() || stopping_; });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
      ++busy_;
    }
    std::string line;
    const TCheck verdict = Check(job, &line);
    store_.SetCheck(job.Id, verdict);
    if (log_) {
      const std::string text = "replay of score " + std::to_string(job.Id) + ": " + LogText(line) + "\n";
      std::fputs(text.c_str(), log_);
      std::fflush(log_);
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      --busy_;
    }
    idle_.notify_all();
  }
}

TCheck TReplayChecker::Check(const TJob& job, std::string* line) {
  std::string path = TempFolder() + "/qorvane-replay-XXXXXX";
  const int fd = mkstemp(path.data());
  if (fd < 0) return *line = "cannot write a scratch file", TCheck::NoReplay;
  bool written = true;
  for (size_t at = 0; written && at < job.Replay.size();) {
    const ssize_t n = write(fd, job.Replay.data() + at, job.Replay.size() - at);
    written = n > 0;
    at += written ? size_t(n) : 0;
  }
  close(fd);
  struct Remove {
    std::string Path;
    ~Remove() { unlink(Path.c_str()); }
  } remove{path};
  if (!written) return *line = "cannot write a scratch file", TCheck::NoReplay;

  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return *line = "no pipe", TCheck::NoReplay;
  // Everything the child needs is made before the fork: after it, in a
  // process of many threads, only plain system calls are safe.
  const std::string score = std::to_string(job.Score);
  std::vector<const char*> argv = {options_.Checker.c_str(), "--data", options_.DataDir.c_str(), "--score",
                                   score.c_str(), path.c_str(), nullptr};
  const rlimit cpu{rlim_t(options_.SecondsPerReplay), rlim_t(options_.SecondsPerReplay) + 1};
  const rlimit memory{kCheckerMemoryBytes, kCheckerMemoryBytes};
  const long maxFd = sysconf(_SC_OPEN_MAX) > 0 ? sysconf(_SC_OPEN_MAX) : 1024;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, 0);
      dup2(null, 2);
    }
    for (long f = 3; f < maxFd && f < 65536; ++f) close(int(f));
    setrlimit(RLIMIT_CPU, &cpu);
    if (kLimitAddressSpace) setrlimit(RLIMIT_AS, &memory);
    execv(argv[0], const_cast<char* const*>(argv.data()));
    _exit(127);
  }
  close(out[1]);
  if (pid < 0) {
    close(out[0]);
    return *line = "cannot start the checker", TCheck::NoReplay;
  }
  // The wall clock too: a checker that waits on something instead of
  // computing is stopped all the same.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2 * options_.SecondsPerReplay + 5);
  std::string text;
  bool killed = false;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      kill(pid, SIGKILL);
      killed = true;
      break;
    }
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, int(std::min<int64_t>(left.count(), 1000))) < 0 && errno != EINTR) break;
    if (!(p.revents & (POLLIN | POLLHUP))) continue;
    char buffer[512];
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    if (text.size() < kMaxCheckerOutput) text.append(buffer, size_t(n));
  }
  close(out[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (text.find('\n') != std::string::npos) text.resize(text.find('\n'));
  if (killed) return *line = "stopped after " + std::to_string(2 * options_.SecondsPerReplay + 5) + " s", TCheck::Failed;
  if (WIFSIGNALED(status))
    return *line = "the checker ended by signal " + std::to_string(WTERMSIG(status)) + " (out of time or memory)",
           TCheck::Failed;
  *line = text.empty() ? "no answer" : text;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? TCheck::Verified : TCheck::Failed;
}
