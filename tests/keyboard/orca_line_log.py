#!/usr/bin/python3
"""Runs Orca with its debug log written line by line, beside any other Orca.

    orca_line_log.py LOG [ORCA OPTIONS]

Orca writes its debug file through an ordinary buffered file, so a test that
reads it while Orca runs sees nothing for a long while; this opens that one
file line-buffered. Orca also refuses to start, or ends, another Orca of the
same user, and a test must never touch the desktop's own: this one keeps its
process name and leaves others alone.
"""
import builtins
import runpy
import sys

log = sys.argv[1]
plain_open = builtins.open


def line_buffered_log(file, mode="r", *args, **kwargs):
    if file == log and "w" in mode:
        return plain_open(file, mode, buffering=1, encoding="utf-8")
    return plain_open(file, mode, *args, **kwargs)


builtins.open = line_buffered_log
orca = runpy.run_path("/usr/bin/orca", run_name="orca_line_log")["main"]
orca.__globals__["setProcessName"] = lambda name: False
orca.__globals__["otherOrcas"] = lambda: []
sys.argv = ["orca", "--debug-file", log] + sys.argv[2:]
sys.exit(orca())
