// The world a game run recorded (INKGUARD_RECORD_PHYSICS=FILE), built and stepped again in bare
// Box2D: the floor under what the whole program may cost for the same physics.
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
#include <vector>

namespace {

struct State {
    int type = 0;
    float x = 0, y = 0, angle = 0, vx = 0, vy = 0, av = 0, linearDamping = 0, angularDamping = 0,
          gravityScale = 1;
    bool fixedRotation = false, bullet = false, awake = true, enabled = true, sleepingAllowed = true;
};

struct Fixture {
    b2FixtureDef def;
    std::unique_ptr<b2Shape> shape;
};

struct Op {
    char kind = 0;
    int id = 0, fixture = 0;
    State state;
    b2MassData mass{};
    float dt = 0;
    double sum = 0; // the game's, before the step
    int velocityIterations = 8, positionIterations = 3;
    b2Vec2 gravity{0, 0};
    bool flags[4] = {true, true, true, false};
    std::shared_ptr<Fixture> def;
};

struct Result {
    int steps = 0, bodies = 0, fixtures = 0;
    int firstApart = 0; // the first step whose bodies did not stand where the game's did (0: none)
};

float F(std::istringstream& in) {
    std::string t;
    in >> t;
    return std::strtof(t.c_str(), nullptr);
}

template <class T> T I(std::istringstream& in) {
    long long v = 0;
    in >> v;
    return static_cast<T>(v);
}

State ReadState(std::istringstream& in) {
    State s;
    s.type = I<int>(in);
    s.x = F(in), s.y = F(in), s.angle = F(in), s.vx = F(in), s.vy = F(in), s.av = F(in);
    s.linearDamping = F(in), s.angularDamping = F(in), s.gravityScale = F(in);
    s.fixedRotation = I<int>(in), s.bullet = I<int>(in), s.awake = I<int>(in), s.enabled = I<int>(in),
    s.sleepingAllowed = I<int>(in);
    return s;
}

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
        c->m_p.x = F(in), c->m_p.y = F(in);
        f->shape = std::move(c);
    } else if (kind == "e") {
        auto e = std::make_unique<b2EdgeShape>();
        e->m_radius = F(in);
        e->m_vertex0.x = F(in), e->m_vertex0.y = F(in), e->m_vertex1.x = F(in), e->m_vertex1.y = F(in);
        e->m_vertex2.x = F(in), e->m_vertex2.y = F(in), e->m_vertex3.x = F(in), e->m_vertex3.y = F(in);
        e->m_oneSided = I<int>(in);
        f->shape = std::move(e);
    } else if (kind == "p") {
        // Copied as the game made it: Set() would recompute the hull and may start it elsewhere.
        auto p = std::make_unique<b2PolygonShape>();
        p->m_radius = F(in);
        p->m_centroid.x = F(in), p->m_centroid.y = F(in);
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
        std::vector<b2Vec2> v(static_cast<size_t>(std::max(count, 0)));
        for (auto& p : v)
            p.x = F(in), p.y = F(in);
        auto c = std::make_unique<b2ChainShape>();
        if (v.size() >= 2) c->CreateChain(v.data(), static_cast<int32>(v.size()), prev, next);
        f->shape = std::move(c);
    } else {
        return nullptr;
    }
    f->def.shape = f->shape.get();
    return f;
}

bool Load(const char* path, std::vector<Op>& ops) {
    std::ifstream file(path);
    if (!file) return false;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream in(line);
        Op op;
        in >> op.kind;
        switch (op.kind) {
        case 'W':
            op.gravity.x = F(in), op.gravity.y = F(in);
            for (bool& flag : op.flags)
                flag = I<int>(in);
            break;
        case 'B':
        case 'S':
            op.id = I<int>(in);
            op.state = ReadState(in);
            break;
        case 'D':
            op.id = I<int>(in);
            break;
        case 'F':
            op.id = I<int>(in), op.fixture = I<int>(in);
            op.def = ReadFixture(in);
            if (!op.def) continue;
            break;
        case 'X':
            op.id = I<int>(in), op.fixture = I<int>(in);
            break;
        case 'M':
            op.id = I<int>(in);
            op.mass.mass = F(in), op.mass.center.x = F(in), op.mass.center.y = F(in), op.mass.I = F(in);
            break;
        case 'T':
            op.dt = F(in);
            op.velocityIterations = I<int>(in), op.positionIterations = I<int>(in);
            {
                std::string t;
                in >> t;
                op.sum = std::strtod(t.c_str(), nullptr);
            }
            break;
        default:
            continue;
        }
        ops.push_back(std::move(op));
    }
    return true;
}

void Apply(b2Body* b, const State& s) {
    if (b->GetType() != static_cast<b2BodyType>(s.type)) b->SetType(static_cast<b2BodyType>(s.type));
    if (b->IsEnabled() != s.enabled) b->SetEnabled(s.enabled);
    b->SetTransform({s.x, s.y}, s.angle);
    if (b->IsFixedRotation() != s.fixedRotation) b->SetFixedRotation(s.fixedRotation);
    b->SetBullet(s.bullet);
    b->SetSleepingAllowed(s.sleepingAllowed);
    b->SetAwake(s.awake);
    b->SetLinearVelocity({s.vx, s.vy});
    b->SetAngularVelocity(s.av);
    b->SetLinearDamping(s.linearDamping);
    b->SetAngularDamping(s.angularDamping);
    b->SetGravityScale(s.gravityScale);
}

template <class T> T*& Slot(std::vector<T*>& v, int id) {
    if (id >= static_cast<int>(v.size())) v.resize(static_cast<size_t>(id) + 1, nullptr);
    return v[static_cast<size_t>(id)];
}

} // namespace

// Everything the game's world did, from the first body to the last step. Not inlined, so callgrind
// can count it alone.
extern "C" __attribute__((noinline)) void InkguardReplayRun(const std::vector<Op>* opsPointer,
                                                            Result* result) {
    const auto& ops = *opsPointer;
    std::unique_ptr<b2World> world;
    std::vector<b2Body*> bodies;
    std::vector<b2Fixture*> fixtures;
    Result r;
    for (const Op& op : ops) {
        if (op.kind != 'W' && !world) continue;
        switch (op.kind) {
        case 'W':
            world = std::make_unique<b2World>(op.gravity);
            world->SetAllowSleeping(op.flags[0]);
            world->SetWarmStarting(op.flags[1]);
            world->SetContinuousPhysics(op.flags[2]);
            world->SetSubStepping(op.flags[3]);
            bodies.clear();
            fixtures.clear();
            break;
        case 'B': {
            b2BodyDef def;
            def.type = static_cast<b2BodyType>(op.state.type);
            def.position = {op.state.x, op.state.y};
            def.angle = op.state.angle;
            def.linearVelocity = {op.state.vx, op.state.vy};
            def.angularVelocity = op.state.av;
            def.linearDamping = op.state.linearDamping;
            def.angularDamping = op.state.angularDamping;
            def.gravityScale = op.state.gravityScale;
            def.fixedRotation = op.state.fixedRotation;
            def.bullet = op.state.bullet;
            def.awake = op.state.awake;
            def.enabled = op.state.enabled;
            def.allowSleep = op.state.sleepingAllowed;
            Slot(bodies, op.id) = world->CreateBody(&def);
            ++r.bodies;
            break;
        }
        case 'S':
            if (b2Body* b = Slot(bodies, op.id)) Apply(b, op.state);
            break;
        case 'D':
            if (b2Body*& b = Slot(bodies, op.id)) {
                for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
                    for (auto& slot : fixtures)
                        if (slot == f) slot = nullptr;
                world->DestroyBody(b);
                b = nullptr;
            }
            break;
        case 'F':
            if (b2Body* b = Slot(bodies, op.id)) {
                // Density after the fixture, as the game does: Box2D would reweigh the body at once.
                b2FixtureDef def = op.def->def;
                def.density = 0.0f;
                b2Fixture* f = b->CreateFixture(&def);
                f->SetDensity(op.def->def.density);
                Slot(fixtures, op.fixture) = f;
                ++r.fixtures;
            }
            break;
        case 'X': {
            b2Body* b = Slot(bodies, op.id);
            b2Fixture*& f = Slot(fixtures, op.fixture);
            if (b && f) b->DestroyFixture(f);
            f = nullptr;
            break;
        }
        case 'M':
            if (b2Body* b = Slot(bodies, op.id)) b->SetMassData(&op.mass);
            break;
        case 'T':
            if (!r.firstApart) {
                double sum = 0.0;
                for (b2Body* b = world->GetBodyList(); b; b = b->GetNext())
                    sum += static_cast<double>(b->GetPosition().x) + static_cast<double>(b->GetPosition().y);
                if (std::abs(sum - op.sum) > 1e-4 * (1.0 + std::abs(op.sum))) r.firstApart = r.steps + 1;
            }
            world->Step(op.dt, op.velocityIterations, op.positionIterations);
            ++r.steps;
            break;
        default:
            break;
        }
    }
    *result = r;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: inkguard_box2d_replay FILE [REPEATS]\n", stderr);
        return 2;
    }
    std::vector<Op> ops;
    if (!Load(argv[1], ops)) {
        std::fprintf(stderr, "inkguard_box2d_replay: cannot read '%s'\n", argv[1]);
        return 1;
    }
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    std::vector<double> times;
    Result result;
    for (int i = 0; i < repeats; ++i) {
        auto start = std::chrono::steady_clock::now();
        InkguardReplayRun(&ops, &result);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    std::printf("replay ms=%.3f steps=%d bodies=%d fixtures=%d apart=%d\n", times[times.size() / 2],
                result.steps, result.bodies, result.fixtures, result.firstApart);
    return 0;
}
