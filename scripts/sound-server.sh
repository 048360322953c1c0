#!/bin/sh
# A private sound server with a silent sink, so that playback tests hear real
# audio on machines without a sound card.
#
#   eval "$(scripts/sound-server.sh start)"   # prints the export lines to share it
#   scripts/sound-server.sh stop
#
# Both are idempotent. The server lives in ZERNITA_SOUND_DIR (default: a folder
# of the current user under /tmp), which stop removes.

set -u

dir=${ZERNITA_SOUND_DIR:-${TMPDIR:-/tmp}/zernita-sound-$(id -u)}
socket=$dir/pulse/native
pidfile=$dir/pulse/pid

say() {
    echo "sound-server.sh: $*" >&2
}

answers() {
    PULSE_SERVER=unix:$socket timeout 2 pactl info >/dev/null 2>&1
}

# A daemon's parent may be slow to reap it: a zombie counts as gone.
alive() {
    [ -r "/proc/$1/status" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status"
}

print_exports() {
    echo "export XDG_RUNTIME_DIR='$dir'"
    echo "export PULSE_SERVER='unix:$socket'"
}

start() {
    if ! command -v pulseaudio >/dev/null 2>&1 || ! command -v pactl >/dev/null 2>&1; then
        say "pulseaudio не найден: установите пакеты pulseaudio и pulseaudio-utils"
        exit 1
    fi
    if [ -S "$socket" ] && answers; then
        print_exports
        exit 0
    fi
    rm -rf "$dir"
    mkdir -p "$dir" && chmod 700 "$dir" || exit 1
    # HOME points inside the folder so that the server's cookie and state go
    # away with it; anonymous clients need no cookie anyway.
    if ! XDG_RUNTIME_DIR=$dir HOME=$dir pulseaudio -D --system=false --exit-idle-time=-1 -n \
            --load=module-null-sink \
            --load="module-native-protocol-unix auth-anonymous=1" \
            --log-target=file:"$dir/server.log" 2>"$dir/start.log"; then
        say "звуковой сервер не запустился:"
        cat "$dir/start.log" "$dir/server.log" >&2 2>/dev/null
        exit 1
    fi
    tries=0
    until answers; do
        tries=$((tries + 1))
        if [ "$tries" -ge 50 ]; then
            say "звуковой сервер не отвечает на $socket"
            exit 1
        fi
        sleep 0.1
    done
    print_exports
}

stop() {
    if [ -f "$pidfile" ]; then
        pid=$(cat "$pidfile")
        if [ -n "$pid" ] && kill "$pid" 2>/dev/null; then
            tries=0
            while alive "$pid" && [ "$tries" -lt 50 ]; do
                tries=$((tries + 1))
                sleep 0.1
            done
            alive "$pid" && kill -KILL "$pid" 2>/dev/null
        fi
    fi
    rm -rf "$dir"
}

case ${1:-} in
    start) start ;;
    stop) stop ;;
    *)
        say "использование: sound-server.sh start|stop"
        exit 2
        ;;
esac
