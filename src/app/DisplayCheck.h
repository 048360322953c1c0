#pragma once

// Without a display Qt's platform plugin ends the program with abort() and
// several lines in English. While it exists, a NoDisplayExit turns that into
// one line in Russian and an ordinary failure status; other messages Qt gives
// meanwhile are held back and passed on when it goes away.
class NoDisplayExit {
public:
    NoDisplayExit();
    ~NoDisplayExit();
    NoDisplayExit(const NoDisplayExit&) = delete;
    NoDisplayExit& operator=(const NoDisplayExit&) = delete;
};
