#!/usr/bin/env python3
"""Runs one headless script in a fresh data folder and checks the events it names.

The saved store the run starts from is the seed beside the script: its own (NAME.store),
else the one its folder shares (seed.store). With --chain, several scripts are played
one after the other as one player would play them: the data folder starts empty and
each script starts from the progress the one before it saved.

Lines "#> EVENT" in the script name events the run must print. A group of such lines
must be printed as it stands, one line after the other with nothing in between, after
the group before it, and by the commands written since that group: an event that only a
later command prints does not count, so a group cannot be met by a later repeat of the
same events.
"""

import argparse
import pathlib
import shutil
import subprocess
import sys

MARK = "@@ script line "


def fail(text):
    print(text, file=sys.stderr)
    sys.exit(1)


def is_command(line):
    stripped = line.strip()
    return bool(stripped) and not stripped.startswith("#")


def data_with(data, store):
    """The data folder afresh, holding the saved store given (none for None)."""
    shutil.rmtree(data, ignore_errors=True)
    data.mkdir(parents=True)
    if store is not None:
        (data / "myStuff").write_bytes(store)


def seed_of(script):
    for seed in (script.with_suffix(".store"), script.parent / "seed.store"):
        if seed.exists():
            return seed.read_bytes()
    return None


def saved_store(data):
    store = data / "myStuff"
    return store.read_bytes() if store.exists() else None


def run(keyhole, script, data):
    return subprocess.run(
        [keyhole, "--headless", "--data-dir", str(data), "--seed", "1", str(script)],
        capture_output=True, text=True, errors="replace", check=False)


def play(keyhole, script, data, store):
    """Plays SCRIPT in DATA, laid afresh with STORE, and fails unless it meets its
    expectations and prints the events it names."""
    data_with(data, store)
    # Each command is preceded by a marker, so that every event is known to come from
    # the command after the marker before it.
    lines = script.read_text().split("\n")
    marked = []
    for number, line in enumerate(lines, start=1):
        if is_command(line):
            marked.append(f"echo {MARK}{number}")
        marked.append(line)
    marked_script = data.parent / (data.name + ".khs")
    marked_script.write_text("\n".join(marked))

    result = run(keyhole, marked_script, data)
    if result.returncode != 0:
        # Said again from the script itself, so that the message names its own lines.
        data_with(data, store)
        plain = run(keyhole, script, data)
        fail(f"{script} ended with status {plain.returncode}\n{plain.stderr}\n"
             f"--- events ---\n{plain.stdout}")

    events = []
    starts = {}  # script line of a command -> index of its first event
    for printed in result.stdout.split("\n"):
        if printed.startswith(MARK):
            starts[int(printed[len(MARK):])] = len(events)
        elif printed:
            events.append(printed)
    shown = "\n".join(events)
    if any(event.startswith("defect ") for event in events):
        fail(f"{script} reported a content defect\n{shown}")

    position = 0     # events before this were met by earlier groups
    since = None     # the first command written since the last group
    group, group_line = [], 0

    def check(next_command):
        nonlocal position, group
        low = position if since is None else max(position, starts[since])
        high = len(events) if next_command is None else starts[next_command]
        for start in range(low, high - len(group) + 1):
            if events[start:start + len(group)] == group:
                position = start + len(group)
                group = []
                return
        wanted = "\n  ".join(group)
        fail(f"{script}:{group_line}: these events were not printed one after the other, "
             f"after the events expected before them and by the commands written before "
             f"them:\n  {wanted}\n--- events ---\n{shown}")

    for number, line in enumerate(lines, start=1):
        if line.startswith("#> "):
            if not group:
                group_line = number
            group.append(line[3:])
        elif is_command(line):
            if group:
                check(number)
                since = None
            if since is None:
                since = number
    if group:
        check(None)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--keyhole", required=True)
    parser.add_argument("--script", required=True, type=pathlib.Path, nargs="+")
    parser.add_argument("--data", required=True, type=pathlib.Path)
    parser.add_argument("--chain", action="store_true",
                        help="play the scripts in turn, each on the progress saved before")
    args = parser.parse_args()
    if not args.chain:
        if len(args.script) != 1:
            fail("several scripts are played with --chain")
        play(args.keyhole, args.script[0], args.data, seed_of(args.script[0]))
        return
    store = None
    for script in args.script:
        play(args.keyhole, script, args.data, store)
        store = saved_store(args.data)


if __name__ == "__main__":
    main()
