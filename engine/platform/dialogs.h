#pragma once
// Modal message boxes, the application's exception handler and the browser.
#include <exception>
#include <functional>
#include <string>

namespace platform {

enum class MessageBoxKind { Error, Information };

// A modal box with an OK button; with no display the text goes to stderr.
void ShowMessageBox(const std::string& caption, const std::string& text,
                    MessageBoxKind kind = MessageBoxKind::Error);
// Sees every message box as it is shown (tests count them); nullptr: none.
using MessageBoxObserver =
    std::function<void(MessageBoxKind kind, const std::string& caption, const std::string& text)>;
void SetMessageBoxObserver(MessageBoxObserver observer);
// What the application does with an exception nobody caught: show it, go on.
void HandleException(const std::exception& e);
// Runs f; an exception it lets escape is shown, and the program goes on.
void RunGuarded(const std::function<void()>& f);
// Turns message boxes into stderr lines (headless runs, tests).
void SetHeadlessDialogs(bool headless);
bool OpenUrl(const std::string& url);
void Beep();
void SetMouseCursorVisible(bool visible);

}  // namespace platform
