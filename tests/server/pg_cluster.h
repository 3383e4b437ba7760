#pragma once
// A private PostgreSQL server for tests and benches: a new cluster in a
// folder of its own, reached only through a Unix socket in that folder (no
// network port), with peer authentication as the calling user. PostgreSQL
// refuses to run as root, so under root the cluster belongs to the
// "postgres" user (or "nobody") and the calling user's name becomes its
// superuser role.
#include <sys/types.h>

#include <string>
#include <vector>

class TPgCluster {
 public:
  // The folder with initdb and postgres (the newest version installed), or
  // "" when PostgreSQL is not installed.
  static std::string Binaries();

  // Makes the cluster in a new folder under `parent` ($TMPDIR or /tmp when
  // empty) and starts it. With `dieWithParent`, the server is told to stop
  // at once if this process dies first. `settings` are extra -c options.
  explicit TPgCluster(const std::vector<std::string>& settings, bool dieWithParent = true,
                      const std::string& parent = "");
  // A cluster already running in `folder` (one Detach left behind).
  static TPgCluster Attach(const std::string& folder);
  // Stops the server (fast shutdown) and removes the folder.
  ~TPgCluster();
  TPgCluster(TPgCluster&&) noexcept;
  TPgCluster(const TPgCluster&) = delete;
  TPgCluster& operator=(const TPgCluster&) = delete;

  bool Running() const { return error_.empty() && !folder_.empty(); }
  const std::string& Error() const { return error_; }
  const std::string& Folder() const { return folder_; }
  // libpq key=value words reaching database `database` of the cluster.
  std::string ConnInfo(const std::string& database = "postgres") const;
  // A new, empty database with a name of its own; "" with Error() set on failure.
  std::string CreateDatabase(const std::string& prefix = "qv");
  // Drops a database CreateDatabase made (named in `conninfo`), closing its
  // sessions; false when it could not.
  bool DropDatabase(const std::string& conninfo);
  // Leaves the server running when this object ends (for a later Attach).
  void Detach() { detached_ = true; }
  // Stops the server and waits for it; true when it stopped in time.
  bool Stop();

 private:
  TPgCluster() = default;
  bool RunAs(const std::vector<std::string>& argv, const std::string& log, bool wait, bool dieWithParent,
             pid_t* child);

  std::string folder_;
  std::string error_;
  std::string role_;
  uid_t owner_ = 0;
  gid_t group_ = 0;
  pid_t server_ = -1;  // ours to wait for; -1 when attached
  bool detached_ = false;
  int databases_ = 0;
};

// The cluster of the tests: the one the test run started (its folder in
// $QV_TEST_PG, set by ctest's fixture), or else one started for this process
// on first use. Null, with `why`, when none can be had.
TPgCluster* TestPgCluster(std::string* why);
