"""Building blocks of a stage: its root, the Boy's start marker, the guide, strokes in design px."""

from kit import comp, nested, obj, part, pline, rbox, to_world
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
    """The reference drawn faintly; `stroke` may be a list of strokes, one dotted line each."""
    strokes = stroke if stroke and isinstance(stroke[0][0], list) else [stroke]
    dots = [part("Dots" if i == 0 else f"Dots{i + 1}", pline([to_world(x, y) for x, y in s], 0.06, "#FFFFFF88"))
            for i, s in enumerate(strokes)]
    return obj("Guide", children=dots, active=False)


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
