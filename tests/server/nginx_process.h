#pragma once
// nginx in front of server instances, for tests and benches: the site
// configuration shipped in deploy/nginx (its limits, time-outs and headers as
// they are), with its upstream servers, listening port and log folder
// replaced, run by a private nginx on a free loopback port.
#include <sys/types.h>

#include <string>
#include <vector>

class TNginxProcess {
 public:
  // "" when nginx is not installed.
  static std::string Binary();

  // Runs nginx in `folder` (made when missing) with the site file `site`,
  // passing requests to the instances on these loopback ports. `edits`
  // replace further text of the site file (a bench lifts the limits), each
  // a pair of what and with what.
  TNginxProcess(const std::string& folder, const std::string& site, const std::vector<int>& upstreamPorts,
                const std::vector<std::pair<std::string, std::string>>& edits = {});
  // Stops it (fast shutdown) and waits.
  ~TNginxProcess();
  TNginxProcess(const TNginxProcess&) = delete;
  TNginxProcess& operator=(const TNginxProcess&) = delete;

  bool Running() const { return pid_ > 0 && error_.empty(); }
  const std::string& Error() const { return error_; }
  int Port() const { return port_; }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  pid_t pid_ = -1;
  int port_ = -1;
  std::string error_;
};
