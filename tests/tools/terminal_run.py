#!/usr/bin/env python3
"""Runs a program in a pseudo-terminal of a given size, as a player's terminal would, until its
output shows a text; then types keys and waits for the program to end.

Exits with the program's own exit status, or 1 with a message when the text does not show or
the program does not end in time (the program is then killed). Terminal queries get no answer,
as from a terminal that knows none of them.

usage: terminal_run.py --size 120x40 --until TEXT [--type BYTES] [--timeout S] -- PROGRAM [ARG...]
"""
import argparse
import fcntl
import os
import pty
import select
import signal
import struct
import sys
import termios
import time

ESCAPES = {"ESC": b"\x1b", "ENTER": b"\r"}


def parse_arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("--size", default="120x40", help="COLUMNSxROWS")
    parser.add_argument("--until", required=True, help="text the output must show")
    parser.add_argument("--type", default="ESC", help="key typed then: ESC or ENTER")
    parser.add_argument("--timeout", type=float, default=20.0, help="seconds for each wait")
    parser.add_argument("program", nargs="+")
    return parser.parse_args()


def read_available(fd, seconds):
    """What the terminal's side reads within `seconds`; None once the program's side closed."""
    ready, _, _ = select.select([fd], [], [], seconds)
    if not ready:
        return b""
    try:
        return os.read(fd, 65536)
    except OSError:  # EIO: every holder of the program's side has closed it
        return None


def fail(pid, message):
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
    print(f"terminal_run: {message}", file=sys.stderr)
    sys.exit(1)


def main():
    arguments = parse_arguments()
    columns, rows = (int(n) for n in arguments.size.split("x"))
    pid, fd = pty.fork()
    if pid == 0:
        # The size is the terminal's before the program starts, as in a terminal window.
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))
        os.execvp(arguments.program[0], arguments.program)

    wanted = arguments.until.encode()
    shown = b""
    deadline = time.monotonic() + arguments.timeout
    while wanted not in shown:
        if time.monotonic() > deadline:
            fail(pid, f"{arguments.until!r} not shown within {arguments.timeout} s")
        chunk = read_available(fd, 0.1)
        if chunk is None:
            fail(pid, f"the program ended before it showed {arguments.until!r}")
        shown += chunk

    os.write(fd, ESCAPES[arguments.type])
    deadline = time.monotonic() + arguments.timeout
    while time.monotonic() < deadline:
        # The terminal keeps reading, so the program's restore on the way out is never blocked.
        if read_available(fd, 0.1) is None:
            break
        finished, status = os.waitpid(pid, os.WNOHANG)
        if finished:
            sys.exit(os.waitstatus_to_exitcode(status))
    else:
        fail(pid, f"the program did not end within {arguments.timeout} s of {arguments.type}")
    _, status = os.waitpid(pid, 0)
    sys.exit(os.waitstatus_to_exitcode(status))


if __name__ == "__main__":
    main()
