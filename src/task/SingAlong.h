#pragma once

#include "task/SongTimings.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace toolkit {
class MediaControl;
class TextBox;
}  // namespace toolkit

class FrameGlow;

// The object name of the glow under the frame of the picture being sung.
inline const QString kFrameGlowName = QStringLiteral("SungFrameGlow");

// Lights the song stage while the song plays: the text box holding the line
// being sung shows how far the singing has come, and the frame of the line's
// story picture glows. It reads the player's position only when something is
// due to change, and touches only the box and the frame that change.
class SingAlong : public QObject {
    Q_OBJECT
public:
    // Where song line k and story picture k are shown now: the child moves
    // them from cell to cell.
    struct Places {
        std::function<toolkit::TextBox*(int line)> box;
        std::function<QWidget*(int line)> frame;
    };

    // Lives as long as the player it follows.
    SingAlong(toolkit::MediaControl* player, Places places);

    // Reads the timings beside the song (its .lrc file). Without usable
    // timings nothing is lit; the reason goes once to standard error.
    void load(const QString& songPath, const QStringList& songLines);

    // Shows the player's place anew and waits for the next change: after a
    // start, a pause, a stop, a jump, or a line or picture moved to another cell.
    void follow();

private:
    void show(const singalong::SungPlace& place);
    void report(const QString& problem);

    toolkit::MediaControl* player_;
    Places places_;
    singalong::SongTimings timings_;
    QTimer wake_;
    QPointer<toolkit::TextBox> litBox_;
    QPointer<FrameGlow> glow_;
    QString reportedProblem_;
};
