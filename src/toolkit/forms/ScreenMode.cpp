/*
 * Holds the program's single screen mode and lets F11 switch it through an event filter on the
 * whole application. isFullScreen decides in this order: classroom mode, then a locked setting,
 * then this run's choice, then the stored setting. toggle writes both the run's choice and the
 * setting, then resizes every visible FormWindow.
 */
#include "toolkit/forms/ScreenMode.h"

#include "toolkit/forms/Form.h"
#include "toolkit/settings/Settings.h"

#include <QApplication>
#include <QKeyEvent>

namespace toolkit {

ScreenMode& ScreenMode::current()
{
    static ScreenMode mode;
    return mode;
}

bool ScreenMode::isFullScreen() const
{
    if (classroom_)
        return true;
    if (settings::isLocked(settings::kFullScreen))
        return settings::flag(settings::kFullScreen, false);
    return chosen_.value_or(settings::flag(settings::kFullScreen, false));
}

void ScreenMode::toggle()
{
    if (classroom_ || settings::isLocked(settings::kFullScreen))
        return;
    const bool fullScreen = !isFullScreen();
    chosen_ = fullScreen;
    settings::setFlag(settings::kFullScreen, fullScreen);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<FormWindow*>(top); window && window->isVisible())
            window->setFullScreen(fullScreen);
}

void ScreenMode::listenToKeys()
{
    qApp->installEventFilter(this);
}

bool ScreenMode::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses to widgets are looked at; every other event passes on.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F11 || key->modifiers() != Qt::NoModifier)
        return false;
    // A held F11 is swallowed without toggling again, so one press flips the mode once.
    if (!key->isAutoRepeat())
        toggle();
    return true;
}

}  // namespace toolkit
