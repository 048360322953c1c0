#pragma once
// The arguments of one scene command, taken by the code that carries it
// out; whatever is left over is a mistake in the scene file and is
// reported, not ignored.

#include <QColor>
#include <QList>
#include <QPair>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>

namespace artgen {

struct Scene;
struct SceneCommand;

class CommandArgs {
public:
    CommandArgs(const Scene& scene, const SceneCommand& cmd);

    // Throws ContentError: "file:line: command: what".
    [[noreturn]] void fail(const QString& what) const;

    // Positional arguments, in order.
    bool flag(const QString& word);
    QString word();
    double number();
    // The run of x,y points from here on.
    QList<QPointF> points();

    // Named arguments, key=value.
    bool has(const QString& key) const;
    QString text(const QString& key, const QString& fallback = {});
    double number(const QString& key, double fallback);
    double requiredNumber(const QString& key);
    // "lo..hi" or a single number for both.
    QPair<double, double> range(const QString& key, double lo, double hi);
    // Without a valid fallback the colour is required.
    QColor color(const QString& key, const QColor& fallback = QColor());
    QList<QColor> colors(const QString& key, const QList<QColor>& fallback);
    // "x,y,w,h".
    QRectF rect(const QString& key, const QRectF& fallback);

    // Fails on any argument nobody took.
    void finish() const;

private:
    double toNumber(const QString& t, const QString& what) const;
    QColor toColor(const QString& t) const;

    const Scene& scene_;
    const SceneCommand& cmd_;
    QStringList positional_;
    QSet<QString> used_;
};

}  // namespace artgen
