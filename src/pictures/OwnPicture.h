#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

// A photo turned into one of the puzzle's pictures: the 5 : 7 portrait part
// of it that the parent chose, scaled to the whole picture and cut into the
// pieces of the board, five to a row; and, where the photo has the pixels for
// it, the same at twice the size for screens that show the game scaled up.
namespace pictures {

constexpr int kPieceSide = 64;
constexpr int kColumns = 5;
constexpr int kRows = 7;
constexpr int kPieces = kColumns * kRows;
constexpr QSize kWholeSize(kColumns* kPieceSide, kRows* kPieceSide);  // 320 × 448

// A photo as it was taken, turned upright by its orientation tag; the error
// is a Russian sentence naming the file when it cannot be read.
struct Photo {
    QImage image;
    QString error;
};

// Photos above this many pixels are refused before they are decoded, so
// a hostile file cannot make the program take gigabytes.
constexpr qint64 kMaxPhotoPixels = 50'000'000;

Photo loadPhoto(const QString& file);

// The file-name patterns of the picture formats this system's Qt can read.
QStringList photoNameFilters();

// The largest 5 : 7 rectangle in the middle of a photo of this size.
QRect centredCrop(QSize photo);

// A rectangle the user asked for, made 5 : 7 around its centre (keeping its
// height) and moved wholly inside the photo; empty when nothing of it lies
// in the photo.
QRect fittedCrop(QRect wanted, QSize photo);

// The crop scaled to the whole picture, scale times kWholeSize,
// transparency laid on white.
QImage wholePicture(const QImage& photo, QRect crop, int scale = 1);

// Piece n (1 … 35) is element n − 1: the square at row (n − 1) div 5,
// column (n − 1) mod 5, as large as the whole picture's scale makes it.
QList<QImage> cutPieces(const QImage& whole);

// Where piece n lies in the whole picture at scale.
QRect pieceRect(int piece, int scale = 1);

// Whether the crop has two photo pixels each way for every pixel of the
// double-size picture. A smaller crop enlarged would be no sharper than the
// small picture that the game enlarges itself.
bool hasTwicePixels(QRect crop);

// The whole picture at twice the size and its pieces; both empty when the
// crop lacks the pixels for them.
struct TwicePicture {
    QImage whole;
    QList<QImage> pieces;
};
TwicePicture twicePicture(const QImage& photo, QRect crop);

}  // namespace pictures
