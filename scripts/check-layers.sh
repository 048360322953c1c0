#!/usr/bin/env bash
# Lists every include in src/ and tools/ that goes against the order of the
# layers (CONTRIBUTING.md, "Layers") and fails when there is one. The build
# holds the same order through each library's include folder; this check
# names the offending line, and also finds an include that a header-only
# folder or a "../" path would let through.
#   scripts/check-layers.sh [root]   (root: the repository, by default this one)
set -euo pipefail
root=${1:-$(dirname "$0")/..}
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
# tools/ stands beside the windows: it may use the toolkit and what is below.
tools_layer=3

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

for dir in src/*/; do
    folder=$(basename "$dir")
    [ -n "${layer[$folder]+set}" ] || report "$dir: a folder with no layer; give it one here and in CONTRIBUTING.md"
done

while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    included=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1/' <<<"${rest#*:}")
    case $file in
        src/*)
            self=$(cut -d/ -f2 <<<"$file")
            own=${layer[$self]:-}
            [ -n "$own" ] || continue  # reported above
            ;;
        tools/*)
            self=""
            own=$tools_layer
            ;;
    esac
    if [[ $included == ../* || $included == */../* ]]; then
        report "$file:$line: includes \"$included\": name a header by its folder, never by ../"
        continue
    fi
    target=${included%%/*}
    [ "$target" != "$included" ] || continue  # a header beside the file
    [ -n "${layer[$target]+set}" ] || continue  # not a folder of src/
    if [ "$target" != "$self" ] && [ "${layer[$target]}" -ge "$own" ]; then
        report "$file:$line: includes $included; ${self:-tools} may include only: $(allowed "$own" "$self")"
    fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' src tools \
    --include='*.h' --include='*.cpp' --include='*.in' || true)

if [ "$broken" -gt 0 ]; then
    echo "check-layers: $broken place(s) against the order of the layers" >&2
    exit 1
fi
echo "check-layers: every include in src/ and tools/ keeps the order of the layers"
