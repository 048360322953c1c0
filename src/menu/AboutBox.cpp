/*
 * Builds the modal about dialog from top to bottom: a rich-text heading with the application
 * version, plain paragraphs on the game, the picture set and keyboard play, a read-only box
 * holding the picture set's licence loaded from a Qt resource, a credit for Qt with the version it
 * runs on, and a Close button. keysHelp and pictureSetLicence supply two of these texts and are
 * also declared in the header for other callers.
 */
#include "menu/AboutBox.h"

#include "toolkit/forms/FailureBox.h"
#include "toolkit/look/Style.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace menu {
namespace {

const QString kLicenceResource = QStringLiteral(":/builtin/fluent-emoji-LICENSE.txt");

QLabel* paragraph(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    // Plain text, so any < or & in a paragraph shows as written rather than being read as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* heading(QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Rich text is needed for the h2 tag; the version string fills %1.
    label->setTextFormat(Qt::RichText);
    label->setText(QStringLiteral("<h2>Зернита</h2>Версия %1").arg(QCoreApplication::applicationVersion()));
    return label;
}

}  // namespace

QString keysHelp()
{
    return QStringLiteral(
        "Играть можно и без мыши. Стрелки водят рамку по клеткам, Tab переводит её к другим "
        "клеткам и к кнопкам, пробел или Enter берёт кусочек и кладёт его, Esc возвращает "
        "взятый кусочек на место. Можно и щёлкать: щелчок по кусочку берёт его, щелчок по "
        "пустой клетке кладёт.\n\n"
        "Игра говорит: читает вопросы и подписи, на которых задержались мышь или рамка. "
        "F1 повторяет сказанное, M выключает и включает голос.\n\n"
        "F11 открывает игру во весь экран и возвращает её в окно.");
}

QString pictureSetLicence()
{
    QFile file(kLicenceResource);
    // An unreadable resource is reported through files::fail, with a message that names the
    // resource path.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        files::fail(QStringLiteral("Не удалось прочитать текст лицензии набора картинок «%1».").arg(kLicenceResource));
    // Text mode turns Windows line ends into \n on reading, and the bytes are taken as UTF-8.
    return QString::fromUtf8(file.readAll());
}

AboutBox::AboutBox(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("О программе"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading(this));
    layout->addWidget(
        paragraph(QStringLiteral("Игра в картинки для малышей. Здесь можно собрать картинку из кусочков, "
                                 "а можно выполнить задание: собрать десять картинок к песенке, разложить их "
                                 "по порядку вместе со строчками песенки и послушать её."),
                  this));
    layout->addWidget(
        paragraph(QStringLiteral("Герои картинок взяты из набора рисунков Fluent Emoji Flat корпорации Microsoft. "
                                 "Набор распространяется по лицензии MIT, её текст ниже."),
                  this));

    layout->addWidget(paragraph(keysHelp(), this));

    auto* licence = new QPlainTextEdit(pictureSetLicence(), this);
    licence->setObjectName(QStringLiteral("licence"));
    licence->setReadOnly(true);
    // With no wrapping, the licence keeps its own line breaks, and long lines scroll sideways
    // instead.
    licence->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The licence is English: a screen reader is told so, and may read it
    // with an English voice.
    licence->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    licence->setAccessibleName(QStringLiteral("Текст лицензии MIT, на английском языке"));
    // Keeps several lines of the licence visible however small the layout makes the box.
    licence->setMinimumHeight(160);
    layout->addWidget(licence);

    // qVersion gives the Qt version the program is running with, which is not necessarily the one
    // it was built against.
    layout->addWidget(
        paragraph(QStringLiteral("Программа построена на библиотеках Qt %1 (The Qt Company и участники проекта Qt), "
                                 "которые распространяются по лицензии GNU LGPL версии 3.")
                      .arg(QString::fromLatin1(qVersion())),
                  this));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Закрыть"));
    // The Close button carries the reject role, so a click emits rejected and the dialog closes
    // the same way Esc closes it.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The box opens on its button, not inside the licence: Return or Space
    // closes it, and a screen reader starts from the box, not its last text.
    buttons->button(QDialogButtonBox::Close)->setFocus();

    setMinimumWidth(520);
    toolkit::scaleBox(this);
}

}  // namespace menu
