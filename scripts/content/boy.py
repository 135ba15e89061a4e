"""The Boy: body, physics, the player views and seven faces, all drawn with shapes."""

from kit import (INK, animation, arc, circle, comp, ellipse, key, obj, part, pline, poly, rbox, ring, star,
                 track)

SKIN = "#FFD9B8"
HAIR = "#5A3A2A"
SHIRT = "#4D8FE8"
SHIRT_DARK = "#2F5FA8"
MOUTH = "#7A2E3A"
TONGUE = "#FF8FA3"
CHEEK = "#FF8C8C77"

# The art is drawn at RenderDemo's size and shrunk to fit the stages.
ART_SCALE = 0.8

FACES = ["Idle", "Drown", "HungryIdle", "Clear", "Damage", "Eating", "Charred"]


def _eyes_open(w=0.12, h=0.17, y=-0.02, dx=0.18):
    return [
        part("EyeL", ellipse(w, h, INK), pos=(-dx, y)),
        part("EyeR", ellipse(w, h, INK), pos=(dx, y)),
        part("GlintL", circle(0.025, "#FFFFFF"), pos=(-dx + 0.02, y + 0.04)),
        part("GlintR", circle(0.025, "#FFFFFF"), pos=(dx + 0.02, y + 0.04)),
    ]


def _cheeks(color=CHEEK, radius=0.085, y=-0.17, dx=0.31):
    return obj("Cheeks", children=[part("CheekL", circle(radius, color), pos=(-dx, y)),
                                   part("CheekR", circle(radius, color), pos=(dx, y))])


def _blink(path="Eyes", period=3.2):
    return track("Scale", [key(0, [1, 1, 1]), key(period - 0.25, [1, 1, 1]), key(period - 0.15, [1, 0.1, 1]),
                           key(period - 0.05, [1, 1, 1]), key(period, [1, 1, 1])], path=path)


def face_idle():
    return obj("Idle", [animation([_blink()])], [
        obj("Eyes", children=_eyes_open()),
        _cheeks(),
        part("Mouth", arc(0.15, 0.1, 205, 335, INK), pos=(0, -0.1)),
    ])


def face_hungry():
    apple = obj("Apple", children=[
        part("Fruit", circle(0.13, "#FF5A5F", outlineColor="#B8323A", outlineWidth=0.02)),
        part("Shine", ellipse(0.05, 0.07, "#FFFFFFAA"), pos=(-0.05, 0.05), rot=-20),
        part("Stem", pline([(0, 0.1), (0.02, 0.19)], 0.03, HAIR)),
        part("Leaf", ellipse(0.12, 0.06, "#6CC26F"), pos=(0.08, 0.17), rot=25),
    ])
    bubble = obj("Thought", [animation([track("Position", [key(0, [0, 0]), key(0.8, [0, 0.06]), key(1.6, [0, 0])])])], [
        part("Dot1", circle(0.045, "#FFFFFF", outlineColor=INK, outlineWidth=0.018), pos=(0.46, 0.5)),
        part("Dot2", circle(0.07, "#FFFFFF", outlineColor=INK, outlineWidth=0.018), pos=(0.58, 0.66)),
        part("Cloud", circle(0.27, "#FFFFFF", outlineColor=INK, outlineWidth=0.02), pos=(0.82, 0.98),
             children=[obj("Icon", children=[apple], pos=(0, -0.02))]),
    ])
    return obj("HungryIdle", [animation([_blink(period=2.6)])], [
        obj("Eyes", children=_eyes_open(w=0.1, h=0.13, y=-0.03, dx=0.17)),
        part("BrowL", pline([(-0.28, 0.1), (-0.1, 0.17)], 0.035, INK)),
        part("BrowR", pline([(0.28, 0.1), (0.1, 0.17)], 0.035, INK)),
        _cheeks("#FF8C8C44"),
        part("Mouth", pline([(-0.11, -0.22), (-0.055, -0.18), (0, -0.22), (0.055, -0.18), (0.11, -0.22)], 0.035,
                            INK)),
        part("Drool", circle(0.03, "#9ED8FF"), pos=(0.08, -0.27)),
        bubble,
    ])


def face_clear():
    sparkle = lambda name, pos, r: part(name, star(4, r, r * 0.35, "#FFE066"), pos=pos)
    return obj("Clear", [animation([
        track("Scale", [key(0, [0.7, 0.7, 1]), key(0.45, [1.15, 1.15, 1]), key(0.9, [0.7, 0.7, 1])], path="Sparkles"),
        track("Rotation", [key(0, {"z": 0}), key(0.9, {"z": 30})], path="Sparkles", interp="Linear"),
    ])], [
        part("EyeL", arc(0.1, 0.06, 20, 160, INK), pos=(-0.18, -0.05)),
        part("EyeR", arc(0.1, 0.06, 20, 160, INK), pos=(0.18, -0.05)),
        _cheeks("#FF7C7CAA", radius=0.095),
        part("Mouth", arc(0.19, 0, 180, 360, MOUTH, outlineColor=INK, outlineWidth=0.02), pos=(0, -0.12),
             children=[part("Tongue", ellipse(0.16, 0.07, TONGUE), pos=(0, -0.13))]),
        obj("Sparkles", children=[sparkle("S1", (0.66, 0.34), 0.13), sparkle("S2", (-0.68, 0.44), 0.1),
                                  sparkle("S3", (0.5, 0.78), 0.08)]),
    ])


def face_damage():
    drop = obj("Sweat", [animation([track("Position", [key(0, [0.46, 0.26]), key(0.6, [0.48, 0.16]),
                                                         key(1.2, [0.46, 0.26])])])], [
        part("Drop", poly([(0, 0.11), (-0.055, 0.0), (0.055, 0.0)], "#8FD3FF")),
        part("Round", circle(0.058, "#8FD3FF")),
        part("Shine", circle(0.018, "#FFFFFF"), pos=(-0.02, 0.0)),
    ], pos=(0.46, 0.26))
    plaster = obj("Plaster", children=[
        part("Strip", shape_rbox(0.3, 0.1, 0.04, "#F6C99B", "#C99466"), rot=0),
        part("Pad", shape_rbox(0.1, 0.08, 0.02, "#FBE3C9")),
    ], pos=(-0.2, 0.3), rot=30)
    return obj("Damage", [animation([track("Position", [key(0, [0, 0]), key(0.05, [0.025, 0]), key(0.1, [-0.025, 0]),
                                                          key(0.15, [0, 0]), key(0.9, [0, 0])], interp="Linear")],
                                    wrap="Loop")], [
        part("EyeL", pline([(-0.27, 0.06), (-0.13, -0.02), (-0.27, -0.1)], 0.045, INK)),
        part("EyeR", pline([(0.27, 0.06), (0.13, -0.02), (0.27, -0.1)], 0.045, INK)),
        _cheeks("#FF8C8C55"),
        part("Mouth", ellipse(0.17, 0.12, MOUTH, outlineColor=INK, outlineWidth=0.02), pos=(0, -0.22)),
        part("Teeth", shape_rbox(0.1, 0.035, 0.012, "#FFFFFF"), pos=(0, -0.18)),
        plaster,
        drop,
    ])


def shape_rbox(w, h, radius, color, outline=None):
    if outline:
        return rbox(w, h, radius, color, outlineColor=outline, outlineWidth=0.015)
    return rbox(w, h, radius, color)


def rising(name, x0, y0, x1, y1, phase, period, children, fade=False):
    """Something that rises from (x0, y0) to (x1, y1) and starts again, `phase` (0..1) into its loop."""
    lead = (1 - phase) * period
    mid = [x0 + (x1 - x0) * phase, y0 + (y1 - y0) * phase]
    pos = [key(0, mid), key(lead, [x1, y1]), key(lead + 0.001, [x0, y0]), key(period, mid)]
    tracks = [track("Position", pos, interp="Linear")]
    if fade:
        tracks.append(track("Color", [{"time": 0, "color": f"#FFFFFF{int(255 * (1 - phase)):02X}"},
                                      {"time": lead, "color": "#FFFFFF00"}, {"time": lead + 0.001, "color": "#FFFFFFFF"},
                                      {"time": period, "color": f"#FFFFFF{int(255 * (1 - phase)):02X}"}], interp="Linear"))
    return obj(name, [animation(tracks)], children, pos=mid)


def face_drown():
    bubbles = [rising(f"Bubble{i + 1}", x, -0.1, x + 0.08, 0.95, phase, 1.5,
                      [part("B", ring(rr, rr * 0.68, "#E6F6FF"))])
               for i, (x, rr, phase) in enumerate([(0.42, 0.06, 0.0), (0.56, 0.045, 0.35), (0.36, 0.04, 0.7)])]
    return obj("Drown", [animation([track("Scale", [key(0, [1, 1, 1]), key(0.3, [1.08, 0.9, 1]), key(0.6, [1, 1, 1])],
                                          path="Mouth")])], [
        part("ColdL", circle(0.085, "#8EC9FF88"), pos=(-0.31, -0.17)),
        part("ColdR", circle(0.085, "#8EC9FF88"), pos=(0.31, -0.17)),
        part("WhiteL", circle(0.09, "#FFFFFF", outlineColor=INK, outlineWidth=0.02), pos=(-0.18, 0.0)),
        part("WhiteR", circle(0.09, "#FFFFFF", outlineColor=INK, outlineWidth=0.02), pos=(0.18, 0.0)),
        part("PupilL", circle(0.035, INK), pos=(-0.17, 0.02)),
        part("PupilR", circle(0.035, INK), pos=(0.19, 0.02)),
        part("BrowL", pline([(-0.29, 0.17), (-0.1, 0.2)], 0.035, INK)),
        part("BrowR", pline([(0.29, 0.17), (0.1, 0.2)], 0.035, INK)),
        part("Mouth", ellipse(0.13, 0.16, MOUTH, outlineColor=INK, outlineWidth=0.02), pos=(0, -0.24)),
        *bubbles,
    ])


def face_eating():
    def heart(name, pos, s):
        return obj(name, children=[part("L", circle(0.05 * s, "#FF6F8A"), pos=(-0.04 * s, 0.02 * s)),
                                   part("R", circle(0.05 * s, "#FF6F8A"), pos=(0.04 * s, 0.02 * s)),
                                   part("V", poly([(-0.088 * s, 0.0), (0.088 * s, 0.0), (0, -0.1 * s)], "#FF6F8A"))],
                   pos=pos)
    hearts = obj("Hearts", [animation([
        track("Position", [key(0, [0, 0]), key(1.2, [0, 0.3])], interp="Linear"),
        track("Scale", [key(0, [0.6, 0.6, 1]), key(0.4, [1, 1, 1]), key(1.2, [1, 1, 1])]),
    ])], [heart("H1", (0.6, 0.45), 1.2), heart("H2", (-0.62, 0.62), 0.9)])
    return obj("Eating", [animation([track("Scale", [key(0, [1, 1, 1]), key(0.18, [1.25, 0.55, 1]),
                                                      key(0.36, [1, 1, 1])], path="Mouth")])], [
        part("EyeL", arc(0.095, 0.055, 200, 340, INK), pos=(-0.18, 0.04)),
        part("EyeR", arc(0.095, 0.055, 200, 340, INK), pos=(0.18, 0.04)),
        part("PuffL", circle(0.15, "#FFD0B4"), pos=(-0.29, -0.2)),
        part("PuffR", circle(0.15, "#FFD0B4"), pos=(0.29, -0.2)),
        part("BlushL", circle(0.07, "#FF8C8C99"), pos=(-0.3, -0.18)),
        part("BlushR", circle(0.07, "#FF8C8C99"), pos=(0.3, -0.18)),
        part("Mouth", ellipse(0.14, 0.08, MOUTH, outlineColor=INK, outlineWidth=0.018), pos=(0, -0.24)),
        part("Crumb1", circle(0.022, "#C98A4B"), pos=(0.12, -0.34)),
        part("Crumb2", circle(0.016, "#C98A4B"), pos=(-0.1, -0.36)),
        hearts,
    ])


def face_charred():
    def puff(name, x, r, phase):
        return rising(name, x, 0.62, x + 0.12, 1.15, phase, 1.6, [part("P", circle(r, "#8E8792CC"))], fade=True)
    return obj("Charred", [animation([_blink(path="Eyes", period=2.0)])], [
        # Soot over the shirt and legs, the head, then the frizzled hair.
        part("SootBody", rbox(0.8, 0.74, 0.3, "#2B2228A0"), pos=(0, -0.71)),
        part("Soot", circle(0.53, "#4E4349")),
        part("SootSpot1", circle(0.12, "#6A5E65"), pos=(-0.2, 0.22)),
        part("SootSpot2", circle(0.08, "#6A5E65"), pos=(0.28, -0.28)),
        obj("Frizz", children=[part(f"F{i}", circle(rr, "#2F272C"), pos=(x, y)) for i, (x, y, rr) in enumerate(
            [(-0.42, 0.3, 0.13), (-0.3, 0.48, 0.15), (-0.1, 0.58, 0.16), (0.12, 0.58, 0.16), (0.32, 0.47, 0.15),
             (0.44, 0.3, 0.12)])]),
        obj("Eyes", children=[
            part("WhiteL", circle(0.085, "#FFFFFF"), pos=(-0.18, 0.0)),
            part("WhiteR", circle(0.085, "#FFFFFF"), pos=(0.18, 0.0)),
            part("DotL", circle(0.025, INK), pos=(-0.18, 0.0)),
            part("DotR", circle(0.025, INK), pos=(0.18, 0.0)),
        ]),
        part("Mouth", ellipse(0.16, 0.09, "#1E181C"), pos=(0, -0.24),
             children=[part("Tooth", rbox(0.05, 0.035, 0.01, "#FFFFFF"), pos=(0.025, 0.02))]),
        puff("Smoke1", -0.2, 0.09, 0.0),
        puff("Smoke2", 0.15, 0.11, 0.33),
        puff("Smoke3", 0.0, 0.07, 0.66),
    ])


def faces():
    return [face_idle(), face_drown(), face_hungry(), face_clear(), face_damage(), face_eating(), face_charred()]


def alert_bubble():
    # "!" above the Boy while the stage waits for the first line.
    return obj("Alert", [animation([track("Scale", [key(0, [1, 1, 1]), key(0.35, [1.12, 1.12, 1]),
                                                     key(0.7, [1, 1, 1])])])], [
        part("Tail", poly([(-0.06, -0.14), (0.1, -0.16), (-0.12, -0.32)], "#FFFFFF", outlineColor=INK,
                          outlineWidth=0.02)),
        part("Bubble", circle(0.22, "#FFFFFF", outlineColor=INK, outlineWidth=0.025)),
        part("Bar", rbox(0.07, 0.2, 0.035, "#FF5A5F"), pos=(0, 0.04)),
        part("Dot", circle(0.04, "#FF5A5F"), pos=(0, -0.12)),
    ], pos=(-0.78, 1.2))


def art():
    head = obj("Head", [comp("PlayerFaceView", _faceObjects=[f"Art/Head/{f}" for f in FACES]),
                        circle(0.52, SKIN, outlineColor=INK, outlineWidth=0.035)], [
        part("EarL", circle(0.09, SKIN, outlineColor=INK, outlineWidth=0.03), pos=(-0.5, -0.04)),
        part("EarR", circle(0.09, SKIN, outlineColor=INK, outlineWidth=0.03), pos=(0.5, -0.04)),
        part("Face", circle(0.5, SKIN)),
        part("Hair", arc(0.55, 0, 8, 172, HAIR), pos=(0, 0.05)),
        part("Fringe", ellipse(0.5, 0.2, HAIR), pos=(0.12, 0.36), rot=-12),
        part("Tuft", ellipse(0.16, 0.26, HAIR), pos=(-0.06, 0.6), rot=20),
        *[dict(f, active=False) if f["name"] != "Idle" else f for f in faces()],
    ], pos=(0, 0.55))
    body = obj("Body", children=[
        part("Shirt", rbox(0.78, 0.72, 0.3, SHIRT, outlineColor=SHIRT_DARK, outlineWidth=0.03), pos=(0, -0.16)),
        part("Collar", arc(0.2, 0.12, 200, 340, "#FFFFFF"), pos=(0, 0.2)),
        part("Pocket", rbox(0.16, 0.14, 0.04, "#FFFFFF55"), pos=(0.16, -0.2)),
        part("Star", star(5, 0.08, 0.035, "#FFE066"), pos=(-0.15, -0.12)),
    ])
    arm = lambda name, x, rot: part(name, rbox(0.17, 0.44, 0.085, SHIRT, outlineColor=SHIRT_DARK, outlineWidth=0.025),
                                    pos=(x, -0.14), rot=rot,
                                    children=[part("Hand", circle(0.1, SKIN, outlineColor=INK, outlineWidth=0.025),
                                                   pos=(0, -0.24))])
    return obj("Art", [comp("PlayerBodyView", _rigidbody=".",
                            _PhysicsMaterialList=["Physics/PlayerLow", "Physics/PlayerMiddle", "Physics/PlayerHigh"]),
                       # Breathing, started at a random point of its cycle so Boys side by side differ.
                       comp("Animator", defaultState="Idle", parameters=[{"name": "IdleOffset"}], states=[{
                           "name": "Idle", "cycleOffsetParameter": "IdleOffset", "behaviours": ["IdleCycleSetter"],
                           "clip": {"tracks": [
                               track("Position", [key(0, [0, 0.55]), key(0.7, [0, 0.59]), key(1.4, [0, 0.55])],
                                     path="Head"),
                               track("Position", [key(0, [0, 0]), key(0.7, [0, 0.02]), key(1.4, [0, 0])],
                                     path="Body")]}}])], [
        arm("ArmL", -0.42, -14),
        arm("ArmR", 0.42, 14),
        part("LegL", rbox(0.2, 0.42, 0.09, INK), pos=(-0.16, -0.52)),
        part("LegR", rbox(0.2, 0.42, 0.09, INK), pos=(0.16, -0.52)),
        part("ShoeL", ellipse(0.26, 0.13, "#E8E2D8", outlineColor=INK, outlineWidth=0.02), pos=(-0.19, -0.7)),
        part("ShoeR", ellipse(0.26, 0.13, "#E8E2D8", outlineColor=INK, outlineWidth=0.02), pos=(0.19, -0.7)),
        body,
        head,
        alert_bubble(),
    ], scale=ART_SCALE)


def boy():
    s = ART_SCALE
    return obj("Boy", [
        comp("Rigidbody2D", bodyType="Dynamic", mass=1, freezeRotation=True, angularDrag=0.05),
        comp("CapsuleCollider2D", size=[0.62 * s / 0.8, 0.86 * s / 0.8], offset=[0, -0.16 * s / 0.8]),
        comp("PlayerHitDetect2DView", _rigidbody="."),
        comp("PlayerPlayStart2DView", _rigidbody=".", _Mass=1, _hideObjects=["Art/Alert"]),
        comp("PlayerIdleView", _playerFaceView="Art/Head"),
        comp("PlayerClearView", _faceView="Art/Head"),
        comp("PlayerDead2DView", _needDisableColliders=["HeadHit"], _DeadSe="BoyDead", _faceView="Art/Head"),
        comp("PlayerHitEffectView", _ClashParticleTemplates=["Particles/Clash"],
             _ExplosionParticleTemplates=["Particles/Explosion"], _BloodParticleTemplates=["Particles/Blood"]),
    ], [
        obj("HeadHit", [comp("CircleCollider2D", radius=0.43 * s / 0.8)], pos=(0, 0.46 * s / 0.8)),
        art(),
    ], tag="Player")
