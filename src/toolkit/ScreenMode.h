#pragma once

#include <QObject>

#include <optional>

namespace toolkit {

// Whether the game's windows fill the screen or keep the design's size. F11
// in any window switches every window and is remembered for the next start;
// a choice on the command line holds for one run. Nobody's choice: the
// design's window.
class ScreenMode : public QObject {
    Q_OBJECT
public:
    // The mode of the running program; made on first use.
    static ScreenMode& current();

    bool isFullScreen() const;
    void chooseForThisRun(bool fullScreen) { chosen_ = fullScreen; }
    // The other mode, for every window on the screen, remembered.
    void toggle();

    // Lets F11 toggle the mode in every window of the application.
    void listenToKeys();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<bool> chosen_;
};

}  // namespace toolkit
