#!/usr/bin/env bash
# Lays the generated pictures out on one PNG for a look by eye:
#   tools/contact-sheet.sh <build dir> [out.png]
# Needs ImageMagick (montage, convert).
set -euo pipefail
build=${1:?usage: contact-sheet.sh <build dir> [out.png]}
out=${2:-contact-sheet.png}
tree=$build/bin
builtin=$build/builtin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The tree's names, from the header that spells them for the game.
layout=$(dirname "$0")/../src/assets/TreeLayout.h
name() {
    sed -n "s/^inline constexpr QStringView $1 = u\"\(.*\)\";.*/\1/p" "$layout"
}
cursors=$(name kCursorFolder)
ideas=$(name kIdeaFolder)
stories=$tree/$(name kStoryFolder)/$(name kStoryPicturePrefix)

# The puzzle's pictures in the order of its choice screen.
pictures=()
while read -r kind picture; do
    pictures+=("$tree/$(name kPictureFolder)/$(name "$kind")/$picture")
done < <(grep -o '{k[A-Za-z]*, u"[^"]*"}' "$layout" | sed 's/{\(k[A-Za-z]*\), u"\(.*\)"}/\1 \2/')
[ ${#pictures[@]} -eq 8 ] || { echo "contact-sheet.sh: found ${#pictures[@]} puzzle pictures in $layout" >&2; exit 1; }

montage -label '%d' "${pictures[@]/%//0.jpg}" -tile 8x -geometry 320x448+6+6 "$work/puzzles.png"
montage -label '%d' "$stories"{1..10}/0.jpg -tile 5x -geometry 320x320+6+6 "$work/story.png"
# Two pictures as a child meets them: the pieces apart.
montage "${pictures[0]}"/{1..35}.jpg -tile 5x -geometry +3+3 "$work/pieces1.png"
montage "$stories"1/{1..25}.jpg -tile 5x -geometry +3+3 "$work/pieces2.png"
montage "$tree/$ideas"/{11,22,33,44,55,66,77,88,99,1010}.jpg -tile 5x -geometry +4+4 "$work/cup.png"
montage "$tree/$ideas"/z{11,111,22,222,33,333,44,444}.jpg -tile 2x -geometry +4+4 "$work/buttons.png"
convert "$tree/$cursors/$(name kHandCursorFile)" -scale 800% -background '#6a9' -flatten "$work/cursor.png"
# The menu's unpacked pictures: a 12-byte header (ZPIX, width, height), then
# little-endian 0xffRRGGBB pixels, which ImageMagick reads as BGRA.
unpack() {
    local width height
    read -r width height < <(od -An -t u4 -j 4 -N 8 "$builtin/$1.pix")
    convert -size "${width}x${height}+12" -depth 8 "BGRA:$builtin/$1.pix" -alpha off "$work/$1.png"
}
for picture in title label0 label1 label2 label3; do unpack "$picture"; done
montage "$work/title.png" "$work/cursor.png" "$builtin/cup.jpg" "$builtin/sheet.jpg" \
    "$work"/label{0,1,2,3}.png -tile 4x -geometry +6+6 "$work/menu.png"
montage "$work/pieces1.png" "$work/pieces2.png" "$work/cup.png" "$work/buttons.png" -tile 4x -geometry +10+10 "$work/row3.png"
convert "$work/puzzles.png" "$work/story.png" "$work/row3.png" "$work/menu.png" "$builtin/background.jpg" \
    -background white -gravity west -append "$out"
echo "$out"
