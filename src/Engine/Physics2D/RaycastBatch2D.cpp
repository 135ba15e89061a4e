#include "Engine/Physics2D/RaycastBatch2D.h"

#include "Engine/Physics2D/Detail/PhysicsWorld2D.h"
#include "Engine/Physics2D/Detail/QueryHit2D.h"
#include "Engine/Physics2D/Detail/ShapeRevision.h"
#include "Engine/Physics2D/Physics2D.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Scene/Detail/ParentingRevision.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Engine {

namespace {
struct Entry {
    b2AABB box; // widened by kSlack

    b2Fixture* fixture;
    Collider2D* collider;
    int child;
};

// An entry picked out for some casts, its box beside it so that the casts read on in order.
struct Near {
    b2AABB box;
    int index;
};

// Boxes are widened a little so that rounding in a shape's own test never finds a hit the box ruled
// out.
constexpr float kSlack = 1e-3f;
// Two hits nearer together than this (in fractions of the cast) leave the choice to Box2D's tree,
// which keeps the last of equally near fixtures in an order of its own.
constexpr float kTie = 1e-6f;
// As in Physics2D::Raycast.
constexpr float kMaxCastDistance = 1e6f;
// The grid: square cells of at least this size, at most this many a side.
constexpr float kMinCell = 0.25f;
constexpr int kMaxCells = 128;
// A fixture over more cells than this (a floor, a long wall) is looked at by every cast instead.
constexpr int kWideCells = 48;
// Up to this many fixtures a cast walks them all faster than it finds its cells.
constexpr int kGridEntries = 192;

// Every fixture child of the world whose collider a mask lets through, in a grid of the cells each
// box overlaps (in a crowded world). Kept while nothing moved and no fixture was made or freed, within
// one fixed step and frame (layers may change between them); its storage is kept too, so that a
// steady step allocates nothing.
struct Snapshot {
    std::vector<Entry> entries;
    std::vector<int> cellStart; // entries of cell c: cellItems[cellStart[c] .. cellStart[c + 1])
    std::vector<int> cellItems;
    std::vector<int> wide;
    std::vector<int> fill; // where each cell's next entry goes while laying them out
    // Per entry, the visit that last looked at it: an entry in several cells is listed once.
    std::vector<std::uint32_t> seen;
    std::uint32_t visit = 0;
    std::vector<int> near; // what the last visit listed
    b2Vec2 lower{0.0f, 0.0f};
    float cell = 1.0f;
    float inverse = 1.0f;
    int nx = 0;
    int ny = 0;

    // Per entry, what the last `passes` of FirstPasses said of its collider (-1: not asked yet).
    std::vector<std::int8_t> verdicts;
    bool (*verdictsOf)(Collider2D&) = nullptr;
    // Every entry by verdict (once asked for).
    std::vector<Near> allOpen;
    std::vector<Near> allClosed;
    bool allSplit = false;
    // Bumped by every gathering.
    std::uint64_t version = 0;
    // What it was gathered at.
    bool built = false;
    std::uint32_t mask = 0;
    std::uint64_t step = 0;
    std::int64_t frame = 0;
    const b2World* world = nullptr;
    std::uint64_t poses = 0;
    std::uint64_t shapes = 0;
    int proxies = 0;
    int bodies = 0;
};

struct BatchState {
    Snapshot snapshot;
    // The entries in the newest batch's box, picked out at its first cast from the snapshot of
    // `localVersion` (0: not yet).
    std::vector<Near> local;
    std::uint64_t localVersion = 0;
    // The same split by the verdict of `splitBy`, for FirstPasses.
    std::vector<Near> open;
    std::vector<Near> closed;
    std::uint64_t splitVersion = 0;
    bool (*splitBy)(Collider2D&) = nullptr;
    // The split of a cast beyond the box, through the grid.
    std::vector<Near> nearOpen;
    std::vector<Near> nearClosed;
    std::uint64_t batches = 0;
    std::uint64_t shapes = 0;
    std::uint64_t answered = 0;
    std::uint64_t handedOver = 0;
};

BatchState& S() {
    static BatchState state;
    return state;
}

// `a` already widened.
bool Overlaps(const b2AABB& a, const b2AABB& b) {
    return a.lowerBound.x <= b.upperBound.x && b.lowerBound.x <= a.upperBound.x &&
           a.lowerBound.y <= b.upperBound.y && b.lowerBound.y <= a.upperBound.y;
}

// Whether the segment from `p` along `d` up to fraction `reach` may pass through the (widened) box.
[[gnu::always_inline]] inline bool Crosses(const b2AABB& box, b2Vec2 p, b2Vec2 d, float reach) {
    float t0 = 0.0f, t1 = reach;
    for (int axis = 0; axis < 2; ++axis) {
        const float o = axis == 0 ? p.x : p.y, v = axis == 0 ? d.x : d.y;
        // Far from the origin floats are coarser than the widening: widen by their grain too.
        const float grain = 1e-6f * std::fabs(o);
        const float lo = (axis == 0 ? box.lowerBound.x : box.lowerBound.y) - grain;
        const float hi = (axis == 0 ? box.upperBound.x : box.upperBound.y) + grain;
        if (v == 0.0f) {
            if (o < lo || o > hi) return false;
            continue;
        }
        float a = (lo - o) / v, b = (hi - o) / v;
        if (a > b) std::swap(a, b);
        // Rounding in the divisions is far below the widening.
        t0 = std::max(t0, a - 1e-6f);
        t1 = std::min(t1, b + 1e-6f);
        if (t0 > t1) return false;
    }
    return true;
}

bool Inside(b2Vec2 p, Vector2 min, Vector2 max) {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
}

// Monotone in x, so a point in a box always lies in one of the box's cells.
int Column(const Snapshot& s, float x) {
    const float c = (x - s.lower.x) * s.inverse;
    return c <= 0.0f ? 0 : c >= static_cast<float>(s.nx - 1) ? s.nx - 1 : static_cast<int>(c);
}

int Row(const Snapshot& s, float y) {
    const float c = (y - s.lower.y) * s.inverse;
    return c <= 0.0f ? 0 : c >= static_cast<float>(s.ny - 1) ? s.ny - 1 : static_cast<int>(c);
}

bool Finite(const b2AABB& box) {
    return std::isfinite(box.lowerBound.x) && std::isfinite(box.lowerBound.y) &&
           std::isfinite(box.upperBound.x) && std::isfinite(box.upperBound.y);
}

bool Fresh(const Snapshot& s, const b2World& world, std::uint32_t mask) {
    return s.built && s.mask == mask && s.step == Time::FixedStepCount() && s.frame == Time::FrameCount() &&
           s.world == &world && s.poses == Detail::PoseRevision() && s.shapes == S().shapes &&
           s.proxies == world.GetProxyCount() && s.bodies == world.GetBodyCount();
}

void Gather(Snapshot& s, b2World& world, std::uint32_t mask) {
    s.entries.clear();
    s.wide.clear();
    b2AABB all;
    all.lowerBound.Set(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    all.upperBound = -all.lowerBound;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        if (!b->IsEnabled()) continue; // no proxies, so never hit
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            Collider2D* collider = Detail::ColliderOf(f);
            if (!collider || !Detail::InMask(collider, mask)) continue;
            // Only chains have more than one child (and asking the shape is a virtual call).
            const int children = f->GetType() == b2Shape::e_chain ? f->GetShape()->GetChildCount() : 1;
            for (int i = 0; i < children; ++i) {
                b2AABB box = f->GetAABB(i);
                box.lowerBound -= b2Vec2(kSlack, kSlack);
                box.upperBound += b2Vec2(kSlack, kSlack);
                s.entries.push_back({box, f, collider, i});
                if (Finite(box)) all.Combine(box);
            }
        }
    }
    const int count = static_cast<int>(s.entries.size());
    s.seen.assign(s.entries.size(), 0);
    s.verdicts.assign(s.entries.size(), -1);
    s.allSplit = false;
    s.visit = 0;
    s.nx = s.ny = 0;
    s.cellStart.clear();
    s.cellItems.clear();
    if (count <= kGridEntries || !(all.lowerBound.x <= all.upperBound.x)) return;
    const float w = all.upperBound.x - all.lowerBound.x + 2.0f * kSlack;
    const float h = all.upperBound.y - all.lowerBound.y + 2.0f * kSlack;
    s.cell = std::max(kMinCell, std::max(w, h) / static_cast<float>(kMaxCells));
    s.inverse = 1.0f / s.cell;
    s.nx = std::clamp(static_cast<int>(std::ceil(w * s.inverse)), 1, kMaxCells);
    s.ny = std::clamp(static_cast<int>(std::ceil(h * s.inverse)), 1, kMaxCells);
    s.lower = all.lowerBound - b2Vec2(kSlack, kSlack);
    s.cellStart.assign(static_cast<size_t>(s.nx * s.ny + 1), 0);
    // Counted first, then laid out cell after cell.
    auto span = [&](const b2AABB& box, int& c0, int& c1, int& r0, int& r1) {
        if (!Finite(box)) return false;
        c0 = Column(s, box.lowerBound.x);
        c1 = Column(s, box.upperBound.x);
        r0 = Row(s, box.lowerBound.y);
        r1 = Row(s, box.upperBound.y);
        return (c1 - c0 + 1) * (r1 - r0 + 1) <= kWideCells;
    };
    int c0, c1, r0, r1;
    for (int i = 0; i < count; ++i) {
        if (!span(s.entries[static_cast<size_t>(i)].box, c0, c1, r0, r1)) {
            s.wide.push_back(i);
            continue;
        }
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                ++s.cellStart[static_cast<size_t>(r * s.nx + c + 1)];
    }
    for (size_t c = 1; c < s.cellStart.size(); ++c)
        s.cellStart[c] += s.cellStart[c - 1];
    s.cellItems.resize(static_cast<size_t>(s.cellStart.back()));
    s.fill.assign(s.cellStart.begin(), s.cellStart.end() - 1);
    for (int i = 0; i < count; ++i) {
        if (!span(s.entries[static_cast<size_t>(i)].box, c0, c1, r0, r1)) continue;
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                s.cellItems[static_cast<size_t>(s.fill[static_cast<size_t>(r * s.nx + c)]++)] = i;
    }
}

// The world's colliders in `mask` as they stand now.
Snapshot& Current(std::uint32_t mask) {
    PhysicsWorld2D::Sync();
    Snapshot& s = S().snapshot;
    b2World& world = PhysicsWorld2D::World();
    if (Fresh(s, world, mask)) return s;
    Gather(s, world, mask);
    ++s.version;
    s.built = true;
    s.mask = mask;
    s.step = Time::FixedStepCount();
    s.frame = Time::FrameCount();
    s.world = &world;
    s.poses = Detail::PoseRevision();
    s.shapes = S().shapes;
    s.proxies = world.GetProxyCount();
    s.bodies = world.GetBodyCount();
    return s;
}

// Lists in s.near, once each, every entry in a cell that the segment from `a` to `b` crosses, and
// every wide one: a superset of those whose shapes it can meet. Without a grid, none is listed: the
// caller walks them all.
void ListNear(Snapshot& s, b2Vec2 a, b2Vec2 b) {
    s.near.clear();
    if (s.nx == 0) return;
    if (++s.visit == 0) {
        std::fill(s.seen.begin(), s.seen.end(), 0u);
        s.visit = 1;
    }
    const std::uint32_t visit = s.visit;
    s.near.insert(s.near.end(), s.wide.begin(), s.wide.end());
    const float inf = std::numeric_limits<float>::infinity();
    const b2Vec2 d = b - a;
    const int r0 = Row(s, std::min(a.y, b.y) - kSlack), r1 = Row(s, std::max(a.y, b.y) + kSlack);
    for (int r = r0; r <= r1; ++r) {
        // The part of the segment within this row (the outer rows reach on without end), widened.
        float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
        if (d.y != 0.0f && r0 != r1) {
            const float lo = r == 0 ? -inf : s.lower.y + static_cast<float>(r) * s.cell - kSlack;
            const float hi = r == s.ny - 1 ? inf : s.lower.y + static_cast<float>(r + 1) * s.cell + kSlack;
            float t0 = (lo - a.y) / d.y, t1 = (hi - a.y) / d.y;
            if (t0 > t1) std::swap(t0, t1);
            t0 = std::max(t0, 0.0f);
            t1 = std::min(t1, 1.0f);
            if (t0 > t1) continue;
            const float xa = a.x + t0 * d.x, xb = a.x + t1 * d.x;
            x0 = std::max(x0, std::min(xa, xb));
            x1 = std::min(x1, std::max(xa, xb));
        }
        const int c0 = Column(s, x0 - kSlack), c1 = Column(s, x1 + kSlack);
        const int* start = s.cellStart.data() + r * s.nx;
        for (int k = start[c0]; k < start[c1 + 1]; ++k) {
            const int i = s.cellItems[static_cast<size_t>(k)];
            if (s.seen[static_cast<size_t>(i)] == visit) continue;
            s.seen[static_cast<size_t>(i)] = visit;
            s.near.push_back(i);
        }
    }
}
// Calls `f` once with each entry whose box overlaps `box`.
template <class F> void EachInBox(Snapshot& s, const b2AABB& box, F&& f) {
    if (s.nx == 0) {
        for (size_t i = 0; i < s.entries.size(); ++i)
            if (Overlaps(s.entries[i].box, box)) f(static_cast<int>(i));
        return;
    }
    if (++s.visit == 0) {
        std::fill(s.seen.begin(), s.seen.end(), 0u);
        s.visit = 1;
    }
    const std::uint32_t visit = s.visit;
    auto look = [&](int i) {
        if (s.seen[static_cast<size_t>(i)] == visit) return;
        s.seen[static_cast<size_t>(i)] = visit;
        if (Overlaps(s.entries[static_cast<size_t>(i)].box, box)) f(i);
    };
    for (int i : s.wide)
        look(i);
    const int c0 = Column(s, box.lowerBound.x), c1 = Column(s, box.upperBound.x);
    for (int r = Row(s, box.lowerBound.y), r1 = Row(s, box.upperBound.y); r <= r1; ++r) {
        const int* start = s.cellStart.data() + r * s.nx;
        for (int k = start[c0]; k < start[c1 + 1]; ++k)
            look(s.cellItems[static_cast<size_t>(k)]);
    }
}

Near NearOf(const Snapshot& s, int i) {
    return {s.entries[static_cast<size_t>(i)].box, i};
}
} // namespace

std::uint64_t Detail::ShapeRevision() {
    return S().shapes;
}

void Detail::NoteShapesChanged() {
    ++S().shapes;
}

RaycastBatch2D::RaycastBatch2D(Vector2 min, Vector2 max, std::uint32_t layerMask)
    : _min(min), _max(max), _mask(layerMask) {
    if (!(min.x <= max.x && min.y <= max.y) || !std::isfinite(min.x) || !std::isfinite(min.y) ||
        !std::isfinite(max.x) || !std::isfinite(max.y)) {
        _max = {-1.0f, -1.0f};
        _min = {1.0f, 1.0f}; // holds nothing
        return;
    }
    auto& state = S();
    _batch = ++state.batches;
    state.localVersion = 0;
    state.splitVersion = 0;
}

namespace {
// The verdict FirstPasses hands to the general cast (the engine runs its scene on one thread).
bool (*g_passes)(Collider2D&) = nullptr;

bool PassesHit(const RaycastHit2D& hit) {
    return !hit || g_passes(*hit.collider);
}

// A cast as the loops test it: Box2D's input, and the box of the part still worth testing, which
// shrinks as nearer hits are found.
struct Sweep {
    Sweep(b2Vec2 from, b2Vec2 to) : d(to - from), at{from, from} {
        input.p1 = from;
        input.p2 = to;
        input.maxFraction = 1.0f;
        segment.lowerBound = b2Min(from, to);
        segment.upperBound = b2Max(from, to);
    }
    // Only fixtures that reach the cast this far (and a tie beyond) can still matter; the origin
    // stays within.
    void Shrink(float fraction) {
        reach = std::min(1.0f, fraction + 2.0f * kTie);
        const b2Vec2 far = input.p1 + reach * d;
        segment.lowerBound = b2Min(input.p1, far);
        segment.upperBound = b2Max(input.p1, far);
    }

    b2RayCastInput input;
    b2Vec2 d;
    b2AABB at;
    b2AABB segment;
    float reach = 1.0f;
};

void AskWith(Snapshot& s, bool (*passes)(Collider2D&)) {
    if (s.verdictsOf == passes) return;
    std::fill(s.verdicts.begin(), s.verdicts.end(), std::int8_t{-1});
    s.verdictsOf = passes;
    s.allSplit = false;
}

inline bool VerdictOf(Snapshot& s, int i) {
    std::int8_t& v = s.verdicts[static_cast<size_t>(i)];
    if (v < 0) v = s.verdictsOf(*s.entries[static_cast<size_t>(i)].collider) ? 1 : 0;
    return v != 0;
}
} // namespace

bool RaycastBatch2D::FirstPasses(Vector2 origin, Vector2 direction, float distance,
                                 bool (*passes)(Collider2D& collider)) const {
    auto& state = S();
    auto general = [&] {
        g_passes = passes;
        RaycastHit2D hit;
        return Cast(origin, direction, distance, PassesHit, hit);
    };
    const Vector2 dir = direction.Normalized();
    if (!passes || !std::isfinite(origin.x) || !std::isfinite(origin.y) || !(distance > 0.0f) ||
        distance > kMaxCastDistance || !(dir.SqrMagnitude() > 0.0f))
        return general();
    const b2Vec2 from(origin.x, origin.y);
    const b2Vec2 to(origin.x + dir.x * distance, origin.y + dir.y * distance);
    Snapshot& s = Current(_mask);
    const Entry* entries = s.entries.data();
    AskWith(s, passes);

    // The candidates, split by verdict.
    const std::vector<Near>* letThrough = nullptr;
    const std::vector<Near>* others = nullptr;
    auto split = [&](std::vector<Near>& o, std::vector<Near>& c) {
        o.clear();
        c.clear();
        return [&s, po = &o, pc = &c](int i) { (VerdictOf(s, i) ? po : pc)->push_back(NearOf(s, i)); };
    };
    if (_batch == state.batches && Inside(from, _min, _max) && Inside(to, _min, _max)) {
        if (state.splitVersion != s.version || state.splitBy != passes) {
            b2AABB box;
            box.lowerBound.Set(_min.x, _min.y);
            box.upperBound.Set(_max.x, _max.y);
            EachInBox(s, box, split(state.open, state.closed));
            state.splitVersion = s.version;
            state.splitBy = passes;
        }
        letThrough = &state.open;
        others = &state.closed;
    } else if (s.nx > 0) {
        ListNear(s, from, to);
        auto add = split(state.nearOpen, state.nearClosed);
        for (int i : s.near)
            add(i);
        letThrough = &state.nearOpen;
        others = &state.nearClosed;
    } else {
        if (!s.allSplit) {
            auto add = split(s.allOpen, s.allClosed);
            for (int i = 0, n = static_cast<int>(s.entries.size()); i < n; ++i)
                add(i);
            s.allSplit = true;
        }
        letThrough = &s.allOpen;
        others = &s.allClosed;
    }

    Sweep ray(from, to);
    // The nearest of those it lets through. One the cast starts inside leaves the choice to the
    // general way (the oldest of those it starts inside is met).
    bool open = false;
    float nearestOpen = 0.0f;
    for (const Near& n : *letThrough) {
        if (!Overlaps(n.box, ray.segment)) continue;
        const Entry& e = entries[n.index];
        if (Overlaps(e.box, ray.at) && e.fixture->TestPoint(from)) return general();
        if (!Crosses(e.box, from, ray.d, ray.reach)) continue;
        b2RayCastOutput output;
        if (!e.fixture->RayCast(&output, ray.input, e.child)) continue;
        if (!open || output.fraction < nearestOpen) {
            open = true;
            nearestOpen = output.fraction;
            ray.Shrink(nearestOpen);
        }
    }
    // Any other met clearly before it answers at once; one about as near leaves the choice to Box2D.
    bool closed = false; // met about as near as the nearest it lets through
    for (const Near& n : *others) {
        if (!Overlaps(n.box, ray.segment)) continue;
        const Entry& e = entries[n.index];
        if (Overlaps(e.box, ray.at) && e.fixture->TestPoint(from)) {
            if (open) return general();
            ++state.answered;
            return false;
        }
        if (!Crosses(e.box, from, ray.d, ray.reach)) continue;
        b2RayCastOutput output;
        if (!e.fixture->RayCast(&output, ray.input, e.child)) continue;
        if (!open || output.fraction < nearestOpen - kTie) {
            ++state.answered;
            return false;
        }
        if (output.fraction - nearestOpen <= kTie) closed = true;
    }
    if (closed) return general();
    ++state.answered;
    return true;
}

RaycastHit2D RaycastBatch2D::Raycast(Vector2 origin, Vector2 direction, float distance) const {
    RaycastHit2D hit;
    Cast(origin, direction, distance, nullptr, hit);
    return hit;
}

bool RaycastBatch2D::Test(Vector2 origin, Vector2 direction, float distance,
                          bool (*accept)(const RaycastHit2D& hit)) const {
    RaycastHit2D hit;
    return Cast(origin, direction, distance, accept, hit);
}

bool RaycastBatch2D::Cast(Vector2 origin, Vector2 direction, float distance,
                          bool (*accept)(const RaycastHit2D&), RaycastHit2D& hit) const {
    auto& state = S();
    auto answer = [&](const RaycastHit2D& h) {
        hit = h;
        return accept ? accept(h) : static_cast<bool>(h);
    };
    const Vector2 dir = direction.Normalized();
    const bool usable = std::isfinite(origin.x) && std::isfinite(origin.y) && distance >= 0.0f &&
                        distance <= kMaxCastDistance && dir.SqrMagnitude() > 0.0f;
    const b2Vec2 from(origin.x, origin.y);
    const b2Vec2 to(origin.x + dir.x * distance, origin.y + dir.y * distance);
    if (!usable) {
        ++state.handedOver;
        return answer(Physics2D::Raycast(origin, direction, distance, _mask));
    }
    Snapshot& s = Current(_mask);
    const Entry* entries = s.entries.data();
    // The colliders in the box serve a cast within it while they are the newest batch's.
    const bool local = _batch == state.batches && Inside(from, _min, _max) && Inside(to, _min, _max);
    const bool grid = !local && s.nx > 0;
    if (local && state.localVersion != s.version) {
        b2AABB box;
        box.lowerBound.Set(_min.x, _min.y);
        box.upperBound.Set(_max.x, _max.y);
        state.local.clear();
        EachInBox(s, box, [&](int i) { state.local.push_back(NearOf(s, i)); });
        state.localVersion = s.version;
    }

    Sweep ray(from, to);
    // A cast from inside a collider hits it at the origin: the oldest of several.
    Collider2D* inside = nullptr;
    const Entry* best = nullptr;
    float bestFraction = 0.0f;
    b2Vec2 bestNormal(0.0f, 0.0f);
    bool tie = false;
    // Past the box test, which the loops below make inline: few entries get this far.
    auto look = [&](const Entry& e) {
        const bool near = Overlaps(e.box, ray.at);
        if (!near && (inside || !Crosses(e.box, from, ray.d, ray.reach))) return;
        if (near && e.fixture->TestPoint(from)) {
            if (!inside || e.collider->InstanceId() < inside->InstanceId()) inside = e.collider;
            return;
        }
        if (inside || distance <= 0.0f) return;
        b2RayCastOutput output;
        if (!e.fixture->RayCast(&output, ray.input, e.child)) return;
        if (!best || output.fraction < bestFraction) {
            // The hit before this one was the nearest so far, so the runner-up is that one.
            tie = best && bestFraction - output.fraction <= kTie;
            best = &e;
            bestFraction = output.fraction;
            bestNormal = output.normal;
            ray.Shrink(bestFraction);
        } else if (output.fraction - bestFraction <= kTie) {
            tie = true;
        }
    };
    if (local) {
        for (const Near& n : state.local)
            if (Overlaps(n.box, ray.segment)) look(entries[n.index]);
    } else if (grid) {
        ListNear(s, from, to);
        for (int i : s.near)
            if (Overlaps(entries[i].box, ray.segment)) look(entries[i]);
    } else {
        for (const Entry& e : s.entries)
            if (Overlaps(e.box, ray.segment)) look(e);
    }
    if (inside) {
        ++state.answered;
        return answer(Detail::HitOf(inside, origin, -dir, 0.0f, 0.0f));
    }
    if (distance <= 0.0f) {
        ++state.answered;
        return answer({});
    }
    // The point as Box2D's own ray cast works it out.
    auto hitOf = [&](const Entry& e, float fraction, b2Vec2 normal) {
        const b2Vec2 point = (1.0f - fraction) * from + fraction * to;
        return Detail::HitOf(e.collider, {point.x, point.y}, {normal.x, normal.y}, fraction * distance,
                             fraction);
    };
    if (tie && accept) {
        // Box2D keeps one of the about equally near: when they all answer alike, it does not matter
        // which (shapes laid on each other, such as a wall and a trigger of its size).
        const bool verdict = accept(hitOf(*best, bestFraction, bestNormal));
        bool alike = true;
        auto same = [&](const Entry& e) {
            if (!alike || &e == best || !Overlaps(e.box, ray.segment) || !Detail::InMask(e.collider, _mask))
                return;
            b2RayCastOutput output;
            if (e.fixture->RayCast(&output, ray.input, e.child) && output.fraction - bestFraction <= kTie)
                alike = accept(hitOf(e, output.fraction, output.normal)) == verdict;
        };
        if (local) {
            for (const Near& n : state.local)
                same(entries[n.index]);
        } else if (grid) {
            for (int i : s.near)
                same(entries[i]);
        } else {
            for (const Entry& e : s.entries)
                same(e);
        }
        tie = !alike;
    }
    if (tie) {
        ++state.handedOver;
        return answer(Physics2D::Raycast(origin, direction, distance, _mask));
    }
    ++state.answered;
    return answer(best ? hitOf(*best, bestFraction, bestNormal) : RaycastHit2D{});
}

std::uint64_t RaycastBatch2D::Answered() {
    return S().answered;
}

std::uint64_t RaycastBatch2D::HandedOver() {
    return S().handedOver;
}

} // namespace Engine
