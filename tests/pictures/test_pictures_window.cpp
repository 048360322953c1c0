// zernita-pictures as a screen reader's user meets it: the caption field
// named by its label, the keyboard on the frame once a photo is chosen, and
// where the frame stands and what the check found said at once.
#include "PhotoFixtures.h"
#include "PicturesWindow.h"
#include "toolkit/access/Announcer.h"

#include <QAccessible>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

class PicturesWindowTest : public QObject {
    Q_OBJECT
private slots:
    void captionFieldIsNamedByItsLabel();
    void choosingAPhotoFocusesTheFrameAndSaysWhereItIs();
};

void PicturesWindowTest::captionFieldIsNamedByItsLabel()
{
    PicturesWindow window;
    auto* caption = window.findChild<QLineEdit*>(QStringLiteral("caption"));
    QVERIFY(caption);
    QCOMPARE(QAccessible::queryAccessibleInterface(caption)->text(QAccessible::Name),
             QStringLiteral("Подпись над картинкой:"));
}

void PicturesWindowTest::choosingAPhotoFocusesTheFrameAndSaysWhereItIs()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
    const QString photo = dir.filePath(QStringLiteral("кошка.png"));
    QVERIFY(photofixtures::scene(QSize(1400, 980)).save(photo));

    PicturesWindow window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    toolkit::Announcer* announcer = toolkit::Announcer::of(&window);

    QPushButton* choose = nullptr;
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Выбрать фото…") && !choose)
            choose = button;
    QVERIFY(choose);
    bool answered = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialog->selectFile(photo);
        QMetaObject::invokeMethod(dialog, "accept");
        answered = true;
    });
    choose->click();
    QVERIFY(answered);

    // The window takes the keyboard back from the dialog, on the frame.
    QTRY_VERIFY(QApplication::focusWidget());
    QWidget* frame = QApplication::focusWidget();
    QCOMPARE(frame->metaObject()->className(), "CropView");
    QVERIFY2(announcer->text().startsWith(QStringLiteral("Рамка: слева ")), qPrintable(announcer->text()));
    QVERIFY(announcer->isVisible());

    const QString before = announcer->text();
    QTest::keyClick(frame, Qt::Key_Left, Qt::ShiftModifier);
    QTRY_VERIFY2(announcer->text() != before, qPrintable(announcer->text()));
    QVERIFY2(announcer->text().startsWith(QStringLiteral("Рамка: слева ")), qPrintable(announcer->text()));
}

QTEST_MAIN(PicturesWindowTest)
#include "test_pictures_window.moc"
