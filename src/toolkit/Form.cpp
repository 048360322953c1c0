/*
 * Builds windows from designs and keeps them by name. A Form loads its design into a FormWindow.
 * Each control row becomes a widget under the window or under a container made earlier, filed
 * under its key for lookups through control(). Unloading hides the window and deletes it later. A
 * FormSet makes each form on first request from a registered maker, can be reached through
 * current() while it lives, and runs its last-unload action once a form's unload leaves no form
 * loaded. A missing window, control or container ends the program through fail().
 */
#include "toolkit/Form.h"

#include "files/Picture.h"
#include "toolkit/Controls.h"
#include "toolkit/Failure.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace toolkit {

QString controlKey(const QString& name, int index)
{
    // ("cell", 3) gives "cell(3)"; a negative index gives the bare name.
    return index < 0 ? name : QStringLiteral("%1(%2)").arg(name).arg(index);
}

FormWindow::FormWindow(const QPixmap& background, const QSize& clientSize) : background_(background)
{
    // The window has a title bar, a system menu, a minimise button and a close button, but no
    // maximise. Together with setFixedSize it cannot be resized.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(clientSize);
    setMouseTracking(true);
}

void FormWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The palette colour fills first, showing wherever the background picture does not reach.
    painter.fillRect(rect(), palette().window());
    if (!background_.isNull())
        painter.drawPixmap(0, 0, background_);
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    // The form decides; its unload destroys this widget later.
    event->ignore();
    emit closeRequested();
}

void FormWindow::mouseMoveEvent(QMouseEvent* event)
{
    // Cells accept their own moves, so this hears moves that no child accepted.
    QWidget::mouseMoveEvent(event);
    emit backgroundMouseMoved();
}

namespace {

QWidget* makeControl(const ControlDesign& row, QWidget* parent)
{
    switch (row.kind) {
    case ControlKind::Frame: {
        auto* frame = new QGroupBox(row.text, parent);
        frame->setProperty("captioned", !row.text.isEmpty());
        return frame;
    }
    case ControlKind::Label: {
        auto* label = new QLabel(row.text, parent);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    }
    case ControlKind::Button: {
        return new Button(row.text, parent);
    }
    case ControlKind::Image: {
        auto* cell = new ImageCell(row.index, parent);
        cell->setBorder(row.border);
        cell->setStretch(row.stretch);
        // An empty picture name leaves the cell empty without calling loadPicture.
        if (!row.picture.isEmpty())
            cell->setPicture(loadPicture(row.picture));
        return cell;
    }
    case ControlKind::TextBox: {
        auto* box = new TextBox(row.index, parent);
        box->setText(row.text);
        return box;
    }
    case ControlKind::Custom:
        return row.make(parent);
    }
    return nullptr;
}

}  // namespace

Form::Form(QString name) : name_(std::move(name)) {}

Form::~Form()
{
    // The QPointer gives null once the window is deleted, and deleting null does nothing.
    delete window_.data();
}

void Form::load()
{
    // Loading twice does nothing the second time.
    if (isLoaded())
        return;
    const FormDesign d = design();
    auto* window = new FormWindow(loadPicture(d.background), pixelSize(d.clientWidth, d.clientHeight));
    window->setObjectName(name_);
    window->setWindowTitle(d.caption);
    window_ = window;
    connect(window, &FormWindow::closeRequested, this, &Form::unload);

    controls_.clear();
    for (const ControlDesign& row : d.controls) {
        QWidget* parent = window;
        // Containers must come before their contents in the design, because only controls made so
        // far can be found.
        if (!row.container.isEmpty()) {
            parent = controls_.value(row.container);
            if (!parent)
                fail(QStringLiteral("Окно %1: нет контейнера %2 для %3.")
                         .arg(name_, row.container, controlKey(row.name, row.index)));
        }
        QWidget* widget = makeControl(row, parent);
        // The object name is also the key that control() looks up.
        widget->setObjectName(controlKey(row.name, row.index));
        widget->setGeometry(row.rect.pixels());
        widget->setVisible(row.visible);
        controls_.insert(widget->objectName(), widget);
    }
    wire();
    // The form's own wiring and load step run only after every control exists.
    onLoad();
}

void Form::show()
{
    // show() loads the window on demand.
    if (!window_)
        load();
    // A window opens centred on the screen, every time.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect client(QPoint(), window_->size());
        // The window is re-centred on each show. A 640×480 window on a 1920×1040 area is placed at
        // (640, 280).
        client.moveCenter(screen->availableGeometry().center());
        window_->setGeometry(client);
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void Form::hide()
{
    if (window_)
        window_->hide();
}

bool Form::isVisible() const
{
    return window_ && window_->isVisible();
}

void Form::unload()
{
    if (!window_)
        return;
    onUnload();
    FormWindow* window = window_;
    // Cleared before the set is told, so loadedCount no longer counts this form; a second unload
    // returns early.
    window_ = nullptr;
    controls_.clear();
    window->hide();
    // Deleted when control returns to the event loop, so a handler of this
    // window that is still on the stack finishes on live widgets.
    window->deleteLater();
    if (set_)
        set_->formUnloaded();
}

void Form::setCaption(const QString& caption)
{
    if (window_)
        window_->setWindowTitle(caption);
}

QString Form::caption() const
{
    return window_ ? window_->windowTitle() : QString();
}

QWidget* Form::control(const QString& name, int index) const
{
    // Before loading, controls_ is empty, so the message adds that the window is not loaded.
    QWidget* widget = controls_.value(controlKey(name, index));
    if (!widget)
        fail(QStringLiteral("Окно %1: нет элемента %2%3.")
                 .arg(name_, controlKey(name, index), isLoaded() ? QString() : QStringLiteral(" (окно не загружено)")));
    return widget;
}

template <class T>
T* Form::typed(const QString& name, int index) const
{
    // qobject_cast gives null for a widget of another class, and fail() follows. A Button passes
    // as a QPushButton.
    auto* widget = qobject_cast<T*>(control(name, index));
    if (!widget)
        fail(QStringLiteral("Окно %1: элемент %2 другого вида.").arg(name_, controlKey(name, index)));
    return widget;
}

ImageCell* Form::image(const QString& name, int index) const
{
    return typed<ImageCell>(name, index);
}
TextBox* Form::textBox(const QString& name, int index) const
{
    return typed<TextBox>(name, index);
}
QLabel* Form::label(const QString& name, int index) const
{
    return typed<QLabel>(name, index);
}
QPushButton* Form::button(const QString& name, int index) const
{
    return typed<QPushButton>(name, index);
}
QGroupBox* Form::frame(const QString& name, int index) const
{
    return typed<QGroupBox>(name, index);
}

namespace {
// The innermost living set. Each constructor makes itself current and each destructor restores the
// previous one, so sets must end in reverse order.
FormSet* g_current = nullptr;
}

FormSet::FormSet() : checker_(std::make_unique<QObject>()), previous_(g_current)
{
    g_current = this;
    // By default, the last unload ends the event loop with status 0.
    onLastUnloaded_ = [] { QCoreApplication::exit(0); };
}

FormSet::~FormSet()
{
    // The forms and their windows are destroyed while this set is still current.
    forms_.clear();
    g_current = previous_;
}

FormSet& FormSet::current()
{
    if (!g_current)
        fail(QStringLiteral("Окна программы ещё не созданы."));
    return *g_current;
}

void FormSet::define(const QString& name, std::function<std::unique_ptr<Form>()> make)
{
    // Defining a name again replaces its maker; a form already made stays.
    makers_[name] = std::move(make);
}

Form& FormSet::named(const QString& name)
{
    auto found = forms_.find(name);
    if (found != forms_.end())
        return *found->second;
    auto maker = makers_.find(name);
    if (maker == makers_.end())
        fail(QStringLiteral("Нет окна с именем %1.").arg(name));
    // Each form is made once; later calls return the same form.
    std::unique_ptr<Form> form = maker->second();
    form->setFormSet(this);
    Form& ref = *form;
    forms_.emplace(name, std::move(form));
    return ref;
}

int FormSet::loadedCount() const
{
    int count = 0;
    for (const auto& [name, form] : forms_)
        count += form->isLoaded() ? 1 : 0;
    return count;
}

void FormSet::formUnloaded()
{
    QMetaObject::invokeMethod(
        checker_.get(),
        [this] {
            if (loadedCount() == 0 && onLastUnloaded_)
                onLastUnloaded_();
        },
        Qt::QueuedConnection);
}

}  // namespace toolkit
