#pragma once

#include <QObject>

#include <optional>

namespace toolkit {

// Whether the game's windows fill the screen or keep the design's size. F11
// in any window switches every window and is remembered for the next start;
// a choice on the command line holds for one run. Nobody's choice: the
// design's window. A school's lock on full screen holds over both; in
// classroom mode every window is full screen and F11 does nothing.
class ScreenMode : public QObject {
    Q_OBJECT
public:
    // The mode of the running program; made on first use.
    static ScreenMode& current();

    bool isFullScreen() const;
    void chooseForThisRun(bool fullScreen) { chosen_ = fullScreen; }
    // Classroom mode: the windows stay full screen and refuse a window
    // manager's close; only a grown-up's chord ends the program.
    void setClassroom(bool classroom) { classroom_ = classroom; }
    bool isClassroom() const { return classroom_; }
    // The other mode, for every window on the screen, remembered.
    void toggle();

    // Lets F11 toggle the mode in every window of the application.
    void listenToKeys();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<bool> chosen_;
    bool classroom_ = false;
};

}  // namespace toolkit
