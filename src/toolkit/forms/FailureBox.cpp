/*
 * Installs showBox as the files failure display: a modal critical box with a relabelled button, or
 * nothing when no QApplication exists.
 */
#include "toolkit/forms/FailureBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace toolkit {
namespace {

void showBox(const QString& problem)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Зернита — ошибка"), problem, QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("Закрыть"));
    box.exec();
}

}  // namespace

void showFailuresInABox()
{
    files::setFailureDisplay(showBox);
}

}  // namespace toolkit
