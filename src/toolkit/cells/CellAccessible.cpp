#include "toolkit/cells/CellAccessible.h"

#include "toolkit/cells/Controls.h"

namespace toolkit {
namespace {

const char* const kCaptionSaidByCell = "zernitaCaptionSaidByCell";

QAccessibleInterface* cellFactory(const QString&, QObject* object)
{
    if (auto* cell = qobject_cast<Cell*>(object))
        return new CellAccessible(cell);
    // A group with no name: a screen reader announces no panel before the
    // cell, which says the caption itself.
    if (object->isWidgetType() && object->property(kCaptionSaidByCell).toBool())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Grouping);
    return nullptr;
}

}  // namespace

CellAccessible::CellAccessible(Cell* cell) : QAccessibleWidget(cell, QAccessible::Button) {}

Cell* CellAccessible::cell() const
{
    return static_cast<Cell*>(widget());
}

QString CellAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name) {
        const QString name = cell()->description();
        return name.isEmpty() ? QAccessibleWidget::text(t) : name;
    }
    return QAccessibleWidget::text(t);
}

QAccessible::State CellAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.pressed = cell()->isHeld();
    return s;
}

QStringList CellAccessible::actionNames() const
{
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

void CellAccessible::doAction(const QString& actionName)
{
    if (actionName == pressAction())
        emit cell()->pressedByReader(cell()->index());
    else
        QAccessibleWidget::doAction(actionName);
}

void leaveCaptionToCell(QWidget* frame)
{
    frame->setProperty(kCaptionSaidByCell, true);
    installCellAccessibility();
    // A screen reader may have met the frame already, under its caption:
    // the interface made then goes, and the next one comes from the factory.
    if (!QAccessible::isActive())
        return;
    if (QAccessibleInterface* met = QAccessible::queryAccessibleInterface(frame);
        met && !met->text(QAccessible::Name).isEmpty())
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(met));
}

void installCellAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(cellFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace toolkit
