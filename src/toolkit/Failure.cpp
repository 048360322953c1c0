#include "toolkit/Failure.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>

namespace toolkit {
namespace {

FailureHandler& handler()
{
    static FailureHandler h;
    return h;
}

[[noreturn]] void reportAndExit(const QString& problem)
{
    const QByteArray text = (QStringLiteral("Зернита: ") + problem).toLocal8Bit();
    std::fprintf(stderr, "%s\n", text.constData());
    std::fflush(stderr);
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Зернита — ошибка"), problem, QMessageBox::Ok);
        box.button(QMessageBox::Ok)->setText(QStringLiteral("Закрыть"));
        box.exec();
    }
    // Skip static destructors and the rest of the call stack: the failure may
    // have struck in the middle of a drag or a half-built window.
    std::_Exit(EXIT_FAILURE);
}

}  // namespace

void fail(const QString& problem)
{
    if (handler())
        handler()(problem);
    reportAndExit(problem);
}

void setFailureHandler(FailureHandler h)
{
    handler() = std::move(h);
}

}  // namespace toolkit
