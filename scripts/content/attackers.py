"""The attackers (bees and their hive, a bat, a cannon and its balls, a hit man) and the stages built
on them, with their reference strokes. Stage numbers start at 101 so that they never collide with
the numbered list of the other stages."""

import math

from kit import (INK, animation, circle, comp, ellipse, key, nested, obj, part, pline, poly, rbox, star, track)
import props as P
from stages import GROUND, px, polyline, stage, start, wline

BEE_LAYER = 2  # "Ignore Raycast": bees never block each other's view of the Boy


# ---- templates ----

def bee_template():
    wing = lambda name, x: obj(name, [animation([track("Scale", [key(0, [1, 1, 1]), key(0.05, [1, 0.25, 1]),
                                                                     key(0.1, [1, 1, 1])], interp="Linear")])],
                               [part("Membrane", ellipse(0.2, 0.13, "#E8F6FFCC", outlineColor="#8FB8D0",
                                                          outlineWidth=0.015, sortingOrder=1), pos=(0, 0.06))],
                               pos=(x, 0.08))
    art = obj("Art", [animation([track("Position", [key(0, [0, 0]), key(0.3, [0, 0.05]), key(0.6, [0, 0])])])], [
        part("Stinger", poly([(-0.15, -0.03), (-0.15, 0.03), (-0.25, 0)], INK), ),
        part("Body", ellipse(0.32, 0.24, "#FFC93C", outlineColor=INK, outlineWidth=0.025, sortingOrder=2)),
        part("Stripe1", rbox(0.045, 0.21, 0.02, INK, sortingOrder=3), pos=(-0.03, 0)),
        part("Stripe2", rbox(0.04, 0.17, 0.02, INK, sortingOrder=3), pos=(-0.1, 0)),
        part("Eye", circle(0.035, INK, sortingOrder=3), pos=(0.09, 0.03)),
        part("Glint", circle(0.012, "#FFFFFF", sortingOrder=4), pos=(0.1, 0.045)),
        wing("WingL", -0.05), wing("WingR", 0.04),
    ])
    return obj("Bee", [
        comp("Rigidbody2D", bodyType="Dynamic", mass=0.03, gravityScale=0, freezeRotation=True, drag=0),
        comp("CircleCollider2D", radius=0.13),
        comp("BeeView", _rigidbody=".", _art="Art", _Speed=3.6),
    ], [art], tag="Trap", layer=BEE_LAYER)


def hive_template():
    rings = [part(f"Ring{i}", rbox(w, 0.2, 0.1, "#E9A93B", outlineColor="#A86F1E", outlineWidth=0.025,
                                   sortingOrder=-1), pos=(0, y))
             for i, (w, y) in enumerate([(0.5, 0.35), (0.78, 0.17), (0.9, -0.02), (0.8, -0.21), (0.56, -0.38)])]
    return obj("Hive", [
        comp("AudioSource", clip="Audio/Buzz", loop=True, volume=0.5, playOnAwake=False),
        comp("PlayStartSoundView", _source="."),
    ], [
        part("Branch", rbox(1.6, 0.12, 0.06, "#8A5A36", sortingOrder=-2), pos=(0.2, 0.55)),
        part("Stalk", rbox(0.08, 0.2, 0.04, "#8A5A36", sortingOrder=-2), pos=(0, 0.45)),
        *rings,
        part("Door", ellipse(0.2, 0.16, "#4A2E14", sortingOrder=0), pos=(0, -0.12)),
    ])


def bat_template():
    wing = lambda name, side: obj(name, [animation([track("Rotation", [key(0, {"z": 0}), key(0.12, {"z": -40 * side}),
                                                                        key(0.24, {"z": 0})])])],
                                  [part("Skin", poly([(0, 0.05), (0.42 * side, 0.16), (0.36 * side, -0.02),
                                                      (0.24 * side, 0.02), (0.14 * side, -0.06)],
                                                     "#5B4A7A", outlineColor="#2E2440", outlineWidth=0.02))],
                                  pos=(0.08 * side, 0.02))
    art = obj("Art", [], [
        wing("WingL", -1), wing("WingR", 1),
        part("Body", ellipse(0.3, 0.34, "#6B5A8C", outlineColor="#2E2440", outlineWidth=0.025, sortingOrder=1)),
        part("EarL", poly([(-0.1, 0.12), (-0.02, 0.14), (-0.09, 0.26)], "#6B5A8C", sortingOrder=1)),
        part("EarR", poly([(0.1, 0.12), (0.02, 0.14), (0.09, 0.26)], "#6B5A8C", sortingOrder=1)),
        part("EyeL", circle(0.03, "#FFE066", sortingOrder=2), pos=(-0.05, 0.05)),
        part("EyeR", circle(0.03, "#FFE066", sortingOrder=2), pos=(0.05, 0.05)),
        part("Fangs", poly([(-0.04, -0.04), (0.04, -0.04), (0.02, -0.09), (0, -0.05), (-0.02, -0.09)], "#FFFFFF",
                           sortingOrder=2)),
    ])
    route = obj("Route", [comp("BezierPath", _Points=[[0, 0], [1, 0], [1, 1], [0, 1]], _Closed=True, _Spacing=0.15),
                          comp("BezierRouteGenerator")])
    return obj("Bat", [
        comp("Rigidbody2D", bodyType="Kinematic", gravityScale=0, freezeRotation=True, mass=0.3),
        comp("CircleCollider2D", radius=0.24),
        comp("BodyMover2D", _Speed=2.6, _LoopMode="Loop"),
        comp("AudioSource", clip="Audio/Flap", loop=True, volume=0.5, playOnAwake=False),
        comp("BatView", _rigidbody=".", _mover=".", _route={"ref": "Route", "component": "BezierRouteGenerator"},
             _flapSound="."),
    ], [art, route], tag="Trap")


def cannon_ball_template():
    return obj("CannonBall", [
        comp("Rigidbody2D", bodyType="Dynamic", mass=0.6, angularDrag=0.1),
        comp("CircleCollider2D", radius=0.2),
        comp("TrapSimpleView", _NeedDead=True, _DeadType="Clash"),
        comp("AutoDestoryView", _LifeTime=6),
    ], [part("Shot", circle(0.2, "#3A3340", outlineColor="#17141C", outlineWidth=0.025)),
        part("Shine", ellipse(0.09, 0.06, "#FFFFFF55"), pos=(-0.07, 0.08), rot=30)], tag="Trap")


def cannon_template():
    smoke = comp("ParticleSystem", count=14, duration=0.1, lifetime=0.6, lifetimeSpread=0.2, speed=[0.4, 1.4],
                 direction=0, spread=50, gravity=-0.5, drag=1.5, startSize=0.22, endSize=0.5,
                 startColor="#EDE8F0DD", endColor="#EDE8F000", playOnAwake=False, seed=7)
    barrel = obj("Barrel", [], [
        part("Tube", rbox(0.95, 0.36, 0.1, "#4A4458", gradient=True, gradientColor="#2E2A36", outlineColor="#17141C",
                          outlineWidth=0.03), pos=(0.3, 0)),
        part("Band", rbox(0.1, 0.42, 0.04, "#C9A227", outlineColor="#7A5E10", outlineWidth=0.02), pos=(0.62, 0)),
        obj("Muzzle", [smoke], pos=(0.85, 0)),
    ], pos=(0, 0.45))
    return obj("Cannon", [
        comp("BoxCollider2D", size=[0.9, 0.5], offset=[0, 0.25]),
        comp("AudioSource", clip="Audio/CannonShot", volume=0.8, playOnAwake=False),
        comp("CannonView", _BallTemplate="Traps/CannonBall", _muzzle="Barrel/Muzzle", _barrel="Barrel",
             _shotSound=".", _smoke={"ref": "Barrel/Muzzle", "component": "ParticleSystem"}, _Degree=30),
    ], [
        barrel,
        part("Carriage", rbox(0.9, 0.5, 0.12, "#A0774E", outlineColor="#5E3F22", outlineWidth=0.03), pos=(0, 0.3)),
        part("WheelL", circle(0.2, "#6A4A30", outlineColor="#3A2616", outlineWidth=0.03), pos=(-0.25, 0.16)),
        part("WheelR", circle(0.2, "#6A4A30", outlineColor="#3A2616", outlineWidth=0.03), pos=(0.25, 0.16)),
        part("HubL", circle(0.05, "#C9A227"), pos=(-0.25, 0.16)),
        part("HubR", circle(0.05, "#C9A227"), pos=(0.25, 0.16)),
    ], tag="Ground")


def hit_man_template():
    leg = lambda name, x: obj(name, [], [part("Trouser", rbox(0.16, 0.55, 0.06, "#2E2A36"), pos=(0, -0.27)),
                                          part("Shoe", rbox(0.24, 0.1, 0.05, "#17141C"), pos=(-0.04, -0.56))],
                              pos=(x, -0.1))
    stride = lambda path, phase: track("Rotation", [key(0, {"z": 25 * phase}), key(0.25, {"z": -25 * phase}),
                                                    key(0.5, {"z": 25 * phase})], path=path)
    art = obj("Art", [animation([track("Position", [key(0, [0, 0]), key(0.125, [0, 0.04]), key(0.25, [0, 0]),
                                                    key(0.375, [0, 0.04]), key(0.5, [0, 0])]),
                                 stride("LegB", -1), stride("LegF", 1)], auto=False)], [
        leg("LegB", 0.05), leg("LegF", -0.05),
        part("Coat", rbox(0.5, 0.75, 0.12, "#3A3340", outlineColor="#17141C", outlineWidth=0.025, sortingOrder=1),
             pos=(0, 0.25)),
        part("Tie", poly([(-0.04, 0.55), (0.04, 0.55), (0.0, 0.2)], "#D9343F", sortingOrder=2)),
        part("Head", circle(0.2, "#F2C9A0", outlineColor="#8A5A36", outlineWidth=0.02, sortingOrder=2), pos=(0, 0.82)),
        part("Shades", rbox(0.26, 0.07, 0.03, "#17141C", sortingOrder=3), pos=(-0.04, 0.85)),
        part("Hat", rbox(0.44, 0.06, 0.03, "#17141C", sortingOrder=3), pos=(0, 0.98)),
        part("Crown", rbox(0.28, 0.16, 0.04, "#17141C", sortingOrder=3), pos=(0, 1.06)),
        obj("Knife", [], [part("Blade", poly([(0, 0), (0.3, 0.03), (0, 0.07)], "#D8DCE6", outlineColor="#5C5F70",
                                              outlineWidth=0.015, sortingOrder=4)),
                          part("Grip", rbox(0.12, 0.07, 0.02, "#5E3F22", sortingOrder=4), pos=(-0.06, 0.035))],
            pos=(-0.34, 0.28), rot=180),
    ])
    route = obj("Route", [comp("PathGenerator"), comp("RouteGenerator")],
                [obj("Point0", pos=(-1.0, 0)), obj("Point1", pos=(-7.5, 0))])
    return obj("HitMan", [
        comp("Rigidbody2D", bodyType="Dynamic", mass=0.8, freezeRotation=True),
        comp("CapsuleCollider2D", size=[0.5, 1.4], offset=[0, 0.15]),
        comp("BodyAddForceMover2D", _TargetVelocity=1.8, _Fix={"Y": True}),
        comp("AudioSource", clip="Audio/Steps", loop=True, volume=0.6, playOnAwake=False),
        comp("HitManView", _rigidbody=".", _mover=".", _route={"ref": "Route", "component": "RouteGenerator"},
             _walk={"ref": "Art", "component": "Animation"}, _stepSound="."),
    ], [art, route], tag="Trap")


def templates():
    return {
        "Traps/Bee.json": bee_template(),
        "Traps/Bat.json": bat_template(),
        "Traps/CannonBall.json": cannon_ball_template(),
        "Traps/Cannon.json": cannon_template(),
        "Traps/HitMan.json": hit_man_template(),
        "Props/Hive.json": hive_template(),
    }


# ---- stage pieces ----

FEET = GROUND


def swarm(name, x, y, count, side, seed, speed=3.6):
    """A hive at (x, y) with `count` bees round its door; `side` is the way they try first round a line."""
    bees = []
    for i in range(count):
        a = (i * 137.5 + seed * 31) % 360
        rr = 0.25 + 0.1 * (i % 3)
        bx, by = x + rr * math.cos(math.radians(a)), y - 0.15 + 0.75 * rr * math.sin(math.radians(a))
        bees.append(nested("Traps/Bee", "Bee", pos=(bx, by),
                           fields={"BeeView": {"_Side": side if i % 2 == 0 else -side, "_Delay": round(0.06 * i, 2),
                                              "_Speed": speed}}))
    return [nested("Props/Hive", name, pos=(x, y)), *bees]


def posts(cx, top=0.9):
    """Two low stone posts either side of the Boy: a wide lazy shelter lands on them and leaves gaps."""
    return [P.pillar(f"Post{i}", cx + side * 1.6, FEET + top, FEET, w=0.7) for i, side in ((0, -1), (1, 1))]


def shelter(cx, half_w, top, step=15):
    """A stroke shaped like an arch over (cx, top), its feet just above the ground."""
    return polyline(px(cx - half_w, FEET + 0.14), px(cx - half_w, top), px(cx + half_w, top),
                    px(cx + half_w, FEET + 0.14), step=step)


def flat_above(cx, y=-2.1, half_w=1.3):
    """The losing stroke of every attacker stage: a flat line over the Boy's head."""
    return wline(cx - half_w, y, cx + half_w, y)


# ---- the stages ----

def stage101():
    """Swarm: bees pour out of a hive on the right; an arch over the Boy keeps them out."""
    boy_x = 0.6
    kids = [*swarm("Hive", 2.6, -2.6, 16, 1, 1, speed=5.0), *swarm("HiveHigh", 2.2, 2.4, 16, -1, 5, speed=5.0),
            start(boy_x, FEET)]
    stroke = shelter(boy_x, 0.95, -2.5)
    return dict(no=101, location=0, stage=stage(101, kids, stroke), stroke=stroke, flat=flat_above(boy_x),
                title="Swarm", about="Bees pour out of a hive: draw an arch over the Boy to keep them out.")


def stage102():
    """Pincer: two hives, fifteen bees each, from both sides."""
    boy_x = 0.0
    kids = [*swarm("HiveL", -2.6, -2.4, 15, -1, 2, speed=4.5), *swarm("HiveR", 2.6, -2.8, 15, 1, 3, speed=4.5),
            start(boy_x, FEET), *posts(boy_x)]
    stroke = shelter(boy_x, 0.95, -2.45)
    return dict(no=102, location=1, stage=stage(102, kids, stroke), stroke=stroke, flat=flat_above(boy_x),
                title="Pincer", about="Thirty bees from both sides: one arch must shut them all out.")


def stage103():
    """Sting and bang: a bomb drops and bees follow; the arch takes both."""
    boy_x = -0.9
    kids = [*swarm("Hive", -2.6, -2.6, 16, -1, 4, speed=5.0), *swarm("HiveHigh", -2.2, 2.4, 16, 1, 6, speed=5.0),
            start(boy_x, FEET), *posts(boy_x),
            nested("Traps/Bomb", "Bomb", pos=(boy_x, 4.2))]
    stroke = shelter(boy_x, 1.0, -2.5)
    return dict(no=103, location=2, stage=stage(103, kids, stroke), stroke=stroke, flat=flat_above(boy_x),
                title="Sting and bang", about="A bomb drops and a swarm follows: one arch over the Boy takes both.")


def stage104():
    """Broadside: cannons on both sides fire at the Boy; an arch round him takes the shots."""
    boy_x = -0.3
    kids = [start(boy_x, FEET), *posts(boy_x, top=0.6), nested("Traps/Cannon", "Cannon", pos=(2.7, FEET)),
            nested("Traps/Cannon", "CannonL", pos=(-3.1, FEET), scale=(-1, 1, 1),
                   fields={"CannonView": {"_FirstDelay": 0.9}})]
    stroke = shelter(boy_x, 0.95, -2.4)
    return dict(no=104, location=3, stage=stage(104, kids, stroke), stroke=stroke, flat=flat_above(boy_x),
                title="Broadside", about="Cannons fire at the Boy from both sides: wall him in before the shots arrive.")


def stage105():
    """Night flight: two bats loop low through the Boy's spot from both sides; an arch stuns both."""
    # Low in from the right through the Boy, up the left and back over the top, relative to the start.
    route = [[0, 0], [-1.0, 0], [-2.2, 0], [-3.2, 0], [-4.0, 0], [-4.0, 2.5], [-3.0, 3.5], [-2.0, 4.5],
             [0.8, 4.0], [0.3, 3.0]]
    boy_x = 0.0
    kids = [start(boy_x, FEET),
            nested("Traps/Bat", "Bat", pos=(1.6, -3.95),
                   fields={"Route:BezierPath": {"_Points": route}, "BodyMover2D": {"_Speed": 4.0}}),
            nested("Traps/Bat", "BatL", pos=(-1.6, -3.95),
                   fields={"Route:BezierPath": {"_Points": [[-x, y] for x, y in route]},
                           "BodyMover2D": {"_Speed": 4.0}})]
    stroke = shelter(boy_x, 0.95, -2.4)
    return dict(no=105, location=2, stage=stage(105, kids, stroke), stroke=stroke, flat=flat_above(boy_x),
                title="Night flight", about="Two bats swoop low at the Boy from both sides: an arch over him stuns them.")


def stage106():
    """Hit men: two walk in from both sides with knives; an arch round the Boy stops both."""
    boy_x = 0.0
    walk = {"BodyAddForceMover2D": {"_TargetVelocity": 3.0}}
    kids = [start(boy_x, FEET), nested("Traps/HitMan", "HitMan", pos=(1.5, FEET + 0.56), fields=walk),
            nested("Traps/HitMan", "HitManL", pos=(-1.5, FEET + 0.56), scale=(-1, 1, 1), fields=walk)]
    stroke = shelter(boy_x, 0.95, -2.4)
    return dict(no=106, location=0, stage=stage(106, kids, stroke), stroke=stroke, flat=flat_above(boy_x, half_w=0.9),
                title="Hit man", about="Hit men walk in from both sides: wall the Boy in before they reach him.")


STAGES = [stage101, stage102, stage103, stage104, stage105, stage106]


def build():
    return [f() for f in STAGES]
