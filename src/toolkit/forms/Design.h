#pragma once

#include "toolkit/forms/Twips.h"

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace toolkit {

enum class ControlKind { Frame, Label, Button, Image, TextBox, Custom };

// One row of a window's design, read as a design table reads: what the
// control is, where it stands (in twips, relative to its container) and how it
// looks before any code has touched it. Members of a control array carry their
// index; everything else has index -1.
struct ControlDesign {
    ControlKind kind = ControlKind::Label;
    QString name;
    int index = -1;
    QString container;  // empty: the window's client area; "name" or "name(i)"
    TwipRect rect;
    QString text;     // caption of a frame, label or button; text of a text box
    QString picture;  // design-time picture of an image cell (a resource path)
    bool border = false;
    bool stretch = false;
    bool visible = true;
    // Custom controls: builds the widget inside its container.
    std::function<QWidget*(QWidget* container)> make = {};
};

struct FormDesign {
    QString caption;
    int clientWidth = 0;  // twips
    int clientHeight = 0;
    QString background;                   // resource path of a picture drawn unscaled from the top left
    std::vector<ControlDesign> controls;  // later rows lie above earlier ones
};

// Writes a design's rows in the order they are added, which is also their
// order from bottom to top. A returned row may be finished off at once; it is
// not to be kept, as the next row may move it.
class DesignBuilder {
public:
    explicit DesignBuilder(FormDesign& design) : design_(design) {}

    ControlDesign& add(ControlKind kind, const QString& name, int index, const QString& container, TwipRect rect,
                       const QString& text = {})
    {
        ControlDesign row;
        row.kind = kind;
        row.name = name;
        row.index = index;
        row.container = container;
        row.rect = rect;
        row.text = text;
        design_.controls.push_back(std::move(row));
        return design_.controls.back();
    }

    // An image cell with a single-line border.
    ControlDesign& addImage(const QString& name, int index, const QString& container, TwipRect rect, bool stretch)
    {
        ControlDesign& row = add(ControlKind::Image, name, index, container, rect);
        row.border = true;
        row.stretch = stretch;
        return row;
    }

private:
    FormDesign& design_;
};

// "name" or "name(i)", the key of a control in its window.
QString controlKey(const QString& name, int index = -1);

}  // namespace toolkit
