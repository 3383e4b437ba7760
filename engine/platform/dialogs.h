#pragma once
// Modal message boxes, the application's exception handler and the browser.
#include <exception>
#include <string>

namespace platform {

// A modal box with an OK button; with no display the text goes to stderr.
void ShowMessageBox(const std::string& caption, const std::string& text);
// What the application does with an exception nobody caught: show it, go on.
void HandleException(const std::exception& e);
// Turns message boxes into stderr lines (headless runs, tests).
void SetHeadlessDialogs(bool headless);
bool OpenUrl(const std::string& url);
void Beep();
void SetMouseCursorVisible(bool visible);

}  // namespace platform
