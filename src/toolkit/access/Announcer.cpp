/*
 * Gives each window one hidden one-pixel Announcer child and exposes it to accessibility as a
 * notification whose name is the last text given. say stores the text, then hides and shows the
 * widget so a screen reader hears it. The factory is installed once, on the first construction.
 */
#include "toolkit/access/Announcer.h"

#include <QAccessibleWidget>

namespace toolkit {
namespace {

class AnnouncerAccessible : public QAccessibleWidget {
public:
    explicit AnnouncerAccessible(Announcer* announcer) : QAccessibleWidget(announcer, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<Announcer*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* announcerFactory(const QString&, QObject* object)
{
    auto* announcer = qobject_cast<Announcer*>(object);
    // Any other object gets nullptr, leaving it to other factories or Qt's own interfaces.
    return announcer ? new AnnouncerAccessible(announcer) : nullptr;
}

}  // namespace

Announcer::Announcer(QWidget* window) : QWidget(window)
{
    // The static initializer runs only once per process, so the factory is never installed twice
    // however many windows are made.
    static const bool installed = [] {
        QAccessible::installFactory(announcerFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setObjectName(QStringLiteral("announcer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 1, 1);
    hide();
}

Announcer* Announcer::of(QWidget* widget)
{
    QWidget* window = widget->window();
    // Only direct children are searched, so a window's announcer is never confused with one inside
    // a nested window.
    auto* announcer = window->findChild<Announcer*>(QString(), Qt::FindDirectChildrenOnly);
    return announcer ? announcer : new Announcer(window);
}

void Announcer::say(QWidget* widget, const QString& text)
{
    if (!widget || text.isEmpty())
        return;
    Announcer* announcer = of(widget);
    announcer->text_ = text;
    // Shown anew, the notification is read anew, even with the same words.
    announcer->hide();
    announcer->show();
}

}  // namespace toolkit
