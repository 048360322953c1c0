#include "toolkit/forms/Form.h"

#include "files/Picture.h"
#include "toolkit/cells/Controls.h"
#include "toolkit/forms/FailureBox.h"
#include "toolkit/forms/ScreenMode.h"
#include "toolkit/look/Scale.h"
#include "toolkit/look/Style.h"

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
    return index < 0 ? name : QStringLiteral("%1(%2)").arg(name).arg(index);
}

namespace {

// The colours along one edge of a picture, softened along it, so that the
// margin of a full screen carries on the sky and the grass without the
// streaks of whatever touches the edge.
QImage edgeStrip(const QImage& art, Qt::Edge edge)
{
    const bool vertical = edge == Qt::LeftEdge || edge == Qt::RightEdge;
    const int length = vertical ? art.height() : art.width();
    const int depth = std::min(4, vertical ? art.width() : art.height());
    const auto at = [&](int along, int in) {
        switch (edge) {
        case Qt::LeftEdge:
            return art.pixel(in, along);
        case Qt::RightEdge:
            return art.pixel(art.width() - 1 - in, along);
        case Qt::TopEdge:
            return art.pixel(along, in);
        case Qt::BottomEdge:
            return art.pixel(along, art.height() - 1 - in);
        }
        return QRgb();
    };
    const int reach = std::max(1, length / 12);
    QImage strip(vertical ? QSize(1, length) : QSize(length, 1), QImage::Format_RGB32);
    for (int i = 0; i < length; ++i) {
        int red = 0, green = 0, blue = 0, n = 0;
        for (int along = std::max(0, i - reach); along <= std::min(length - 1, i + reach); ++along)
            for (int in = 0; in < depth; ++in, ++n) {
                const QRgb c = at(along, in);
                red += qRed(c);
                green += qGreen(c);
                blue += qBlue(c);
            }
        strip.setPixel(vertical ? 0 : i, vertical ? i : 0, qRgb(red / n, green / n, blue / n));
    }
    return strip;
}

}  // namespace

FormWindow::FormWindow(const Artwork& background, const QSize& designSize)
    : background_(background),
      designSize_(designSize),
      fit_{1.0, QRect(QPoint(), designSize)}
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(designSize);
    setMouseTracking(true);
}

void FormWindow::setFullScreen(bool fullScreen)
{
    if (fullScreen) {
        // Without a window manager (a kiosk, a bare X server) nobody else
        // would make the window cover the screen.
        cover(screen() ? screen()->geometry() : geometry());
        setWindowState(windowState() | Qt::WindowFullScreen);
    } else {
        setWindowState(windowState() & ~Qt::WindowFullScreen);
        setFixedSize(designSize_);
        // A window opens centred on the screen, every time.
        if (QScreen* screen = this->screen()) {
            QRect client(QPoint(), designSize_);
            client.moveCenter(screen->availableGeometry().center());
            setGeometry(client);
        }
    }
}

void FormWindow::cover(const QRect& area)
{
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setGeometry(area);
}

void FormWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fit_ = fitDesign(designSize_, size());
    setWindowScale(this, fit_.scale);
    // Scaled once here rather than in every paint: a full-HD repaint then
    // costs a copy, not a smooth enlargement.
    stageArt_ = background_.render((QSizeF(background_.size()) * fit_.scale).toSize(), devicePixelRatioF());
    emit stageChanged();
}

// The margin of a full screen carries on the colours at the picture's edges,
// so the design seems to fill the screen rather than float in it.
void FormWindow::paintMargin(QPainter& painter)
{
    if (background_.isNull()) {
        painter.fillRect(rect(), palette().window());
        return;
    }
    if (edges_.isEmpty()) {
        const QImage art = background_.pixmap().toImage();
        for (Qt::Edge edge : {Qt::LeftEdge, Qt::RightEdge, Qt::TopEdge, Qt::BottomEdge})
            edges_.append(QPixmap::fromImage(edgeStrip(art, edge)));
    }
    const QRect stage = fit_.stage;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRect(0, stage.top(), stage.left(), stage.height()), edges_[0]);
    painter.drawPixmap(QRect(stage.right() + 1, stage.top(), width() - stage.right() - 1, stage.height()), edges_[1]);
    painter.drawPixmap(QRect(stage.left(), 0, stage.width(), stage.top()), edges_[2]);
    painter.drawPixmap(QRect(stage.left(), stage.bottom() + 1, stage.width(), height() - stage.bottom() - 1),
                       edges_[3]);
}

void FormWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (fit_.stage != rect())
        paintMargin(painter);
    painter.fillRect(fit_.stage, palette().window());
    // Drawn from the top left at the design's size, which the scale enlarges.
    if (!stageArt_.isNull())
        painter.drawPixmap(fit_.stage.topLeft(), stageArt_);
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    // The form decides; its unload destroys this widget later.
    event->ignore();
    // In a classroom the window manager's close (the title bar, Alt+F4) is
    // refused; the game's own close, which Escape on the choice screen asks
    // for, still goes back to the menu.
    if (event->spontaneous() && ScreenMode::current().isClassroom())
        return;
    emit closeRequested();
}

void FormWindow::mouseMoveEvent(QMouseEvent* event)
{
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
        if (!row.picture.isEmpty())
            cell->setPicture(Artwork::load(row.picture));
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
    delete window_.data();
}

void Form::load()
{
    if (isLoaded())
        return;
    const FormDesign d = design();
    auto* window = new FormWindow(Artwork::load(d.background), pixelSize(d.clientWidth, d.clientHeight));
    window->setObjectName(name_);
    window->setWindowTitle(d.caption);
    window_ = window;
    connect(window, &FormWindow::closeRequested, this, &Form::unload);

    controls_.clear();
    placements_.clear();
    for (const ControlDesign& row : d.controls) {
        QWidget* parent = window;
        if (!row.container.isEmpty()) {
            parent = controls_.value(row.container);
            if (!parent)
                files::fail(QStringLiteral("Окно %1: нет контейнера %2 для %3.")
                                .arg(name_, row.container, controlKey(row.name, row.index)));
        }
        QWidget* widget = makeControl(row, parent);
        widget->setObjectName(controlKey(row.name, row.index));
        widget->setGeometry(row.rect.pixels());
        widget->setVisible(row.visible);
        controls_.insert(widget->objectName(), widget);
        placements_.push_back({widget, row.rect, parent == window});
    }
    connect(window, &FormWindow::stageChanged, this, &Form::placeControls);
    wire();
    onLoad();
}

void Form::placeControls()
{
    const StageFit& fit = window_->fit();
    for (const Placement& p : placements_)
        if (p.widget)
            p.widget->setGeometry(p.rect.pixels(fit.scale).translated(p.onStage ? fit.stage.topLeft() : QPoint()));
    scaleLook(window_, fit.scale);
}

void Form::show()
{
    if (!window_)
        load();
    window_->setFullScreen(ScreenMode::current().isFullScreen());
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
    window_ = nullptr;
    controls_.clear();
    // Input already on its way (a double tap's second tap, a move) still
    // reaches the widgets until they are deleted; their handlers would ask
    // the unloaded form for controls it no longer has.
    QObject::disconnect(window, nullptr, this, nullptr);
    for (QObject* child : window->findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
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
    QWidget* widget = controls_.value(controlKey(name, index));
    if (!widget)
        files::fail(
            QStringLiteral("Окно %1: нет элемента %2%3.")
                .arg(name_, controlKey(name, index), isLoaded() ? QString() : QStringLiteral(" (окно не загружено)")));
    return widget;
}

template <class T>
T* Form::typed(const QString& name, int index) const
{
    auto* widget = qobject_cast<T*>(control(name, index));
    if (!widget)
        files::fail(QStringLiteral("Окно %1: элемент %2 другого вида.").arg(name_, controlKey(name, index)));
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

FormSet::FormSet() : checker_(std::make_unique<QObject>())
{
    onLastUnloaded_ = [] { QCoreApplication::exit(0); };
}

FormSet::~FormSet()
{
    forms_.clear();
}

void FormSet::define(const QString& name, std::function<std::unique_ptr<Form>()> make)
{
    makers_[name] = std::move(make);
}

Form& FormSet::named(const QString& name)
{
    auto found = forms_.find(name);
    if (found != forms_.end())
        return *found->second;
    auto maker = makers_.find(name);
    if (maker == makers_.end())
        files::fail(QStringLiteral("Нет окна с именем %1.").arg(name));
    std::unique_ptr<Form> form = maker->second();
    form->setFormSet(this);
    QObject::connect(form.get(), &Form::openRequested, form.get(), [this](const QString& windowName) {
        Form& next = named(windowName);
        next.load();
        next.show();
    });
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
