#include "toolkit/Failure.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>

namespace toolkit {
namespace {

FailureReport& reportInPlaceOfTheBox()
{
    static FailureReport report;
    return report;
}

void showBox(const QString& problem)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Зернита — ошибка"), problem, QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("Закрыть"));
    box.exec();
}

}  // namespace

void fail(const QString& problem)
{
    const QByteArray text = (QStringLiteral("Зернита: ") + problem).toLocal8Bit();
    std::fprintf(stderr, "%s\n", text.constData());
    std::fflush(stderr);
    if (reportInPlaceOfTheBox())
        reportInPlaceOfTheBox()(problem);
    else
        showBox(problem);
    // Skip static destructors and the rest of the call stack: the failure may
    // have struck in the middle of a drag or a half-built window.
    std::_Exit(EXIT_FAILURE);
}

void setFailureReport(FailureReport report)
{
    reportInPlaceOfTheBox() = std::move(report);
}

}  // namespace toolkit
