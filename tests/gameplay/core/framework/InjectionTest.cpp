/*
 * Pins down the rules of the injection container: which fields get filled, how objects are keyed,
 * and what state remains after a failure. A Context maps run-time types to shared objects, and an
 * Injector built on that context looks up each listed field's type there. Tests install objects
 * first and inject afterwards, either one target at a time or all registered objects through
 * ApplyInstall. The small Dep types are polymorphic, so that an object's run-time type can be told
 * from its static one.
 */
#include <gtest/gtest.h>

#include "gameplay/core/framework/Context.h"
#include "gameplay/core/framework/Injector.h"

namespace {
struct Dep {
    virtual ~Dep() = default;
};
struct DerivedDep : Dep {};
struct OtherDep {
    virtual ~OtherDep() = default;
};

class Base {
    HS_INJECTABLE;

public:
    virtual ~Base() = default;
    Dep* BaseProtected() const { return _protectedDep; }
    OtherDep* BasePrivate() const { return _privateOther; }

protected:
    Dep* _protectedDep = nullptr;

private:
    OtherDep* _privateOther = nullptr;
};
}  // namespace
// The second argument names the base class whose list is also used; void ends the chain.
HS_INJECT_FIELDS(Base, void, _protectedDep, _privateOther)

namespace {
class Leaf : public Base {
    HS_INJECTABLE;

public:
    Dep* publicDep = nullptr;
    OtherDep* Own() const { return _own; }

private:
    OtherDep* _own = nullptr;
};
}  // namespace
HS_INJECT_FIELDS(Leaf, Base, publicDep, _own)

TEST(Injection, MarkedFieldsFollowAccess) {
    // Leaf shows three outcomes at once: its own private field and the inherited protected one are
    // set, while the public field and the base's private one stay null.
    Injection::Context context;
    auto injector = std::make_shared<Injection::Injector>(&context);
    auto dep = std::make_shared<Dep>();
    auto other = std::make_shared<OtherDep>();
    context.Install({injector, dep, other});

    Leaf leaf;
    injector->Inject(&leaf);
    EXPECT_EQ(leaf.Own(), other.get());
    EXPECT_EQ(leaf.BaseProtected(), dep.get());
    EXPECT_EQ(leaf.publicDep, nullptr);
    EXPECT_EQ(leaf.BasePrivate(), nullptr);

    Base base;
    injector->Inject(&base);
    EXPECT_EQ(base.BasePrivate(), other.get());
}

namespace {
class NeedsDeps {
    HS_INJECTABLE;

public:
    virtual ~NeedsDeps() = default;
    Dep* First() const { return _first; }
    OtherDep* Second() const { return _second; }
    DerivedDep* Third() const { return _third; }

private:
    Dep* _first = nullptr;
    OtherDep* _second = nullptr;
    DerivedDep* _third = nullptr;
};
}  // namespace
HS_INJECT_FIELDS(NeedsDeps, void, _first, _second, _third)

TEST(Injection, ContextKeysAreExactRunTimeTypes) {
    Injection::Context context;
    auto derived = std::make_shared<DerivedDep>();
    // The static type is now Dep but the object is still a DerivedDep, which tells a key made from
    // the pointer type apart from one made from the object.
    std::shared_ptr<Dep> asBase = derived;
    context.Install({asBase});
    EXPECT_TRUE(context.Has<DerivedDep>()) << "registered under its run-time type";
    EXPECT_FALSE(context.Has<Dep>()) << "base types are never keys";
    EXPECT_THROW(context.Get<Dep>(), Injection::LookupError);
    EXPECT_EQ(context.Get<Injection::Context>(), &context) << "a context registers itself";

    auto replacement = std::make_shared<DerivedDep>();
    context.Install({replacement});
    EXPECT_EQ(context.Get<DerivedDep>(), replacement.get())
        << "a second object of the type replaces the first";
    // Passes a fresh object that was never installed, so a match by address would leave the
    // replacement registered.
    context.Uninstall({std::make_shared<DerivedDep>()});
    EXPECT_FALSE(context.Has<DerivedDep>()) << "uninstall goes by type, whatever object is there";

    auto other = std::make_shared<OtherDep>();
    // The list is handled from left to right with no rollback: OtherDep is in before the null
    // throws, and the Dep after it is never reached.
    EXPECT_THROW(context.Install({other, nullptr, std::make_shared<Dep>()}), std::invalid_argument);
    EXPECT_TRUE(context.Has<OtherDep>()) << "elements before the null are registered";
    EXPECT_FALSE(context.Has<Dep>());
}

// A child copies the parent's registrations when it is constructed. Later installs on either side
// stay invisible to the other, and each context finds itself under the Context key.
TEST(Injection, ChildContextIsASnapshot) {
    Injection::Context parent;
    auto dep = std::make_shared<Dep>();
    parent.Install({dep});
    Injection::Context child(parent);
    EXPECT_EQ(child.Get<Dep>(), dep.get());
    EXPECT_EQ(child.Get<Injection::Context>(), &child);
    EXPECT_EQ(parent.Get<Injection::Context>(), &parent);

    child.Install({std::make_shared<OtherDep>()});
    parent.Install({std::make_shared<DerivedDep>()});
    EXPECT_FALSE(parent.Has<OtherDep>());
    EXPECT_FALSE(child.Has<DerivedDep>());
}

// Fields are filled in the order of the macro's list, so with OtherDep missing _first is set,
// _second throws and _third stays null. A caller that catches the error holds a partly filled
// object.
TEST(Injection, MissingRegistrationFailsAtThatFieldKeepingEarlierOnes) {
    Injection::Context context;
    auto injector = std::make_shared<Injection::Injector>(&context);
    auto dep = std::make_shared<Dep>();
    auto derived = std::make_shared<DerivedDep>();
    context.Install({injector, dep, derived});

    NeedsDeps target;
    try {
        injector->Inject(&target);
        FAIL() << "OtherDep is not registered";
    } catch (const Injection::LookupError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("_second"), std::string::npos) << message;
        EXPECT_NE(message.find("OtherDep"), std::string::npos) << message;
    }
    EXPECT_EQ(target.First(), dep.get());
    EXPECT_EQ(target.Third(), nullptr) << "fields after the failing one are untouched";

    // The cast gives the template a type to deduce, which a bare nullptr could not.
    injector->Inject(static_cast<NeedsDeps*>(nullptr));  // ignored
    // The field list is cached although the injection failed, and it holds all three fields, not
    // just the one that was filled.
    ASSERT_NE(injector->CachedFields(typeid(NeedsDeps)), nullptr);
    EXPECT_EQ(injector->CachedFields(typeid(NeedsDeps))->size(), 3u);
}

TEST(Injection, ApplyInstallInjectsEveryRegisteredObject) {
    Injection::Context context;
    auto injector = std::make_shared<Injection::Injector>(&context);
    auto needs = std::make_shared<NeedsDeps>();
    auto dep = std::make_shared<Dep>();
    auto other = std::make_shared<OtherDep>();
    auto derived = std::make_shared<DerivedDep>();
    // The dependent object comes first on purpose: Install only registers, and lookups wait for
    // ApplyInstall, so order within the list does not matter here.
    context.Install({needs, injector, dep, other, derived});
    context.ApplyInstall();
    EXPECT_EQ(needs->First(), dep.get());
    EXPECT_EQ(needs->Second(), other.get());
    EXPECT_EQ(needs->Third(), derived.get());
}
