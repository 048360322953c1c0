#pragma once

#include "app/CommandLine.h"

#include <QList>
#include <QStringList>

// How this run begins, from the command line over the settings files; a
// setting a school locked holds over both the player's file and the option.
struct Start {
    bool classroom = false;
    std::optional<bool> fullScreen;  // this run's choice, when one was made
    QList<int> pictures;             // offered, 1 … 8 in the order shown
    commandline::Opening opening = commandline::Opening::Menu;
    int picture = 0;  // 1 … 8, with Opening::Picture
    // The sizes of the picture puzzle and of the story puzzles.
    game::SizeChoice pictureSize;
    game::SizeChoice storySize;
    // What the teacher should know: an option a school's lock overrode.
    QStringList notes;
};

Start resolveStart(const commandline::Request& request);
