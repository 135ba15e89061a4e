"""Stage pieces: platforms, slopes, pillars, traps (bomb, spikes, water), food and the cup."""

import math

from kit import (INK, animation, arc, box, circle, comp, ellipse, key, obj, part, pline, poly, rbox, ring, star,
                 track)
from particles import explosion_parts

# ---- static pieces ----

def ledge(name, x, y, w, h=0.5, style="grass", rot=0.0, material=None):
    """A static block whose top edge is centred on (x, y) before the turn."""
    kids = []
    if style == "grass":
        kids += [part("Earth", rbox(w, h, min(0.18, h / 2), "#9A7556", gradient=True, gradientColor="#6E5038",
                                    outlineColor="#4E3828", outlineWidth=0.03), pos=(0, -h / 2)),
                 part("Grass", rbox(w + 0.06, 0.2, 0.1, "#72C872", outlineColor="#4E9E55", outlineWidth=0.025),
                      pos=(0, -0.08))]
        kids += [part(f"Tuft{i}", circle(0.09, "#72C872"), pos=(-w / 2 + 0.2 + i * 0.36, 0.0))
                 for i in range(max(1, int((w - 0.2) / 0.36)))]
        kids += [part(f"Pebble{i}", ellipse(0.16, 0.08, "#7E5F45"), pos=(-w / 2 + w * f, -h * 0.6))
                 for i, f in enumerate([0.25, 0.7]) if h > 0.35]
    elif style == "stone":
        kids += [part("Block", rbox(w, h, 0.12, "#B9B3C4", gradient=True, gradientColor="#8F88A0",
                                    outlineColor="#5E5870", outlineWidth=0.03), pos=(0, -h / 2)),
                 part("Lip", rbox(w - 0.08, 0.08, 0.04, "#D9D4E2"), pos=(0, -0.07))]
        # Mortar lines of a stacked wall.
        rows = int(h / 0.55)
        kids += [part(f"Joint{i}", rbox(w - 0.16, 0.035, 0.017, "#8A839C"), pos=(0, -(i + 1) * h / (rows + 1)))
                 for i in range(rows)]
    elif style == "wood":
        kids += [part("Plank", rbox(w, h, 0.08, "#D39A5C", gradient=True, gradientColor="#B87A3E",
                                    outlineColor="#7A4E25", outlineWidth=0.03), pos=(0, -h / 2)),
                 part("Grain", pline([(-w / 2 + 0.15, -h * 0.5), (w / 2 - 0.15, -h * 0.5)], 0.025, "#9C6532"))]
        kids += [part(f"Nail{i}", circle(0.035, "#6A4A30"), pos=(sx * (w / 2 - 0.12), -h / 2)) for i, sx in enumerate([-1, 1])]
    elif style == "crate":
        kids += [part("Box", rbox(w, h, 0.06, "#D9A066", gradient=True, gradientColor="#C0854A", outlineColor="#7A4E25",
                                  outlineWidth=0.035), pos=(0, -h / 2)),
                 part("Inner", rbox(w - 0.16, h - 0.16, 0.04, "#00000000", outlineColor="#9C6532", outlineWidth=0.03),
                      pos=(0, -h / 2)),
                 part("Brace", pline([(-w / 2 + 0.1, -h + 0.1), (w / 2 - 0.1, -0.1)], 0.07, "#9C6532"))]
    elif style == "ice":
        kids += [part("Ice", rbox(w, h, 0.1, "#DDF6FF", gradient=True, gradientColor="#9FDDF5", outlineColor="#5FB4D8",
                                  outlineWidth=0.03), pos=(0, -h / 2)),
                 part("Shine", rbox(w - 0.2, 0.06, 0.03, "#FFFFFFCC"), pos=(0, -0.08))]
        kids += [part(f"Glint{i}", star(4, 0.07, 0.02, "#FFFFFF"), pos=(-w / 2 + w * f, -h * 0.55))
                 for i, f in enumerate([0.2, 0.55, 0.85])]
    collider = comp("BoxCollider2D", size=[w, h], offset=[0, -h / 2])
    if material:
        collider["sharedMaterial"] = material
    return obj(name, [collider], kids, pos=(x, y), rot=rot, tag="Ground")


def pillar(name, x, top, bottom, w=0.6, style="stone"):
    return ledge(name, x, top, w, top - bottom, style=style)


def ice_slope(name, x0, y0, x1, y1, h=0.4):
    """A frictionless slide whose top surface runs from (x0, y0) to (x1, y1)."""
    ang = math.degrees(math.atan2(y1 - y0, x1 - x0))
    length = math.hypot(x1 - x0, y1 - y0)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    o = ledge(name, cx, cy, length, h, style="ice", rot=ang, material="Physics/Ice")
    # Arrows along the slide show which way it goes.
    o["children"] += [part(f"Arrow{i}", poly([(-0.12, 0.08), (0.1, 0.0), (-0.12, -0.08)], "#FFFFFFDD"),
                           pos=(f * length, -h * 0.5), rot=0) for i, f in enumerate([-0.25, 0.0, 0.25])]
    return o


# ---- traps ----

def bomb_template():
    body = obj("Body", [comp("CircleCollider2D", radius=0.36)], [
        part("Shell", circle(0.38, "#2E2A36", outlineColor="#17141C", outlineWidth=0.03)),
        part("Shine", ellipse(0.16, 0.1, "#FFFFFF55"), pos=(-0.15, 0.17), rot=30),
        part("Cap", rbox(0.2, 0.13, 0.03, "#5A5566", outlineColor="#17141C", outlineWidth=0.02), pos=(0.12, 0.36),
             rot=-20),
        part("Fuse", pline([(0.17, 0.42), (0.26, 0.56), (0.36, 0.58)], 0.035, "#A0774E")),
        obj("Spark", [animation([track("Scale", [key(0, [0.8, 0.8, 1]), key(0.12, [1.3, 1.3, 1]), key(0.24, [0.8, 0.8, 1])],
                                       interp="Linear"),
                                 track("Rotation", [key(0, {"z": 0}), key(0.24, {"z": 45})], interp="Linear")])],
            [part("Flare", star(8, 0.14, 0.06, "#FFB347")), part("Core", star(6, 0.08, 0.035, "#FFF3A0"))],
            pos=(0.38, 0.6)),
        part("Skull", circle(0.09, "#FFFFFF22"), pos=(0.0, -0.06)),
    ])
    blast = obj("Blast", children=explosion_parts(seed=31, order=30))
    names = ["Flash", "Fire", "Smoke", "Sparks"]
    return obj("Bomb", [
        comp("Rigidbody2D", bodyType="Dynamic", mass=1.0, angularDrag=0.2),
        comp("BombView", _particles=[{"ref": f"Blast/{n}", "component": "ParticleSystem"} for n in names],
             _bodyObject="Body", _rigidbody="."),
    ], [body, blast], tag="Trap")


def spike_ball_template():
    spikes = [part(f"Spike{i}", poly([(-0.1, 0.3), (0.1, 0.3), (0, 0.52)], "#C9CCD8", outlineColor="#5C5F70",
                                      outlineWidth=0.02), rot=i * 45) for i in range(8)]
    return obj("SpikeBall", [
        comp("Rigidbody2D", bodyType="Dynamic", mass=2.0, angularDrag=0.2),
        comp("CircleCollider2D", radius=0.46),
        comp("TogeView", _rigidbody="."),
    ], [obj("Art", children=[*spikes,
                             part("Ball", circle(0.34, "#7D8194", outlineColor="#474A5A", outlineWidth=0.03)),
                             part("Shine", ellipse(0.14, 0.09, "#FFFFFF55"), pos=(-0.12, 0.14), rot=30),
                             part("Angry", pline([(-0.16, 0.06), (-0.04, 0.0)], 0.04, INK)),
                             part("Angry2", pline([(0.16, 0.06), (0.04, 0.0)], 0.04, INK)),
                             part("EyeL", circle(0.04, INK), pos=(-0.09, -0.05)),
                             part("EyeR", circle(0.04, INK), pos=(0.09, -0.05))])], tag="Trap")


def spikes(name, x, y, count, mass=4.0, at=None):
    """A row of floor spikes standing on (x, y), held until play starts like every spike. `at`: where
    the row sits in its stage (references are written from the stage's root)."""
    w = 0.36
    total = w * count
    teeth = []
    path = [[-total / 2, 0.0]]
    for i in range(count):
        x0 = -total / 2 + i * w
        teeth.append(part(f"Spike{i}", poly([(x0, 0.1), (x0 + w, 0.1), (x0 + w / 2, 0.55)], "#D5D8E4",
                                            outlineColor="#5C5F70", outlineWidth=0.025)))
        teeth.append(part(f"Edge{i}", poly([(x0 + w / 2, 0.55), (x0 + w, 0.1), (x0 + w * 0.62, 0.1)], "#A9ADBE")))
        path += [[x0 + w / 2, 0.55], [x0 + w, 0.12]]
    path += [[total / 2, 0.0]]
    return obj(name, [
        comp("Rigidbody2D", bodyType="Dynamic", mass=mass, angularDrag=0.5),
        comp("PolygonCollider2D", paths=[path]),
        comp("TogeView", _rigidbody=at or name),
    ], [part("Base", rbox(total + 0.08, 0.16, 0.05, "#6E7184", outlineColor="#474A5A", outlineWidth=0.02), pos=(0, 0.06)),
        *teeth], pos=(x, y), tag="Trap")


def water(name, x0, x1, bottom, top, wall=0.35, style="stone"):
    """A basin of water: stone walls and floor, and a trigger that drowns while touched."""
    w = x1 - x0
    cx = (x0 + x1) / 2
    h = top - bottom
    waves = []
    n = max(2, int(w / 0.5))
    for i in range(n):
        waves.append(part(f"Wave{i}", arc(0.2, 0.14, 200, 340, "#FFFFFFAA", sortingOrder=6),
                          pos=(-w / 2 + (i + 0.5) * w / n, h - 0.12)))
    surface = obj("Surface", [animation([track("Position", [key(0, [0, 0]), key(1.2, [0.12, 0.03]), key(2.4, [0, 0])])])],
                  waves)
    bubbles = [obj(f"Bubble{i}", [animation([track("Position", [key(0, [bx, 0.2]), key(1.8, [bx, h - 0.2])],
                                                    interp="Linear")])],
                   [part("B", ring(0.06, 0.04, "#FFFFFF99", sortingOrder=6))], pos=(bx, 0.2))
               for i, bx in enumerate([-w * 0.3, w * 0.15, w * 0.35])]
    return obj(name, children=[
        ledge("Floor", cx, bottom, w + 2 * wall, 0.3, style=style),
        ledge("WallL", x0 - wall / 2, top + 0.15, wall, h + 0.45, style=style),
        ledge("WallR", x1 + wall / 2, top + 0.15, wall, h + 0.45, style=style),
        obj("Water", [
            comp("BoxCollider2D", isTrigger=True, size=[w, h], offset=[0, h / 2]),
            comp("TrapSimpleView", _NeedDead=False, _DeadType="Drown"),
        ], [
            part("Deep", box(w, h, "#56B4F2A6", gradient=True, gradientColor="#2F7FD0C8", sortingOrder=5), pos=(0, h / 2)),
            part("Top", rbox(w, 0.12, 0.05, "#A6DCFFCC", sortingOrder=6), pos=(0, h - 0.04)),
            surface,
            *bubbles,
        ], pos=(cx, bottom), tag="Trap"),
    ])


# ---- items and props ----

def apple_template():
    return obj("Apple", [
        comp("Rigidbody2D", bodyType="Dynamic", mass=0.4, angularDrag=0.05),
        comp("CircleCollider2D", radius=0.27, sharedMaterial="Physics/Food"),
        comp("ItemSimpleView", _ItemType="Food", _ParticleTemplates=["Particles/Yum"], _Se="Eat"),
        comp("StageBodyReleaseView", _rigidbody="."),
    ], [obj("Art", children=[
        part("Fruit", circle(0.28, "#FF5A5F", outlineColor="#B8323A", outlineWidth=0.03)),
        part("Dimple", ellipse(0.14, 0.06, "#D9444B"), pos=(0, 0.24)),
        part("Shine", ellipse(0.1, 0.15, "#FFFFFFAA"), pos=(-0.12, 0.08), rot=-20),
        part("Stem", pline([(0, 0.22), (0.04, 0.38)], 0.05, "#6B4A35")),
        part("Leaf", ellipse(0.24, 0.11, "#6CC26F", outlineColor="#3F8F4B", outlineWidth=0.02), pos=(0.16, 0.36),
             rot=25),
    ])], tag="Item")


def cup_template():
    # An open mug: a floor and two walls, so what falls in stays in.
    glass, dark = "#FFFFFF", "#5E6A8A"
    wall_h, width, thick = 1.0, 1.1, 0.12
    return obj("Cup", [
        comp("Rigidbody2D", bodyType="Dynamic", mass=1.0, angularDrag=0.3),
        comp("CupView", _MassList=[0.6, 2.0, 6.0], _rigidbody="."),
    ], [
        obj("Floor", [comp("BoxCollider2D", size=[width, thick], offset=[0, thick / 2])]),
        obj("WallL", [comp("BoxCollider2D", size=[thick, wall_h], offset=[-(width - thick) / 2, wall_h / 2])]),
        obj("WallR", [comp("BoxCollider2D", size=[thick, wall_h], offset=[(width - thick) / 2, wall_h / 2])]),
        obj("Art", children=[
            part("Handle", ring(0.26, 0.15, "#FFB347", outlineColor=dark, outlineWidth=0.025), pos=(0.6, 0.5)),
            part("Body", rbox(width, wall_h, 0.16, "#FFCF6B", gradient=True, gradientColor="#FFB347", outlineColor=dark,
                              outlineWidth=0.03), pos=(0, wall_h / 2)),
            part("Inside", rbox(width - 2 * thick, wall_h - thick + 0.1, 0.1, "#8A5A3A"), pos=(0, wall_h / 2 + thick / 2 + 0.05)),
            part("Rim", rbox(width + 0.04, 0.1, 0.05, glass, outlineColor=dark, outlineWidth=0.02), pos=(0, wall_h - 0.02)),
            part("Heart", star(5, 0.14, 0.07, "#FF6F8A"), pos=(0, 0.38)),
        ]),
    ])


def balloon(name, hand_x, hand_y, color="#FF6F8A", at=None, side=1):
    """A balloon the Boy hangs from; let go when play starts, it floats away and he drops. `side`: -1
    when it is held in his left hand."""
    bx, by = hand_x + 0.35 * side, hand_y + 1.75 + (0.25 if side < 0 else 0.0)
    return obj(name, [
        # No collider: it never pushes the Boy or the line; it only rises.
        comp("Rigidbody2D", bodyType="Dynamic", mass=0.1, gravityScale=-0.25, angularDrag=1.0),
        comp("StageBodyReleaseView", _rigidbody=at or name),
    ], [
        part("String", pline([(hand_x - bx, hand_y - by), (-0.12 * side, -0.9), (0.0, -0.5)], 0.025, "#6A6070")),
        part("Knot", poly([(-0.06, -0.5), (0.06, -0.5), (0.0, -0.42)], color)),
        part("Skin", ellipse(0.72, 0.86, color, outlineColor="#00000033", outlineWidth=0.02)),
        part("Shine", ellipse(0.14, 0.26, "#FFFFFFAA"), pos=(-0.17, 0.14), rot=-25),
    ], pos=(bx, by))


def arrow_sign(name, x, y, direction=0, color="#FFFFFF"):
    return part(name, poly([(-0.3, 0.1), (0.1, 0.1), (0.1, 0.22), (0.32, 0.0), (0.1, -0.22), (0.1, -0.1), (-0.3, -0.1)],
                           color, outlineColor=INK, outlineWidth=0.02), pos=(x, y), rot=direction)


def tree(name, x, y, h=2.2, canopy=1.0, branch=-0.9):
    """A tree by the wall whose branch reaches `branch` units sideways at the top."""
    bx, by = branch, h - 0.25
    return obj(name, children=[
        part("Trunk", rbox(0.3, h, 0.12, "#8A5A3A", outlineColor="#5E3C26", outlineWidth=0.025), pos=(0, h / 2)),
        part("Branch", pline([(0, h - 0.7), (bx * 0.6, by - 0.05), (bx, by)], 0.14, "#8A5A3A")),
        part("Canopy1", circle(canopy * 0.75, "#5DBB63"), pos=(bx * 0.85, h + 0.25)),
        part("Canopy2", circle(canopy * 0.85, "#6CC96F"), pos=(0.15, h + 0.45)),
        part("Canopy3", circle(canopy * 0.6, "#7ED57E"), pos=(bx * 0.35, h + 0.85 * canopy)),
        part("Leaf1", circle(canopy * 0.1, "#8FE08A"), pos=(bx * 0.6, h + 0.7)),
        part("Leaf2", circle(canopy * 0.08, "#8FE08A"), pos=(0.3, h + 0.9)),
    ], pos=(x, y))


def templates():
    return {"Traps/Bomb.json": bomb_template(), "Traps/SpikeBall.json": spike_ball_template(),
            "Items/Apple.json": apple_template(), "Props/Cup.json": cup_template()}


def physics_materials():
    return {"Physics/Ice.json": {"friction": 0.0, "bounciness": 0.0},
            "Physics/Food.json": {"friction": 0.6, "bounciness": 0.1},
            "Physics/PlayerLow.json": {"friction": 0.3, "bounciness": 0.0},
            "Physics/PlayerMiddle.json": {"friction": 0.6, "bounciness": 0.0},
            "Physics/PlayerHigh.json": {"friction": 0.9, "bounciness": 0.0}}
