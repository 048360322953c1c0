#pragma once

#include "app/Windows.h"
#include "files/Picture.h"
#include "support/Failures.h"
#include "support/TreeCopy.h"
#include "task/CommicsDesign.h"
#include "task/CommicsForm.h"
#include "task/TaskDraws.h"
#include "toolkit/cells/Controls.h"
#include "toolkit/cells/DragDrop.h"
#include "toolkit/forms/Form.h"
#include "toolkit/forms/MessageBox.h"
#include "toolkit/forms/WindowNames.h"

#include <QCoreApplication>
#include <QList>
#include <QTest>

// The program's windows with the task window's draws scripted. A window plays
// whole sessions, most of whose draws no test writes down: past the script
// they come from a generator with a fixed seed.
class TaskGame {
public:
    explicit TaskGame(const QString& appFolder = {})
    {
        defineWindows(forms);
        forms.define(windows::kCommics, [this, appFolder] {
            auto source = std::make_unique<ScriptedRandom>(1);
            random = source.get();
            return std::make_unique<CommicsForm>(std::move(source), appFolder);
        });
        forms.setOnLastUnloaded([this] { ended = true; });
        forms.named(windows::kCommics);
    }
    ~TaskGame() { toolkit::DragArray::setReleaseScript({}); }

    CommicsForm& task() { return forms.get<CommicsForm>(windows::kCommics); }
    toolkit::Form& menu() { return forms.named(windows::kOneForm); }
    const CommicsState& state() { return task().state(); }

    // Opens the task window as the menu does.
    void open()
    {
        task().load();
        task().show();
    }
    // Lets the windows that were unloaded go.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    toolkit::ImageCell* board(int i) { return task().image(commics::kComicImageParty, i); }
    toolkit::ImageCell* story(int i) { return task().image(commics::kCommicsImage, i); }
    toolkit::TextBox* line(int i) { return task().textBox(commics::kHistoriText, i); }
    toolkit::ImageCell* sheet() { return task().image(commics::kPictureBaute, commics::kCupSheet); }
    void clickButton(const QString& name) { task().button(name)->click(); }

    toolkit::FormSet forms;
    ScriptedRandom* random = nullptr;
    bool ended = false;
};

// A press of the given button on from, let go over to (nullptr: over no cell).
inline void dragTo(toolkit::Cell* from, QWidget* to, Qt::MouseButton button = Qt::LeftButton)
{
    toolkit::DragArray::setReleaseScript([to](toolkit::Cell*) { return to; });
    QTest::mousePress(from, button, Qt::NoModifier, from->rect().center());
    QTest::mouseRelease(from, button, Qt::NoModifier, from->rect().center());
}

inline QImage pictureFile(const QString& path)
{
    return files::loadPicture(path).toImage();
}

inline QImage shown(const toolkit::ImageCell* cell)
{
    return cell->picture().toImage();
}

// Solves the ten puzzles with the assembled view, answering Yes throughout,
// and goes on to the song stage.
inline void reachSongStage(TaskGame& game, ScriptedAnswers& answers)
{
    answers.replies.assign(11, toolkit::Answer::Yes);
    for (int puzzle = 1; puzzle <= 10; ++puzzle)
        game.clickButton(commics::kAutoButton);
    answers.asked.clear();
}

// Drags the pictures or the lines into their places, one exchange at a time.
inline void arrange(TaskGame& game, const QString& cells, const CommicsState::Numbers11& order)
{
    for (int i = 0; i < commics::kStories; ++i) {
        int j = i;
        while (order[j] != i)
            ++j;
        if (j != i)
            dragTo(qobject_cast<toolkit::Cell*>(game.task().control(cells, j)), game.task().control(cells, i));
    }
}

// The task window's part of the asset tree beside the tests, copied to folder
// so that a test can break one file of it.
inline void copyAssetTree(const QString& folder)
{
    copyAssetFolders(QCoreApplication::applicationDirPath(), folder,
                     {QStringLiteral("kroko"), QStringLiteral("ideaimg")});
}
