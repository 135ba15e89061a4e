"""The campaign stages: each line is a family (see families.py) with its numbers, a location and a
title. A stage's file number is its place in CAMPAIGN; the order they are played in is ORDER."""

import families as F

BLUE, ORANGE, SKY, MOUNTAIN = 0, 1, 2, 3

CAMPAIGN = [
    # Teaching: one idea each.
    lambda n: F.snack(n, MOUNTAIN, "Snack", rock=True),
    lambda n: F.pit(n, SKY, "Splash", kind="water", drop=0.5, bank=-2.6, left=-1.3, right=1.2, color="#5AB8FF"),
    lambda n: F.shelter(n, BLUE, "Shelter", gap=1.1, pillar=2.0, lift=0.55, bombs=2),
    lambda n: F.shelter(n, ORANGE, "Two fuses", gap=1.15, pillar=2.0, lift=0.55, bombs=2, mirror=True),
    # A threat from above and a pit below: one bracket of a line.
    lambda n: F.storm(n, SKY, "Storm"),
    lambda n: F.pit(n, ORANGE, "Low tide", kind="water", drop=0.55, bank=-3.0, left=-1.3, right=1.2, mirror=True),
    lambda n: F.storm(n, SKY, "Hailstone", falling="spikeball", bomb_y=4.0, color="#5AB8FF"),
    lambda n: F.storm(n, BLUE, "Gale", bx=-0.25, hang_y=-0.3, bomb_y=3.2),
    lambda n: F.storm(n, MOUNTAIN, "Whiteout", left=-1.5, right=1.8, bomb_y=3.4, mirror=True, color="#FFCE3A"),
    lambda n: F.catch_feed(n, MOUNTAIN, "Last bite"),
    lambda n: F.storm(n, MOUNTAIN, "Rock fall", falling="spikeball", bx=0.25, bomb_y=3.3, color="#FFCE3A"),
    lambda n: F.storm(n, BLUE, "Needles", kind="spikes", hang_y=-0.3, bomb_y=3.0),
    lambda n: F.storm(n, MOUNTAIN, "Iron rain", kind="spikes", bx=0.25, hang_y=0.0, bomb_y=3.3),
    lambda n: F.storm(n, ORANGE, "Firestorm", kind="spikes", bx=-0.2, hang_y=0.1, bomb_y=3.9),
    lambda n: F.storm(n, SKY, "Cloudburst", bx=0.15, bomb_y=4.0),
    lambda n: F.catch_feed(n, ORANGE, "Thin bridge", left=-1.2, right=1.5, drop=0.6, mirror=True),
    lambda n: F.storm(n, BLUE, "Low cloud", hang_y=-0.3, bomb_y=3.0, mirror=True),
    lambda n: F.storm(n, ORANGE, "Thunder", hang_y=0.0, bomb_y=2.6),
    lambda n: F.storm(n, ORANGE, "Dust devil", falling="spikeball", bank=-1.95, bomb_y=3.2),
    lambda n: F.snack(n, MOUNTAIN, "Far reach", mirror=True, boy_x=-2.6, apple_y=2.0),
    lambda n: F.storm(n, MOUNTAIN, "Cold snap", bx=0.3, falling="spikeball", bomb_y=3.4, mirror=True),
    lambda n: F.storm(n, SKY, "Drizzle", left=-1.4, right=1.9, hang_y=0.1, bomb_y=4.2, color="#FF6F8A"),
    lambda n: F.storm(n, BLUE, "Squall", hang_y=-0.2, bomb_y=2.8),
    lambda n: F.storm(n, SKY, "Heavy rain", left=-1.7, right=1.6, hang_y=-0.2, bomb_y=2.8, mirror=True),
    lambda n: F.catch_feed(n, SKY, "Long drop", left=-1.3, right=1.4, drop=0.6),
    lambda n: F.storm(n, ORANGE, "Downpour", left=-1.9, right=1.4, hang_y=0.1, bomb_y=4.2, mirror=True),
    lambda n: F.storm(n, MOUNTAIN, "Bramble", kind="spikes", bank=-2.0, bomb_y=4.4, color="#FFCE3A"),
    # The food has to be rolled to him: rarely by chance.
    lambda n: F.storm(n, MOUNTAIN, "Avalanche", bank=-2.1, hang_y=-0.1, bomb_y=3.6),
    lambda n: F.snack(n, ORANGE, "Tall tree", tree_x=3.1, apple_y=2.4, boy_x=-2.3),
    lambda n: F.snack(n, SKY, "Mug shot", mirror=True, tree_x=3.25, boy_x=-1.9, apple_y=1.6),
    # Shapes: a closed box, a ramp with a fence.
    lambda n: F.box(n, SKY, "Beehive box"),
    lambda n: F.fence(n, ORANGE, "Fenced ramp"),
    lambda n: F.snack(n, ORANGE, "Long ramp", mirror=True, boy_x=-2.8, apple_y=2.2),
    lambda n: F.snack(n, SKY, "High branch", tree_x=3.3, apple_y=2.8, boy_x=-2.1, rock=True),
    lambda n: F.snack(n, BLUE, "Picnic", boy_x=-2.2, apple_y=1.5),
    lambda n: F.snack(n, BLUE, "Pond side", cup=False, boy_x=-2.0, apple_y=1.7, perch=0),
    lambda n: F.snack(n, BLUE, "Windfall", mirror=True, boy_x=-2.0),
    lambda n: F.snack(n, ORANGE, "Duck pond", cup=False, boy_x=-2.6, perch=0),
    lambda n: F.snack(n, SKY, "Orchard", tree_x=3.2, boy_x=-1.8),
    lambda n: F.snack(n, BLUE, "Puddle", cup=False, mirror=True, boy_x=-2.2, perch=0),
    lambda n: F.snack(n, MOUNTAIN, "Nearly there", boy_x=-1.6, apple_y=1.8),
    lambda n: F.snack(n, MOUNTAIN, "Mountain pond", cup=False, mirror=True, boy_x=-2.5, apple_y=2.1, perch=0.3,
                      foot=(0.8, 0.5)),
    # Two lines: a wall to the top parts him from his apple.
    lambda n: F.apart(n, ORANGE, "Next door"),
    lambda n: F.apart(n, SKY, "Over the fence", kind="pit", bx=-1.9, mirror=True, color="#5AB8FF"),
]


# The shipped play order, by file number: campaign stages by their place in CAMPAIGN, attacker
# stages (attackers.py) from 101. Files keep their numbers; only the order moves. The first three
# teach one idea each (shelter him from above, bridge a gap, feed him), forgiving stages come early,
# and the combinations, the attackers and the two-line stages close the list.
ORDER = [
    3, 2, 1, 4, 6, 29, 40, 30, 41, 101,
    33, 5, 35, 7, 20, 8, 10, 39, 9, 36,
    11, 16, 37, 12, 38, 13, 34, 14, 42, 15,
    32, 17, 27, 18, 104, 19, 25, 21, 22, 23,
    24, 102, 43, 26, 31, 103, 28, 105, 44, 106,
]


def build():
    return [make(i + 1) for i, make in enumerate(CAMPAIGN)]


def play_order(stages, attacker_stages):
    """The shipped list: every stage once, in the order ORDER gives."""
    by_no = {s["no"]: s for s in [*stages, *attacker_stages]}
    listed = set(ORDER)
    if len(listed) != len(ORDER):
        raise SystemExit("campaign.ORDER lists a stage twice: " +
                         ", ".join(str(n) for n in sorted(listed) if ORDER.count(n) > 1))
    missing, unknown = sorted(set(by_no) - listed), sorted(listed - set(by_no))
    if missing or unknown:
        raise SystemExit("campaign.ORDER must list every stage once" +
                         (f"; missing {missing}" if missing else "") + (f"; no such stage {unknown}" if unknown else ""))
    return [by_no[n] for n in ORDER]
