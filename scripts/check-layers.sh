#!/usr/bin/env bash
# Lists every include in src/ and tools/ that goes against the order of the
# layers (CONTRIBUTING.md, "Layers") and fails when there is one. The build
# holds the same order through each library's include folder; this check
# names the offending line, and also finds what the build lets through: a
# project header named in angle brackets, a "../" path, a Qt widget or
# drawing header in a layer that must be free of them (Qt's base include
# folder comes with Qt's core library), and a file of the rules libraries
# including a window of its own folder. Inside the toolkit, each folder
# includes only the toolkit folders it stands on, in one order with no cycle.
#   scripts/check-layers.sh [root]   (root: the repository, by default this one)
#   scripts/check-layers.sh --self-test   plants each kind of fault in a small
#                                         tree and fails unless every one is named
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

self_test() {
    local tree
    tree=$(mktemp -d)
    trap 'rm -rf "$tree"' RETURN
    mkdir -p "$tree"/src/{game,assets,files,pictures,menu,puzzle,task,app} "$tree/tools" \
        "$tree"/src/toolkit/{settings,access,look,speech,sound,cells,forms}
    printf 'add_library(zernita_board STATIC PuzzleBoard.cpp PuzzleBoard.h)\n' >"$tree/src/puzzle/CMakeLists.txt"
    printf 'add_library(zernita_task_rules STATIC\n    CommicsTask.cpp CommicsTask.h\n)\n' >"$tree/src/task/CMakeLists.txt"
    # Allowed: each must pass.
    printf '#include "game/Board.h"\n#include <QString>\n' >"$tree/src/files/Picture.cpp"
    printf '#include <QImage>\n' >"$tree/src/files/Picture.h"
    printf '#include "puzzle/PuzzleBoard.h"\n#include <QWidget>\n' >"$tree/src/puzzle/ZernitaForm.cpp"
    printf '#include "toolkit/forms/Form.h"\n' >"$tree/tools/main.cpp"
    printf '#include "toolkit/cells/Controls.h"\n#include "toolkit/speech/Voice.h"\n' >"$tree/src/toolkit/forms/MessageBox.cpp"
    printf '#include "toolkit/look/Scale.h"\n#include "files/Picture.h"\n' >"$tree/src/toolkit/sound/MediaControl.cpp"
    "$here/check-layers.sh" "$tree" >/dev/null || { echo "check-layers self-test: a clean tree was refused" >&2; return 1; }
    # Planted: each must be named.
    local -A planted=(
        [src/toolkit/sound/Sound.cpp]='#include <app/Windows.h>'
        [src/toolkit/forms/Form.cpp]='#include "menu/OneForm.h"'
        [src/toolkit/look/Style.cpp]='#include "toolkit/forms/Form.h"'
        [src/toolkit/cells/Controls.cpp]='#include "toolkit/sound/MediaControl.h"'
        [src/toolkit/access/Announcer.cpp]='#include "toolkit/Voice.h"'
        [src/toolkit/Loose.cpp]='#include <QWidget>'
        [src/files/Cursor.cpp]='#include <QtWidgets/QWidget>'
        [src/game/Shuffle.h]='#include <QImage>'
        [src/puzzle/PuzzleBoard.cpp]='#include "puzzle/ZernitaForm.h"'
        [src/task/CommicsTask.h]='#include <QPushButton>'
        [src/assets/Paths.cpp]='#include "../toolkit/forms/Form.h"'
    )
    local file said failed=0
    for file in "${!planted[@]}"; do
        printf '%s\n' "${planted[$file]}" >"$tree/$file"
    done
    said=$("$here/check-layers.sh" "$tree" 2>&1 || true)
    for file in "${!planted[@]}"; do
        if ! grep -q "^$file:1:" <<<"$said"; then
            echo "check-layers self-test: not named: $file: ${planted[$file]}" >&2
            failed=1
        fi
    done
    [ "$failed" -eq 0 ] && echo "check-layers self-test: each of ${#planted[@]} planted faults was named"
    return "$failed"
}

if [ "${1:-}" = "--self-test" ]; then
    self_test
    exit
fi

root=${1:-$here/..}
cd "$root"

# The layer of each folder of src/: a file includes its own folder and the
# folders of lower layers only, never a neighbour on its own layer.
declare -A layer=(
    [game]=0 [assets]=0
    [files]=1 [pictures]=1
    [toolkit]=2
    [menu]=3 [puzzle]=3 [task]=3
    [app]=4
)
# The toolkit's folders, each after those it may include, and for each the
# folders it stands on: every one of them earlier in the order, so no cycle.
toolkit_order="settings access look speech sound cells forms"
declare -A toolkit_uses=(
    [settings]="" [access]="" [look]=""
    [speech]="settings access"
    [sound]="look"
    [cells]="look access"
    [forms]="look cells speech settings access"
)
# tools/ stands beside the windows: it may use the toolkit and what is below.
tools_layer=3
# Folders with no widget; those with no drawing either (the readers of
# pictures in files/ and the cut of a photo in pictures/ draw into images).
no_widgets=" game assets files pictures "
no_drawing=" game assets "
# The rules the windows play by, free of widgets and drawing too: the
# sources of these libraries, as their folder's build file lists them.
rules_libraries="zernita_board zernita_task_rules"

qt_headers() {  # the header names of one Qt module, from its include folder
    local folder
    folder=$(find /usr/include -maxdepth 3 -type d -name "$1" 2>/dev/null | head -n 1)
    [ -n "$folder" ] && ls "$folder"
    echo "$1"
}
declare -A widget_header drawing_header
for name in $(qt_headers QtWidgets); do widget_header[$name]=1; done
for name in $(qt_headers QtGui); do drawing_header[$name]=1; done
# Without Qt's headers installed the names most often met still count.
for name in QWidget QApplication QPushButton QLabel QDialog QMessageBox; do widget_header[$name]=1; done
for name in QImage QPixmap QPainter QColor QCursor QFont QIcon; do drawing_header[$name]=1; done

declare -A is_rules
for build in src/*/CMakeLists.txt; do
    [ -f "$build" ] || continue
    folder=$(basename "$(dirname "$build")")
    for library in $rules_libraries; do
        for source in $(awk -v lib="$library" '
            $0 ~ "add_library\\(" lib "[ \t]" { inside = 1 }
            inside { for (i = 1; i <= NF; i++) if ($i ~ /\.(h|cpp)\)?$/) { f = $i; sub(/\)$/, "", f); print f } }
            inside && /\)/ { inside = 0 }' "$build"); do
            is_rules[src/$folder/$source]=1
        done
    done
done

allowed() {  # allowed <own layer> <own folder or ""> -> the folders it may include
    local own=$1 self=$2 folder list=()
    for folder in "${!layer[@]}"; do
        if [ "$folder" = "$self" ] || [ "${layer[$folder]}" -lt "$own" ]; then
            list+=("$folder")
        fi
    done
    printf '%s\n' "${list[@]}" | sort | paste -sd ' '
}

broken=0
report() {
    echo "$1" >&2
    broken=$((broken + 1))
}

earlier=" "
for sub in $toolkit_order; do
    for used in ${toolkit_uses[$sub]}; do
        [[ $earlier == *" $used "* ]] || { echo "check-layers: toolkit/$sub uses toolkit/$used, not before it in the order" >&2; exit 2; }
    done
    earlier+="$sub "
done

for dir in src/*/; do
    folder=$(basename "$dir")
    [ -n "${layer[$folder]+set}" ] || report "$dir: a folder with no layer; give it one here and in CONTRIBUTING.md"
done
for dir in src/toolkit/*/; do
    [ -d "$dir" ] || continue
    sub=$(basename "$dir")
    [ -n "${toolkit_uses[$sub]+set}" ] || report "$dir: a toolkit folder with no place in the toolkit's order; give it one here"
done

# A Qt header by its last name: <QtWidgets/QWidget> and <QWidget> alike.
check_qt() {  # check_qt <file> <line> <header> <folder>
    local file=$1 line=$2 header=$3 folder=$4 name=${3##*/} module=${3%%/*}
    local free_of_widgets=false free_of_drawing=false
    if [[ $no_widgets == *" $folder "* ]] || [ -n "${is_rules[$file]+set}" ]; then free_of_widgets=true; fi
    if [[ $no_drawing == *" $folder "* ]] || [ -n "${is_rules[$file]+set}" ]; then free_of_drawing=true; fi
    if $free_of_widgets && { [ "$module" = QtWidgets ] || [ -n "${widget_header[$name]+set}" ]; }; then
        report "$file:$line: includes <$header>, a widget header, where no widget belongs"
    elif $free_of_drawing && { [ "$module" = QtGui ] || [ -n "${drawing_header[$name]+set}" ]; }; then
        report "$file:$line: includes <$header>, a drawing header, where the rules need none"
    fi
}

while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    text=${rest#*:}
    [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*([\"<])([^\">]*) ]] || continue
    included=${BASH_REMATCH[2]}
    angled=false
    [ "${BASH_REMATCH[1]}" = "<" ] && angled=true
    case $file in
        src/*)
            self=${file#src/}
            self=${self%%/*}
            own=${layer[$self]:-}
            [ -n "$own" ] || continue  # reported above
            sub=""
            if [ "$self" = toolkit ]; then
                sub=${file#src/toolkit/}
                if [[ $sub != */* ]]; then
                    report "$file:$line: a toolkit file outside the toolkit's folders; move it into one"
                    continue
                fi
                sub=${sub%%/*}
            fi
            ;;
        tools/*)
            self=""
            sub=""
            own=$tools_layer
            ;;
    esac
    if [[ $included == ../* || $included == */../* ]]; then
        report "$file:$line: includes \"$included\": name a header by its folder, never by ../"
        continue
    fi
    target=${included%%/*}
    if $angled && [[ $included == Q* ]]; then
        check_qt "$file" "$line" "$included" "$self"
        continue
    fi
    [ "$target" != "$included" ] || continue  # a header beside the file, or a system one
    [ -n "${layer[$target]+set}" ] || continue  # not a folder of src/
    if $angled; then
        report "$file:$line: includes <$included>: a header of the project is named in quotes, so the layers' folders decide"
        continue
    fi
    used=${included#*/}
    used=${used%%/*}  # the toolkit folder of a toolkit header
    if [ "$target" != "$self" ] && [ "${layer[$target]}" -ge "$own" ]; then
        report "$file:$line: includes $included; ${self:-tools} may include only: $(allowed "$own" "$self")"
    elif [ "$target" = toolkit ] && { [[ $included != toolkit/*/* ]] || [ -z "${toolkit_uses[$used]+set}" ]; }; then
        report "$file:$line: includes $included, in no folder of the toolkit ($toolkit_order)"
    elif [ -n "$sub" ] && [ "$target" = toolkit ] && [ "$used" != "$sub" ] \
        && [[ " ${toolkit_uses[$sub]} " != *" $used "* ]]; then
        report "$file:$line: includes $included; toolkit/$sub may include only the toolkit folders: ${toolkit_uses[$sub]:-none}"
    elif [ "$target" = "$self" ] && [ -n "${is_rules[$file]+set}" ] && [ -z "${is_rules[src/$included]+set}" ]; then
        report "$file:$line: includes $included, a window of its folder, into the rules it plays by"
    fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' src tools \
    --include='*.h' --include='*.cpp' --include='*.in' || true)

if [ "$broken" -gt 0 ]; then
    echo "check-layers: $broken place(s) against the order of the layers" >&2
    exit 1
fi
echo "check-layers: every include in src/ and tools/ keeps the order of the layers"
