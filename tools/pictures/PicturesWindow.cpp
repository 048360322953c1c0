/*
 * Runs the companion program's window as two pages of one stack: the choice page of eight slot
 * tiles, and the editor for one photo. choosePhoto loads a photo into slot_ and photo_, fills the
 * editor and turns to it. Each cropChanged from CropView restarts the single-shot recut_, whose
 * timeout re-cuts draft_ and then announces it. saveDraft re-cuts and saves. closeEditor clears
 * the photo and draft and returns through showSlots, which rebuilds every tile from the files and
 * captions on disk.
 */
#include "PicturesWindow.h"

#include "CropView.h"
#include "pictures/Captions.h"
#include "pictures/OwnPicture.h"
#include "toolkit/access/Announcer.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

using namespace ownpictures;

namespace {

// The choice screen's pictures are 134 × 183 points.
constexpr QSize kThumbnail(134, 183);
// Pixels between the preview's pieces and around its edge.
constexpr int kGap = 3;

// The pieces laid out apart, as on the board, with a red frame and the
// piece's number where the check found a problem.
QImage piecesPreview(const Draft& draft)
{
    // Each piece takes one pitch of the sheet: its own side plus one gap.
    const int pitch = pictures::kPieceSide + kGap;
    QImage sheet(pictures::kColumns * pitch + kGap, pictures::kRows * pitch + kGap, QImage::Format_RGB32);
    sheet.fill(QColor(250, 244, 222));
    QPainter painter(&sheet);
    auto origin = [&](int piece) {
        const QRect r = pictures::pieceRect(piece);
        // Turns the piece's place in the whole picture into its cell. r.x() / kPieceSide is the
        // column, so the second column starts at kGap + pitch.
        return QPoint(kGap + r.x() / pictures::kPieceSide * pitch, kGap + r.y() / pictures::kPieceSide * pitch);
    };
    // Pieces are numbered from 1, but the list counts from 0.
    for (int n = 1; n <= draft.pieces.size(); ++n)
        painter.drawImage(origin(n), draft.pieces.at(n - 1));
    painter.setPen(QPen(QColor(220, 30, 30), 3));
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    for (const pictures::Finding& finding : draft.findings)
        for (int n : {finding.piece, finding.other}) {
            // Zero names no piece, so a finding with other == 0 frames only its own piece.
            if (n == 0)
                continue;
            const QRect square(origin(n), QSize(pictures::kPieceSide, pictures::kPieceSide));
            // Inset so the 3-pixel pen stays inside the piece's square.
            painter.drawRect(square.adjusted(1, 1, -2, -2));
            painter.drawText(square.adjusted(5, 3, 0, 0), Qt::AlignLeft | Qt::AlignTop, QString::number(n));
        }
    return sheet;
}

QString findingsText(const QList<pictures::Finding>& findings)
{
    if (findings.isEmpty())
        return QStringLiteral("Все кусочки разные и на каждом что-то есть: картинку можно собрать.");
    // Findings never stop a save; the text only says so.
    QStringList lines = warnings(findings);
    lines << QStringLiteral("Сохранить можно и так, но ребёнку будет труднее.");
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

PicturesWindow::PicturesWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PicturesWindow"));
    QPalette palette = this->palette();
    palette.setBrush(QPalette::Window, QPixmap(QStringLiteral(":/builtin/background.jpg")));
    setPalette(palette);
    setAutoFillBackground(true);
    // «Вернуть как было» stands greyed where there is nothing to give back.
    setStyleSheet(QStringLiteral("QPushButton:disabled { color: #a89878; background-color: #f4ecd6; }"));

    // Made before the pages, since buildEditorPage connects cropChanged to it.
    recut_ = new QTimer(this);
    recut_->setSingleShot(true);
    // Dragging the frame over a big photo: cut once the pointer rests a moment.
    recut_->setInterval(40);
    connect(recut_, &QTimer::timeout, this, &PicturesWindow::updateDraft);
    // Connected after updateDraft, so on each timeout the announcement reads the fresh draft.
    connect(recut_, &QTimer::timeout, this, &PicturesWindow::announceDraft);

    pages_ = new QStackedWidget(this);
    pages_->addWidget(buildChoicePage());
    pages_->addWidget(buildEditorPage());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    // showSlots needs tiles_, which buildChoicePage fills.
    showSlots();
}

QWidget* PicturesWindow::buildChoicePage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    for (int slot = kFirstSlot; slot <= kLastSlot; ++slot) {
        // Slot 5 is index 4 and lands in row 1, column 0: four tiles to a row.
        const int i = slot - kFirstSlot;
        SlotTile tile;
        tile.frame = new QGroupBox;
        tile.frame->setProperty("captioned", true);
        auto* column = new QVBoxLayout(tile.frame);
        tile.picture = new QLabel;
        tile.picture->setFixedSize(kThumbnail);
        tile.picture->setFrameShape(QFrame::Box);
        tile.picture->setScaledContents(true);
        tile.mark = new QLabel;
        auto* choose = new QPushButton(QStringLiteral("Выбрать фото…"));
        // The name lets the deferred focus step below find the first button.
        choose->setObjectName(QStringLiteral("choose%1").arg(slot));
        tile.reset = new QPushButton(QStringLiteral("Вернуть как было"));
        column->addWidget(tile.picture, 0, Qt::AlignHCenter);
        column->addWidget(tile.mark);
        column->addWidget(choose);
        column->addWidget(tile.reset);
        connect(choose, &QPushButton::clicked, this, [this, slot] { choosePhoto(slot); });
        connect(tile.reset, &QPushButton::clicked, this, [this, slot] { resetSlot(slot); });
        grid->addWidget(tile.frame, i / 4, i % 4);
        tiles_.append(tile);
    }
    // The keyboard starts on the first picture's photo button.
    QTimer::singleShot(0, page, [page] {
        if (auto* first = page->findChild<QPushButton*>(QStringLiteral("choose1")))
            first->setFocus();
    });
    return page;
}

QWidget* PicturesWindow::buildEditorPage()
{
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);

    auto* photoFrame = new QGroupBox(QStringLiteral("Фото: рамка — будущая картинка"));
    photoFrame->setProperty("captioned", true);
    auto* photoColumn = new QVBoxLayout(photoFrame);
    crop_ = new CropView;
    photoColumn->addWidget(crop_, 1);
    photoColumn->addWidget(new QLabel(QStringLiteral(
        "Рамку можно двигать мышью и стрелками, менять её размер за угол, колесом или клавишами + и −.")));
    row->addWidget(photoFrame, 3);

    auto* piecesFrame = new QGroupBox(QStringLiteral("Кусочки"));
    piecesFrame->setProperty("captioned", true);
    auto* piecesColumn = new QVBoxLayout(piecesFrame);
    pieces_ = new QLabel;
    piecesColumn->addWidget(pieces_, 0, Qt::AlignHCenter);
    row->addWidget(piecesFrame, 0);

    editorFrame_ = new QGroupBox;
    editorFrame_->setProperty("captioned", true);
    auto* side = new QVBoxLayout(editorFrame_);
    thumbnail_ = new QLabel;
    thumbnail_->setFixedSize(kThumbnail);
    thumbnail_->setFrameShape(QFrame::Box);
    thumbnail_->setScaledContents(true);
    side->addWidget(thumbnail_, 0, Qt::AlignHCenter);
    auto* captionLabel = new QLabel(QStringLiteral("Подпись над картинкой:"));
    side->addWidget(captionLabel);
    caption_ = new QLineEdit;
    // A screen reader names the field by its label.
    captionLabel->setBuddy(caption_);
    caption_->setObjectName(QStringLiteral("caption"));
    side->addWidget(caption_);
    captionNote_ = new QLabel;
    captionNote_->setWordWrap(true);
    side->addWidget(captionNote_);
    findings_ = new QLabel;
    findings_->setWordWrap(true);
    findings_->setMinimumWidth(220);
    side->addWidget(findings_, 1, Qt::AlignTop);
    save_ = new QPushButton(QStringLiteral("Сохранить"));
    auto* cancel = new QPushButton(QStringLiteral("Отмена"));
    side->addWidget(save_);
    side->addWidget(cancel);
    row->addWidget(editorFrame_, 0);

    // qOverload<> picks start() without an argument: the rectangle is dropped and the timer keeps
    // its 40 ms.
    connect(crop_, &CropView::cropChanged, recut_, qOverload<>(&QTimer::start));
    connect(caption_, &QLineEdit::textChanged, this, &PicturesWindow::updateCaptionNote);
    connect(save_, &QPushButton::clicked, this, &PicturesWindow::saveDraft);
    connect(cancel, &QPushButton::clicked, this, &PicturesWindow::closeEditor);
    return page;
}

// Each tile's title shows the user's caption, or else the design's. A slot counts as the user's
// when it has its own files or just a caption, so reset is offered for either.
void PicturesWindow::showSlots()
{
    QString error;
    const QStringList captions = ownCaptions(&error);
    for (int slot = kFirstSlot; slot <= kLastSlot; ++slot) {
        SlotTile& tile = tiles_[slot - kFirstSlot];
        const QString& own = captions.at(slot - kFirstSlot);
        tile.frame->setTitle(QStringLiteral("%1. %2").arg(slot).arg(own.isEmpty() ? designCaption(slot) : own));
        // A file that fails to load gives a null pixmap, and the box shows nothing.
        tile.picture->setPixmap(QPixmap(shownPicture(slot)));
        const bool mine = isOwn(slot) || !own.isEmpty();
        tile.mark->setText(mine ? QStringLiteral("★ своя картинка") : QStringLiteral("картинка игры"));
        tile.reset->setEnabled(mine);
    }
    // The page turns before the message, so an error appears over the choice screen.
    pages_->setCurrentIndex(0);
    setWindowTitle(QStringLiteral("Зернита: свои картинки"));
    if (!error.isEmpty())
        tell(error);
}

void PicturesWindow::choosePhoto(int slot)
{
    QFileDialog dialog(this, QStringLiteral("Выберите фото для картинки %1").arg(slot),
                       QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                       QStringLiteral("Фото (%1)").arg(pictures::photoNameFilters().join(QLatin1Char(' '))));
    // Qt's own dialog: the same on every desktop, and one that a keyboard can drive.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // A cancelled dialog changes nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const pictures::Photo photo = pictures::loadPhoto(dialog.selectedFiles().constFirst());
    // A photo that fails to load leaves the choice page as it was.
    if (!photo.error.isEmpty()) {
        tell(photo.error);
        return;
    }
    // slot_ and photo_ must be set before setPhoto, whose cropChanged starts recut_. updateDraft
    // then cuts at once and stops that timer, so announceDraft is called by hand in its place.
    slot_ = slot;
    photo_ = photo.image;
    QString error;
    caption_->setText(ownCaptions(&error).at(slot - kFirstSlot));
    caption_->setPlaceholderText(designCaption(slot));
    editorFrame_->setTitle(QStringLiteral("Картинка %1").arg(slot));
    crop_->setPhoto(photo_);
    updateDraft();
    updateCaptionNote();
    pages_->setCurrentIndex(1);
    setWindowTitle(QStringLiteral("Зернита: свои картинки — картинка %1").arg(slot));
    // The file dialog has gone: the window takes the keyboard back, or a
    // window manager may leave it inactive with nothing focused.
    activateWindow();
    crop_->setFocus();
    announceDraft();
}

// Where the frame stands and what the check found, for a screen reader's
// user who cannot see the frame move or the warnings turn red.
void PicturesWindow::announceDraft()
{
    if (photo_.isNull())
        return;
    const QRect crop = crop_->crop();
    // Guards a zero-size photo. A top at 600 in 4000 pixels gives 15 %.
    const auto percent = [](int part, int whole) { return whole > 0 ? qRound(100.0 * part / whole) : 0; };
    QString text = QStringLiteral("Рамка: слева %1 %, сверху %2 %, высота %3 % фото.")
                       .arg(percent(crop.left(), photo_.width()))
                       .arg(percent(crop.top(), photo_.height()))
                       .arg(percent(crop.height(), photo_.height()));
    text += QLatin1Char(' ') + findingsText(draft_.findings);
    toolkit::Announcer::say(this, text);
}

void PicturesWindow::resetSlot(int slot)
{
    if (const QString error = reset(slot); !error.isEmpty())
        tell(error);
    // The tiles are rebuilt even after an error, to show whatever the reset did change.
    showSlots();
}

void PicturesWindow::updateDraft()
{
    // A cut the timer still had pending would only repeat this one.
    recut_->stop();
    draft_ = cut(photo_, crop_->crop());
    pieces_->setPixmap(QPixmap::fromImage(piecesPreview(draft_)));
    thumbnail_->setPixmap(QPixmap::fromImage(draft_.whole));
    findings_->setText(findingsText(draft_.findings));
    findings_->setStyleSheet(draft_.findings.isEmpty() ? QString() : QStringLiteral("color: #b01010;"));
}

void PicturesWindow::updateCaptionNote()
{
    // Trimmed the same way saveDraft trims it, so the note judges the caption that would be saved.
    const QString problem = pictures::captionProblem(caption_->text().trimmed());
    captionNote_->setText(
        problem.isEmpty() ? QStringLiteral("Пустая подпись — останется «%1».").arg(designCaption(slot_)) : problem);
    captionNote_->setStyleSheet(problem.isEmpty() ? QString() : QStringLiteral("color: #b01010;"));
    save_->setEnabled(problem.isEmpty());
}

void PicturesWindow::saveDraft()
{
    // Keeps a refused caption from being saved, whichever way the save was asked for.
    if (!save_->isEnabled())
        return;
    // Re-cut now, so a crop change still waiting on the timer is part of what gets saved.
    updateDraft();
    if (const QString error = save(slot_, draft_, caption_->text().trimmed()); !error.isEmpty()) {
        // On failure the editor stays open and the draft is kept.
        tell(error);
        return;
    }
    closeEditor();
}

void PicturesWindow::closeEditor()
{
    // With photo_ empty, announceDraft says nothing until the next photo.
    photo_ = {};
    draft_ = {};
    showSlots();
}

// Keys that the editor's controls leave alone come here; handled as keys
// rather than shortcuts, which need a window manager's active window.
void PicturesWindow::keyPressEvent(QKeyEvent* event)
{
    // Only the editor page answers Save and Escape. Save goes through the button, so saveDraft's
    // enabled check applies.
    if (pages_->currentIndex() == 1 && event->matches(QKeySequence::Save))
        save_->click();
    else if (pages_->currentIndex() == 1 && event->key() == Qt::Key_Escape)
        closeEditor();
    else
        QWidget::keyPressEvent(event);
}

void PicturesWindow::tell(const QString& problem)
{
    // Titled with the window's current title, which names the slot while the editor is open.
    QMessageBox::warning(this, windowTitle(), problem);
}
