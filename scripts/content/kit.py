"""Small helpers for writing Inkguard content as JSON: objects, components, shapes."""

import json
import os

# The portrait design: 750 x 1334 px, an orthographic camera of size 6.67 shows 100 px per unit.
SCREEN_W, SCREEN_H = 750, 1334
PX_PER_UNIT = 100.0
HALF_W, HALF_H = SCREEN_W / 2 / PX_PER_UNIT, SCREEN_H / 2 / PX_PER_UNIT

INK = "#3A3340"


def r(v, nd=3):
    """Rounds floats (and lists of them) so the files stay readable."""
    if isinstance(v, float):
        v = round(v, nd)
        return int(v) if v == int(v) and abs(v) < 1e6 else v
    if isinstance(v, (list, tuple)):
        return [r(x, nd) for x in v]
    if isinstance(v, dict):
        return {k: r(x, nd) for k, x in v.items()}
    return v


def to_screen(x, y):
    return [r(x * PX_PER_UNIT + SCREEN_W / 2, 1), r(y * PX_PER_UNIT + SCREEN_H / 2, 1)]


def to_world(sx, sy):
    return [(sx - SCREEN_W / 2) / PX_PER_UNIT, (sy - SCREEN_H / 2) / PX_PER_UNIT]


def obj(name, components=(), children=(), pos=None, rot=None, scale=None, tag=None, layer=None,
        active=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is False:
        o["active"] = False
    t = {}
    if pos is not None:
        t["position"] = r(list(pos))
    if rot:
        t["rotationZ"] = r(rot)
    if scale is not None:
        t["scale"] = r(list(scale) if isinstance(scale, (list, tuple)) else [scale, scale, 1])
    if t:
        o["transform"] = t
    comps = [c for c in components if c]
    if comps:
        o["components"] = comps
    kids = [c for c in children if c]
    if kids:
        o["children"] = kids
    return o


def nested(template, name, pos=None, rot=None, scale=None, fields=None):
    o = {"template": template, "name": name}
    t = {}
    if pos is not None:
        t["position"] = r(list(pos))
    if rot:
        t["rotationZ"] = r(rot)
    if scale is not None:
        t["scale"] = r(list(scale) if isinstance(scale, (list, tuple)) else [scale, scale, 1])
    if t:
        o["transform"] = t
    if fields:
        o["fields"] = fields
    return o


def comp(type_, **fields):
    c = {"type": type_}
    c.update({k: r(v) for k, v in fields.items()})
    return c


def shape(kind, **fields):
    return comp("ShapeRenderer", shape=kind, **fields)


def circle(radius, color, **kw):
    return shape("Circle", radius=radius, color=color, **kw)


def ellipse(w, h, color, **kw):
    return shape("Ellipse", size=[w, h], color=color, **kw)


def box(w, h, color, **kw):
    return shape("Box", size=[w, h], color=color, **kw)


def rbox(w, h, radius, color, **kw):
    return shape("RoundedBox", size=[w, h], cornerRadius=radius, color=color, **kw)


def poly(points, color, **kw):
    return shape("Polygon", points=[r(list(p)) for p in points], color=color, **kw)


def pline(points, width, color, **kw):
    return shape("Polyline", points=[r(list(p)) for p in points], width=width, color=color, **kw)


def arc(radius, inner, start, end, color, **kw):
    return shape("Arc", radius=radius, innerRadius=inner, startAngle=start, endAngle=end, color=color, **kw)


def ring(radius, inner, color, **kw):
    return shape("Ring", radius=radius, innerRadius=inner, color=color, **kw)


def star(corners, radius, inner, color, **kw):
    return shape("Star", corners=corners, radius=radius, innerRadius=inner, color=color, **kw)


def part(name, renderer, pos=None, rot=None, scale=None, children=(), active=None, extra=()):
    """An object drawn by one renderer."""
    return obj(name, [renderer, *extra], children, pos=pos, rot=rot, scale=scale, active=active)


def key(t, value):
    return {"time": r(t), "value": r(list(value)) if isinstance(value, (list, tuple)) else value}


def ckey(t, color):
    return {"time": r(t), "color": color}


def track(prop, keys, path=None, interp="Smooth"):
    tr = {"property": prop, "interpolation": interp, "keys": keys}
    if path:
        tr["path"] = path
    return tr


def animation(tracks, wrap="Loop", auto=True):
    c = {"type": "Animation", "wrapMode": wrap, "clip": {"tracks": tracks}}
    if not auto:
        c["playAutomatically"] = False
    return c


# ---- writing ----

def _compact(v):
    return json.dumps(v, ensure_ascii=False, separators=(", ", ": "))


def _dump(v, indent, width=110):
    flat = _compact(v)
    if len(flat) + indent <= width or not isinstance(v, (list, dict)) or not v:
        return flat
    pad = " " * (indent + 2)
    if isinstance(v, list):
        # Lists of short lists (points) wrap several to a line.
        if all(isinstance(x, list) and all(not isinstance(y, (list, dict)) for y in x) for x in v):
            lines, cur = [], ""
            for x in v:
                s = _compact(x)
                if cur and len(cur) + len(s) + 2 + indent + 2 > width:
                    lines.append(cur + ",")
                    cur = s
                else:
                    cur = s if not cur else cur + ", " + s
            lines.append(cur)
            return "[\n" + "\n".join(pad + ln for ln in lines) + "\n" + " " * indent + "]"
        items = [pad + _dump(x, indent + 2, width) for x in v]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = []
    for k, x in v.items():
        head = pad + json.dumps(k) + ": "
        body = _dump(x, indent + 2, width)
        if "\n" not in body and len(head) + len(body) > width and isinstance(x, (list, dict)):
            body = _dump(x, indent + 2, len(head) + 1)
        items.append(head + body)
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def write(root, rel, data):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(_dump(data, 0) + "\n")
    return path
