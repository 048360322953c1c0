#pragma once
// Scenes are small text files: one drawing command per line, painted in
// order onto a canvas whose size the caller chooses (see content/README.md).

#include <QHash>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace artgen {

class IconLibrary;

// Any fault in the content files: carries "file:line: what" for the user.
class ContentError : public std::runtime_error {
public:
    explicit ContentError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

struct SceneCommand {
    QString name;
    QStringList positional;
    QHash<QString, QString> named;
    int line = 0;
};

struct Scene {
    QString path;
    QList<SceneCommand> commands;

    // Every icon the scene paints, so the caller can prepare them up front.
    QStringList iconNames() const;
};

Scene parseScene(const QString& path, const QByteArray& text);
Scene loadScene(const QString& path);

// Paints the scene. Throws ContentError for a malformed command.
QImage renderScene(const Scene& scene, QSize size, const IconLibrary& icons);

// A star of `points` points around c: outer radius r, inner radius r × inner.
QPainterPath starPath(QPointF c, double r, int points, double inner);

}  // namespace artgen
