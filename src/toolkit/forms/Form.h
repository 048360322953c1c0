#pragma once

#include "toolkit/forms/Design.h"
#include "toolkit/look/Artwork.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

class QLabel;
class QPushButton;
class QGroupBox;

namespace toolkit {

class Cell;
class ImageCell;
class TextBox;
class FormSet;

// The top-level widget of a loaded window: the design's client area with its
// background picture, at the design's size in a window of that size, or
// scaled to fit and centred on a full screen, the margin around it filled
// with the colours of the background's edges. Closing it from the title bar
// unloads the form, except in classroom mode.
class FormWindow : public QWidget {
    Q_OBJECT
public:
    FormWindow(const Artwork& background, const QSize& designSize);

    // Where the design lies in the window and how much larger it is shown.
    const StageFit& fit() const { return fit_; }
    QSize designSize() const { return designSize_; }

    void setFullScreen(bool fullScreen);
    // Lets the window take the area whatever its size, as a full screen
    // does; the design is fitted into it.
    void cover(const QRect& area);

signals:
    void closeRequested();
    void backgroundMouseMoved();
    // The design moved or changed its scale: the controls follow.
    void stageChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void paintMargin(QPainter& painter);

    Artwork background_;
    QPixmap stageArt_;  // the background at the stage's size, drawn once for each size
    QSize designSize_;
    StageFit fit_;
    QList<QPixmap> edges_;  // left, right, top, bottom; made at the first full screen
};

// One window of the program. The object lives from its first use to the end
// of the program and keeps the window's own variables (the members of a
// subclass); its controls exist only while it is loaded. Loading builds them
// from the design and runs the load handler; unloading runs the unload
// handler and then destroys them, safely even while a handler of this very
// window is still running.
class Form : public QObject {
    Q_OBJECT
public:
    explicit Form(QString name);
    ~Form() override;

    const QString& name() const { return name_; }

    void load();
    void show();
    void hide();
    void unload();

    bool isLoaded() const { return window_ != nullptr; }
    bool isVisible() const;

    void setCaption(const QString& caption);
    QString caption() const;

    // The controls of the loaded window. Asking for a control the design does
    // not have is a fault of the program and ends it with a message.
    QWidget* control(const QString& name, int index = -1) const;
    ImageCell* image(const QString& name, int index = -1) const;
    TextBox* textBox(const QString& name, int index = -1) const;
    QLabel* label(const QString& name, int index = -1) const;
    QPushButton* button(const QString& name, int index = -1) const;
    QGroupBox* frame(const QString& name, int index = -1) const;
    FormWindow* window() const { return window_; }

    void setFormSet(FormSet* set) { set_ = set; }

signals:
    // The window wants another one opened in its place; whoever made the
    // windows knows them by name and opens it.
    void openRequested(const QString& windowName);

protected:
    virtual FormDesign design() const = 0;
    // Connects the control events to the window's handlers; runs after the
    // controls are built and before the load handler.
    virtual void wire() {}
    virtual void onLoad() {}
    virtual void onUnload() {}

private:
    template <class T>
    T* typed(const QString& name, int index) const;
    void placeControls();

    // Where each control stands in the design, kept to place it again at
    // another scale.
    struct Placement {
        QPointer<QWidget> widget;
        TwipRect rect;
        bool onStage;  // in the client area itself, not in a frame
    };

    QString name_;
    QPointer<FormWindow> window_;
    QHash<QString, QWidget*> controls_;
    std::vector<Placement> placements_;
    FormSet* set_ = nullptr;
};

// The program's windows by name, each created on first use; a window that
// asks for another one gets it loaded and shown. The program ends when the
// last loaded window is unloaded.
class FormSet {
public:
    FormSet();
    ~FormSet();

    void define(const QString& name, std::function<std::unique_ptr<Form>()> make);
    Form& named(const QString& name);
    template <class T>
    T& get(const QString& name)
    {
        return static_cast<T&>(named(name));
    }
    bool isCreated(const QString& name) const { return forms_.count(name) != 0; }

    int loadedCount() const;

    // What happens when no window is loaded any more once the handler that
    // unloaded the last one has returned (a menu click unloads the menu
    // before it loads the next window): by default the event loop ends with
    // status 0. Tests record it instead.
    void setOnLastUnloaded(std::function<void()> action) { onLastUnloaded_ = std::move(action); }

private:
    friend class Form;
    void formUnloaded();

    std::map<QString, std::function<std::unique_ptr<Form>()>> makers_;
    std::map<QString, std::unique_ptr<Form>> forms_;
    std::function<void()> onLastUnloaded_;
    // Carries the deferred end-of-program check; gone with the set.
    std::unique_ptr<QObject> checker_;
};

}  // namespace toolkit
