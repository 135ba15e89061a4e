"""Particle effect templates: hits on the Boy, the bomb's blast, the food's sparkle, confetti."""

from kit import comp, obj


def burst(name, *, count, lifetime, speed, color0, color1="#FFFFFF00", palette=None, shape="Circle",
          size=(0.2, 0.0), gravity=0.0, drag=0.0, spread=360, direction=90, spin=0, seed=1,
          order=30, emit_radius=0.0, lifetime_spread=0.3, size_spread=0.3):
    """One burst, played by code (never on its own)."""
    fields = dict(count=count, lifetime=lifetime, lifetimeSpread=lifetime_spread, speed=list(speed),
                  direction=direction, spread=spread, gravity=gravity, drag=drag, emitRadius=emit_radius,
                  startSize=size[0], endSize=size[1], sizeSpread=size_spread, startColor=color0,
                  endColor=color1, shape=shape, spin=spin, seed=seed, playOnAwake=False,
                  sortingOrder=order)
    if palette:
        fields["palette"] = palette
    return obj(name, [comp("ParticleSystem", **fields)])


def effect(name, parts, life=3.0):
    """A template that removes itself once its bursts are over."""
    return obj(name, [comp("AutoDestoryView", _LifeTime=life)], parts)


def clash():
    return effect("Clash", [
        burst("Stars", count=9, lifetime=0.55, speed=(2.5, 4.5), color0="#FFFFFF", color1="#FFE06600",
              palette=["#FFE066", "#FFFFFF", "#FFC93C"], shape="Star", size=(0.32, 0.1), drag=3.0, spin=360,
              seed=3),
        burst("Puff", count=6, lifetime=0.4, speed=(0.6, 1.4), color0="#FFFFFFDD", color1="#FFFFFF00",
              size=(0.34, 0.5), drag=2.0, seed=5),
    ], life=1.5)


def blood():
    # Cartoon drops: round, bright and quickly gone.
    return effect("Blood", [
        burst("Drops", count=16, lifetime=0.8, speed=(1.8, 4.2), color0="#E8344A", color1="#B0182C00",
              palette=["#FF4D5E", "#E02E44", "#FF7A88"], size=(0.2, 0.08), gravity=9.0, spread=160,
              direction=90, seed=7),
        burst("Sting", count=5, lifetime=0.35, speed=(2.0, 3.0), color0="#FFFFFF", color1="#FFFFFF00",
              shape="Star", size=(0.26, 0.0), drag=4.0, seed=9),
    ], life=1.5)


def explosion_parts(seed=11, order=30):
    return [
        burst("Flash", count=1, lifetime=0.18, speed=(0, 0), color0="#FFF6C8", color1="#FFD05A00",
              size=(1.2, 2.6), seed=seed, order=order + 1, lifetime_spread=0, size_spread=0),
        burst("Fire", count=22, lifetime=0.6, speed=(2.0, 5.5), color0="#FFE066", color1="#FF5A1F00",
              palette=["#FFD23F", "#FF9F1C", "#FF6B35", "#FFFFFF"], size=(0.5, 0.15), drag=3.5,
              seed=seed + 1, order=order + 2),
        burst("Smoke", count=12, lifetime=1.3, speed=(0.6, 1.8), color0="#6B6470CC", color1="#9A94A000",
              size=(0.45, 1.0), gravity=-1.2, drag=1.5, seed=seed + 2, order=order),
        burst("Sparks", count=14, lifetime=0.7, speed=(4.0, 7.0), color0="#FFFFFF", color1="#FFB34700",
              shape="Star", size=(0.18, 0.05), gravity=6.0, drag=1.0, spin=540, seed=seed + 3,
              order=order + 3),
    ]


def explosion():
    return effect("Explosion", explosion_parts(), life=2.5)


def yum():
    return effect("Yum", [
        burst("Hearts", count=7, lifetime=1.1, speed=(1.0, 2.2), color0="#FF6F8A", color1="#FF6F8A00",
              palette=["#FF6F8A", "#FF9EB5"], shape="Star", size=(0.3, 0.2), gravity=-1.5, drag=1.2,
              spread=100, seed=13),
        burst("Crumbs", count=10, lifetime=0.6, speed=(1.5, 3.0), color0="#FFFFFF", color1="#FFFFFF00",
              palette=["#FFCE3A", "#FFFFFF", "#8FE37A"], size=(0.14, 0.04), gravity=5, drag=1.5, seed=17),
    ], life=2.0)


def confetti(name, direction, seed, pos, count=40, speed=(6.0, 10.5)):
    return obj(name, [comp("ParticleSystem", count=count, lifetime=2.8, lifetimeSpread=0.3, speed=list(speed),
                           direction=direction, spread=34, gravity=7.0, drag=1.1, startSize=0.22,
                           endSize=0.16, sizeSpread=0.4, startColor="#FFFFFF", endColor="#FFFFFF00",
                           shape="Square", spin=420, seed=seed, playOnAwake=False, sortingOrder=60,
                           palette=["#FF6F8A", "#FFCE3A", "#5AB8FF", "#7ED957", "#C59BFF", "#FF9F45"])],
               pos=pos)


def all_templates():
    return {"Particles/Clash.json": clash(), "Particles/Blood.json": blood(),
            "Particles/Explosion.json": explosion(), "Particles/Yum.json": yum()}
