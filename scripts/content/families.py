"""Stage families: each builds one stage from a few numbers, with its reference stroke. A family is a
puzzle idea (shelter from a bomb, bridge a pit, roll the food to him, ...); the numbers set where
things stand and how tight the answer is. All positions are world units (100 design px each), the
ground's top at GROUND; `mirror` flips a stage left to right."""

import math

from kit import comp, nested, obj
import props as P
from stages import BOY_HALF, GROUND, HAND, px, polyline, resting_on, stage, start

HEAD = 1.45  # the Boy's height from his soles


class Mirror:
    def __init__(self, on):
        self.s = -1.0 if on else 1.0

    def x(self, x):
        return x * self.s

    def pt(self, x, y):
        return (x * self.s, y)


def _pos_flip(o, m):
    """Mirrors a built object's x (its children follow their parent)."""
    t = o.get("transform")
    if t and "position" in t:
        t["position"][0] = round(t["position"][0] * m.s, 3)
    return o


def hang(m, bx, by, color, side=1):
    """The Boy held up by a balloon (his hand at the side away from a thought bubble when hungry)."""
    side = side * int(m.s)
    return [start(m.x(bx), by - BOY_HALF),
            P.balloon("Balloon", m.x(bx) + HAND[0] * side, by + HAND[1], color=color, side=side)]


def wstroke(m, *pts):
    return polyline(*[px(*m.pt(x, y)) for x, y in pts])


def result(no, loc, kids, stroke, title, about, threats, faces, lethal):
    """`threats`: what reaches the Boy when the line misses; `faces`: faces he then shows in order;
    `lethal`: lost on the spot (else at the check)."""
    return dict(no=no, location=loc, stage=stage(no, kids, stroke), stroke=stroke, title=title, about=about,
                idle={"touched": threats, "faces": faces, "lethal": lethal})


# ---- shelter: a bomb over the Boy between two pillars; bridge the pillar tops ----

def shelter(no, loc, title, bx=0.6, gap=1.0, pillar=2.25, lift=0.5, bomb_dx=0.0, tilt=0.0, mirror=False,
            bombs=1):
    m = Mirror(mirror)
    top_l, top_r = GROUND + pillar, GROUND + pillar + tilt
    kids = [P.pillar("PillarL", m.x(bx - gap), top_l, GROUND), P.pillar("PillarR", m.x(bx + gap), top_r, GROUND),
            start(m.x(bx), GROUND)]
    hi = max(top_l, top_r)
    for i in range(bombs):
        dx = bomb_dx + (i - (bombs - 1) / 2) * 0.8
        kids.append(nested("Traps/Bomb", f"Bomb{i + 1}" if bombs > 1 else "Bomb",
                           pos=(m.x(bx + dx), hi + lift + 0.38 + i * 0.1)))
    y0, y1 = top_l + 0.28, top_r + 0.28
    stroke = wstroke(m, (bx - gap - 0.35, y0), (bx + gap + 0.35, y1))
    return result(no, loc, kids, stroke, title, "A bomb hangs just over the pillars: bridge their tops.",
                  ["Bomb (Trap)"] if bombs == 1 else ["Bomb1 (Trap)"], ["Idle", "Charred"], True)


# ---- pit: the Boy's balloon lets go over spikes or water; bridge the banks under him ----

def pit(no, loc, title, kind="spikes", left=-1.0, right=1.0, bank=-1.9, drop=0.55, bx=0.0, step=0.0,
        mirror=False, color="#FF6F8A"):
    m = Mirror(mirror)
    wl, wr = 3.75 + left, 3.75 - right  # bank widths out to the screen edges
    kids = [P.ledge("BankL", m.x(left - wl / 2), bank, wl, bank - GROUND, style="grass"),
            P.ledge("BankR", m.x(right + wr / 2), bank + step, wr, bank + step - GROUND, style="grass")]
    if kind == "spikes":
        n = max(2, int((right - left) / 0.36))
        kids.append(P.spikes("Spikes", m.x((left + right) / 2), GROUND, n))
        threat, faces, lethal = "Spikes (Trap)", ["Idle", "Damage"], True
    else:
        kids.append(P.water("Pond", m.x(left) if not mirror else m.x(right), m.x(right) if not mirror else m.x(left),
                            GROUND, bank - 0.45))
        threat, faces, lethal = "Water (Trap)", ["Idle", "Drown"], False
    feet = max(bank, bank + step) + drop
    kids += hang(m, bx, feet + BOY_HALF, color)
    stroke = wstroke(m, (left - 0.4, bank + 0.29), (right + 0.4, bank + step + 0.29))
    return result(no, loc, kids, stroke, title, "The balloon lets go over the pit: bridge the banks under him.",
                  [threat], faces, lethal)


# ---- snack: the apple drops from a tree into a mug; a ramp rolls it to the hungry Boy instead ----

def snack(no, loc, title, tree_x=3.35, apple_y=1.4, boy_x=-2.4, mirror=False, cup=True, catcher_x=None, perch=0.35,
          foot=(0.7, 0.6), rock=False):
    """`perch`: the Boy stands on a block this high, so a line that merely lies on the mug slopes away
    from him; `foot`: where the ramp ends, from his feet; `rock`: a boulder by the mug that a flat
    line drawn low across the mug stops at (ink runs on through the mug's thin walls). The rock also
    stops a ramp that slips off its top, so only stages whose ramp holds can take it."""
    m = Mirror(mirror)
    feet = GROUND + perch
    ax = tree_x - 0.85
    kids = [P.tree("Tree", m.x(tree_x), GROUND, h=6.6, canopy=1.1, branch=-0.9 * m.s)]
    cx = catcher_x if catcher_x is not None else ax + 0.05
    if cup:
        kids.append(nested("Props/Cup", "Cup", pos=m.pt(cx, GROUND)))
    else:
        kids.append(P.water("Pond", *sorted((m.x(cx - 0.75), m.x(cx + 0.75))), GROUND, GROUND + 0.8))
    if perch:
        # Wide enough on his mug side for the ramp's foot to rest on it.
        kids.append(P.ledge("Perch", m.x(boy_x + 0.3), feet, 1.9, perch, style="stone"))
        end = (boy_x + foot[0], feet + foot[1])
    else:
        end = (boy_x + 0.7, feet + 0.7)
    if rock:
        kids.append(P.ledge("Rock", m.x(cx - 1.15), GROUND + 1.0, 0.5, 1.0, style="stone"))
    kids += [nested("Items/Apple", "Apple", pos=m.pt(ax, apple_y)), start(m.x(boy_x), feet)]
    stroke = wstroke(m, (ax + 0.7, apple_y - 0.9), end)
    return result(no, loc, kids, stroke, title, "The apple falls into a mug: draw a ramp that rolls it to him.",
                  [], ["HungryIdle"], False)


# ---- feed: the apple rolls off an ice slide into a mug; a ramp brings it to the hungry Boy ----

def feed(no, loc, title, boy_x=-2.4, boy_y=GROUND, slide_top=(3.75, 0.3), slide_low=(2.7, -0.5),
         catcher="cup", ramp_end=None, mirror=False, ledge=None):
    m = Mirror(mirror)
    kids = [P.pillar("SlidePost", m.x(slide_top[0] - 0.25), slide_top[1] - 0.25, GROUND, w=0.35, style="stone"),
            P.ice_slope("Slide", *m.pt(*slide_top), *m.pt(*slide_low), h=0.3) if not mirror else
            P.ice_slope("Slide", *m.pt(*slide_low), *m.pt(*slide_top), h=0.3)]
    ax = slide_top[0] - 0.35
    apple = resting_on(slide_top, slide_low, ax, 0.27)
    kids.append(nested("Items/Apple", "Apple", pos=m.pt(*apple)))
    lx = slide_low[0] - 0.6
    if catcher == "cup":
        kids.append(nested("Props/Cup", "Cup", pos=m.pt(lx, GROUND)))
    elif catcher == "water":
        kids.append(P.water("Pond", *sorted((m.x(lx - 0.9), m.x(lx + 0.9))), GROUND, GROUND + 0.9))
    elif catcher == "spikes":
        kids.append(P.spikes("Spikes", m.x(lx), GROUND, 5))
    if ledge:
        lx0, lw = ledge
        kids.append(P.ledge("Ledge", m.x(lx0), boy_y, lw, boy_y - GROUND, style="wood"))
    kids.append(start(m.x(boy_x), boy_y))
    end = ramp_end or (boy_x + 0.7, boy_y + 0.45)
    stroke = wstroke(m, (slide_low[0] - 0.05, slide_low[1] - 0.35), end)
    return result(no, loc, kids, stroke, title, "The apple rolls off the ice: draw a ramp that brings it to him.",
                  [], ["HungryIdle"], False)


# ---- umbrella: a spiked ball drops on the Boy; slope a roof from the wall to the block ----

def umbrella(no, loc, title, bx=0.3, wall_x=-1.9, wall_top=-1.3, block_x=1.75, block_top=-3.35, ball_y=0.9,
             mirror=False):
    m = Mirror(mirror)
    x0, y0, x1, y1 = wall_x + 0.3, wall_top + 0.18, block_x + 0.2, block_top + 0.2
    roof = y0 + (y1 - y0) * (bx - 0.1 - x0) / (x1 - x0)
    kids = [P.ledge("Wall", m.x(wall_x), wall_top, 1.6, wall_top - GROUND, style="stone"),
            P.ledge("Block", m.x(block_x), block_top, 0.8, block_top - GROUND, style="crate"),
            start(m.x(bx), GROUND),
            nested("Traps/SpikeBall", "SpikeBall", pos=m.pt(bx - 0.1, roof + ball_y + 0.46))]
    stroke = wstroke(m, (x0, y0), (x1, y1))
    return result(no, loc, kids, stroke, title, "A spiked ball drops on him: slope a roof from the wall to the block.",
                  ["SpikeBall (Trap)"], ["Idle", "Damage"], True)


# ---- catch and feed: he drops over spikes; one bridge catches him and brings the apple ----

def catch_feed(no, loc, title, left=-1.4, right=1.4, bank=-1.85, drop=0.55, bx=-0.3, slide_h=0.3, mirror=False,
               kind="spikes"):
    m = Mirror(mirror)
    wl, wr = 3.75 + left, 3.75 - right
    # The slide ends well above the bank, so the bridge passes under its foot.
    top, low = (3.75, bank + 1.5), (right + 0.35, bank + 0.85)
    kids = [P.ledge("BankL", m.x(left - wl / 2), bank, wl, bank - GROUND, style="grass"),
            P.ledge("BankR", m.x(right + wr / 2), bank + 0.25, wr, bank + 0.25 - GROUND, style="grass"),
            P.ice_slope("Slide", *m.pt(*top), *m.pt(*low), h=slide_h) if not mirror else
            P.ice_slope("Slide", *m.pt(*low), *m.pt(*top), h=slide_h)]
    if kind == "spikes":
        kids.append(P.spikes("Spikes", m.x((left + right) / 2), GROUND, max(2, int((right - left) / 0.36))))
        threat, faces = "Spikes (Trap)", ["HungryIdle", "Damage"]
    else:
        kids.append(P.water("Pond", *sorted((m.x(left), m.x(right))), GROUND, bank - 0.45))
        threat, faces = "Water (Trap)", ["HungryIdle", "Drown"]
    kids.append(nested("Items/Apple", "Apple", pos=m.pt(*resting_on(top, low, 3.4, 0.27))))
    kids += hang(m, bx, bank + drop + BOY_HALF, "#FFCE3A", side=-1)
    stroke = wstroke(m, (right + 0.75, bank + 0.54), (left - 0.35, bank + 0.26))
    return result(no, loc, kids, stroke, title, "He drops over the pit: one bridge must catch him and bring the apple.",
                  [threat], faces, kind == "spikes")


# ---- storm: a bomb above and a pond below; one bracket roofs and catches him ----

def storm(no, loc, title, left=-1.6, right=1.7, bank=-1.8, bx=0.0, hang_y=0.2, bomb_y=4.6, mirror=False,
          kind="water", falling="bomb", color="#C59BFF"):
    m = Mirror(mirror)
    wl, wr = 3.75 + left, 3.75 - right
    kids = [P.ledge("BankL", m.x(left - wl / 2), bank, wl, bank - GROUND, style="grass"),
            P.ledge("BankR", m.x(right + wr / 2), bank, wr, bank - GROUND, style="grass")]
    if kind == "water":
        kids.append(P.water("Pond", *sorted((m.x(left), m.x(right))), GROUND, bank - 0.5))
        threat = "Water (Trap)"
    else:
        kids.append(P.spikes("Spikes", m.x((left + right) / 2), GROUND, max(2, int((right - left) / 0.36))))
        threat = "Spikes (Trap)"
    kids += hang(m, bx, hang_y, color)
    if falling == "bomb":
        kids.append(nested("Traps/Bomb", "Bomb", pos=m.pt(bx, bomb_y)))
        above, above_face = "Bomb (Trap)", "Charred"
    else:
        kids.append(nested("Traps/SpikeBall", "SpikeBall", pos=m.pt(bx, bomb_y)))
        above, above_face = "SpikeBall (Trap)", "Damage"
    kids = [k for k in kids if k]
    roof = hang_y + 1.7
    stroke = wstroke(m, (left - 0.7, bank + 0.3), (right + 0.65, bank + 0.3), (right + 0.65, roof - 0.45),
                     (left + 0.3, roof))
    what = "A bomb" if falling == "bomb" else "A spiked ball"
    # Over water he drowns first and the falling trap finishes it; over spikes they end it at once.
    return result(no, loc, kids, stroke, title, what + " above, a pit below: one bracket of a line roofs and catches him.",
                  [threat, above] if kind == "water" else [threat],
                  ["Idle", "Drown", above_face] if kind == "water" else ["Idle", "Damage"], True)


# ---- box: bees from both sides, a bomb above, a pond below; only a closed box saves him ----

def box(no, loc, title, left=-1.6, right=1.7, bank=-1.8, bx=0.0, hang_y=0.2, bomb_y=4.4, hive_y=-0.9, bees=8,
        mirror=False, color="#C59BFF"):
    from attackers import swarm

    m = Mirror(mirror)
    wl, wr = 3.75 + left, 3.75 - right
    kids = [P.ledge("BankL", m.x(left - wl / 2), bank, wl, bank - GROUND, style="grass"),
            P.ledge("BankR", m.x(right + wr / 2), bank, wr, bank - GROUND, style="grass"),
            P.water("Pond", *sorted((m.x(left), m.x(right))), GROUND, bank - 0.5)]
    kids += hang(m, bx, hang_y, color)
    kids.append(nested("Traps/Bomb", "Bomb", pos=m.pt(bx, bomb_y)))
    # The hives sit outside the box's walls, one each side, so a wall on one side alone lets bees in.
    kids += swarm("HiveL", m.x(-3.2), hive_y, bees, -1, 7, speed=4.0)
    kids += swarm("HiveR", m.x(3.2), hive_y, bees, 1, 8, speed=4.0)
    roof = hang_y + 1.25
    x0, x1, floor = left - 0.55, right + 0.55, bank + 0.3
    stroke = wstroke(m, (x0, roof), (x0, floor), (x1, floor), (x1, roof), (x0 + 0.35, roof))
    return result(no, loc, kids, stroke, title, "Bees from both sides, a bomb above, a pond below: shut him in a box.",
                  # He drowns first; a bee's sting ends it.
                  ["Water (Trap)", "Bee (Trap)"], ["Idle", "Drown", "Damage"], True)


# ---- fence: a ramp rolls the apple to him, and a fence at its top stops the spiked ball ----

def fence(no, loc, title, tree_x=2.5, apple_y=2.6, boy_x=-2.4, perch=0.35, fence_h=1.9, slide=(-0.6, -1.9),
          mirror=False):
    """The ramp is drawn lying on the mug, so it stays where it is drawn; the ball leaves the ice low
    enough to hit the fence, and lands on the ramp when there is none."""
    m = Mirror(mirror)
    feet = GROUND + perch
    # The apple hangs well left of the fence, which slides a little down the mug as the ramp settles.
    ax = tree_x - 1.7
    top = (tree_x - 0.1, GROUND + 1.5)
    kids = [P.tree("Tree", m.x(tree_x), GROUND, h=5.8, canopy=1.0, branch=-1.75 * m.s),
            nested("Props/Cup", "Cup", pos=m.pt(ax + 0.05, GROUND)),
            P.ledge("Perch", m.x(boy_x + 0.3), feet, 1.9, perch, style="stone"),
            # The fence's foot rests on a post, so a ball striking it cannot tip the ramp off the perch.
            P.pillar("Post", m.x(top[0]), top[1] - 0.3, GROUND, w=0.6)]
    s0, s1 = (3.8, slide[0]), (top[0] + 0.55, slide[1])
    kids.append(P.ice_slope("Slide", *m.pt(*s0), *m.pt(*s1), h=0.3) if not mirror else
                P.ice_slope("Slide", *m.pt(*s1), *m.pt(*s0), h=0.3))
    kids.append(nested("Traps/SpikeBall", "SpikeBall", pos=m.pt(*resting_on(s0, s1, s0[0] - 0.45, 0.46))))
    kids += [nested("Items/Apple", "Apple", pos=m.pt(ax, apple_y)), start(m.x(boy_x), feet)]
    stroke = wstroke(m, (top[0], top[1] + fence_h), top, (boy_x + 0.7, feet + 0.3))
    return result(no, loc, kids, stroke, title,
                  "A spiked ball rolls off the ice: one line must fence it off and ramp the apple to him.",
                  [], ["HungryIdle"], False)


# ---- apart: a wall to the top of the screen parts the Boy from his food; two lines, one each side ----

def apart(no, loc, title, kind="bomb", bx=-1.3, wall_x=0.0, gap=0.7, mirror=False, color="#FF6F8A", slide_drop=0.25,
          pit=(-2.75, -1.0), bank=-1.9):
    """The Boy's side has its own threat (a bomb over him, or his balloon over spikes); the apple slides
    off the ice on the other side into a mug. Ink stops at the wall, so no one stroke serves both sides,
    and a stroke through the low gap under it lies in the apple's way. The threat comes at once, the
    apple slowly: shelter him first, then ramp the apple through the gap. (A pond rather than a mug:
    a mug's thin walls let a fast finger's stroke through.)"""
    m = Mirror(mirror)
    ww = 0.5
    face_l, face_r = wall_x - ww / 2, wall_x + ww / 2
    if kind == "bomb":
        floor = GROUND
        top = GROUND + 2.0
        kids = [P.pillar("PillarL", m.x(bx - 1.0), top, GROUND),
                P.ledge("Shelf", m.x(face_l - 0.3), top, 0.6, 0.3, style="wood"),
                start(m.x(bx), GROUND),
                nested("Traps/Bomb", "Bomb", pos=m.pt(bx, top + 0.55 + 0.38))]
        guard = wstroke(m, (bx - 1.35, top + 0.28), (face_l - 0.3, top + 0.28))
        threat, face = "Bomb (Trap)", "Charred"
        about = "A bomb over him, his apple beyond the wall: roof him first, then ramp the apple under the wall."
    else:
        floor = bank
        left, right = pit
        sill = bank - 0.25  # a step down from the gap, so the apple drops onto the bridge, not against it
        kids = [P.ledge("BankL", m.x((-3.75 + left) / 2), bank, left + 3.75, bank - GROUND, style="grass"),
                P.ledge("Sill", m.x((right + face_l) / 2), sill, face_l - right, sill - GROUND, style="stone"),
                P.spikes("Spikes", m.x((left + right) / 2), GROUND, max(2, int((right - left) / 0.36)))]
        kids += hang(m, bx, bank + 0.55 + BOY_HALF, color, side=-1)
        guard = wstroke(m, (left - 0.4, bank + 0.29), (face_l - 0.3, sill + 0.29))
        threat, face = "Spikes (Trap)", "Damage"
        about = "His balloon lets go over spikes, his apple is beyond the wall: bridge him first, then ramp the apple."
    # The wall reaches past the top of the screen; the gap under it lets the apple through, over a
    # doorstep no higher than a line is thick: the ramp slides down until its foot rests on it.
    step_h, step_r = 0.2, face_r + 0.35
    kids.append(P.ledge("Wall", m.x(wall_x), 6.9, ww, 6.9 - (floor + step_h + gap), style="stone"))
    if kind != "bomb":
        kids.append(P.ledge("FloorR", m.x((face_l + 3.75) / 2), floor, 3.75 - face_l, floor - GROUND, style="grass"))
    kids.append(P.ledge("Doorstep", m.x((face_l + step_r) / 2), floor + step_h, step_r - face_l, step_h, style="stone"))
    # Low and gentle: the apple leaves the ice slowly and drops into the pond, or on the ramp over it.
    s0, s1 = (face_r, floor + 2.6), (1.85, floor + 2.6 - slide_drop)
    kids.append(P.ice_slope("Slide", *m.pt(*s0), *m.pt(*s1), h=0.3) if not mirror else
                P.ice_slope("Slide", *m.pt(*s1), *m.pt(*s0), h=0.3))
    kids.append(nested("Items/Apple", "Apple", pos=m.pt(*resting_on(s0, s1, face_r + 0.3, 0.27))))
    pond, post_x, post_top = (1.9, 3.0), 3.3, floor + 1.3
    kids.append(P.water("Pond", *sorted((m.x(pond[0]), m.x(pond[1]))), floor, floor + 0.25))
    kids.append(P.pillar("Post", m.x(post_x), post_top, floor, w=0.5))
    # The ramp rests on the post and slides down until its foot meets the doorstep; the apple lands
    # between the two, so it cannot tip the ramp over a pivot.
    foot = (step_r + 0.3, floor + 0.3)
    top = (post_x, post_top + 0.3)
    k = (top[1] - foot[1]) / (top[0] - foot[0])
    # Drawn from its foot up, so that a finger that strays onto the post still leaves the lower ramp.
    ramp = polyline(*[px(*m.pt(x, y)) for x, y in (foot, (post_x + 0.3, top[1] + k * 0.3))], step=20)
    strokes = [guard, ramp]
    r = result(no, loc, kids, guard + ramp, title, about, [threat], ["HungryIdle", face], True)
    r["stage"] = stage(no, kids, strokes)
    r["strokes"] = [{"points": s, "after": 0.1} if i else {"points": s} for i, s in enumerate(strokes)]
    del r["stroke"]
    return r
