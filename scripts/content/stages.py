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


def px(x, y):
    return [round(x * 100 + 375), round(y * 100 + 667)]


def wline(x0, y0, x1, y1, step=15):
    """A straight stroke between two world points."""
    return line(*px(x0, y0), *px(x1, y1), step=step)


def on_slope(top, low, x, lift=0.06):
    """Feet height on a slope at x."""
    t = (x - top[0]) / (low[0] - top[0])
    return top[1] + (low[1] - top[1]) * t + lift


HAND = (0.38, -0.3)  # the Boy's right hand from his origin


def hanging(boy_x, boy_y, color="#FF6F8A", side=1):
    """The Boy held in the air by a balloon, and his start marker. A hungry Boy holds it in his left
    hand (side -1), clear of his thought bubble."""
    return [start(boy_x, boy_y - BOY_HALF),
            P.balloon("Balloon", boy_x + HAND[0] * side, boy_y + HAND[1], color=color, side=side)]


def resting_on(top, low, x, radius):
    """Centre of a ball of `radius` lying on the slope's surface above x."""
    import math
    dx, dy = low[0] - top[0], low[1] - top[1]
    n = math.hypot(dx, dy)
    nx, ny = -dy / n, dx / n
    if ny < 0:
        nx, ny = -nx, -ny
    sx, sy = x, on_slope(top, low, x, 0.0)
    return (sx + nx * (radius + 0.03), sy + ny * (radius + 0.03))


def stage2():
    """Spike pit: the Boy hangs from a balloon over spikes; a line across the pit catches him."""
    kids = [
        P.ledge("LedgeL", -2.65, -1.9, 2.2, 2.7, style="grass"),
        P.ledge("LedgeR", 2.65, -1.9, 2.2, 2.7, style="grass"),
        P.spikes("Spikes", 0.0, GROUND, 9),
        *hanging(0.0, 0.9),
    ]
    stroke = wline(-1.9, -1.72, 1.9, -1.72)
    return dict(no=2, location=1, stage=stage(2, kids, stroke), stroke=stroke,
                title="Spike pit", about="The Boy's balloon lets go over a bed of spikes: bridge the pit to catch him.")


def stage3():
    """Splash: the balloon lets go over a pond; a line from the bank to the stone post keeps him dry."""
    kids = [
        P.ledge("Bank", -2.75, -1.7, 2.0, 2.9, style="grass"),
        P.water("Pond", -1.6, 3.4, GROUND, -2.3),
        P.pillar("Post", 2.1, -1.8, GROUND + 0.3, w=0.7, style="stone"),
        *hanging(0.25, 1.0, color="#5AB8FF"),
    ]
    stroke = wline(-2.2, -1.52, 2.3, -1.62)
    return dict(no=3, location=2, stage=stage(3, kids, stroke), stroke=stroke,
                title="Splash", about="The balloon lets go over a pond: lay a line from the bank to the post.")


def stage4():
    """Snack: the hungry Boy waits while the apple drops into a mug; a ramp rolls it to him instead."""
    kids = [
        P.tree("Tree", 3.35, GROUND, h=6.6, canopy=1.1),
        nested("Props/Cup", "Cup", pos=(2.55, GROUND)),
        nested("Items/Apple", "Apple", pos=(2.5, 1.4)),
        start(-2.4, GROUND),
    ]
    stroke = wline(3.2, 0.5, -1.7, -3.9)
    return dict(no=4, location=3, stage=stage(4, kids, stroke), stroke=stroke,
                title="Snack", about="The apple falls into a mug: draw a ramp that rolls it to the hungry Boy.")


def stage5():
    """Umbrella: a spiked ball drops on the Boy; a sloping roof from the wall to the low block sheds it."""
    kids = [
        P.ledge("Wall", -1.9, -1.3, 1.6, 3.3, style="stone"),
        P.ledge("Block", 1.75, -3.35, 0.8, 1.25, style="crate"),
        start(0.3, GROUND),
        nested("Traps/SpikeBall", "SpikeBall", pos=(0.15, 4.0)),
    ]
    stroke = wline(-1.6, -1.12, 1.95, -3.15)
    return dict(no=5, location=0, stage=stage(5, kids, stroke), stroke=stroke,
                title="Umbrella", about="A spiked ball drops on the Boy: slope a roof from the wall to the block.")


def stage6():
    """Picnic by the pond: the apple drops off the ice towards the water unless a bridge leads it across."""
    top, low = (3.75, -0.2), (2.8, -0.85)
    kids = [
        P.ledge("BankL", -2.6, -2.0, 2.4, 2.6, style="grass"),
        P.water("Pond", -1.2, 1.6, GROUND, -2.35),
        P.ledge("BankR", 2.85, -1.6, 1.8, 3.0, style="grass"),
        P.pillar("SlidePost", 3.5, -0.45, -1.6, w=0.35, style="stone"),
        P.ice_slope("Slide", *top, *low, h=0.25),
        nested("Items/Apple", "Apple", pos=resting_on(top, low, 3.45, 0.27)),
        start(-2.5, -2.0),
    ]
    stroke = wline(2.55, -1.45, -1.95, -1.85)
    return dict(no=6, location=1, stage=stage(6, kids, stroke), stroke=stroke,
                title="Picnic", about="The apple drops towards the pond: bridge the water so it rolls to the hungry Boy.")


def stage7():
    """Last bite: the hungry Boy drops over spikes; one bridge catches him and brings the apple."""
    top, low = (3.75, -0.6), (2.6, -1.55)
    kids = [
        P.ledge("LedgeL", -2.6, -1.85, 2.4, 2.75, style="grass"),
        P.ledge("LedgeR", 2.7, -1.6, 2.2, 3.0, style="grass"),
        P.ice_slope("Slide", *top, *low, h=0.4),
        P.spikes("Spikes", 0.1, GROUND, 8),
        nested("Items/Apple", "Apple", pos=resting_on(top, low, 3.4, 0.27)),
        *hanging(-0.3, 0.9, color="#FFCE3A", side=-1),
    ]
    stroke = wline(2.35, -1.43, -2.3, -1.68)
    return dict(no=7, location=3, stage=stage(7, kids, stroke), stroke=stroke,
                title="Last bite", about="The hungry Boy drops over spikes: one bridge must catch him and bring the apple.")


def stage8():
    """Storm: a bomb above, a pond below; one bracket-shaped line both roofs and catches the Boy."""
    kids = [
        P.ledge("BankL", -2.75, -1.8, 2.0, 2.8, style="grass"),
        P.water("Pond", -1.6, 1.7, GROUND, -2.3),
        P.ledge("BankR", 2.8, -1.8, 1.9, 2.8, style="grass"),
        *hanging(0.0, 0.2, color="#C59BFF"),
        nested("Traps/Bomb", "Bomb", pos=(0.0, 4.6)),
    ]
    stroke = polyline(px(-2.3, -1.62), px(2.35, -1.62), px(2.35, 1.45), px(-1.3, 1.9))
    return dict(no=8, location=2, stage=stage(8, kids, stroke), stroke=stroke,
                title="Storm", about="A bomb above and a pond below: one bracket of a line roofs and catches the Boy.")


STAGES = [stage1, stage2, stage3, stage4, stage5, stage6, stage7, stage8]


def build():
    return [f() for f in STAGES]
