"""The stages, in play order, with their reference strokes."""

from kit import INK, circle, comp, ellipse, nested, obj, part, pline, rbox, to_world
import props as P

GROUND = -4.6
BOY_HALF = 0.59  # from the Boy's origin down to his soles


def start(x, y_feet):
    """The Boy's start marker; the ghost shows the place while editing and goes at run time."""
    ghost = obj("Ghost", children=[part("Body", rbox(0.8, 1.5, 0.4, "#FFFFFF55", outlineColor="#3A334055",
                                                      outlineWidth=0.03), pos=(0, 0.16))])
    return obj("PlayerStart", [comp("PlayerPositionView", _dummyObject="PlayerStart/Ghost")], [ghost],
               pos=(x, y_feet + BOY_HALF))


def guide(stroke):
    pts = [to_world(x, y) for x, y in stroke]
    return obj("Guide", children=[part("Dots", pline(pts, 0.06, "#FFFFFF88"))], active=False)


def stage(no, children, stroke):
    root = obj(f"Stage{no}", [comp("StageView", _guideLineObject="Guide")],
               [*children, guide(stroke)])
    return root


def line(x0, y0, x1, y1, step=15):
    """A straight stroke in screen pixels, points about `step` apart."""
    import math
    n = max(1, int(math.hypot(x1 - x0, y1 - y0) / step))
    return [[round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n)] for i in range(n + 1)]


def polyline(*pts, step=15):
    out = []
    for a, b in zip(pts, pts[1:]):
        seg = line(*a, *b, step=step)
        out += seg if not out else seg[1:]
    return out


# ---- the stages ----

def stage1():
    """Shelter: a bomb hangs over the Boy between two pillars; a line across the pillars stops it."""
    boy_x = 1.0
    kids = [
        P.pillar("PillarL", boy_x - 1.05, -2.3, GROUND),
        P.pillar("PillarR", boy_x + 1.05, -2.3, GROUND),
        start(boy_x, GROUND),
        nested("Traps/Bomb", "Bomb", pos=(boy_x, 3.6)),
    ]
    stroke = line(375 + 100 * (boy_x - 1.6), 667 + 100 * -1.9, 375 + 100 * (boy_x + 1.6), 667 + 100 * -1.9)
    return dict(no=1, location=0, stage=stage(1, kids, stroke), stroke=stroke,
                title="Shelter", about="A bomb hangs over the Boy between two pillars: bridge the pillars.")


STAGES = [stage1]


def build():
    return [f() for f in STAGES]
