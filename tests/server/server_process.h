#pragma once
// A qorvane-server process on 127.0.0.1 and a free port, for tests and the
// load test. The server picks the port itself (--port 0) and says which on
// its first line, so two runs never race for one.
#include <sys/types.h>

#include <string>
#include <vector>

class TServerProcess {
 public:
  // Starts `binary` with --address 127.0.0.1 --port 0 --db `dbPath` and the
  // extra arguments; its log (stderr) goes to `logPath`.
  TServerProcess(const std::string& binary, const std::string& dbPath, const std::string& logPath,
                 const std::vector<std::string>& extraArgs = {});
  // Stops the server (terminate, then wait).
  ~TServerProcess();
  TServerProcess(const TServerProcess&) = delete;
  TServerProcess& operator=(const TServerProcess&) = delete;

  bool Running() const { return pid_ > 0 && port_ > 0; }
  // The process is up and said its first line (a checker listens nowhere).
  bool Started() const { return pid_ > 0 && !firstLine_.empty(); }
  const std::string& FirstLine() const { return firstLine_; }
  int Port() const { return port_; }
  pid_t Pid() const { return pid_; }
  // "http://127.0.0.1:PORT", without a trailing "/".
  std::string Url() const;
  // Sends the signal and waits for the process; the exit status as waitpid gives it.
  int StopWith(int signal);

 private:
  pid_t pid_ = -1;
  int port_ = -1;
  std::string firstLine_;
};
