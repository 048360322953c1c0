#include "scene.h"

#include "commandargs.h"
#include "textures.h"

#include <QFile>
#include <QRegularExpression>

namespace artgen {

namespace {

// A '#' followed by a hex digit is a colour; any other '#' starts a comment.
bool startsComment(const QString& token)
{
    if (!token.startsWith(QLatin1Char('#')))
        return false;
    if (token.size() == 1)
        return true;
    const QChar c = token.at(1);
    return !(c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')));
}

// One line of a scene: its command, then positional arguments and key=value
// options; a command with no name is an empty or comment line.
SceneCommand parseLine(const QString& path, const QString& text, int line)
{
    SceneCommand cmd;
    cmd.line = line;
    const QStringList tokens = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const QString& token : tokens) {
        if (startsComment(token))
            break;
        if (cmd.name.isEmpty()) {
            cmd.name = token;
            continue;
        }
        const int eq = token.indexOf(QLatin1Char('='));
        if (eq > 0) {
            const QString key = token.left(eq);
            if (cmd.named.contains(key))
                throw ContentError(sourcePlace(path, line) + QStringLiteral("%1= given twice").arg(key));
            cmd.named.insert(key, token.mid(eq + 1));
        } else {
            cmd.positional.append(token);
        }
    }
    return cmd;
}

// A misspelt texture is refused here, not when its first mark is drawn: a
// texture that happens to get no marks would otherwise pass unnoticed.
void checkTextures(const Scene& scene)
{
    for (const SceneCommand& cmd : scene.commands) {
        if (cmd.name == QLatin1String("texture")) {
            CommandArgs args(scene, cmd);
            readTexture(args);
        }
    }
}

}  // namespace

QStringList Scene::iconNames() const
{
    QStringList names;
    for (const SceneCommand& cmd : commands)
        if ((cmd.name == QLatin1String("icon") || cmd.name == QLatin1String("scatter")) && !cmd.positional.isEmpty()
            && !names.contains(cmd.positional.first()))
            names.append(cmd.positional.first());
    return names;
}

Scene parseScene(const QString& path, const QByteArray& text)
{
    Scene scene;
    scene.path = path;
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const SceneCommand cmd = parseLine(path, lines.at(i), i + 1);
        if (!cmd.name.isEmpty())
            scene.commands.append(cmd);
    }
    checkTextures(scene);
    return scene;
}

Scene loadScene(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ContentError(QStringLiteral("%1: cannot read: %2").arg(path, file.errorString()));
    return parseScene(path, file.readAll());
}

}  // namespace artgen
