#pragma once
// A synchronous HTTP GET with time-outs of our own, so a dead server can
// never freeze the game for long.
#include <string>

namespace platform {

// True with the answer body when the request succeeded (2xx); false on any
// failure (no connection, time-out, an error status).
bool HttpGet(const std::string& url, std::string* body, const std::string& userAgent);

}  // namespace platform
