#pragma once
// Raw TCP clients of a loopback server, for what an HTTP library would not
// send: conflicting headers, a head that never ends, one byte at a time.
#include <sys/types.h>

#include <string>

// A connection to 127.0.0.1:`port` from the local address `from` (any of
// 127.0.0.0/8); -1 when it cannot be made.
int ConnectFrom(const std::string& from, int port);
// Sends `request` and reads until the server closes or `seconds` pass; what came back.
std::string Exchange(const std::string& from, int port, const std::string& request, double seconds = 10);
// The status of an HTTP answer ("HTTP/1.1 400 ..." -> 400), 0 without one.
int StatusOf(const std::string& answer);
// Whether the server closed the connection (end of stream or reset) within `seconds`.
bool ClosedWithin(int fd, double seconds);
// The resident memory of a process in bytes, from /proc; 0 when unknown.
size_t ResidentBytes(pid_t pid);
