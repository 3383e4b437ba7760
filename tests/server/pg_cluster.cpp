/*
 * Creates, runs, stops and removes a private PostgreSQL cluster. The constructor picks the newest
 * installed binaries and makes a mkdtemp folder. It runs initdb and then postgres through RunAs,
 * which forks, sends output to a log and may switch to another user, and polls PQping on the
 * folder's socket until the server answers. Attach wraps a running cluster known only by its
 * folder, so Stop then finds the server through postmaster.pid. The destructor stops the server
 * and deletes the folder unless Detach was called or the object was moved from. TestPgCluster
 * shares one cluster per process under a mutex.
 */
#include "pg_cluster.h"

#include <fcntl.h>
#include <grp.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace fs = std::filesystem;

namespace {

constexpr int kSocketPort = 5432;  // names the socket file only: no network port is opened

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The last lines of a log, for a failure message.
std::string Tail(const std::string& path) {
  std::string text = ReadFile(path);
  // Keeps the last 600 bytes: a 1000-byte log becomes "..." followed by bytes 400 to 999.
  if (text.size() > 600) text = "..." + text.substr(text.size() - 600);
  return text;
}

std::string UserName(uid_t uid) {
  const passwd* pw = getpwuid(uid);
  // With no passwd entry the numeric uid stands as the name.
  return pw ? pw->pw_name : std::to_string(uid);
}

}  // namespace

std::string TPgCluster::Binaries() {
  std::error_code ec;
  std::string best;
  int bestVersion = -1;
  // A missing /usr/lib/postgresql sets ec and yields no entries, so "" comes back. Each folder
  // name is read as a number ("16" gives 16, a non-numeric name 0). The highest one whose bin
  // holds both executables wins.
  for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
    const std::string name = entry.path().filename().string();
    const int version = std::atoi(name.c_str());
    const fs::path bin = entry.path() / "bin";
    if (version > bestVersion && access((bin / "initdb").c_str(), X_OK) == 0 &&
        access((bin / "postgres").c_str(), X_OK) == 0) {
      bestVersion = version;
      best = bin.string();
    }
  }
  return best;
}

bool TPgCluster::RunAs(const std::vector<std::string>& args, const std::string& log, bool wait, bool dieWithParent,
                       pid_t* child) {
  std::vector<char*> argv;
  // execv needs writable char pointers, so they point into a copy and `args` stays const.
  std::vector<std::string> copy = args;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    const int in = open("/dev/null", O_RDONLY);
    // A child that cannot open its log or /dev/null exits 126, which a waiting parent reports as
    // failure.
    if (out < 0 || in < 0) _exit(126);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    // Nothing of the caller's stays open in the server (a test runner waits
    // for its pipes to close).
    close_range(3, ~0u, 0);
    // A server that should outlive the caller gets its own session, away from the caller's process
    // group.
    if (!dieWithParent) setsid();
    if (geteuid() == 0 && owner_ != 0) {
      // The groups are set before the gid, and the gid before the uid, since the process can no
      // longer change groups once it has given up root.
      if (setgroups(0, nullptr) != 0 || setgid(group_) != 0 || setuid(owner_) != 0) _exit(126);
    }
    // After the change of user, which clears it.
    if (dieWithParent && (prctl(PR_SET_PDEATHSIG, SIGQUIT) != 0 || getppid() != parent)) _exit(126);
    // The child works from the cluster folder, and fails with 126 if it cannot enter it.
    if (chdir(folder_.c_str()) != 0) _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // Without waiting, true means only that fork worked. An exec failure shows up later, through
  // waitpid or PQping.
  if (!wait) {
    *child = pid;
    return true;
  }
  int status = 0;
  // waitpid is retried when a signal interrupts it. Only a normal exit with code 0 counts as
  // success.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TPgCluster::TPgCluster(const std::vector<std::string>& settings, bool dieWithParent, const std::string& parent) {
  const std::string bin = Binaries();
  if (bin.empty()) {
    error_ = "PostgreSQL is not installed (scripts/install-deps installs it)";
    return;
  }
  std::string base = parent;
  if (base.empty()) base = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
  // The socket's path must stay short (about 100 bytes).
  std::string pattern = base + "/qv-pg-XXXXXX";
  // mkdtemp fills in the XXXXXX in place and makes the folder, or returns null.
  if (!mkdtemp(pattern.data())) {
    error_ = "cannot make a folder under " + base;
    return;
  }
  folder_ = pattern;
  // The role is named after the calling user, so peer authentication lets this process in as that
  // role. Under root the role is "root" while the files belong to another user.
  role_ = UserName(geteuid());
  owner_ = geteuid();
  group_ = getegid();
  if (geteuid() == 0) {
    const passwd* pw = getpwnam("postgres");
    if (!pw) pw = getpwnam("nobody");
    if (!pw) {
      error_ = "running as root, and neither a postgres nor a nobody user to run PostgreSQL as";
      return;
    }
    owner_ = pw->pw_uid;
    group_ = pw->pw_gid;
    // The folder must belong to the user RunAs switches to, or initdb could not write in it.
    if (chown(folder_.c_str(), owner_, group_) != 0) {
      error_ = "cannot give " + folder_ + " to the PostgreSQL user";
      return;
    }
  }
  chmod(folder_.c_str(), 0700);
  const std::string data = folder_ + "/data";
  // Local connections use peer authentication and TCP ones are refused. --no-sync skips flushing
  // to disk. initdb is waited for and is not tied to this process's life.
  if (!RunAs({bin + "/initdb", "-D", data, "-U", role_, "--auth-local=peer", "--auth-host=reject", "-E", "UTF8",
              "--locale=C", "--no-sync", "--no-instructions"},
             folder_ + "/initdb.log", true, false, nullptr)) {
    error_ = "initdb failed: " + Tail(folder_ + "/initdb.log");
    return;
  }
  // An empty listen_addresses opens no TCP socket, and -k puts the Unix socket in the cluster
  // folder.
  std::vector<std::string> args = {bin + "/postgres", "-D", data, "-k", folder_, "-p", std::to_string(kSocketPort),
                                   "-c", "listen_addresses=", "-c", "unix_socket_permissions=0700",
                                   "-c", "max_connections=200"};
  for (const auto& s : settings) {
    args.push_back("-c");
    args.push_back(s);
  }
  if (!RunAs(args, folder_ + "/server.log", false, dieWithParent, &server_)) {
    error_ = "cannot start postgres";
    return;
  }
  const std::string conninfo = ConnInfo();
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Polls every 50 ms for up to 30 s. A child that already exited has been reaped, so server_
  // becomes -1 and Stop will not wait on it. On time-out server_ is kept, so the destructor still
  // stops it.
  for (;;) {
    if (PQping(conninfo.c_str()) == PQPING_OK) break;
    int status = 0;
    if (waitpid(server_, &status, WNOHANG) == server_) {
      server_ = -1;
      error_ = "postgres stopped at start: " + Tail(folder_ + "/server.log");
      return;
    }
    if (std::chrono::steady_clock::now() > giveUp) {
      error_ = "postgres did not answer within 30 s: " + Tail(folder_ + "/server.log");
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

TPgCluster TPgCluster::Attach(const std::string& folder) {
  TPgCluster c;
  c.folder_ = folder;
  c.role_ = UserName(geteuid());
  // server_ stays -1 and owner_ 0. With no answer error_ is set, but folder_ is kept, so the
  // destructor would still stop and delete unless Detach was called.
  if (PQping(c.ConnInfo().c_str()) != PQPING_OK) c.error_ = "no PostgreSQL answers in " + folder;
  return c;
}

TPgCluster::TPgCluster(TPgCluster&& o) noexcept
    : folder_(std::move(o.folder_)),
      error_(std::move(o.error_)),
      role_(std::move(o.role_)),
      owner_(o.owner_),
      group_(o.group_),
      server_(std::exchange(o.server_, -1)),
      detached_(o.detached_),
      databases_(o.databases_) {
  // An empty folder makes the moved-from destructor do nothing, and server_ is already -1 there.
  o.folder_.clear();
}

TPgCluster::~TPgCluster() {
  // A detached or moved-from cluster is left as it is.
  if (detached_ || folder_.empty()) return;
  Stop();
  std::error_code ec;
  fs::remove_all(folder_, ec);
}

bool TPgCluster::Stop() {
  pid_t pid = server_;
  if (pid <= 0) {
    // Not our child: the server's pid file names it.
    pid = pid_t(std::atoi(ReadFile(folder_ + "/data/postmaster.pid").c_str()));
    if (pid <= 0) return true;
  }
  kill(pid, SIGINT);  // fast shutdown: sessions end, everything is written
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  bool stopped = false;
  // Polls every 20 ms for up to 15 s. Our own child is reaped with waitpid; any other process is
  // gone once kill(pid, 0) fails with ESRCH.
  while (!stopped && std::chrono::steady_clock::now() < giveUp) {
    if (server_ > 0) {
      int status = 0;
      stopped = waitpid(server_, &status, WNOHANG) == server_;
    } else {
      stopped = kill(pid, 0) != 0 && errno == ESRCH;
    }
    if (!stopped) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!stopped) {
    kill(pid, SIGKILL);
    // Only our own child can be waited for. An attached server is killed without waiting, and
    // false is returned.
    if (server_ > 0) waitpid(server_, nullptr, 0);
  }
  server_ = -1;
  return stopped;
}

std::string TPgCluster::ConnInfo(const std::string& database) const {
  // A host that is a path makes libpq use the Unix socket in that folder, e.g.
  // "host=/tmp/qv-pg-Ab12Cd port=5432 user=R dbname=postgres".
  return "host=" + folder_ + " port=" + std::to_string(kSocketPort) + " user=" + role_ + " dbname=" + database;
}

std::string TPgCluster::CreateDatabase(const std::string& prefix) {
  // The name is ours (letters, digits, _), so it may go into the command.
  const std::string name = prefix + "_" + std::to_string(getpid()) + "_" + std::to_string(++databases_);
  std::unique_ptr<PGconn, decltype(&PQfinish)> conn(PQconnectdb(ConnInfo().c_str()), &PQfinish);
  if (PQstatus(conn.get()) != CONNECTION_OK) {
    error_ = std::string("cannot connect: ") + PQerrorMessage(conn.get());
    return "";
  }
  // Issued from a session on the default "postgres" database, since a database cannot be created
  // from inside itself.
  PGresult* r = PQexec(conn.get(), ("CREATE DATABASE " + name).c_str());
  const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
  if (!ok) error_ = std::string("CREATE DATABASE failed: ") + PQresultErrorMessage(r);
  PQclear(r);
  return ok ? name : "";
}

bool TPgCluster::DropDatabase(const std::string& conninfo) {
  const size_t at = conninfo.find("dbname=");
  if (at == std::string::npos) return false;
  // Takes the text from after "dbname=" up to the next space, or to the end when none follows. For
  // example, "host=/x port=5432 user=R dbname=qv_4242_3" gives "qv_4242_3".
  const std::string name = conninfo.substr(at + 7, conninfo.find(' ', at) - at - 7);
  // Only names CreateDatabase makes go into the command.
  if (name.empty() || name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos) return false;
  std::unique_ptr<PGconn, decltype(&PQfinish)> conn(PQconnectdb(ConnInfo().c_str()), &PQfinish);
  if (PQstatus(conn.get()) != CONNECTION_OK) return false;
  // FORCE ends the database's other sessions first, and IF EXISTS makes a second drop succeed.
  PGresult* r = PQexec(conn.get(), ("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)").c_str());
  const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
  PQclear(r);
  return ok;
}

// The first call decides, under the mutex, and later calls reuse the result. An unrunnable cluster
// sets `why` on every call. The not-installed case returns before storing anything, so it is
// decided again on each call.
TPgCluster* TestPgCluster(std::string* why) {
  static std::mutex mutex;
  static std::unique_ptr<TPgCluster> cluster;
  std::lock_guard<std::mutex> lock(mutex);
  if (!cluster) {
    // The test run's cluster: a file naming its folder (empty when
    // PostgreSQL is not installed).
    const char* shared = std::getenv("QV_TEST_PG");
    // An unset or empty variable opens "", which fails, so the cluster is started here.
    std::ifstream file(shared && *shared ? shared : "");
    std::string folder;
    if (file) std::getline(file, folder);
    // An empty first line is the test run's sign that PostgreSQL is not installed.
    if (file && folder.empty()) {
      *why = "PostgreSQL is not installed (scripts/install-deps installs it)";
      return nullptr;
    } else if (!folder.empty()) {
      cluster = std::make_unique<TPgCluster>(TPgCluster::Attach(folder));
      cluster->Detach();  // the test run stops it
    } else {
      // fsync=off trades durability for speed in a throwaway cluster. The server still stops when
      // this process dies.
      cluster = std::make_unique<TPgCluster>(std::vector<std::string>{"fsync=off"});
    }
  }
  if (!cluster->Running()) {
    *why = cluster->Error();
    return nullptr;
  }
  return cluster.get();
}
