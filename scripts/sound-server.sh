#!/bin/sh
# A private sound server with a silent sink, so that playback tests hear real
# audio on machines without a sound card.
#
#   eval "$(scripts/sound-server.sh start)"   # prints the export lines to share it
#   scripts/sound-server.sh stop              # in the same shell, e.g. from a trap
#
# Every start gets a folder of its own, so test runs of several people on one
# machine never stop each other's server. A start in a shell that already
# shares a live server reuses it; stop finds the server through PULSE_SERVER
# (or ZERNITA_SOUND_DIR), ends it and removes its folder. Both are quiet and
# may be repeated.

set -u

say() {
    echo "sound-server.sh: $*" >&2
}

# The folder of the server this shell shares, if it is one of ours.
shared_dir() {
    if [ -n "${ZERNITA_SOUND_DIR:-}" ]; then
        echo "$ZERNITA_SOUND_DIR"
        return
    fi
    socket=${PULSE_SERVER:-}
    socket=${socket#unix:}
    dir=${socket%/pulse/native}
    case $dir in
        */zernita-sound.*) [ "$dir" != "$socket" ] && echo "$dir" ;;
    esac
}

answers() {
    PULSE_SERVER=unix:$1/pulse/native timeout 2 pactl info >/dev/null 2>&1
}

# A daemon's parent may be slow to reap it: a zombie counts as gone.
alive() {
    [ -r "/proc/$1/status" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status"
}

print_exports() {
    echo "export XDG_RUNTIME_DIR='$1'"
    echo "export PULSE_SERVER='unix:$1/pulse/native'"
}

start() {
    if ! command -v pulseaudio >/dev/null 2>&1 || ! command -v pactl >/dev/null 2>&1; then
        say "pulseaudio не найден: установите пакеты pulseaudio и pulseaudio-utils"
        exit 1
    fi
    dir=$(shared_dir)
    if [ -n "$dir" ] && answers "$dir"; then
        print_exports "$dir"
        exit 0
    fi
    if [ -n "$dir" ]; then
        stop_in "$dir"
    fi
    if [ -n "${ZERNITA_SOUND_DIR:-}" ]; then
        mkdir -p "$dir" && chmod 700 "$dir" || exit 1
    else
        dir=$(mktemp -d "${TMPDIR:-/tmp}/zernita-sound.XXXXXX") || exit 1
    fi
    # HOME points inside the folder so that the server's cookie and state go
    # away with it; anonymous clients need no cookie anyway.
    if ! XDG_RUNTIME_DIR=$dir HOME=$dir pulseaudio -D --system=false --exit-idle-time=-1 -n \
            --load=module-null-sink \
            --load="module-native-protocol-unix auth-anonymous=1" \
            --log-target=file:"$dir/server.log" 2>"$dir/start.log"; then
        say "звуковой сервер не запустился:"
        cat "$dir/start.log" "$dir/server.log" >&2 2>/dev/null
        rm -rf "$dir"
        exit 1
    fi
    tries=0
    until answers "$dir"; do
        tries=$((tries + 1))
        if [ "$tries" -ge 50 ]; then
            say "звуковой сервер не отвечает на $dir/pulse/native"
            stop_in "$dir"
            exit 1
        fi
        sleep 0.1
    done
    print_exports "$dir"
}

stop_in() {
    pid=$(cat "$1/pulse/pid" 2>/dev/null)
    if [ -n "$pid" ] && kill "$pid" 2>/dev/null; then
        tries=0
        while alive "$pid" && [ "$tries" -lt 50 ]; do
            tries=$((tries + 1))
            sleep 0.1
        done
        alive "$pid" && kill -KILL "$pid" 2>/dev/null
    fi
    rm -rf "$1"
}

stop() {
    dir=$(shared_dir)
    if [ -n "$dir" ]; then
        stop_in "$dir"
    fi
}

case ${1:-} in
    start) start ;;
    stop) stop ;;
    *)
        say "использование: sound-server.sh start|stop"
        exit 2
        ;;
esac
