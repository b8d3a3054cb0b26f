#!/usr/bin/python3
"""The monkey: random scripts played through the real `merrivale --headless` runner.

Each seed writes one script of random steps (taps and drags, most of them where the running scene
shows something to touch, stray touches with other fingers, the back key, trips to the background,
the host's callbacks and answers, scenes opened straight, waits) and plays it in the program it is given, normally the
sanitizer build. The script grows in rounds: each round plays everything so far and ends with a
node dump, and the next round's touches aim at the visible tagged nodes and menu items of that dump.
Runs with a seed are deterministic, so the script as it stands replays the state the dump showed.

With `--scene`, each seed starts inside a scene (a loader value, or a scene the game reaches
directly: home, goal, follow-read, win, unit) and walks back into it after any step that left it
(`return-scene`); `--scene all` spreads the seeds over every scene. Each step ends with a `stats`
line, so the event log tells the scene every step ended in, and the monkey prints steps per scene.

A fault is a crash, a sanitizer report, a run that hangs, or an exit code other than 0. Its seed is
printed, and its script, standard error and event log are kept in a folder of the output folder;
`merrivale --headless --script that/script.txt --seed SEED` plays it again.

    /usr/bin/python3 tools/monkey/monkey.py --merrivale build/test/platform/desktop/merrivale \\
        --resources Resources --seeds 20 --steps 200 --out build/monkey [--scene win|9|all]
"""

import argparse
import concurrent.futures
import json
import math
import os
import random
import shutil
import socket
import subprocess
import sys
import tempfile
from dataclasses import dataclass, field

CANVAS_WIDTH, CANVAS_HEIGHT = 1280, 768
DUMP_NAME = "monkey-dump.json"
ENDED_PREFIX = "the application has ended; the script stops before line "
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "UndefinedBehaviorSanitizer")

# The host's callbacks, as `host` lines; the two that close the game are rare, since a closed game
# plays no more steps.
CALLBACKS = ["nativePlayMovieEnd", "nativeCallback", "nativeCancleCloseApp", "nativecancleCloseApp",
             "nativeisPad true", "nativeisPad false", "audioPlayerDidFinishPlaying",
             "audioRecorderDidFinishRecording"]
CLOSERS = ["nativeCloseApp", "nativecloseApp"]
# The loader's scene values, for `open-scene`.
FIRST_SCENE_VALUE, LAST_SCENE_VALUE = 1, 15
# The scenes a seed may start in: the loader values that build a scene (13, the unit page, is also
# reached directly), then the scenes the game reaches directly.
LOADER_SCENES = [str(value) for value in range(1, 14)]
DIRECT_SCENES = ["home", "goal", "follow-read", "win", "unit"]
EVERY_SCENE = LOADER_SCENES[:-1] + DIRECT_SCENES
# A step that ended during a transition, whose layer has no class.
FADE = "(a fade)"
# Time for the intro to give way to the home scene before a seed walks into its own scene.
INTRO_WAIT = "wait 1.5"


@dataclass
class Target:
    """Something the running scene shows that a child may touch: its world box in design points."""
    x: float
    y: float
    width: float
    height: float

    def point(self, rng):
        """A point inside the box, most often near its middle."""
        fx = min(max(rng.gauss(0.5, 0.2), 0.0), 1.0)
        fy = min(max(rng.gauss(0.5, 0.2), 0.0), 1.0)
        return self.x + fx * self.width, self.y + fy * self.height


def targets_in(dump_path):
    """The visible tagged nodes and menu items of a node dump, fully on-stage boxes only."""
    try:
        with open(dump_path, encoding="utf-8") as f:
            root = json.load(f)
    except (OSError, ValueError):
        return []
    found = []

    def visit(node):
        if not isinstance(node, dict) or not node.get("visible", False) or node.get("opacity", 0) == 0:
            return
        b = node.get("bounds", {})
        x, y, w, h = (b.get(k, 0) for k in ("x", "y", "width", "height"))
        touchable = node.get("tag", -1) >= 0 or "MenuItem" in node.get("class", "")
        whole_screen = w >= CANVAS_WIDTH * 0.9 and h >= CANVAS_HEIGHT * 0.9
        on_stage = w > 0 and h > 0 and x + w > 0 and y + h > 0 and x < CANVAS_WIDTH and y < CANVAS_HEIGHT
        if touchable and on_stage and not whole_screen:
            found.append(Target(x, y, w, h))
        for child in node.get("children", []):
            visit(child)

    visit(root)
    return found


def number(value):
    return f"{value:.1f}".rstrip("0").rstrip(".")


class StepWriter:
    """Writes random script steps, each one or a few lines, aimed at the targets it is given."""

    def __init__(self, rng):
        self.rng = rng
        self.targets = []
        self.in_background = False
        self.fingers_down = set()
        # (weight, writer): the mix of a child's and a host's doings.
        self.kinds = [
            (30, self.tap_target), (8, self.tap_anywhere), (10, self.drag_target), (3, self.drag_anywhere),
            (5, self.finger), (8, self.frames), (8, self.wait), (4, self.back), (4, self.background),
            (6, self.callback), (0.1, self.closer), (2, self.answer), (1, self.auto), (1.5, self.open_scene),
        ]
        self.weights = [weight for weight, _ in self.kinds]

    def step(self):
        """The lines of one step."""
        writer = self.rng.choices(self.kinds, self.weights)[0][1]
        return writer()

    def somewhere(self):
        """A point on the canvas, now and then a little past its edge."""
        margin = 40 if self.rng.random() < 0.1 else 0
        return (self.rng.uniform(-margin, CANVAS_WIDTH + margin), self.rng.uniform(-margin, CANVAS_HEIGHT + margin))

    def aimed(self):
        if self.targets and self.rng.random() < 0.9:
            return self.rng.choice(self.targets).point(self.rng)
        return self.somewhere()

    def tap_target(self):
        x, y = self.aimed()
        return [f"tap {number(x)} {number(y)}"]

    def tap_anywhere(self):
        x, y = self.somewhere()
        return [f"tap {number(x)} {number(y)}"]

    def drag_target(self):
        x1, y1 = self.aimed()
        x2, y2 = self.aimed() if self.rng.random() < 0.5 else self.somewhere()
        return [f"drag {number(x1)} {number(y1)} {number(x2)} {number(y2)} {number(self.rng.uniform(0.05, 1.5))}"]

    def drag_anywhere(self):
        (x1, y1), (x2, y2) = self.somewhere(), self.somewhere()
        return [f"drag {number(x1)} {number(y1)} {number(x2)} {number(y2)} {number(self.rng.uniform(0.05, 1.0))}"]

    def finger(self):
        """Another finger (ids 2 to 4) goes down, moves or lifts, maybe while the first one taps."""
        finger = self.rng.randint(2, 4)
        x, y = self.aimed()
        if finger not in self.fingers_down:
            self.fingers_down.add(finger)
            return [f"down {number(x)} {number(y)} {finger}", "frames 1"]
        if self.rng.random() < 0.5:
            return [f"move {number(x)} {number(y)} {finger}", "frames 1"]
        self.fingers_down.discard(finger)
        return [f"up {number(x)} {number(y)} {finger}"]

    def frames(self):
        return [f"frames {self.rng.randint(1, 30)}"]

    def wait(self):
        return [f"wait {number(self.rng.uniform(0.1, 3.0))}"]

    def back(self):
        return ["back"]

    def background(self):
        """A short trip to the background, or now and then a long one (until a later step comes back),
        or the same news twice."""
        if self.in_background:
            self.in_background = False
            return ["foreground"]
        roll = self.rng.random()
        if roll < 0.1:
            return ["foreground"]
        if roll < 0.3:
            self.in_background = True
            return ["background"]
        return ["background", f"frames {self.rng.randint(0, 5)}", "foreground"]

    def callback(self):
        return [f"host {self.rng.choice(CALLBACKS)}"]

    def closer(self):
        return [f"host {self.rng.choice(CLOSERS)}"]

    def open_scene(self):
        """Straight into a scene, as the loader would open it, so a script reaches scenes deep in the game."""
        return [f"open-scene {self.rng.randint(FIRST_SCENE_VALUE, LAST_SCENE_VALUE)}"]

    def answer(self):
        value = self.rng.choice(["true", "false"])
        if self.rng.random() < 0.5:
            return [f"answer isNetWork {value}"]
        return [f"answer isAppInstalled {value}"]

    def auto(self):
        return ["auto " + ("off" if self.rng.random() < 0.3 else "on")]


@dataclass
class Run:
    """One play of a script."""
    code: int = 0
    hung: bool = False
    stderr: str = ""
    events: str = ""

    def fault(self):
        """What went wrong, or None."""
        if self.hung:
            return "the run hung"
        for mark in SANITIZER_MARKS:
            if mark in self.stderr:
                return "a sanitizer report (" + mark.strip(":") + ")"
        if self.code < 0:
            return f"killed by signal {-self.code}"
        if self.code != 0:
            return f"exit code {self.code}"
        return None

    def ended_before_line(self):
        """The script line the run stopped before when the game ended, or None."""
        for line in self.events.splitlines():
            try:
                event = json.loads(line)
            except ValueError:
                continue
            text = event.get("text", "") if event.get("type") == "log" else ""
            if text.startswith(ENDED_PREFIX):
                return int(text[len(ENDED_PREFIX):])
        return None

    def events_of(self):
        for line in self.events.splitlines():
            try:
                event = json.loads(line)
            except ValueError:
                continue
            if isinstance(event, dict):
                yield event

    def scenes(self):
        out = []
        for event in self.events_of():
            if event.get("type") == "scene" and event.get("layer") and event["layer"] not in out:
                out.append(event["layer"])
        return out

    def step_scenes(self):
        """The scene each played step ended in, from the `stats` line that closes every step. The
        runner also writes a stats line after the first frame of each new scene, in the frame the
        scene came in: the first stats line after a scene event is that one."""
        out = []
        scene_came = False
        for event in self.events_of():
            if event.get("type") == "scene":
                scene_came = True
            elif event.get("type") == "stats":
                if not scene_came:
                    out.append(str(event.get("layer") or FADE))
                scene_came = False
        return out


@dataclass
class SeedResult:
    seed: int
    steps: int = 0         # steps of the script that were played
    lines: int = 0         # script lines played
    runs: int = 0
    scene: str = None      # the scene it started in and walked back to, with --scene
    scenes: list = field(default_factory=list)
    step_scenes: list = field(default_factory=list)  # the scene each played step ended in
    fault: str = None
    kept: str = None


class Monkey:
    def __init__(self, args):
        self.args = args
        # The recommendation feed goes to a loopback port that is bound but never listens, so it is
        # refused at once and no run reaches the network.
        self.refusing = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.refusing.bind(("127.0.0.1", 0))
        self.feed_url = "http://127.0.0.1:%d/api/app/resourcelist_ng.json?" % self.refusing.getsockname()[1]

    def play(self, folder, lines, seed):
        script = os.path.join(folder, "script.txt")
        events = os.path.join(folder, "events.jsonl")
        with open(script, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        command = self.args.emulator + [os.path.abspath(self.args.merrivale), "--headless", "--script", script, "--events", events,
                   "--seed", str(seed), "--writable", os.path.join(folder, "writable"), "--feed-url", self.feed_url]
        if self.args.resources:
            command += ["--resources", os.path.abspath(self.args.resources)]
        run = Run()
        try:
            # In the run's folder, where the dump is written.
            done = subprocess.run(command, cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                  timeout=self.args.timeout, text=True, errors="replace")
            run.code, run.stderr = done.returncode, done.stderr
        except subprocess.TimeoutExpired as timeout:
            run.hung = True
            run.stderr = timeout.stderr.decode(errors="replace") if timeout.stderr else ""
        try:
            with open(events, encoding="utf-8", errors="replace") as f:
                run.events = f.read()
        except OSError:
            pass
        return run

    def keep(self, folder, seed, run):
        kept = os.path.join(self.args.out, f"seed-{seed}")
        shutil.rmtree(kept, ignore_errors=True)
        os.makedirs(kept)
        shutil.copy(os.path.join(folder, "script.txt"), kept)
        with open(os.path.join(kept, "stderr.txt"), "w", encoding="utf-8") as f:
            f.write(run.stderr)
        with open(os.path.join(kept, "events.jsonl"), "w", encoding="utf-8") as f:
            f.write(run.events)
        return kept

    def seed(self, seed, scene=None):
        """Plays one seed's script, round by round, until it has its steps, ends the game or faults.
        With a scene, the script walks into it first and back into it after every step."""
        rng = random.Random(seed)
        writer = StepWriter(rng)
        result = SeedResult(seed, scene=scene)
        lines = [f"# monkey seed {seed}, {self.args.steps} steps" + (f" in scene {scene}" if scene else "")]
        walk_back = [f"return-scene {scene}"] if scene else []
        if scene:
            lines += [INTRO_WAIT] + walk_back
        step_lines = []  # for each step, the index of its first line
        chunk = max(10, math.ceil(self.args.steps / self.args.rounds))
        folder = tempfile.mkdtemp(prefix=f"monkey-{seed}-")
        try:
            steps = 0
            while True:
                run = self.play(folder, lines + [f"dump {DUMP_NAME}"], seed)
                result.runs += 1
                result.fault = run.fault()
                ended = run.ended_before_line()
                played = [i for i in step_lines if ended is None or i + 1 < ended]
                result.steps = len(played)
                result.lines = (ended - 2 if ended else len(lines) - 1)
                result.scenes = run.scenes()
                result.step_scenes = run.step_scenes()[:result.steps]
                if result.fault:
                    result.kept = self.keep(folder, seed, run)
                    return result
                if ended is not None or steps >= self.args.steps:
                    return result
                writer.targets = targets_in(os.path.join(folder, DUMP_NAME))
                for _ in range(min(chunk, self.args.steps - steps)):
                    step_lines.append(len(lines))
                    lines += writer.step() + ["stats"] + walk_back
                    steps += 1
        finally:
            shutil.rmtree(folder, ignore_errors=True)


def seed_list(text, first):
    """"N" is N seeds from `first`; "A-B" the seeds A to B; "A,B,C" those."""
    if "-" in text:
        a, b = text.split("-", 1)
        return list(range(int(a), int(b) + 1))
    if "," in text:
        return [int(s) for s in text.split(",")]
    return list(range(first, first + int(text)))


def scene_list(text):
    """The scenes of --scene in order ([None]: the seeds start at home as the game does), or None
    when one is not a scene."""
    if not text:
        return [None]
    if text == "all":
        return EVERY_SCENE
    scenes = [name.strip() for name in text.split(",")]
    if not all(name in LOADER_SCENES or name in DIRECT_SCENES for name in scenes):
        return None
    return scenes


def main():
    parser = argparse.ArgumentParser(description="Random scripts through the merrivale headless runner.")
    parser.add_argument("--merrivale", required=True, help="the merrivale program (the sanitizer build)")
    parser.add_argument("--emulator", action="append", default=[],
                        help="a program the runner is started through (qemu-user for a cross build)")
    parser.add_argument("--resources", help="the Resources folder")
    parser.add_argument("--seeds", default="10", help="N (seeds from --first-seed), A-B, or A,B,C")
    parser.add_argument("--first-seed", type=int, default=1)
    parser.add_argument("--steps", type=int, default=100, help="steps in each seed's script")
    parser.add_argument("--out", default="build/monkey", help="where the scripts of faults are kept")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--timeout", type=float, default=300, help="seconds a run may take")
    parser.add_argument("--rounds", type=int, default=8,
                        help="rounds a seed's steps come in, each aimed at the dump of the round before;"
                        " every round plays the script from its start")
    parser.add_argument("--scene", help="start each seed in this scene and walk back to it: a loader value"
                        " (1 to 13), " + ", ".join(DIRECT_SCENES) + ", several comma-separated, or all")
    args = parser.parse_args()
    seeds = seed_list(args.seeds, args.first_seed)
    if args.steps < 1 or not seeds or args.jobs < 1 or args.rounds < 1:
        parser.error("--steps, --seeds, --jobs and --rounds want at least one")
    scenes = scene_list(args.scene)
    if scenes is None:
        parser.error(f"--scene {args.scene}: each scene is a loader value (1 to 13), one of "
                     + ", ".join(DIRECT_SCENES) + ", or all")
    os.makedirs(args.out, exist_ok=True)

    monkey = Monkey(args)
    results = []
    progress_every = max(10, len(seeds) // 10)
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        # The seeds take the scenes in turn.
        for result in pool.map(monkey.seed, seeds, [scenes[i % len(scenes)] for i in range(len(seeds))]):
            results.append(result)
            if result.fault:
                print(f"monkey: FAULT seed {result.seed}: {result.fault}; its script is kept in {result.kept}"
                      f" (play it again: {args.merrivale} --headless --script {result.kept}/script.txt"
                      f" --seed {result.seed})", flush=True)
            if len(results) % progress_every == 0 and len(results) < len(seeds):
                print(f"monkey: {len(results)} of {len(seeds)} seeds, {sum(r.steps for r in results)} steps played,"
                      f" {sum(1 for r in results if r.fault)} faults so far", flush=True)

    faults = [r for r in results if r.fault]
    reached = {}
    for r in results:
        for scene in r.scenes:
            reached[scene] = reached.get(scene, 0) + 1
    ended = sum(1 for r in results if not r.fault and r.steps < args.steps)
    print(f"monkey: {len(results)} seeds, {sum(r.steps for r in results)} steps played"
          f" ({sum(r.lines for r in results)} script lines, {sum(r.runs for r in results)} runs),"
          f" {ended} closed the game early, {len(faults)} faults")
    print("monkey: scenes reached (by how many seeds): "
          + (", ".join(f"{scene} {n}" for scene, n in sorted(reached.items(), key=lambda kv: -kv[1])) or "none"))
    ended_in = {}
    for r in results:
        for scene in r.step_scenes:
            ended_in[scene] = ended_in.get(scene, 0) + 1
    print("monkey: steps by the scene each ended in: "
          + (", ".join(f"{scene} {n}" for scene, n in sorted(ended_in.items(), key=lambda kv: -kv[1])) or "none"))
    if scenes != [None]:
        print("monkey: seeds by the scene they started in: " + ", ".join(
            f"{scene} {sum(1 for r in results if r.scene == scene)}"
            f" ({sum(r.steps for r in results if r.scene == scene)} steps)" for scene in dict.fromkeys(scenes)))
    if faults:
        print(f"monkey: the scripts of the faults are in {os.path.abspath(args.out)}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
