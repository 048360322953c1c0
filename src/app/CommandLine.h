#pragma once

#include "game/Ladder.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The command line is read before anything touches a display, so that asking
// for help or the version works on a machine without one.
namespace commandline {

enum class Action { Play, Help, Version, Misuse };

// Where a run opens, when a teacher chose; otherwise the settings or the menu.
enum class Opening { Menu, Picture, Song };

struct Request {
    Action action = Action::Play;
    QString unknown;    // the first argument not understood, for Misuse
    QString problem;    // what is wrong with an option's value, for Misuse
    bool voice = true;  // false: the game keeps quiet this time, whatever the setting
    // This run's choice of full screen or the design's window, over the
    // remembered one; the last of --full-screen and --window wins.
    std::optional<bool> fullScreen;
    // Classroom mode for this run.
    bool kiosk = false;
    // The pictures offered, numbered 1 … 8 as zernita-pictures numbers the slots.
    std::optional<QList<int>> pictures;
    // The last of --picture N and --song wins.
    std::optional<Opening> opening;
    int picture = 0;  // 1 … 8, with Opening::Picture
    // The number of pieces of the picture puzzle and of the story puzzles
    // for this run, over the remembered ones.
    std::optional<int> pieces;
    std::optional<int> storyPieces;
};

// The arguments after the program's name.
Request parse(const QStringList& arguments);

// A picture's number 1 … 8, from an option or a settings file.
std::optional<int> pictureNumber(const QString& text);
// A list of such numbers, "1,3,5" or the list a settings file reads it as.
std::optional<QList<int>> pictureList(const QStringList& items);

// A number of pieces the puzzle's ladder has, from an option or a settings
// file; and those sizes in words, «4, 6, 12, 24 или 35».
std::optional<int> piecesNumber(game::Puzzle puzzle, const QString& text);
QString ladderInWords(game::Puzzle puzzle);

// What the program prints for a request other than Play, and the status it
// then ends with: help and version on standard output with 0, a misuse on
// standard error with 2.
int answer(const Request& request);

}  // namespace commandline
