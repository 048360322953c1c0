#pragma once

#include <QString>

#include <vector>

namespace game {

// A text the game shows and what it says aloud for it. The shown text keeps
// the game's own wording and spelling; the spoken one is the same sentence
// in correct Russian (with its «ё»), since a voice reads what it is given.
struct Phrase {
    QString shown;
    QString spoken;
};

namespace phrases {

// The questions and praise of the game's message boxes.
const Phrase& puzzleDone();       // the picture puzzle, after the last piece
const Phrase& cupPictureDone();   // the song task, after each story picture
const Phrase& allPicturesDone();  // the song task, after the tenth
const Phrase& songDone();         // the song task, the story in order
const Phrase& alreadyDone();      // leaving the finished song task
const Phrase& startOver();        // leaving the song task before the end

// The song task's instructions: the cup stage's, then the song stage's.
const Phrase& cupStageHelp();
const Phrase& songStageHelp();

// Said when the player turns the voice back on.
const Phrase& voiceOn();

// Every phrase above, in that order.
const std::vector<const Phrase*>& all();

}  // namespace phrases

// What to say for a text the game shows: the spoken form of its phrase or of
// a caption whose spelling a voice would misread, else the text itself (a
// parent's own caption, a name).
QString spokenForm(const QString& shown);

}  // namespace game
