#include "files/Failure.h"

#include <QByteArray>

#include <cstdio>
#include <cstdlib>

namespace files {
namespace {

FailureReport& display()
{
    static FailureReport display;
    return display;
}

FailureReport& reportInPlaceOfTheDisplay()
{
    static FailureReport report;
    return report;
}

}  // namespace

void fail(const QString& problem)
{
    const QByteArray text = (QStringLiteral("Зернита: ") + problem).toLocal8Bit();
    std::fprintf(stderr, "%s\n", text.constData());
    std::fflush(stderr);
    if (reportInPlaceOfTheDisplay())
        reportInPlaceOfTheDisplay()(problem);
    else if (display())
        display()(problem);
    // Skip static destructors and the rest of the call stack: the failure may
    // have struck in the middle of a drag or a half-built window.
    std::_Exit(EXIT_FAILURE);
}

void setFailureDisplay(FailureReport show)
{
    display() = std::move(show);
}

void setFailureReport(FailureReport report)
{
    reportInPlaceOfTheDisplay() = std::move(report);
}

}  // namespace files
