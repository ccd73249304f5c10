#!/usr/bin/env python3
"""Kills a program that saves the table in a loop, many times at random moments, then counts
the files left beside the table, before and after one more whole save.

    kill_saves.py SAVE_LOOP [KILLS]

SAVE_LOOP is the scores_save_loop program (tests/scores/SaveLoop.cpp) of the build to
measure. Prints the kills, the leftovers and whether the table is whole."""

import os
import random
import signal
import subprocess
import sys
import tempfile
import time


def main():
    program = os.path.abspath(sys.argv[1])
    kills = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    generator = random.Random(1252)
    with tempfile.TemporaryDirectory(prefix="tanglepath-kills-") as folder:
        def leftovers():
            return sorted(name for name in os.listdir(folder) if name != "hsco.dat")

        subprocess.run([program, "1"], cwd=folder, check=True)
        most = 0
        for _ in range(kills):
            process = subprocess.Popen([program], cwd=folder)
            # Long enough for the program to be saving: its start takes about a millisecond.
            time.sleep(0.002 + generator.random() * 0.003)
            process.send_signal(signal.SIGKILL)
            process.wait()
            most = max(most, len(leftovers()))

        with open(os.path.join(folder, "hsco.dat"), "rb") as f:
            table = f.read()
        left = leftovers()
        subprocess.run([program, "1"], cwd=folder, check=True)
        print(f"kills: {kills}")
        print(f"table whole after the kills: {len(table) == 96}")
        print(f"files left beside the table after the kills: {len(left)}")
        print(f"most files beside the table after any one kill: {most}")
        print(f"files left after one more save: {len(leftovers())}")


if __name__ == "__main__":
    main()
