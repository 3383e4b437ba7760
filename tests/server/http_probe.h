#pragma once
// A plain HTTP GET for the tests: status and body as they are, from an
// optional local address (any of 127.0.0.0/8 reaches a loopback server).
#include <string>

struct TProbeAnswer {
  bool Reached = false;  // a full answer came back
  long Status = 0;
  std::string Body;
  std::string Headers;
};

TProbeAnswer Probe(const std::string& url, const std::string& fromAddress = "", const std::string& method = "GET",
                   const std::string& body = "");
