#pragma once
// The emoji characters come from an Iconify JSON icon set: every icon is a
// fragment of SVG markup that we wrap into a document and hand to QtSvg.

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>

namespace artgen {

class IconSet {
public:
    bool load(const QString& iconsJsonPath, QString* error);

    bool contains(const QString& name) const;
    // A complete standalone SVG document for the icon, or empty if unknown.
    QByteArray svg(const QString& name) const;

private:
    QJsonObject icons_;
    QJsonObject aliases_;
    int width_ = 16;
    int height_ = 16;
};

// Thread-local renderers for a fixed set of icons. QSvgRenderer is not
// shareable between threads, so every worker builds its own from the bytes.
class IconLibrary {
public:
    explicit IconLibrary(QHash<QString, QByteArray> documents) : documents_(std::move(documents)) {}
    const QByteArray* document(const QString& name) const;

private:
    QHash<QString, QByteArray> documents_;
};

}  // namespace artgen
