#!/usr/bin/env bash
# A screen reader's desktop for one game: run inside a private D-Bus session
# (dbus-run-session) on the test's own X display, with a folder of its own.
#
#   orca_session.sh FOLDER GAME
#
# Starts the accessibility bus with the screen reader switched on, a small
# window manager, a Speech Dispatcher whose one output module writes down
# what it is asked to say (FOLDER/said.txt, one text a line behind the moment
# in ns) and Orca with its debug log written line by line (FOLDER/orca.log);
# once Orca has spoken, it runs the game and ends with it. The process ids of
# everything it started are in FOLDER/pids, for the test to end them should
# it be stopped. A missing or failing service ends it at once with "FAIL: ".
set -u
dir=$1
game=$2
here=$(cd "$(dirname "$0")" && pwd)
pids=()

fail() {
    echo "FAIL: $*"
    exit 1
}

# Ends everything it started and waits, up to 5 s, until it has gone, so
# that the test's folder can be removed.
cleanup() {
    local pid i
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    for i in $(seq 50); do
        for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && break; done
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
}
trap cleanup EXIT
trap 'exit 143' TERM INT

started() {
    pids+=("$1")
    echo "$1" >>"$dir/pids"
}

# Waits up to 20 s for a test to hold.
wait_until() {
    local i
    for i in $(seq 200); do
        eval "$1" && return 0
        sleep 0.1
    done
    return 1
}

for program in openbox speech-dispatcher /usr/bin/orca /usr/bin/python3 dbus-send; do
    command -v "$program" >/dev/null || fail "$program is missing (scripts/setup.sh installs it)"
done
[ -n "${DISPLAY:-}" ] || fail "no X display"
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || fail "no private D-Bus session (run under dbus-run-session)"
mkdir -p "$dir/modules" "$dir/run" "$dir/log" "$dir/prefs" && chmod 700 "$dir/run" || fail "cannot write in $dir"
export XDG_RUNTIME_DIR=$dir/run

# The session bus starts the accessibility bus on the first call, and ends it with the session.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null \
    || fail "the accessibility bus did not start (install at-spi2-core)"
# Qt's bridge and Orca both look for this switch before they join the bus.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:ScreenReaderEnabled variant:boolean:true >/dev/null \
    || fail "cannot switch the screen reader on at the accessibility bus"

openbox --sm-disable >"$dir/openbox.log" 2>&1 &
started $!

cat >"$dir/speechd.conf" <<CONF || fail "cannot write the speech service's configuration"
CommunicationMethod "unix_socket"
SocketPath "$dir/speechd.sock"
Timeout 0
DefaultLanguage "ru"
AudioOutputMethod "libao"
AddModule "record" "sd_generic" "record.conf"
DefaultModule record
CONF
# Orca asks for its own language's voice: both are written down as UTF-8.
cat >"$dir/modules/record.conf" <<CONF
GenericExecuteSynth "echo \$(date +%s%N) \\'\$DATA\\' >> $dir/said.txt"
GenericLanguage "ru" "ru" "utf-8"
GenericLanguage "en" "en" "utf-8"
AddVoice "ru" "MALE1" "ru"
AddVoice "en" "MALE1" "en"
CONF
speech-dispatcher --run-single --timeout 0 --config-dir "$dir" --communication-method unix_socket \
    --socket-path "$dir/speechd.sock" --log-dir "$dir/log" >"$dir/speechd.out" 2>&1 &
speechd=$!
started $speechd
wait_until '[ -S "$dir/speechd.sock" ] || ! kill -0 $speechd 2>/dev/null'
[ -S "$dir/speechd.sock" ] || fail "speech-dispatcher opened no socket: $(cat "$dir/speechd.out")"

game_speech=${SPEECHD_ADDRESS:-}
SPEECHD_ADDRESS=unix_socket:$dir/speechd.sock /usr/bin/python3 "$here/orca_line_log.py" "$dir/orca.log" \
    --user-prefs "$dir/prefs" >"$dir/orca.out" 2>&1 &
orca=$!
started $orca
wait_until '[ -s "$dir/said.txt" ] || ! kill -0 $orca 2>/dev/null'
[ -s "$dir/said.txt" ] || fail "Orca said nothing: $(tail -5 "$dir/orca.out")"

# The game keeps the speech service the test gave it, if any.
SPEECHD_ADDRESS=$game_speech "$game" &
game_pid=$!
started $game_pid
wait $game_pid
