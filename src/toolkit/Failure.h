#pragma once

#include <QString>

#include <functional>

namespace toolkit {

// Nothing in the windows handles a failed load: the toolkit reports it to the
// player in Russian, repeats it on standard error and ends the program with a
// non-zero status. It never returns, not even in tests.
[[noreturn]] void fail(const QString& problem);

// Where the report goes in place of the message box; the program ends after
// it all the same. Tests that run a failing action in a process of their own
// read the report here. An empty report restores the box.
using FailureReport = std::function<void(const QString& problem)>;
void setFailureReport(FailureReport report);

}  // namespace toolkit
