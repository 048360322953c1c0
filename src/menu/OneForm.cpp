/*
 * Runs the title window. design lays four image cells named i2 over a background at fixed twip
 * rectangles; wire connects their mouse moves, clicks, speech and keys; onLoad gives the cells the
 * hand cursor and dims Exit in classroom mode. Every mouse move or key step relights all buttons
 * through menu::looksAfterMoveOver and reloads each picture file. A click opens another window
 * (this one unloads, then openRequested is emitted), shows the about box, or hides and unloads the
 * window. cursorButton_ records which button opened another window, and wireKeys places the key
 * cursor on it.
 */
#include "menu/OneForm.h"

#include "assets/AssetPaths.h"
#include "assets/TreeLayout.h"
#include "files/CursorFile.h"
#include "files/Picture.h"
#include "menu/AboutBox.h"
#include "menu/MenuButtons.h"
#include "toolkit/cells/CellKeys.h"
#include "toolkit/cells/Controls.h"
#include "toolkit/forms/ScreenMode.h"
#include "toolkit/forms/WindowNames.h"
#include "toolkit/speech/Voice.h"

#include <QGraphicsOpacityEffect>

#include <algorithm>
#include <iterator>

using namespace toolkit;

namespace {

const QString kButtons = QStringLiteral("i2");
const QString kHandCursor = layout::backslashPath({layout::kCursorFolder, layout::kHandCursorFile});

// One rectangle for each button index, in the same twips as the design's client size.
constexpr TwipRect kButtonRects[menu::kButtonCount] = {
    {720, 3390, 6180, 720},
    {1560, 4245, 6225, 690},
    {4290, 2400, 4125, 690},
    {7185, 5280, 1590, 615},
};

// Each button reads the hand cursor file for itself, in this order.
constexpr int kCursorOrder[menu::kButtonCount] = {0, 1, 3, 2};

// Each value indexes kButtonRects, the captions, the label pictures and the i2 cells alike.
enum Button { DoTask = 0, AssemblePicture = 1, About = 2, Exit = 3 };

// The buttons as keys walk them: from the top of the picture down.
constexpr int kScreenOrder[menu::kButtonCount] = {About, DoTask, AssemblePicture, Exit};

// What a screen reader says for each button: its lettering.
QString buttonCaption(int button)
{
    // Indexed by Button: DoTask, AssemblePicture, About, Exit.
    static const QString captions[menu::kButtonCount] = {
        QStringLiteral("Выполнить задание"),
        QStringLiteral("Собрать картинку"),
        QStringLiteral("О программе"),
        QStringLiteral("Выход"),
    };
    return captions[button];
}

}  // namespace

OneForm::OneForm() : Form(windows::kOneForm) {}

FormDesign OneForm::design() const
{
    FormDesign d;
    d.caption = QStringLiteral("Зернита");
    d.clientWidth = 8970;
    d.clientHeight = 5955;
    d.background = QStringLiteral(":/builtin/title.pix");
    DesignBuilder b(d);
    for (int k = 0; k < menu::kButtonCount; ++k) {
        ControlDesign& cell = b.add(ControlKind::Image, kButtons, k, {}, kButtonRects[k]);
        cell.stretch = true;
        // Resources label0.pix … label3.pix, one for each k.
        cell.picture = QStringLiteral(":/builtin/label%1.pix").arg(k);
    }
    return d;
}

void OneForm::wire()
{
    connect(window(), &FormWindow::backgroundMouseMoved, this, &OneForm::Form_MouseMove);
    for (int k = 0; k < menu::kButtonCount; ++k) {
        connect(i2(k), &Cell::mouseMoved, this, &OneForm::i2_MouseMove);
        connect(i2(k), &Cell::clicked, this, &OneForm::i2_Click);
        // Only when a Voice exists; each button's caption is registered to be spoken when the
        // pointer or key frame rests on it.
        if (Voice* voice = Voice::current())
            voice->speakOnRest(i2(k), [k] { return buttonCaption(k); });
    }
    wireKeys();
}

void OneForm::wireKeys()
{
    // Key positions 0 … 3 map through kScreenOrder to buttons, so the stops run About, DoTask,
    // AssemblePicture, Exit; move always refuses.
    auto* keys = new CellKeys({
                                  .areas = {{game::AreaRole::Activate, 1, menu::kButtonCount, 0, 0}},
                                  .cellAt = [this](int n) -> Cell* { return i2(kScreenOrder[n]); },
                                  .move = [](int, int) { return false; },
                                  .describe = [](int n) { return buttonCaption(kScreenOrder[n]); },
                              },
                              window());
    // The focused button is lit as the one under the pointer is.
    connect(keys, &CellKeys::cursorMoved, this, [this](int n) { showButtonsAfterMoveOver(kScreenOrder[n]); });
    // Enter or Space on a stop acts as a click on the button mapped to it.
    connect(keys, &CellKeys::activated, this, [this](int n) { i2_Click(kScreenOrder[n]); });
    // Turns cursorButton_ back into its key position. E.g. AssemblePicture (1) sits at index 2 of
    // kScreenOrder, so the cursor starts on the third stop.
    keys->placeCursor(int(std::find(std::begin(kScreenOrder), std::end(kScreenOrder), cursorButton_) - kScreenOrder));
}

void OneForm::onLoad()
{
    // Set before any file is read, since the cursor and every button picture afterwards are
    // resolved against it.
    AppPath = assets::appPath();
    // Read once: the menu is the first window, and every file read delays it.
    const CursorArt hand = CursorArt::load(assets::path(AppPath, kHandCursor));
    for (int k : kCursorOrder)
        i2(k)->setMouseIcon(hand);
    // In a classroom «Выход» stays where it is, dimmed, so the picture keeps
    // its look, and does nothing.
    if (ScreenMode::current().isClassroom()) {
        auto* dim = new QGraphicsOpacityEffect(i2(Exit));
        dim->setOpacity(0.35);
        i2(Exit)->setGraphicsEffect(dim);
    }
}

void OneForm::Form_MouseMove()
{
    showButtonsAfterMoveOver(menu::kBackground);
}

void OneForm::i2_MouseMove(int index)
{
    // The hand is set again on every move over a button, before the pictures are relit.
    i2(index)->setMousePointerCustom();
    showButtonsAfterMoveOver(index);
}

void OneForm::i2_Click(int index)
{
    switch (index) {
    case DoTask:
        // Recorded before leaving, so the key cursor starts on this button the next time wireKeys
        // runs.
        cursorButton_ = DoTask;
        openInstead(windows::kCommics);
        break;
    case AssemblePicture:
        cursorButton_ = AssemblePicture;
        openInstead(windows::kZernita);
        break;
    case About:
        // exec blocks until the box is closed; the box lives on the stack and goes away when exec
        // returns.
        menu::AboutBox(window()).exec();
        break;
    case Exit:
        // In classroom mode Exit ignores the click, which fits its dimmed look.
        if (ScreenMode::current().isClassroom())
            break;
        // The last window going away ends the program.
        hide();
        unload();
        break;
    }
}

ImageCell* OneForm::i2(int index) const
{
    return image(kButtons, index);
}

void OneForm::showButtonsAfterMoveOver(int place)
{
    // All four entries load their picture file from disk on every call, in the order the list
    // gives.
    for (const auto& [button, look] : menu::looksAfterMoveOver(place))
        i2(button)->setPicture(files::loadPicture(assets::path(AppPath, menu::picturePath(button, look))));
}

void OneForm::openInstead(const QString& windowName)
{
    unload();
    emit openRequested(windowName);
}
