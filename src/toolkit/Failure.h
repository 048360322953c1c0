#pragma once

#include <QString>

#include <functional>

namespace toolkit {

// Nothing in the windows handles a failed load: the toolkit reports it to the
// player in Russian, repeats it on standard error and ends the program with a
// non-zero status. It never returns.
[[noreturn]] void fail(const QString& problem);

// Tests replace the ending with one of their own, typically a throw; the
// handler must not return. An empty handler restores the default.
using FailureHandler = std::function<void(const QString& problem)>;
void setFailureHandler(FailureHandler handler);

}  // namespace toolkit
