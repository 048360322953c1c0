#pragma once
// Scenes are small text files: one drawing command per line, painted in
// order onto a canvas whose size the caller chooses (see content/README.md).

#include "contenterror.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace artgen {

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

// Throws ContentError naming the file and line of a mistake that needs no
// drawing to find: an option given twice, a texture we do not have.
Scene parseScene(const QString& path, const QByteArray& text);
Scene loadScene(const QString& path);

}  // namespace artgen
