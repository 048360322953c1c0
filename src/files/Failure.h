#pragma once

#include <QString>

#include <functional>

namespace files {

// Nothing in the game handles a failed load or a broken rule: the report goes
// to the player in Russian, is repeated on standard error, and the program
// ends with a non-zero status. It never returns, not even in tests.
[[noreturn]] void fail(const QString& problem);

using FailureReport = std::function<void(const QString& problem)>;

// How the player sees the report: the window layer installs its message box
// (toolkit/forms/FailureBox.h), since nothing below it may open a window. Without a
// display the report goes to standard error alone.
void setFailureDisplay(FailureReport display);

// Where the report goes in place of the display; the program ends after it
// all the same. Tests that run a failing action in a process of their own
// read the report here. An empty report gives the display back.
void setFailureReport(FailureReport report);

}  // namespace files
