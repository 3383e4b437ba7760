/*
 * Serves HTTP on a loopback port, one connection at a time, for tests. The constructor binds and
 * listens, then a thread accepts each client and reads until the head and announced body are in.
 * It records the request under the mutex, then sends the test's answer or keeps the client open
 * unanswered. Every wait polls for 50 ms, so the destructor's stop flag is seen quickly.
 */
#include "fake_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// Port 0 in the zeroed address lets the system pick a free port, which getsockname reads back; on
// failure the descriptor is closed and -1 returned.
int LoopbackSocket(int* port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    if (fd >= 0) close(fd);
    return -1;
  }
  *port = ntohs(address.sin_port);
  return fd;
}

// Waits up to 50 ms for the descriptor to be readable.
bool Readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, 50) > 0;
}

}  // namespace

int ClosedPort() {
  int port = -1;
  const int fd = LoopbackSocket(&port);
  if (fd >= 0) close(fd);  // bound, never listened: the port refuses
  return port;
}

TFakeServer::TFakeServer(TAnswer answer) : answer_(std::move(answer)) {
  listener_ = LoopbackSocket(&port_);
  // On failure Port() stays -1 and no thread starts, so tests check Port() > 0 first.
  if (listener_ < 0 || listen(listener_, 8) != 0) {
    port_ = -1;
    return;
  }
  thread_ = std::thread([this] { Serve(); });
}

TFakeServer::~TFakeServer() {
  // Serve sees the flag within one 50 ms poll and returns, so join finishes; held clients are
  // closed on its way out.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) close(listener_);
}

std::vector<std::string> TFakeServer::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

std::string TFakeServer::Response(const std::string& status, const std::string& body, const std::string& headers) {
  return "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n" + headers + "\r\n" + body;
}

void TFakeServer::Serve() {
  std::vector<int> held;  // clients left waiting
  while (!stop_) {
    if (!Readable(listener_)) continue;
    const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    std::string head;
    // The head, then as much of a body as it announces (all within 64 KiB).
    auto complete = [&head] {
      const size_t end = head.find("\r\n\r\n");
      if (end == std::string::npos) return false;
      const size_t length = head.find("\r\nContent-Length: ");
      if (length == std::string::npos || length > end) return true;
      // 18 is the length of the Content-Length mark; a head ending at offset 100 announcing 5
      // bytes is complete at 109 bytes. The match is case-sensitive.
      return head.size() >= end + 4 + std::strtoul(head.c_str() + length + 18, nullptr, 10);
    };
    while (!stop_ && !complete() && head.size() < 65536) {
      if (!Readable(client)) continue;
      char buffer[4096];
      const ssize_t n = recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      head.append(buffer, size_t(n));
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(head);
    }
    const std::optional<std::string> response = answer_(head);
    // No answer: the client stays open and unanswered until Serve ends.
    if (!response) {
      held.push_back(client);
      continue;
    }
    for (size_t sent = 0; sent < response->size() && !stop_;) {
      // MSG_NOSIGNAL keeps a client that hung up from raising SIGPIPE in the test process.
      const ssize_t n = send(client, response->data() + sent, response->size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;  // the client gave up
      sent += size_t(n);
    }
    close(client);
  }
  for (int fd : held) close(fd);
}
