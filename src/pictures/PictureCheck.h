#pragma once

#include <QImage>
#include <QList>
#include <QString>

// Whether a child can solve a picture cut into pieces: a piece must show
// something of its own, and no two pieces may look the same. The same rule
// judges the pictures that come with the game and the ones a parent makes.
namespace pictures {

// Below these a piece is a patch of plain colour, or a twin of another piece.
constexpr double kFlatDeviation = 6;
constexpr double kAlikeDifference = 8;

// Mean absolute difference per colour channel, 0 … 255; pictures of
// different sizes are as different as can be.
double meanDifference(const QImage& a, const QImage& b);

// Standard deviation of the brightness over the whole picture.
double lumaDeviation(const QImage& image);

// One thing a child would stumble on. Pieces count from 1, as on the board.
struct Finding {
    enum class Kind { Flat, Alike };
    Kind kind;
    int piece;
    int other;     // the look-alike of piece; 0 for a flat piece
    double value;  // the deviation or the difference that tripped the rule

    // A plain Russian explanation for the parent.
    QString explanation() const;
};

// The flat pieces first, then every pair of look-alikes, each in piece order.
QList<Finding> checkPieces(const QList<QImage>& pieces);

}  // namespace pictures
