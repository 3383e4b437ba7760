/*
 * Runs a private nginx for tests. The constructor reads the shipped site file and rewrites its
 * upstream servers, listen line, log folder and the caller's edits. It writes site.conf and a main
 * nginx.conf into the folder, forks nginx in the foreground, and polls the chosen port until it
 * accepts. Any failure leaves error_ set and returns early. The destructor sends SIGTERM and
 * escalates to SIGKILL after five seconds.
 */
#include "nginx_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// A loopback port free at this moment.
int FreePort() {
  // Binding to port 0 of the zeroed address lets the kernel pick a port, which getsockname reads
  // back. The socket is closed before nginx binds, so -1 means no port could be had.
  const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof a;
  int port = -1;
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &length) == 0)
    port = ntohs(a.sin_port);
  close(s);
  return port;
}

// A connect that succeeds means something listens on that loopback port.
bool Accepts(int port) {
  const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(s);
  return ok;
}

bool Replace(std::string* text, const std::string& what, const std::string& with) {
  bool found = false;
  // The search resumes after the inserted text, so a replacement that contains `what` is not
  // replaced again. For example, "a" replaced with "aa" in "a" gives "aa" and stops. Every
  // occurrence is replaced.
  for (size_t at = 0; (at = text->find(what, at)) != std::string::npos; at += with.size()) {
    text->replace(at, what.size(), with);
    found = true;
  }
  return found;
}

}  // namespace

// The first of the two paths that this process may execute.
std::string TNginxProcess::Binary() {
  for (const char* path : {"/usr/sbin/nginx", "/usr/local/sbin/nginx"})
    if (access(path, X_OK) == 0) return path;
  return "";
}

TNginxProcess::TNginxProcess(const std::string& folder, const std::string& site, const std::vector<int>& upstreamPorts,
                             const std::vector<std::pair<std::string, std::string>>& edits) {
  const std::string nginx = Binary();
  if (nginx.empty()) {
    error_ = "nginx is not installed (scripts/install-deps installs it)";
    return;
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  std::ifstream in(site);
  std::stringstream text;
  text << in.rdbuf();
  std::string conf = text.str();
  // The shipped upstream block names two instances; these take their place.
  std::string servers;
  for (int port : upstreamPorts)
    servers += "    server 127.0.0.1:" + std::to_string(port) + " max_fails=1 fail_timeout=5s;\n";
  const size_t first = conf.find("    server 127.0.0.1:");
  const size_t last = conf.rfind("    server 127.0.0.1:");
  if (first == std::string::npos) {
    error_ = "no upstream servers in " + site;
    return;
  }
  conf.replace(first, conf.find('\n', last) + 1 - first, servers);
  port_ = FreePort();
  const std::string dir = fs::absolute(folder).string();
  // Both texts must be found. A site file with neither the listen line nor the log path is refused
  // rather than run on the wrong port.
  if (!Replace(&conf, "listen 80;", "listen 127.0.0.1:" + std::to_string(port_) + ";") ||
      !Replace(&conf, "/var/log/nginx/", dir + "/")) {
    error_ = "the listening port or the log folder of " + site + " is not where it was";
    return;
  }
  for (const auto& [what, with] : edits)
    if (!Replace(&conf, what, with)) {
      error_ = "'" + what + "' is not in " + site;
      return;
    }
  std::ofstream(dir + "/site.conf") << conf;
  std::ofstream main(dir + "/nginx.conf");
  // With daemon off, the forked child stays the nginx master, so pid_ is the process to signal and
  // wait for.
  main << "daemon off;\nworker_processes 1;\npid " << dir << "/nginx.pid;\nerror_log " << dir << "/error.log warn;\n";
  if (geteuid() == 0) main << "user root;\n";  // its workers write into this folder
  main << "events { worker_connections 1024; }\nhttp {\n";
  // Every temporary folder is placed in the private folder as well.
  for (const char* temp : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"})
    main << "  " << temp << "_temp_path " << dir << "/" << temp << ";\n";
  main << "  include " << dir << "/site.conf;\n}\n";
  main.close();

  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    // The kernel sends SIGTERM if this process dies. The getppid check covers a parent that died
    // before the prctl call.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(126);
    const int log = open((dir + "/stderr.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (log >= 0) {
      dup2(log, STDOUT_FILENO);
      dup2(log, STDERR_FILENO);
    }
    // -p sets the prefix, -e the error log used before the configuration is read, and -c the
    // configuration. Exit code 127 is reached only when exec fails.
    execl(nginx.c_str(), nginx.c_str(), "-p", dir.c_str(), "-e", (dir + "/error.log").c_str(), "-c",
          (dir + "/nginx.conf").c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // The port is polled every 20 ms. An exited child or ten seconds without an answer ends the
  // wait, and error.log's text becomes the error. A child still running on time-out keeps pid_, so
  // the destructor stops it.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!Accepts(port_)) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_ || std::chrono::steady_clock::now() > giveUp) {
      std::ifstream log(dir + "/error.log");
      std::stringstream why;
      why << log.rdbuf();
      error_ = "nginx did not start: " + why.str();
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

TNginxProcess::~TNginxProcess() {
  // Nothing was forked.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  // 500 polls of 10 ms give nginx five seconds to exit before it is killed.
  for (int i = 0; i < 500; ++i) {
    if (waitpid(pid_, &status, WNOHANG) == pid_) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, &status, 0);
}
