#pragma once

#include "toolkit/Failure.h"

#include <QString>

#include <stdexcept>

// The toolkit ends the program on a failure; tests turn that into an exception
// so that they can read the message and go on.
struct ToolkitFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class FailuresThrow {
public:
    FailuresThrow()
    {
        toolkit::setFailureHandler([](const QString& problem) { throw ToolkitFailure(problem.toStdString()); });
    }
    ~FailuresThrow() { toolkit::setFailureHandler({}); }
    FailuresThrow(const FailuresThrow&) = delete;
    FailuresThrow& operator=(const FailuresThrow&) = delete;
};

// The message of the failure that action ends in, or an empty string.
template <class Action>
QString failureOf(Action&& action)
{
    FailuresThrow throwing;
    try {
        action();
    } catch (const ToolkitFailure& failure) {
        return QString::fromStdString(failure.what());
    }
    return {};
}
