/*
 * Takes the dependency container from registration through resolving to disposal. Each test fills
 * a ContainerBuilder, calls Build, then checks which objects come back, which errors are logged or
 * in what order things happen. Tracked and Entry write their events into a Journal that the test
 * owns, and ErrorLog gathers the error lines sent through Debug. The journal is used by reference,
 * up to the last destructor, so tests declare it before the builder and container that lead to it.
 */
#include "Engine/Core/Debug.h"
#include "Engine/DI/ContainerBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Engine;
using namespace Engine::DI;

namespace {

// Captures error lines for the length of a test.
class ErrorLog {
public:
    // The sink captures this, so the object must not be copied or moved while installed. The
    // destructor puts the old sink back before the lines are gone.
    ErrorLog() {
        _previous = Debug::SetSink([this](LogType type, std::string_view line) {
            if (type == LogType::Error) lines.emplace_back(line);
        });
        Debug::SetEchoToStderr(false);
    }
    ~ErrorLog() {
        Debug::SetSink(_previous);
        Debug::SetEchoToStderr(true);
    }
    // Matches part of a line, so tests depend on the telling words and not on the full message.
    bool Has(std::string_view part) const {
        for (auto& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    Debug::Sink _previous;
};

using Journal = std::vector<std::string>;

class Tracked : public IDisposable {
public:
    Tracked(Journal& journal, std::string name) : _journal(journal), _name(std::move(name)) {
        _journal.push_back("create " + _name);
    }
    ~Tracked() override { _journal.push_back("destroy " + _name); }
    // Counts calls instead of ignoring repeats, so a double dispose shows up in both the count and
    // the journal.
    void Dispose() override {
        ++disposeCount;
        _journal.push_back("dispose " + _name);
    }
    int disposeCount = 0;

private:
    Journal& _journal;
    std::string _name;
};

class IReader {
public:
    virtual ~IReader() = default;
    virtual int Read() const = 0;
};
class IWriter {
public:
    virtual ~IWriter() = default;
    virtual void Write(int v) = 0;
};
// Two unrelated bases over one value: what is written through IWriter can be read through IReader
// only if both lead to the same object.
class Store : public IReader, public IWriter {
public:
    int Read() const override { return _value; }
    void Write(int v) override { _value = v; }

private:
    int _value = 0;
};
// The dependency is public so that a test can compare the pointer passed in with the one the
// container returns.
class Counter {
public:
    explicit Counter(std::shared_ptr<IReader> reader) : reader(std::move(reader)) {}
    std::shared_ptr<IReader> reader;
};

TEST(DIContainer, LifetimesAcrossResolvesAndScopes) {
    struct Case {
        Lifetime lifetime;
        bool sameInContainer;
        bool childSharesParent;
    };
    // In this order: one instance shared by parent and child, one for each container, and a new
    // one for each call.
    const Case cases[] = {
        {Lifetime::Singleton, true, true},
        {Lifetime::Scoped, true, false},
        {Lifetime::Transient, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.lifetime));
        ContainerBuilder builder;
        builder.Register<Store>(c.lifetime);
        auto root = builder.Build();
        auto child = root->CreateScope();
        auto a = root->Resolve<Store>();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a == root->Resolve<Store>(), c.sameInContainer);
        // Both temporaries live until the end of the full expression, so two transient objects
        // cannot reuse one address and look equal.
        EXPECT_EQ(child->Resolve<Store>() == child->Resolve<Store>(), c.sameInContainer);
        EXPECT_EQ(child->Resolve<Store>() == a, c.childSharesParent);
    }
}

TEST(DIContainer, OneSingletonThroughSeveralInterfaces) {
    ErrorLog log;
    ContainerBuilder builder;
    builder.Register<Store>(Lifetime::Singleton).As<IReader, IWriter>();
    auto container = builder.Build();

    container->Resolve<IWriter>()->Write(7);
    auto reader = container->Resolve<IReader>();
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->Read(), 7);
    // The IReader and IWriter parts of a Store have different addresses, so both pointers are cast
    // back to Store before they are compared.
    EXPECT_EQ(dynamic_cast<Store*>(reader.get()), dynamic_cast<Store*>(container->Resolve<IWriter>().get()));
    // Named interfaces replace the type itself.
    EXPECT_EQ(container->Resolve<Store>(), nullptr);
    EXPECT_TRUE(log.Has("Store"));

    ContainerBuilder withSelf;
    // AsSelf adds the concrete type back beside the named interface, and both lead to the same
    // singleton.
    withSelf.Register<Store>(Lifetime::Singleton).As<IReader>().AsSelf();
    auto second = withSelf.Build();
    EXPECT_EQ(second->Resolve<Store>().get(), dynamic_cast<Store*>(second->Resolve<IReader>().get()));
}

TEST(DIContainer, FactoriesReceiveResolvedDependencies) {
    ContainerBuilder builder;
    builder.Register<Store>(Lifetime::Singleton).As<IReader, IWriter>();
    // IReader names the constructor's argument, which the container resolves and passes in.
    builder.Register<Counter, IReader>(Lifetime::Transient);
    // The factory runs on Resolve, not on registration or Build: the 3 is written after Build, and
    // the text still reads "value 3".
    builder.Register<std::string>(Lifetime::Transient, [](const IObjectResolver& r) {
        return std::make_shared<std::string>("value " + std::to_string(r.Resolve<IReader>()->Read()));
    });
    auto container = builder.Build();
    container->Resolve<IWriter>()->Write(3);

    auto counter = container->Resolve<Counter>();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->reader, container->Resolve<IReader>());
    EXPECT_EQ(*container->Resolve<std::string>(), "value 3");
}

TEST(DIContainer, LastRegistrationWinsAndAllAreListedParentFirst) {
    ContainerBuilder builder;
    builder.RegisterInstance(std::string("first"));
    builder.RegisterInstance(std::string("second"));
    auto root = builder.Build();
    // The callback registers into the child alone, so root keeps answering "second" while the
    // child answers "third".
    auto child = root->CreateScope([](ContainerBuilder& b) { b.RegisterInstance(std::string("third")); });

    EXPECT_EQ(*root->Resolve<std::string>(), "second");
    EXPECT_EQ(*child->Resolve<std::string>(), "third");
    std::vector<std::string> all;
    // Being overridden hides a registration from Resolve but not from ResolveAll, so "first" is
    // still listed.
    for (auto& s : child->ResolveAll<std::string>())
        all.push_back(*s);
    EXPECT_EQ(all, (std::vector<std::string>{"first", "second", "third"}));
}

// Logs creation and start as separate events, which lets the test show that Build creates entry
// points without starting them.
class Entry : public IStartable {
public:
    Entry(Journal& journal, std::string name) : _journal(journal), _name(std::move(name)) {
        _journal.push_back("create " + _name);
    }
    void Start() override { _journal.push_back("start " + _name); }

private:
    Journal& _journal;
    std::string _name;
};

TEST(DIContainer, EntryPointsAreCreatedAtBuildAndStartedOnceInOrder) {
    Journal journal;
    ContainerBuilder builder;
    builder.RegisterEntryPoint<Entry>(
        [&](const IObjectResolver&) { return std::make_shared<Entry>(journal, "B"); });
    // Tracked is not an IStartable, so it is created at Build like the others but has no start
    // line later.
    builder.RegisterEntryPoint<Tracked>(
        [&](const IObjectResolver&) { return std::make_shared<Tracked>(journal, "plain"); });
    // A transient entry point is started too. No second "create A" follows, so the instance made
    // at Build is the one that gets started.
    builder.RegisterEntryPoint<Entry>(
        [&](const IObjectResolver&) { return std::make_shared<Entry>(journal, "A"); }, Lifetime::Transient);
    // Build callbacks run once the entry points exist, which puts "built" last.
    builder.RegisterBuildCallback([&](Container&) { journal.push_back("built"); });
    auto container = builder.Build();
    EXPECT_EQ(journal, (Journal{"create B", "create plain", "create A", "built"}));

    journal.clear();
    container->StartEntryPoints();
    // The repeated call must add nothing to the journal.
    container->StartEntryPoints();
    EXPECT_EQ(journal, (Journal{"start B", "start A"}));
    // The singleton entry point is the one that was started.
    journal.clear();
    ASSERT_NE(container->Resolve<Tracked>(), nullptr);
    EXPECT_TRUE(journal.empty());
}

// Top holds a Middle and Middle holds a Leaf, so an object released in the wrong order changes
// where its destroy line appears.
struct Leaf : Tracked {
    explicit Leaf(Journal& j) : Tracked(j, "leaf") {}
};
struct Middle : Tracked {
    Middle(Journal& j, std::shared_ptr<Leaf> leaf) : Tracked(j, "middle"), leaf(std::move(leaf)) {}
    std::shared_ptr<Leaf> leaf;
};
struct Top : Tracked {
    Top(Journal& j, std::shared_ptr<Middle> middle) : Tracked(j, "top"), middle(std::move(middle)) {}
    std::shared_ptr<Middle> middle;
};

TEST(DIContainer, DisposesOwnedObjectsInReverseCreationOrderOnce) {
    Journal journal;
    ContainerBuilder builder;
    // The three types use three different lifetimes, yet share one disposal order, which follows
    // creation and not lifetime.
    builder.Register<Leaf>(Lifetime::Singleton,
                           [&](const IObjectResolver&) { return std::make_shared<Leaf>(journal); });
    builder.Register<Middle>(Lifetime::Scoped, [&](const IObjectResolver& r) {
        return std::make_shared<Middle>(journal, r.Resolve<Leaf>());
    });
    builder.Register<Top>(Lifetime::Transient, [&](const IObjectResolver& r) {
        return std::make_shared<Top>(journal, r.Resolve<Middle>());
    });
    auto container = builder.Build();
    // A weak_ptr takes no share, so the container owns the last reference. A shared_ptr here would
    // keep the whole chain alive and hold back all three destroy lines.
    std::weak_ptr<Top> top = container->Resolve<Top>(); // the caller drops it at once
    EXPECT_FALSE(top.expired()) << "a disposable transient is kept until the container goes";
    // Top's factory first resolves Middle, whose factory first resolves Leaf, so the innermost
    // dependency is created first.
    EXPECT_EQ(journal, (Journal{"create leaf", "create middle", "create top"}));

    journal.clear();
    container->Dispose();
    // Destroying top drops its share of middle, so the container's share is the last one when
    // middle's turn comes; the same then holds for leaf.
    EXPECT_EQ(journal, (Journal{"dispose top", "destroy top", "dispose middle", "destroy middle",
                                "dispose leaf", "destroy leaf"}));
    journal.clear();
    // Neither a second Dispose nor the container's destructor may dispose anything again.
    container->Dispose();
    container.reset();
    EXPECT_TRUE(journal.empty());
}

TEST(DIContainer, ChildScopeIsDisposedBeforeItsParent) {
    Journal journal;
    ContainerBuilder builder;
    builder.Register<Leaf>(Lifetime::Singleton,
                           [&](const IObjectResolver&) { return std::make_shared<Leaf>(journal); });
    auto root = builder.Build();
    // Middle belongs to the child, but its factory gets Leaf from the parent. Were the parent's
    // objects disposed first, Middle would be left using a disposed Leaf.
    auto child = root->CreateScope([&](ContainerBuilder& b) {
        b.Register<Middle>(Lifetime::Scoped, [&](const IObjectResolver& r) {
            return std::make_shared<Middle>(journal, r.Resolve<Leaf>());
        });
    });
    // The returned pointer is dropped when this statement ends, so the child holds the last
    // reference and each destroy can directly follow its dispose.
    ASSERT_NE(child->Resolve<Middle>(), nullptr);
    journal.clear();

    ErrorLog log;
    // The test still holds child, so its own destructor cannot be what disposes it; root has to.
    // The child can still be called afterwards, but it resolves to null and logs an error.
    root.reset();
    EXPECT_EQ(journal, (Journal{"dispose middle", "destroy middle", "dispose leaf", "destroy leaf"}));
    EXPECT_TRUE(child->IsDisposed());
    EXPECT_EQ(child->Resolve<Middle>(), nullptr);
    EXPECT_TRUE(log.Has("disposed container"));
}

// Counts its injections, so a test can tell one from none or two. TryResolve logs nothing when
// Store is not registered.
class Panel : public Tracked, public IInjectable {
public:
    explicit Panel(Journal& j) : Tracked(j, "panel") {}
    void Inject(const IObjectResolver& resolver) override {
        ++injections;
        resolver.TryResolve(store);
    }
    int injections = 0;
    std::shared_ptr<Store> store;
};

TEST(DIContainer, InstancesAndComponentsAreSharedButNeverDisposed) {
    Journal journal;
    auto instance = std::make_shared<Tracked>(journal, "instance");
    // Both panels live on the stack and outlast the container, which gets a bare pointer and must
    // not delete it.
    Panel component(journal);
    Panel loose(journal);
    ContainerBuilder builder;
    builder.Register<Store>(Lifetime::Singleton);
    builder.RegisterInstance(instance);
    builder.RegisterComponent(&component).As<IInjectable>().AsSelf();
    // The template argument sets the type it is registered under. Without it the lambda's own
    // unnamed type would be used, and the lookup below would find nothing.
    builder.RegisterInstance<std::function<int(int)>>([](int x) { return x * 2; });
    auto container = builder.Build();

    EXPECT_EQ(container->Resolve<Tracked>(), instance);
    EXPECT_EQ(container->Resolve<Panel>().get(), &component);
    EXPECT_EQ((*container->Resolve<std::function<int(int)>>())(21), 42);
    // Registered components are injected at build, once.
    EXPECT_EQ(component.injections, 1);
    EXPECT_NE(component.store, nullptr);
    EXPECT_TRUE(container->IsRegisteredComponent(component));
    EXPECT_FALSE(container->IsRegisteredComponent(loose));
    // Inject also takes an object that was not registered.
    container->Inject(loose);
    EXPECT_EQ(loose.injections, 1);

    container.reset();
    EXPECT_EQ(instance->disposeCount, 0);
    EXPECT_EQ(component.disposeCount, 0);
    // The builder is still in scope, so a count of 1 shows that neither it nor the container kept
    // a share.
    EXPECT_EQ(instance.use_count(), 1);
}

class IMissing {
public:
    virtual ~IMissing() = default;
};
struct Needy {
    explicit Needy(std::shared_ptr<IMissing> missing) : missing(std::move(missing)) {}
    std::shared_ptr<IMissing> missing;
};

TEST(DIContainer, MissingRegistrationsAreLoggedAndResolveToNothing) {
    ErrorLog log;
    ContainerBuilder builder;
    // Build does not report that IMissing has no registration; the error comes when Needy is
    // resolved.
    builder.Register<Needy, IMissing>(Lifetime::Transient);
    builder.RegisterComponent<Store>(nullptr);
    auto container = builder.Build();
    // The one line comes from the null component, which is reported and then left unregistered, so
    // resolving Store below finds nothing.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Has("RegisterComponent<(anonymous namespace)::Store>"));

    std::shared_ptr<IMissing> missing;
    EXPECT_FALSE(container->TryResolve(missing));
    EXPECT_EQ(log.lines.size(), 1u) << "TryResolve is quiet";

    EXPECT_EQ(container->Resolve<Store>(), nullptr);
    EXPECT_TRUE(log.Has("nothing is registered as (anonymous namespace)::Store"));

    // A missing dependency does not stop construction: Needy is built with a null pointer, and the
    // error names both the missing type and the one that asked for it.
    auto needy = container->Resolve<Needy>();
    ASSERT_NE(needy, nullptr);
    EXPECT_EQ(needy->missing, nullptr);
    EXPECT_TRUE(log.Has("nothing is registered as (anonymous namespace)::IMissing (while building (anonymous "
                        "namespace)::Needy)"));
}

struct CycleB;
struct CycleA {
    std::shared_ptr<CycleB> b;
};
struct CycleB {
    std::shared_ptr<CycleA> a;
};

TEST(DIContainer, DependencyCycleIsReportedInsteadOfRecursing) {
    ErrorLog log;
    ContainerBuilder builder;
    builder.Register<CycleA>(Lifetime::Transient, [](const IObjectResolver& r) {
        return std::make_shared<CycleA>(CycleA{r.Resolve<CycleB>()});
    });
    builder.Register<CycleB>(Lifetime::Singleton, [](const IObjectResolver& r) {
        return std::make_shared<CycleB>(CycleB{r.Resolve<CycleA>()});
    });
    auto container = builder.Build();

    // A's factory asks for B, and B's factory asks for A, which is still being built, so that
    // inner request gives null. B is finished with an empty a, and the outer A receives that B.
    auto a = container->Resolve<CycleA>();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->b, nullptr);
    EXPECT_EQ(a->b->a, nullptr);
    EXPECT_TRUE(log.Has("dependency cycle: (anonymous namespace)::CycleA -> (anonymous namespace)::CycleB -> "
                        "(anonymous namespace)::CycleA"));
    // The stack unwound: a second resolve works normally (B is cached now).
    log.lines.clear();
    // The singleton B was cached with its null a, so the new A takes it without running B's
    // factory and meets no cycle.
    EXPECT_EQ(container->Resolve<CycleA>()->b, a->b);
    EXPECT_TRUE(log.lines.empty());
}

} // namespace
