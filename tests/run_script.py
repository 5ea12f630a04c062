#!/usr/bin/env python3
"""Runs one headless script in a fresh data folder and checks the events it names.

The saved store the run starts from is the seed beside the script: its own (NAME.store),
else the one its folder shares (seed.store).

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


def fresh_data(script, data):
    shutil.rmtree(data, ignore_errors=True)
    data.mkdir(parents=True)
    for seed in (script.with_suffix(".store"), script.parent / "seed.store"):
        if seed.exists():
            shutil.copyfile(seed, data / "myStuff")
            return


def run(keyhole, script, data):
    return subprocess.run(
        [keyhole, "--headless", "--data-dir", str(data), "--seed", "1", str(script)],
        capture_output=True, text=True, errors="replace", check=False)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--keyhole", required=True)
    parser.add_argument("--script", required=True, type=pathlib.Path)
    parser.add_argument("--data", required=True, type=pathlib.Path)
    args = parser.parse_args()
    script, data = args.script, args.data

    fresh_data(script, data)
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

    result = run(args.keyhole, marked_script, data)
    if result.returncode != 0:
        # Said again from the script itself, so that the message names its own lines.
        fresh_data(script, data)
        plain = run(args.keyhole, script, data)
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


if __name__ == "__main__":
    main()
