#!/usr/bin/env python3
"""Writes the stage scene, the Boy, the traps, the stages, the screens and the launcher under content/:
    scripts/content/build.py [content-dir]"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import attackers  # noqa: E402
import boy  # noqa: E402
import campaign  # noqa: E402
import launcher  # noqa: E402
import particles  # noqa: E402
import props  # noqa: E402
import scene  # noqa: E402
import screens  # noqa: E402
from kit import write  # noqa: E402


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content")
    root = os.path.abspath(root)
    # The attacker stages come after the others in the shipped list, but for the few played early.
    built = campaign.play_order(campaign.build(), attackers.build())
    files = {
        "Scenes/InGame.json": scene.in_game(built),
        "Player/Boy.json": boy.boy(),
        "Sprites/Retry.json": scene.retry_sprite(),
        "stage.json": {"StageList": [{"GameType": "InGame", "StageFrameNo": s["no"], "PlayerType": 0,
                                      "LocationType": s["location"]} for s in built]},
    }
    files.update(particles.all_templates())
    files.update(props.templates())
    files.update(attackers.templates())
    files.update(props.physics_materials())
    files.update(scene.location_materials())
    files.update(screens.files())
    files.update(launcher.files())
    for s in built:
        files[f"Stage/Stage{s['no']}.json"] = s["stage"]
        solution = {k: s[k] for k in ("title", "about", "idle") if k in s}
        if "strokes" in s:
            # Several lines, drawn in turn: each waits `after` seconds once the one before is done.
            solution["strokes"] = s["strokes"]
        else:
            solution["stroke"] = s["stroke"]
        if "flat" in s:
            # A stroke that must lose: a flat line over the Boy's head (attackers go round it).
            solution["flatAbove"] = s["flat"]
        files[f"Solutions/Stage{s['no']}.json"] = solution
    for rel, data in sorted(files.items()):
        write(root, rel, data)
    print(f"wrote {len(files)} files under {root}")


if __name__ == "__main__":
    main()
