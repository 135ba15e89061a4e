"""The stage scene: camera, backdrop with its four locations, ground, walls, drawing surface, the
in-game overlay, effects and the composition root."""

import math

from kit import (INK, animation, arc, box, circle, comp, ellipse, key, nested, obj, part, pline,
                 poly, rbox, ring, star, track)
from particles import confetti

GROUND_TOP = -4.6
BACK = -100  # sorting orders of the backdrop


def cloud(name, pos, s, color="#FFFFFFEE", drift=0.5, period=7.0, order=BACK + 5):
    x, y = pos
    return obj(name, [animation([track("Position", [key(0, [x, y]), key(period, [x + drift, y])])], wrap="PingPong")], [
        part("Puff1", circle(0.34 * s, color, sortingOrder=order)),
        part("Puff2", circle(0.26 * s, color, sortingOrder=order), pos=(0.4 * s, -0.1 * s)),
        part("Puff3", circle(0.22 * s, color, sortingOrder=order), pos=(-0.38 * s, -0.12 * s)),
        part("Base", rbox(1.2 * s, 0.3 * s, 0.15 * s, color, sortingOrder=order), pos=(0, -0.2 * s)),
    ], pos=pos)


def wave_points(x0, x1, base, amp, n=28, phase=0.0, freq=1.0, bottom=-7.0):
    pts = []
    for i in range(n + 1):
        x = x0 + (x1 - x0) * i / n
        y = base + amp * math.sin(x * freq + phase) + amp * 0.45 * math.sin(x * freq * 2.3 + phase * 1.7)
        pts.append((x, y))
    return pts + [(x1, bottom), (x0, bottom)]


def sun(name, pos, radius, color, halo, rays=None, order=BACK + 3):
    kids = []
    if rays:
        kids.append(part("Rays", star(12, radius * 1.75, radius * 1.35, rays, sortingOrder=order),
                         extra=[animation([track("Rotation", [key(0, {"z": 0}), key(30, {"z": 360})], interp="Linear")])]))
    kids.append(part("Halo", ring(radius * 1.3, radius * 1.15, halo, sortingOrder=order)))
    kids.append(part("Disc", circle(radius, color, sortingOrder=order)))
    return obj(name, children=kids, pos=pos)


def hills(name, base, amp, color, phase, order, freq=0.9):
    return part(name, poly(wave_points(-4.2, 4.2, base, amp, phase=phase, freq=freq), color, sortingOrder=order))


def mood_blue():
    return obj("Blue", children=[
        sun("Sun", (2.0, 4.2), 0.62, "#FFE98A", "#FFFFFF66", rays="#FFF1B8"),
        cloud("Cloud1", (-2.3, 5.3), 1.0),
        cloud("Cloud2", (2.6, 2.9), 0.8, drift=-0.4),
        cloud("Cloud3", (-2.7, 2.3), 0.6, drift=0.3),
        part("Bird1", pline([(-0.14, 0.05), (0, -0.02), (0.14, 0.05)], 0.035, "#4A6A8A99", sortingOrder=BACK + 4),
             pos=(-0.6, 4.4)),
        part("Bird2", pline([(-0.1, 0.04), (0, -0.015), (0.1, 0.04)], 0.03, "#4A6A8A88", sortingOrder=BACK + 4),
             pos=(-0.25, 4.7)),
        hills("FarHills", -2.2, 0.35, "#A8DDB0", 0.4, BACK + 8),
        hills("NearHills", -3.3, 0.25, "#8ACF97", 2.1, BACK + 9, freq=1.3),
    ])


def mood_orange():
    stripes = [part(f"Stripe{i}", rbox(w, 0.16, 0.08, "#FFD2B3AA", sortingOrder=BACK + 4), pos=(x, y))
               for i, (x, y, w) in enumerate([(-1.8, 4.6, 2.6), (-1.2, 4.3, 1.6), (1.9, 3.5, 2.2), (2.4, 3.2, 1.2)])]
    return obj("Orange", children=[
        part("Glow", ellipse(9.0, 4.5, "#FFE3A066", sortingOrder=BACK + 2), pos=(0, -1.2)),
        sun("Sun", (-0.9, -0.9), 1.05, "#FFE08A", "#FFF3C855", order=BACK + 3),
        *stripes,
        cloud("Cloud1", (1.7, 5.5), 0.9, color="#FFC9B8DD", drift=-0.4),
        cloud("Cloud2", (-2.5, 2.5), 0.7, color="#FFC9B8DD", drift=0.3),
        hills("FarHills", -1.9, 0.4, "#E39A8E", 0.9, BACK + 8),
        hills("NearHills", -3.1, 0.3, "#C7768A", 2.7, BACK + 9, freq=1.2),
    ])


def mood_sky():
    balloon = obj("AirShip", [animation([track("Position", [key(0, [-2.9, 4.0]), key(3, [-2.9, 4.2])])],
                                        wrap="PingPong")], [
        part("Envelope", ellipse(0.9, 1.05, "#FF8FA3", outlineColor="#FFFFFF", outlineWidth=0.03,
                                 sortingOrder=BACK + 6), pos=(0, 0.3)),
        part("Band", rbox(0.88, 0.16, 0.08, "#FFE066", sortingOrder=BACK + 6), pos=(0, 0.3)),
        part("Rope", pline([(-0.18, -0.2), (-0.1, -0.55), (0.1, -0.55), (0.18, -0.2)], 0.025, "#8A6A5A",
                           sortingOrder=BACK + 6)),
        part("Basket", rbox(0.3, 0.22, 0.05, "#C98A4B", sortingOrder=BACK + 6), pos=(0, -0.62)),
    ], pos=(-2.9, 4.0), scale=0.6)
    sea = [part(f"Puff{i}", circle(rr, "#FFFFFF", sortingOrder=BACK + 9), pos=(x, y))
           for i, (x, y, rr) in enumerate([(-3.6, -2.9, 0.8), (-2.5, -2.6, 0.9), (-1.3, -2.9, 0.75), (-0.2, -2.5, 0.95),
                                           (1.0, -2.8, 0.8), (2.1, -2.55, 0.9), (3.3, -2.8, 0.85)])]
    far = [part(f"Far{i}", circle(rr, "#E8F4FF", sortingOrder=BACK + 8), pos=(x, y))
           for i, (x, y, rr) in enumerate([(-3.0, -1.9, 0.7), (-1.6, -1.7, 0.6), (0.3, -1.8, 0.75), (2.0, -1.6, 0.65),
                                           (3.5, -1.9, 0.7)])]
    return obj("Sky", children=[
        part("Moon", arc(0.45, 0.0, 0, 360, "#FFFFFFCC", sortingOrder=BACK + 3), pos=(-2.2, 5.3)),
        part("MoonCut", circle(0.4, "#BFE6FFEE", sortingOrder=BACK + 3), pos=(-2.0, 5.42)),
        *[part(f"Twinkle{i}", star(4, rr, rr * 0.3, "#FFFFFFCC", sortingOrder=BACK + 3), pos=(x, y))
          for i, (x, y, rr) in enumerate([(0.4, 5.6, 0.12), (1.6, 4.9, 0.09), (-0.9, 4.2, 0.08), (3.0, 5.9, 0.1)])],
        cloud("Cloud1", (0.9, 4.1), 0.9, drift=0.5),
        cloud("Cloud2", (-2.6, 2.9), 0.7, drift=-0.3),
        balloon,
        *far,
        part("FarBase", box(8.4, 2.0, "#E8F4FF", sortingOrder=BACK + 8), pos=(0, -2.9)),
        *sea,
        part("SeaBase", box(8.4, 4.0, "#FFFFFF", sortingOrder=BACK + 9), pos=(0, -4.8)),
    ])


def mood_mountain():
    def peak(name, x, base, h, w, color, snow, order):
        pts = [(x - w / 2, base), (x, base + h), (x + w / 2, base)]
        cap = [(x - w * 0.16, base + h * 0.68), (x, base + h), (x + w * 0.16, base + h * 0.68),
               (x + w * 0.07, base + h * 0.62), (x, base + h * 0.7), (x - w * 0.08, base + h * 0.6)]
        return obj(name, children=[part("Rock", poly(pts, color, sortingOrder=order)),
                                   part("Snow", poly(cap, snow, sortingOrder=order))])

    def pine(name, x, y, s, order):
        return obj(name, children=[part("Trunk", rbox(0.08 * s, 0.3 * s, 0.03, "#6B4A35", sortingOrder=order),
                                        pos=(0, 0.1 * s)),
                                   part("Low", poly([(-0.32 * s, 0.2 * s), (0.32 * s, 0.2 * s), (0, 0.75 * s)],
                                                    "#3F8F6B", sortingOrder=order)),
                                   part("High", poly([(-0.24 * s, 0.5 * s), (0.24 * s, 0.5 * s), (0, 1.0 * s)],
                                                     "#4FA37A", sortingOrder=order))], pos=(x, y))
    return obj("Mountain", children=[
        sun("Sun", (-2.4, 5.4), 0.45, "#FFF4C2", "#FFFFFF55", order=BACK + 3),
        cloud("Cloud1", (1.8, 5.0), 0.8, drift=-0.5),
        peak("Peak1", -2.2, -2.4, 4.2, 4.6, "#8796B8", "#FFFFFF", BACK + 6),
        peak("Peak2", 1.9, -2.4, 5.0, 5.0, "#7585AC", "#F4F8FF", BACK + 6),
        peak("Peak3", 0.0, -2.4, 3.2, 3.8, "#96A6C6", "#FFFFFF", BACK + 7),
        hills("Meadow", -2.9, 0.25, "#93D39C", 1.3, BACK + 8, freq=1.1),
        *[pine(f"Pine{i}", x, y, s, BACK + 9) for i, (x, y, s) in
          enumerate([(-3.3, -3.3, 1.0), (-2.8, -3.4, 0.8), (2.7, -3.3, 1.1), (3.3, -3.4, 0.85), (0.6, -3.5, 0.7)])],
    ])


LOCATIONS = [("Blue", "#5FB6EE"), ("Orange", "#FF9B6A"), ("Sky", "#8ED2FA"), ("Mountain", "#79BCD6")]


def location_materials():
    return {f"Materials/Location/{name}.json": {"color": color} for name, color in LOCATIONS}


def backdrop():
    moods = [mood_blue(), mood_orange(), mood_sky(), mood_mountain()]
    for m in moods[1:]:
        m["active"] = False
    return obj("Backdrop", [
        comp("LocationView", _objects=[f"Backdrop/{m['name']}" for m in moods]),
        comp("LocationChangeMaterialView", _Renderer={"ref": "Backdrop/SkyBase", "component": "ShapeRenderer"},
             _Materials=[f"Materials/Location/{n}" for n, _ in LOCATIONS]),
    ], [
        # Tall enough for the tallest phones and narrow windows, where the camera shows more height.
        part("SkyBase", box(9.0, 30.0, "#FFFFFF", gradient=True, gradientColor="#FFFFFF", sortingOrder=BACK,
                            material="Materials/Location/Blue")),
        part("TopShade", box(9.0, 5.0, "#1E4E8A22", gradient=True, gradientColor="#1E4E8A00", sortingOrder=BACK + 1),
             pos=(0, 4.7)),
        part("TopShadeCap", box(9.0, 5.0, "#1E4E8A22", sortingOrder=BACK + 1), pos=(0, 9.7)),
        part("Haze", box(9.0, 9.0, "#FFFFFF00", gradient=True, gradientColor="#FFFFFFB8", sortingOrder=BACK + 1),
             pos=(0, -2.6)),
        *moods,
    ])


def ground():
    top = GROUND_TOP
    order = -20
    bumps = [part(f"Bump{i}", circle(0.24, "#6CC26F", sortingOrder=order + 1), pos=(-3.9 + i * 0.62, -0.1))
             for i in range(13)]
    stones = [part(f"Stone{i}", ellipse(w, h, "#7A5B43", sortingOrder=order + 1), pos=(x, y))
              for i, (x, y, w, h) in enumerate([(-2.6, -0.9, 0.5, 0.22), (0.4, -1.5, 0.38, 0.18),
                                                (2.4, -0.75, 0.6, 0.24), (-0.9, -1.25, 0.3, 0.14),
                                                (1.5, -1.7, 0.26, 0.12)])]
    flowers = []
    for i, (x, color) in enumerate([(-3.2, "#FF6F8A"), (-1.3, "#FFFFFF"), (1.1, "#C59BFF"), (3.0, "#FFCE3A")]):
        flowers.append(obj(f"Flower{i}", children=[
            part("Stem", pline([(0, 0), (0.02, 0.3)], 0.04, "#4FA35A", sortingOrder=order + 2)),
            part("Petals", star(5, 0.12, 0.07, color, sortingOrder=order + 2), pos=(0.02, 0.32)),
            part("Heart", circle(0.04, "#FFB347", sortingOrder=order + 2), pos=(0.02, 0.32)),
        ], pos=(x, -0.05)))
    return obj("Ground", [comp("BoxCollider2D", size=[12, 3], offset=[0, -1.5])], [
        # Below the earth's gradient, down past the bottom of the tallest screens.
        part("Deep", box(8.2, 6.0, "#5E4433", sortingOrder=order), pos=(0, -5.4)),
        part("Earth", rbox(8.2, 2.6, 0.3, "#8C6A4E", gradient=True, gradientColor="#5E4433", sortingOrder=order),
             pos=(0, -1.2)),
        *stones,
        part("Grass", rbox(8.2, 0.34, 0.16, "#6CC26F", sortingOrder=order + 1), pos=(0, -0.12)),
        part("GrassShade", rbox(8.2, 0.08, 0.04, "#58A95D", sortingOrder=order + 1), pos=(0, -0.3)),
        *bumps,
        *flowers,
    ], pos=(0, top), tag="Ground")


def walls():
    wall = lambda name, dx: obj(name, [comp("BoxCollider2D", size=[1, 40], offset=[dx, 10])], pos=(0, 0))
    return obj("Walls", [comp("PlayerWallView", _followCamera="Main Camera", _leftWallTransform="Walls/Left",
                              _rightWallTransform="Walls/Right")],
               [wall("Left", -0.5), wall("Right", 0.5)])


def tutorial_finger():
    # A pointing hand that traces a stroke; the game hides it at the first touch.
    skin, line = "#FFE1C7", INK
    hand = obj("Hand", children=[
        part("Palm", rbox(0.5, 0.52, 0.2, skin, outlineColor=line, outlineWidth=0.03, sortingOrder=70), pos=(0, -0.35)),
        part("Index", rbox(0.17, 0.55, 0.085, skin, outlineColor=line, outlineWidth=0.03, sortingOrder=70),
             pos=(-0.12, 0.05)),
        part("Knuckle1", rbox(0.15, 0.24, 0.07, skin, outlineColor=line, outlineWidth=0.025, sortingOrder=70),
             pos=(0.04, -0.12)),
        part("Knuckle2", rbox(0.14, 0.22, 0.07, skin, outlineColor=line, outlineWidth=0.025, sortingOrder=70),
             pos=(0.17, -0.15)),
        part("Thumb", rbox(0.14, 0.3, 0.07, skin, outlineColor=line, outlineWidth=0.03, sortingOrder=70),
             pos=(-0.28, -0.34), rot=40),
        part("Nail", rbox(0.09, 0.1, 0.04, "#FFF4EA", sortingOrder=70), pos=(-0.12, 0.24)),
        part("Cuff", rbox(0.56, 0.14, 0.06, "#5AB8FF", sortingOrder=70), pos=(0, -0.64)),
    ], rot=-18)
    path = [[-1.4, 0.2], [-0.6, -0.3], [0.4, -0.4], [1.3, 0.1]]
    trail = part("Trail", pline(path, 0.12, "#2B274066", sortingOrder=69))
    tip = obj("Tip", [animation([track("Position", [key(0, path[0]), key(0.5, path[1]), key(1.0, path[2]),
                                                    key(1.5, path[3]), key(2.2, path[3])])])],
              [part("Touch", ring(0.14, 0.09, "#FFFFFFAA", sortingOrder=70)), obj("Pivot", children=[hand], pos=(0.16, -0.5))],
              pos=path[0])
    return obj("TutorialFinger", [comp("TutorialFingerView")], [trail, tip], pos=(0, 1.0))


def debug_finger():
    return obj("DebugFinger", [comp("DebugFingerView", _camera="Main Camera")], [
        part("Ring", ring(0.3, 0.24, "#FFFFFFCC", sortingOrder=80)),
        part("Dot", circle(0.12, "#2B2740AA", sortingOrder=80)),
    ])


def clear_particles():
    return obj("ClearParticles", [comp("ClearParticlePresenter", _particles=[
        {"ref": f"ClearParticles/{n}", "component": "ParticleSystem"} for n in ("Left", "Right", "Stars")])], [
        # Placed round the Boy: the burst is moved to him when he clears.
        confetti("Left", 70, 21, (-0.55, -0.3), speed=[4.0, 7.5]),
        confetti("Right", 110, 22, (0.55, -0.3), speed=[4.0, 7.5]),
        obj("Stars", [comp("ParticleSystem", count=18, lifetime=1.6, lifetimeSpread=0.3, speed=[2.0, 4.5], direction=90,
                           spread=360, gravity=1.5, drag=1.2, startSize=0.34, endSize=0.12, startColor="#FFFFFF",
                           endColor="#FFFFFF00", shape="Star", spin=240, seed=23, playOnAwake=False,
                           sortingOrder=61, palette=["#FFE066", "#FFFFFF", "#FFCE3A"])], pos=(0, 0.4)),
    ])


def ui():
    retry = obj("RetryButton", [
        comp("RectTransform", anchorMin=[1, 1], anchorMax=[1, 1], pivot=[1, 1], anchoredPosition=[-24, -28],
             sizeDelta=[100, 100]),
        comp("Image", shape="Circle", color="#FF7A2F", topColor="#FFB65C", outlineColor="#FFFFFF", outlineWidth=6,
             shadowColor="#7A2E0A55", shadowOffset=[0, -6], shadowSoftness=10),
        comp("Button", pressedScale=0.9),
    ], [obj("Icon", [comp("RectTransform", anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5], sizeDelta=[60, 60]),
                     comp("Image", sprite="Sprites/Retry", color="#FFFFFF", raycastTarget=False)])])
    return obj("InGameUI", [comp("Canvas", sortingOrder=10), comp("CanvasScaler", matchWidthOrHeight=0)], [
        obj("OutGame", [comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                        comp("UIOutGameView", _btnRetry="InGameUI/OutGame/RetryButton")], [retry]),
    ])


def retry_sprite():
    # A circular arrow: most of a ring and an arrow head at its open end.
    cx, cy, ro, ri = 48, 48, 38, 24
    a0, a1 = 60, 330
    pts = []
    n = 40
    for i in range(n + 1):
        a = math.radians(a0 + (a1 - a0) * i / n)
        pts.append([round(cx + ro * math.cos(a), 2), round(cy + ro * math.sin(a), 2)])
    for i in range(n + 1):
        a = math.radians(a1 - (a1 - a0) * i / n)
        pts.append([round(cx + ri * math.cos(a), 2), round(cy + ri * math.sin(a), 2)])
    am = math.radians(a0)
    mid = (ro + ri) / 2
    tipx, tipy = cx + mid * math.cos(am), cy + mid * math.sin(am)
    # Head pointing along the turn (counter-clockwise: the tangent at a0 turned back).
    tx, ty = math.sin(am), -math.cos(am)
    nx, ny = math.cos(am), math.sin(am)
    head = [[tipx + nx * 22, tipy + ny * 22], [tipx - nx * 22, tipy - ny * 22], [tipx + tx * 22, tipy + ty * 22]]
    head = [[round(x, 2), round(y, 2)] for x, y in head]
    return {"size": [96, 96], "layers": [
        {"shape": "Polygon", "points": pts, "color": "#FFFFFF"},
        {"shape": "Polygon", "points": head, "color": "#FFFFFF"},
    ]}


def debug_stage_list(stages):
    return [{"GameType": "InGame", "StageFrameNo": s["no"], "PlayerType": 0, "LocationType": s["location"]}
            for s in stages]


def in_game(stages):
    camera = obj("Main Camera", [
        comp("Camera", orthographic=True, orthographicSize=6.67, backgroundColor="#7CC8F2", nearClipPlane=0.3,
             farClipPlane=100),
        comp("CameraAdjustFieldOfView", BaseAspectWidth=750, BaseAspectHeight=1334),
        comp("GameCameraView", _fovAdjuster="Main Camera"),
    ], pos=(0, 0, -10), tag="MainCamera")
    surface = obj("DrawSurface", [comp("BoxCollider", center=[0, 0, 0], size=[20, 30, 0.1])], layer="Touchable",
                  tag="Touchable")
    systems = obj("Systems", children=[
        obj("UserInput", [comp("UserInput")]),
        obj("StageDispatcher", [comp("StageDispatcher", _container="Stages")]),
        obj("PlayerDispatcher", [comp("PlayerDispatcher", _Templates=["Player/Boy"])]),
        obj("DrawLineDispatcher", [comp("DrawLineDispatcher", _Template="Line/DrawLine", _container="Lines")]),
        obj("DebugStageCreator", [comp("DebugStageCreator", _DebugStageNo=1, _DebugStageDataList=debug_stage_list(stages),
                                       _DebugStageData={"GameType": "InGame", "StageFrameNo": -1, "PlayerType": 0,
                                                        "LocationType": 0})]),
        obj("InGameLifetimeScope", [comp("InGameLifetimeScope",
                                         _userInput="Systems/UserInput",
                                         _debugStageCreator="Systems/DebugStageCreator",
                                         _stageDispatcher="Systems/StageDispatcher",
                                         _playerDispatcher="Systems/PlayerDispatcher",
                                         _drawLineDispatcher="Systems/DrawLineDispatcher",
                                         _clearParticlePresenter="ClearParticles",
                                         _gameCameraView="Main Camera",
                                         _tutorialFingerView="TutorialFinger",
                                         _uiOutGameView="InGameUI/OutGame",
                                         _debugFingerView="DebugFinger")]),
    ])
    return {"objects": [
        camera,
        backdrop(),
        ground(),
        obj("Stages"),
        obj("Lines"),
        walls(),
        surface,
        clear_particles(),
        tutorial_finger(),
        debug_finger(),
        ui(),
        systems,
    ]}
