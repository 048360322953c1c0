#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The command line is read before anything touches a display, so that asking
// for help or the version works on a machine without one.
namespace commandline {

enum class Action { Play, Help, Version, Misuse };

struct Request {
    Action action = Action::Play;
    QString unknown;    // the first argument not understood, for Misuse
    bool voice = true;  // false: the game keeps quiet this time, whatever the setting
    // This run's choice of full screen or the design's window, over the
    // remembered one; the last of --full-screen and --window wins.
    std::optional<bool> fullScreen;
};

// The arguments after the program's name.
Request parse(const QStringList& arguments);

// What the program prints for a request other than Play, and the status it
// then ends with: help and version on standard output with 0, a misuse on
// standard error with 2.
int answer(const Request& request);

}  // namespace commandline
