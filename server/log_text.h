#pragma once
// Text that an outsider wrote (a request target, a name, a checker's verdict
// on an upload), made safe for one line of the server's log: ESC, CR, LF and
// every other control byte, quotes, backslashes and bytes outside ASCII become
// \xNN escapes, so nothing can move the terminal's cursor, forge a line or
// hide what was sent. Long text is cut, with its length said.
#include <cstddef>
#include <string>
#include <string_view>

constexpr size_t kLoggedTextLength = 160;

std::string LogText(std::string_view text, size_t shown = kLoggedTextLength);
