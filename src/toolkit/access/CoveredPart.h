#pragma once

class QWidget;

namespace toolkit {

// A part of a window that another part covers whole, as the song stage lies
// under the cup stage. It stays visible to Qt, which lays it out and fills it
// meanwhile, but a screen reader must not find it showing nor walk into it:
// its lines would be read in the middle of the cup puzzle. Call it before a
// screen reader has walked the part, and again with false once it comes to
// the front.
void setCoveredForReaders(QWidget* part, bool covered);

}  // namespace toolkit
