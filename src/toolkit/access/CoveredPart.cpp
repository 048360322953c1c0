#include "toolkit/access/CoveredPart.h"

#include <QAccessibleWidget>
#include <QGroupBox>

namespace toolkit {
namespace {

const char* const kCovered = "zernitaCoveredForReaders";

bool isCovered(const QWidget* part)
{
    return part->property(kCovered).toBool();
}

// The part as a group, named by its title, with no children and not showing
// while it is covered.
class CoveredPartAccessible : public QAccessibleWidget {
public:
    explicit CoveredPartAccessible(QWidget* part) : QAccessibleWidget(part, QAccessible::Grouping) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            if (auto* box = qobject_cast<QGroupBox*>(widget()))
                return box->title();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (isCovered(widget()))
            s.invisible = true;
        return s;
    }
    int childCount() const override { return isCovered(widget()) ? 0 : QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override
    {
        return isCovered(widget()) ? nullptr : QAccessibleWidget::child(index);
    }
};

QAccessibleInterface* coveredPartFactory(const QString&, QObject* object)
{
    auto* part = qobject_cast<QWidget*>(object);
    return part && part->property(kCovered).isValid() ? new CoveredPartAccessible(part) : nullptr;
}

}  // namespace

void setCoveredForReaders(QWidget* part, bool covered)
{
    static const bool installed = [] {
        QAccessible::installFactory(coveredPartFactory);
        return true;
    }();
    Q_UNUSED(installed);
    const bool known = part->property(kCovered).isValid();
    part->setProperty(kCovered, covered);
    if (!known) {
        // An interface made before the part was marked is Qt's own: drop it,
        // so that the next look-up makes ours.
        QAccessibleInterface* made = QAccessible::queryAccessibleInterface(part);
        if (made && !dynamic_cast<CoveredPartAccessible*>(made))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
        return;
    }
    QAccessibleEvent event(part, covered ? QAccessible::ObjectHide : QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
}

}  // namespace toolkit
