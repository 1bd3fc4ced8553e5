#!/usr/bin/env python3
"""A small player for the reliability trials: runs the game under --control and plays it by pointer
input read off the state document. It walks between the wheat garden and the mill (so the backpack,
the mill and with them the save keep changing), taps through the panels and plays the kitchen.

It writes the same trace as the autopilot: one JSON line {"time", "playedSeconds", "stageIndex",
"store"} whenever the store changed, flushed at once so that a line outlives a kill of the game.

Exit status: 0 played and the game quit cleanly, 1 the game quit with a failure status, 4 the game
died (or stopped answering), 2 bad arguments.
"""
import argparse
import json
import math
import random
import subprocess
import sys

ORIGIN = (0.5, 0.35)
DRAG_REACH = 0.15
STEER_FRAMES = 6


class GameDied(Exception):
    pass


class Link:
    def __init__(self, argv, stderr):
        self.proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=stderr,
                                     text=True, bufsize=1)

    def send(self, line):
        try:
            self.proc.stdin.write(line + "\n")
            self.proc.stdin.flush()
            answer = self.proc.stdout.readline()
        except (BrokenPipeError, OSError):
            raise GameDied()
        if not answer:
            raise GameDied()
        return json.loads(answer)


class Walker:
    def __init__(self, link, trace, rng):
        self.link = link
        self.trace = trace
        self.rng = rng
        self.state = {}
        self.last_store = None
        self.pressed = False
        self.target_index = 0
        self.refresh()

    def refresh(self):
        self.state = self.link.send("state")
        store = self.state.get("store")
        if self.trace and store != self.last_store:
            line = {k: self.state.get(k) for k in ("time", "playedSeconds", "stageIndex", "store")}
            self.trace.write(json.dumps(line, separators=(",", ":")) + "\n")
            self.trace.flush()
        self.last_store = store

    def time(self):
        return float(self.state.get("time", 0.0))

    def step(self, frames):
        self.link.send(f"step {frames}")
        self.refresh()

    def pointer(self, command):
        self.link.send(command)

    def release(self):
        if self.pressed:
            self.pointer("up")
            self.pressed = False

    def tap(self, x, y):
        self.release()
        self.pointer(f"down {x:.4f} {y:.4f}")
        self.step(1)
        self.pointer("up")
        self.step(1)

    def drag(self, fx, fy, tx, ty):
        self.release()
        self.pointer(f"down {fx:.4f} {fy:.4f}")
        self.step(2)
        for i in range(1, 13):
            t = i / 12
            self.pointer(f"move {fx + (tx - fx) * t:.4f} {fy + (ty - fy) * t:.4f}")
            self.link.send("step 1")
        self.pointer("up")
        self.step(1)

    def kitchen(self):
        kitchen = self.state["makePizza"]
        if kitchen.get("nextButton"):
            self.tap(0.5, 0.22)
            return
        dx, dy = kitchen["dough"]
        if kitchen.get("step", 0) == 0:
            px, py = kitchen["pin"]
            self.drag(px, py, 2 * dx - px, 2 * dy - py)
            return
        for selector in kitchen.get("selectors", []):
            if selector.get("remaining", 0) > 0:
                sx, sy = selector["position"]
                self.drag(sx, sy, dx + self.rng.uniform(-0.12, 0.12), dy + self.rng.uniform(-0.12, 0.12))
                return
        self.step(15)

    def panels(self):
        panels = self.state.get("panels", {})
        if "makePizza" in self.state:
            self.kitchen()
            return True
        if panels.get("gameClear"):
            self.tap(0.5, 0.22)
            self.step(60)
            return True
        if panels.get("gameStart") or panels.get("makePizza"):
            self.tap(0.5, 0.5)
            self.step(30)
            return True
        return False

    def targets(self):
        """A round: across the wheat garden in rows, then to a contribution area that still wants
        something, the mill's intake and its pickup, so the backpack fills and empties and things get built."""
        areas = [a for a in self.state.get("world", {}).get("areas", []) if a.get("active")]
        round_trip = []
        for garden in [a for a in areas if a["role"] == "wheatGarden"][:1]:
            (x, _, z), (sx, sz) = garden["position"], garden.get("size", [2.0, 2.0])
            for i, u in enumerate((-0.35, 0.0, 0.35)):
                for v in ((-0.35, 0.35) if i % 2 == 0 else (0.35, -0.35)):
                    round_trip.append(((x + u * sx, 0.0, z + v * sz), 0))
        for role, stand in (("contribution", 150), ("millReceive", 90), ("millPickup", 60)):
            for area in areas:
                if area["role"] == role and (role != "contribution" or area.get("remaining")):
                    round_trip.append((area["position"], stand))
                    break
        return round_trip

    def walk(self):
        targets = self.targets()
        if not targets:
            self.release()
            self.step(STEER_FRAMES)
            return
        target, stand = targets[self.target_index % len(targets)]
        at = self.state["player"]["position"]
        dx, dz = target[0] - at[0], target[2] - at[2]
        distance = math.hypot(dx, dz)
        if distance < 0.5:
            # Stand a moment so the area takes or gives, then head for the next place.
            if stand:
                self.release()
                self.step(stand)
            self.target_index += 1
            return
        if not self.pressed:
            self.pointer(f"down {ORIGIN[0]} {ORIGIN[1]}")
            self.pressed = True
            self.step(1)
        forward = self.state.get("camera", {}).get("forward", [0, 0, 1])
        fx, fz = forward[0], forward[2]
        length = math.hypot(fx, fz) or 1.0
        fx, fz = fx / length, fz / length
        along = dx * fx + dz * fz
        across = dx * fz - dz * fx
        norm = math.hypot(along, across) or 1.0
        reach = DRAG_REACH * min(1.0, max(0.25, distance / 1.5))
        self.pointer(f"move {ORIGIN[0] + across / norm * reach:.4f} {ORIGIN[1] + along / norm * reach:.4f}")
        self.step(STEER_FRAMES)

    def play(self, seconds):
        until = self.time() + seconds
        while self.time() < until:
            if not self.panels():
                self.walk()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True)
    parser.add_argument("--data-dir", required=True)
    parser.add_argument("--trace")
    parser.add_argument("--play-seconds", type=float, default=60.0)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--game-log", help="the game's standard error goes here (default: inherited)")
    parser.add_argument("--game-arg", action="append", default=[])
    try:
        args = parser.parse_args()
    except SystemExit as e:
        sys.exit(2 if e.code else 0)

    log = open(args.game_log, "a") if args.game_log else None
    trace = open(args.trace, "a") if args.trace else None
    link = Link([args.game, "--headless", "--control", "--data-dir", args.data_dir] + args.game_arg, log)
    try:
        walker = Walker(link, trace, random.Random(args.seed))
        walker.play(args.play_seconds)
        walker.release()
        link.send("quit")
    except GameDied:
        link.proc.wait()
        print(f"walker: the game died (status {link.proc.returncode})", file=sys.stderr)
        sys.exit(4)
    status = link.proc.wait()
    sys.exit(0 if status == 0 else 1)


if __name__ == "__main__":
    main()
