#!/usr/bin/env python3
"""The layer check on small planted trees: each case plants one include and expects the check to
pass, or to fail naming the file and the line of that include."""
import os
import subprocess
import sys
import tempfile

CHECK = sys.argv[1]

# (file that includes, the include, the fault the check must report or None)
CASES = [
    ("battle/Road.cpp", "engine/World.h", None),
    ("battle/Road.cpp", "battle/Horse.h", None),
    ("battle/Road.cpp", "Horse.h", None),  # beside the file
    ("battle/Road.cpp", "skills/Skill.h", "points up: battle includes skills"),
    ("battle/GameCore.cpp", "frontend/BGM.h", "points up: battle includes frontend"),
    ("shop/Repo/RepoManager.cpp", "ai/Utilities.h", "points up: shop includes ai"),
    ("services/Service.h", "timer/Timers.h", "points up: services includes timer"),
    ("engine/World.cpp", "battle/Horse.h", "points up: engine includes battle"),
    ("engine/World.cpp", "engine/sdl/SdlApp.h", "reaches a backend: engine includes engine/sdl"),
    ("engine/headless/Backend.cpp", "engine/sdl/SdlApp.h",
     "reaches a backend: engine/headless includes engine/sdl"),
    ("frontend/Menu.cpp", "engine/headless/HeadlessBackend.h",
     "reaches a backend: frontend includes engine/headless"),
    ("app/App.cpp", "engine/sdl/SdlApp.h", None),
    ("app/App.cpp", "frontend/BGM.h", None),
    ("battle/Road.cpp", "tests/battle/Board.h", "includes a test file"),
    ("tests/battle/road_test.cpp", "skills/Skill.h", "points up: battle includes skills"),
    ("tests/battle/road_test.cpp", "tests/ai/game_ai_fixture.h",
     "points up: tests of battle include tests of ai"),
    ("tests/ai/moves_test.cpp", "tests/battle/Board.h", None),
    ("tests/sdl/picture_test.cpp", "app/BuildList.h", None),
    ("tests/battle/road_test.cpp", "engine/headless/HeadlessBackend.h", None),
]


def plant(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(text)


def run_case(source, include, fault):
    with tempfile.TemporaryDirectory() as root:
        # The included file exists, as in a real tree, and so does a clean neighbour.
        target = include if "/" in include else os.path.join(os.path.dirname(source), include)
        plant(root, target, "#pragma once\n")
        plant(root, "battle/Clean.cpp", '#include "engine/World.h"\n')
        plant(root, source, f'// planted\n#include <vector>\n#include "{include}"\n')
        done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        if fault is None:
            if done.returncode != 0 or done.stdout:
                return f"expected a pass, got {done.returncode}: {done.stdout.strip()}"
            return None
        expected = f'{source}:3: #include "{include}" {fault}'
        if done.returncode != 1:
            return f"expected a failure, got {done.returncode}"
        if done.stdout.strip() != expected:
            return f"expected {expected!r}, got {done.stdout.strip()!r}"
        return None


def main():
    failures = 0
    for source, include, fault in CASES:
        why = run_case(source, include, fault)
        if why:
            failures += 1
            print(f"FAIL {source} <- {include}: {why}")
    print(f"{len(CASES) - failures} of {len(CASES)} planted cases as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
