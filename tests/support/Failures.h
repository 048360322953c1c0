#pragma once

#include "toolkit/forms/FailureBox.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryFile>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include <sys/wait.h>
#include <unistd.h>

// files::fail() ends the program, in tests as in the game: nothing may
// unwind through Qt's event delivery. A test that expects a failure runs the
// action in a child process, a copy of the test made at that moment, and reads
// how the child ended.
struct Ending {
    QString report;  // what the box would have said; empty when the action came back
    QString standardError;
    int exitStatus = 0;  // -1 when a signal ended the child
    int signal = 0;
    bool failed() const { return !report.isEmpty(); }
};

namespace failures_detail {

// The child's status when the action came back, and when a check of the test
// failed inside it.
inline constexpr int kCameBack = 0;
inline constexpr int kCheckFailed = 86;
// A child that hangs is ended by an alarm, well within the test's time limit.
inline constexpr unsigned kChildSeconds = 60;

// An unexpected failure ends the test program as it ends the game, the report
// on standard error, instead of waiting for a click on a box nobody sees.
inline const struct NoBoxInTests {
    NoBoxInTests()
    {
        files::setFailureReport([](const QString&) {});
    }
} kNoBoxInTests;

inline QString writtenTo(QTemporaryFile& file)
{
    file.seek(0);
    return QString::fromLocal8Bit(file.readAll());
}

template <class Action>
[[noreturn]] void runAsChild(Action& action, int standardError, int report)
{
    ::alarm(kChildSeconds);
    ::dup2(standardError, STDERR_FILENO);
    files::setFailureReport([report](const QString& problem) {
        const QByteArray text = problem.toLocal8Bit();
        [[maybe_unused]] const auto written = ::write(report, text.constData(), size_t(text.size()));
    });
    action();
    std::fflush(stdout);
    std::_Exit(QTest::currentTestFailed() ? kCheckFailed : kCameBack);
}

}  // namespace failures_detail

// How action ends when it is run the way the player meets it.
template <class Action>
Ending endingOf(Action&& action)
{
    using namespace failures_detail;
    QTemporaryFile standardError;
    QTemporaryFile report;
    if (!standardError.open() || !report.open()) {
        QTest::qFail("no temporary files for the child's report", __FILE__, __LINE__);
        return {};
    }
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child < 0) {
        QTest::qFail("no child process", __FILE__, __LINE__);
        return {};
    }
    if (child == 0)
        runAsChild(action, standardError.handle(), report.handle());

    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    Ending ending{writtenTo(report), writtenTo(standardError)};
    if (WIFEXITED(status)) {
        ending.exitStatus = WEXITSTATUS(status);
    } else {
        ending.exitStatus = -1;
        ending.signal = WTERMSIG(status);
    }
    if (ending.exitStatus == kCheckFailed)
        QTest::qFail("a check failed in the child process", __FILE__, __LINE__);
    return ending;
}

// The report of the failure that action ends in, or an empty string.
template <class Action>
QString failureOf(Action&& action)
{
    return endingOf(std::forward<Action>(action)).report;
}
