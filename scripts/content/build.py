#!/usr/bin/env python3
"""Writes the stage scene, the Boy, the traps and the stages under content/:
    scripts/content/build.py [content-dir]"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import boy  # noqa: E402
import particles  # noqa: E402
import props  # noqa: E402
import scene  # noqa: E402
import campaign  # noqa: E402
from kit import write  # noqa: E402


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content")
    root = os.path.abspath(root)
    built = campaign.build()
    files = {
        "Scenes/InGame.json": scene.in_game(built),
        "Player/Boy.json": boy.boy(),
        "Sprites/Retry.json": scene.retry_sprite(),
        "stage.json": {"StageList": [{"GameType": "InGame", "StageFrameNo": s["no"], "PlayerType": 0,
                                      "LocationType": s["location"]} for s in built]},
    }
    files.update(particles.all_templates())
    files.update(props.templates())
    files.update(props.physics_materials())
    files.update(scene.location_materials())
    for s in built:
        files[f"Stage/Stage{s['no']}.json"] = s["stage"]
        files[f"Solutions/Stage{s['no']}.json"] = {"title": s["title"], "about": s["about"], "idle": s["idle"],
                                                   "stroke": s["stroke"]}
    for rel, data in sorted(files.items()):
        write(root, rel, data)
    print(f"wrote {len(files)} files under {root}")


if __name__ == "__main__":
    main()
