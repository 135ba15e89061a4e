// The world a game run recorded (INKGUARD_RECORD_PHYSICS=FILE), built and stepped again in bare
// Box2D: the floor under what the whole program may cost for the same physics. Every change the
// game made to the world is made again in the same order, so the bodies should stand where the
// game's stood before every step, bit for bit.
//
//   inkguard_box2d_replay FILE [REPEATS]
//
// Prints one line: "replay ms=<median wall ms> steps=<n> bodies=<n> fixtures=<n> apart=<step>", where
// apart is the first step at which the bodies stood elsewhere than in the game (0: they never did).
// Under callgrind, count only InkguardReplayRun (--collect-atstart=no --toggle-collect=InkguardReplayRun).

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// What an Op does, which also decides what its ids name. World, Gravity and Step use none;
// Density, Friction and Restitution name a fixture; ResetFriction and ResetRestitution name two.
// Fixture and Unfix name a body and then a fixture, and the rest name a body.
enum class Kind {
    World,
    Body,
    Gone,
    Fixture,
    Unfix,
    Pose,
    Velocity,
    Spin,
    Awake,
    Type,
    Enabled,
    FixedRotation,
    Bullet,
    LinearDamping,
    AngularDamping,
    GravityScale,
    Mass,
    ResetMass,
    Force,
    CenterForce,
    Impulse,
    CenterImpulse,
    Torque,
    AngularImpulse,
    Density,
    Friction,
    Restitution,
    ResetFriction,
    ResetRestitution,
    Gravity,
    Step
};

// A fixture definition together with the shape it points to, which has to live as long as the
// definition is used. CreateFixture clones the shape, so one Fixture serves every repeat.
struct Fixture {
    b2FixtureDef def;
    std::unique_ptr<b2Shape> shape;
};

// One recorded change, in a single layout for all kinds. What v holds depends on kind; values the
// line didn't give stay 0.
struct Op {
    Kind kind = Kind::Step;
    int id = 0, other = 0; // a body or fixture, and a second one where the change names two
    // Passed on to the force and impulse calls; the names ending in Asleep set it to false.
    bool wake = true;
    float v[16] = {};
    int velocityIterations = 8, positionIterations = 3;
    double sum = 0; // the game's, before the step
    // Set for Kind::Fixture alone. The replay uses it unchecked, so Load keeps no fixture line
    // whose shape it couldn't read.
    std::shared_ptr<Fixture> fixture;
};

// Bodies and fixtures count creations over the whole run, not those still alive at its end.
struct Result {
    int steps = 0, bodies = 0, fixtures = 0;
    int firstApart = 0; // the first step whose bodies did not stand where the game's did (0: none)
};

// Goes through strtof because it also takes hexadecimal floats, infinities and nan, which stream
// extraction can't be relied on to read. A missing value gives 0.
float F(std::istringstream& in) {
    std::string t;
    in >> t;
    return std::strtof(t.c_str(), nullptr);
}

// Reads a wide integer first and narrows it to the wanted type afterwards. A missing or unreadable
// value gives 0.
template <class T> T I(std::istringstream& in) {
    long long v = 0;
    in >> v;
    return static_cast<T>(v);
}

// Reads the rest of a fixture line. The fields come in a fixed order with no names, so the order
// of these reads is the file format. Returns null for an unknown shape letter.
std::shared_ptr<Fixture> ReadFixture(std::istringstream& in) {
    auto f = std::make_shared<Fixture>();
    f->def.friction = F(in);
    f->def.restitution = F(in);
    f->def.restitutionThreshold = F(in);
    f->def.density = F(in);
    f->def.isSensor = I<int>(in);
    f->def.filter.categoryBits = I<uint16>(in);
    f->def.filter.maskBits = I<uint16>(in);
    f->def.filter.groupIndex = I<int16>(in);
    std::string kind;
    in >> kind;
    if (kind == "c") {
        auto c = std::make_unique<b2CircleShape>();
        c->m_radius = F(in);
        // The comma operator evaluates left to right, so x is read before y. Two reads as
        // arguments of one call would have no guaranteed order.
        c->m_p.x = F(in), c->m_p.y = F(in);
        f->shape = std::move(c);
    } else if (kind == "e") {
        auto e = std::make_unique<b2EdgeShape>();
        e->m_radius = F(in);
        // Vertices 1 and 2 are the edge itself; 0 and 3 are the neighbours Box2D uses for smooth
        // collision.
        e->m_vertex0.x = F(in), e->m_vertex0.y = F(in), e->m_vertex1.x = F(in), e->m_vertex1.y = F(in);
        e->m_vertex2.x = F(in), e->m_vertex2.y = F(in), e->m_vertex3.x = F(in), e->m_vertex3.y = F(in);
        e->m_oneSided = I<int>(in);
        f->shape = std::move(e);
    } else if (kind == "p") {
        // Copied as the game made it: Set() would recompute the hull and may start it elsewhere.
        auto p = std::make_unique<b2PolygonShape>();
        p->m_radius = F(in);
        p->m_centroid.x = F(in), p->m_centroid.y = F(in);
        // The shape's vertex and normal arrays have room for b2_maxPolygonVertices entries, so the
        // count from the file is held to that.
        p->m_count = std::clamp(I<int>(in), 0, b2_maxPolygonVertices);
        for (int i = 0; i < p->m_count; ++i) {
            p->m_vertices[i].x = F(in), p->m_vertices[i].y = F(in);
            p->m_normals[i].x = F(in), p->m_normals[i].y = F(in);
        }
        f->shape = std::move(p);
    } else if (kind == "h") {
        b2Vec2 prev, next;
        prev.x = F(in), prev.y = F(in), next.x = F(in), next.y = F(in);
        int count = I<int>(in);
        // A negative count gives an empty list instead of a huge allocation.
        std::vector<b2Vec2> v(static_cast<size_t>(std::max(count, 0)));
        for (auto& p : v)
            p.x = F(in), p.y = F(in);
        auto c = std::make_unique<b2ChainShape>();
        // CreateChain copies the vertices, so v may go at the end of this branch.
        if (v.size() >= 2) c->CreateChain(v.data(), static_cast<int32>(v.size()), prev, next);
        f->shape = std::move(c);
    } else {
        return nullptr;
    }
    // The shape is on the heap, so this pointer stays good while the Fixture is passed around by
    // shared_ptr.
    f->def.shape = f->shape.get();
    return f;
}

// A change to one body or fixture: its name in the file, what it is, how many values follow.
struct Setter {
    Kind kind;
    int values;
    bool wake = true;
};

// Every change whose line is a name, one id and a fixed number of values; a new one of that form
// needs an entry here and a case in the replay. Each Asleep name shares its Kind with the plain
// one and differs only in wake. The table is built on the first call.
const std::unordered_map<std::string, Setter>& Setters() {
    static const std::unordered_map<std::string, Setter> setters = {
        {"pose", {Kind::Pose, 3}},
        {"velocity", {Kind::Velocity, 2}},
        {"spin", {Kind::Spin, 1}},
        {"awake", {Kind::Awake, 1}},
        {"type", {Kind::Type, 1}},
        {"enabled", {Kind::Enabled, 1}},
        {"fixedRotation", {Kind::FixedRotation, 1}},
        {"bullet", {Kind::Bullet, 1}},
        {"linearDamping", {Kind::LinearDamping, 1}},
        {"angularDamping", {Kind::AngularDamping, 1}},
        {"gravityScale", {Kind::GravityScale, 1}},
        {"mass", {Kind::Mass, 4}},
        {"resetMass", {Kind::ResetMass, 0}},
        {"force", {Kind::Force, 4}},
        {"forceAsleep", {Kind::Force, 4, false}},
        {"centerForce", {Kind::CenterForce, 2}},
        {"centerForceAsleep", {Kind::CenterForce, 2, false}},
        {"impulse", {Kind::Impulse, 4}},
        {"impulseAsleep", {Kind::Impulse, 4, false}},
        {"centerImpulse", {Kind::CenterImpulse, 2}},
        {"centerImpulseAsleep", {Kind::CenterImpulse, 2, false}},
        {"torque", {Kind::Torque, 1}},
        {"torqueAsleep", {Kind::Torque, 1, false}},
        {"angularImpulse", {Kind::AngularImpulse, 1}},
        {"angularImpulseAsleep", {Kind::AngularImpulse, 1, false}},
        {"density", {Kind::Density, 1}},
        {"friction", {Kind::Friction, 1}},
        {"restitution", {Kind::Restitution, 1}},
    };
    return setters;
}

// Parses the whole file into ops up front, so reading and parsing stay out of the measured time.
// Returns false only when the file can't be opened; lines with an unknown name are skipped.
bool Load(const char* path, std::vector<Op>& ops) {
    std::ifstream file(path);
    if (!file) return false;
    std::string line, name;
    while (std::getline(file, line)) {
        std::istringstream in(line);
        Op op;
        in >> name;
        if (name == "world" || name == "gravity") {
            op.kind = name == "world" ? Kind::World : Kind::Gravity;
            op.v[0] = F(in), op.v[1] = F(in);
        } else if (name == "body") {
            op.kind = Kind::Body;
            op.id = I<int>(in);
            // Fifteen values, in the order in which the replay's Body case takes them apart.
            for (int i = 0; i < 15; ++i)
                op.v[i] = F(in);
        } else if (name == "gone") {
            op.kind = Kind::Gone;
            op.id = I<int>(in);
        } else if (name == "fixture") {
            op.kind = Kind::Fixture;
            // The body first, then the id the new fixture will be known by.
            op.id = I<int>(in), op.other = I<int>(in);
            op.fixture = ReadFixture(in);
            if (!op.fixture) continue;
        } else if (name == "unfix" || name == "resetFriction" || name == "resetRestitution") {
            op.kind = name == "unfix"           ? Kind::Unfix
                      : name == "resetFriction" ? Kind::ResetFriction
                                                : Kind::ResetRestitution;
            op.id = I<int>(in), op.other = I<int>(in);
        } else if (name == "step") {
            op.kind = Kind::Step;
            op.v[0] = F(in);
            op.velocityIterations = I<int>(in), op.positionIterations = I<int>(in);
            std::string t;
            in >> t;
            // Read as a double through strtod, because the replay compares this sum for exact
            // equality.
            op.sum = std::strtod(t.c_str(), nullptr);
        } else if (auto it = Setters().find(name); it != Setters().end()) {
            op.kind = it->second.kind;
            op.wake = it->second.wake;
            op.id = I<int>(in);
            // The table says how many values belong to the change, for example 3 for a pose: x, y
            // and angle.
            for (int i = 0; i < it->second.values; ++i)
                op.v[i] = F(in);
        } else {
            continue;
        }
        ops.push_back(std::move(op));
    }
    return true;
}

// The entry for an id, growing the table with nulls when the id is new: id 5 in an empty table
// makes six entries. An unknown id therefore reads as null. The reference lasts only until a later
// call grows the same table.
template <class T> T*& Slot(std::vector<T*>& v, int id) {
    if (id >= static_cast<int>(v.size())) v.resize(static_cast<size_t>(id) + 1, nullptr);
    return v[static_cast<size_t>(id)];
}

// Finds the contact by walking the list of a's body. The order counts: a must be the contact's
// fixture A and b its fixture B, so the same pair named the other way round finds nothing. Null if
// either fixture is gone or no such contact exists.
b2Contact* ContactOf(b2Fixture* a, b2Fixture* b) {
    if (!a || !b) return nullptr;
    for (b2ContactEdge* edge = a->GetBody()->GetContactList(); edge; edge = edge->next)
        if (edge->contact->GetFixtureA() == a && edge->contact->GetFixtureB() == b) return edge->contact;
    return nullptr;
}

// The pair of values at i and i + 1 as a vector.
b2Vec2 V(const Op& op, int i) {
    return {op.v[i], op.v[i + 1]};
}

} // namespace

// Everything the game's world did, from the first body to the last step. Not inlined, so callgrind
// can count it alone.
extern "C" __attribute__((noinline)) void InkguardReplayRun(const std::vector<Op>* opsPointer,
                                                            Result* result) {
    const auto& ops = *opsPointer;
    // The world owns all bodies and fixtures; the two tables only point into it, indexed by the
    // recorded ids. It is destroyed on return, so every repeat starts from nothing.
    std::unique_ptr<b2World> world;
    std::vector<b2Body*> bodies;
    std::vector<b2Fixture*> fixtures;
    Result r;
    for (const Op& op : ops) {
        // Until the first world op there is nothing to apply a change to.
        if (op.kind != Kind::World && !world) continue;
        b2Body* body = nullptr;
        b2Fixture* fixture = nullptr;
        // This first switch finds the object the change is about, and the second applies the
        // change. A continue here skips the op when its object no longer exists. Kinds that need
        // no object, or look up their own, just break.
        switch (op.kind) {
        case Kind::World:
        case Kind::Body:
        case Kind::Fixture:
        case Kind::Step:
        case Kind::Gravity:
            break;
        case Kind::Density:
        case Kind::Friction:
        case Kind::Restitution:
            if (!(fixture = Slot(fixtures, op.id))) continue;
            break;
        case Kind::Unfix:
        case Kind::ResetFriction:
        case Kind::ResetRestitution:
            break;
        // All remaining kinds act on a body. A new kind that doesn't must be listed above, or it
        // would be skipped whenever no body has its id.
        default:
            if (!(body = Slot(bodies, op.id))) continue;
        }
        switch (op.kind) {
        case Kind::World:
            world = std::make_unique<b2World>(V(op, 0));
            // The old world took its bodies and fixtures with it, so the pointers in both tables
            // are dead.
            bodies.clear();
            fixtures.clear();
            break;
        case Kind::Gravity:
            world->SetGravity(V(op, 0));
            break;
        case Kind::Body: {
            b2BodyDef def;
            // Layout of v: type, position, angle, velocity, spin, linear and angular damping,
            // gravity scale, then five flags.
            def.type = static_cast<b2BodyType>(static_cast<int>(op.v[0]));
            def.position = V(op, 1);
            def.angle = op.v[3];
            def.linearVelocity = V(op, 4);
            def.angularVelocity = op.v[6];
            def.linearDamping = op.v[7];
            def.angularDamping = op.v[8];
            def.gravityScale = op.v[9];
            def.fixedRotation = op.v[10] != 0;
            def.bullet = op.v[11] != 0;
            def.awake = op.v[12] != 0;
            def.enabled = op.v[13] != 0;
            def.allowSleep = op.v[14] != 0;
            Slot(bodies, op.id) = world->CreateBody(&def);
            ++r.bodies;
            break;
        }
        case Kind::Gone:
            // DestroyBody frees the body's fixtures too. Their entries are cleared first, while
            // the list can still be walked, so later ops on those ids find null.
            for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
                Slot(fixtures, static_cast<int>(f->GetUserData().pointer)) = nullptr;
            world->DestroyBody(body);
            Slot(bodies, op.id) = nullptr;
            break;
        case Kind::Fixture:
            if (b2Body* b = Slot(bodies, op.id)) {
                // A copy, because the ops are const and used again by the next repeat. The user
                // data carries the recorded fixture id, which the Gone case reads back to clear
                // the entry.
                b2FixtureDef def = op.fixture->def;
                def.userData.pointer = static_cast<uintptr_t>(op.other);
                Slot(fixtures, op.other) = b->CreateFixture(&def);
                ++r.fixtures;
            }
            break;
        case Kind::Unfix: {
            b2Body* b = Slot(bodies, op.id);
            // A reference into the table, so the null set below lands in the entry itself.
            b2Fixture*& f = Slot(fixtures, op.other);
            if (b && f) b->DestroyFixture(f);
            f = nullptr;
            break;
        }
        case Kind::Pose:
            body->SetTransform(V(op, 0), op.v[2]);
            break;
        case Kind::Velocity:
            body->SetLinearVelocity(V(op, 0));
            break;
        case Kind::Spin:
            body->SetAngularVelocity(op.v[0]);
            break;
        case Kind::Awake:
            body->SetAwake(op.v[0] != 0);
            break;
        case Kind::Type:
            body->SetType(static_cast<b2BodyType>(static_cast<int>(op.v[0])));
            break;
        case Kind::Enabled:
            body->SetEnabled(op.v[0] != 0);
            break;
        case Kind::FixedRotation:
            body->SetFixedRotation(op.v[0] != 0);
            break;
        case Kind::Bullet:
            body->SetBullet(op.v[0] != 0);
            break;
        case Kind::LinearDamping:
            body->SetLinearDamping(op.v[0]);
            break;
        case Kind::AngularDamping:
            body->SetAngularDamping(op.v[0]);
            break;
        case Kind::GravityScale:
            body->SetGravityScale(op.v[0]);
            break;
        case Kind::Mass: {
            b2MassData m;
            m.mass = op.v[0];
            // Recorded as mass, centre x, centre y and rotational inertia.
            m.center = V(op, 1);
            m.I = op.v[3];
            body->SetMassData(&m);
            break;
        }
        case Kind::ResetMass:
            body->ResetMassData();
            break;
        case Kind::Force:
            // The first pair is the force, the second the world point it acts on.
            body->ApplyForce(V(op, 0), V(op, 2), op.wake);
            break;
        case Kind::CenterForce:
            body->ApplyForceToCenter(V(op, 0), op.wake);
            break;
        case Kind::Impulse:
            body->ApplyLinearImpulse(V(op, 0), V(op, 2), op.wake);
            break;
        case Kind::CenterImpulse:
            body->ApplyLinearImpulseToCenter(V(op, 0), op.wake);
            break;
        case Kind::Torque:
            body->ApplyTorque(op.v[0], op.wake);
            break;
        case Kind::AngularImpulse:
            body->ApplyAngularImpulse(op.v[0], op.wake);
            break;
        case Kind::Density:
            // Box2D leaves the body's mass alone here until ResetMassData is called, which is a
            // change of its own in the file.
            fixture->SetDensity(op.v[0]);
            break;
        case Kind::Friction:
            // Contacts that already exist keep their old friction until ResetFriction; restitution
            // works the same way. That is why the resets are replayed too.
            fixture->SetFriction(op.v[0]);
            break;
        case Kind::Restitution:
            fixture->SetRestitution(op.v[0]);
            break;
        case Kind::ResetFriction:
        case Kind::ResetRestitution:
            // Does nothing if a fixture is gone or the two have no contact.
            if (b2Contact* c = ContactOf(Slot(fixtures, op.id), Slot(fixtures, op.other)))
                op.kind == Kind::ResetFriction ? c->ResetFriction() : c->ResetRestitution();
            break;
        case Kind::Step:
            // Checked before the step, as the recorded sum was taken, and only until the first
            // difference: later ones would add nothing to the result.
            if (!r.firstApart) {
                // Summed as the recorder sums it: equal bits when the replay is faithful.
                double sum = 0.0;
                // The order of the bodies matters, since floating-point addition can round
                // differently in another order. Each term is widened to double before it is added.
                for (b2Body* b = world->GetBodyList(); b; b = b->GetNext())
                    sum += static_cast<double>(b->GetPosition().x) + static_cast<double>(b->GetPosition().y) +
                           static_cast<double>(b->GetAngle());
                // Exact comparison on purpose, with no tolerance. Steps count from 1 here, so a
                // difference before the very first step gives 1 and 0 stays free to mean none.
                if (sum != op.sum) r.firstApart = r.steps + 1;
            }
            world->Step(op.v[0], op.velocityIterations, op.positionIterations);
            ++r.steps;
            break;
        }
    }
    *result = r;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: inkguard_box2d_replay FILE [REPEATS]\n", stderr);
        // Exit code 2 means wrong usage; 1 means the file couldn't be opened.
        return 2;
    }
    std::vector<Op> ops;
    if (!Load(argv[1], ops)) {
        std::fprintf(stderr, "inkguard_box2d_replay: cannot read '%s'\n", argv[1]);
        return 1;
    }
    // At least one run, even for 0 or text that isn't a number, which atoi turns into 0. The
    // median below needs one time to read.
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    std::vector<double> times;
    Result result;
    for (int i = 0; i < repeats; ++i) {
        // The time covers building the world, all its steps and its destruction, since the world
        // goes when the call returns.
        auto start = std::chrono::steady_clock::now();
        // Each run overwrites result, so the counts printed are the last run's.
        InkguardReplayRun(&ops, &result);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    // With an even number of runs this is the upper of the two middle times: of 4, the third
    // smallest.
    std::printf("replay ms=%.3f steps=%d bodies=%d fixtures=%d apart=%d\n", times[times.size() / 2],
                result.steps, result.bodies, result.fixtures, result.firstApart);
    return 0;
}
