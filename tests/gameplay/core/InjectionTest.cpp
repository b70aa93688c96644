/*
 * Checks which listed fields the injector fills, depending on whether they are public, protected
 * or private and on which class of the hierarchy is being injected.
 */
#include <gtest/gtest.h>

#include "gameplay/core/Context.h"
#include "gameplay/core/Injector.h"

namespace {
struct Dep {
    virtual ~Dep() = default;
};
struct DerivedDep : Dep {};
struct Other {
    virtual ~Other() = default;
};

class Base {
    HS_INJECTABLE;

public:
    virtual ~Base() = default;
    Dep* BaseProtected() const { return _protectedDep; }
    Other* BasePrivate() const { return _privateOther; }

protected:
    Dep* _protectedDep = nullptr;

private:
    Other* _privateOther = nullptr;
};
}  // namespace
HS_INJECT_FIELDS(Base, void, _protectedDep, _privateOther)

namespace {
class Leaf : public Base {
    HS_INJECTABLE;

public:
    Dep* publicDep = nullptr;
    Other* Own() const { return _own; }

private:
    Other* _own = nullptr;
};
}  // namespace
HS_INJECT_FIELDS(Leaf, Base, publicDep, _own)

TEST(Injection, MarkedFieldsFollowAccess) {
    Injection::Context context;
    auto injector = std::make_shared<Injection::Injector>(&context);
    auto dep = std::make_shared<Dep>();
    auto other = std::make_shared<Other>();
    context.Install({injector, dep, other});

    Leaf leaf;
    injector->Inject(&leaf);
    EXPECT_EQ(leaf.Own(), other.get());
    EXPECT_EQ(leaf.BaseProtected(), dep.get());
    // Stays null although a Dep is registered and the field is listed, because public fields are
    // passed over.
    EXPECT_EQ(leaf.publicDep, nullptr);
    EXPECT_EQ(leaf.BasePrivate(), nullptr);

    // The private field that stayed null inside the Leaf is filled here, because Base is now the
    // injected type itself.
    Base base;
    injector->Inject(&base);
    EXPECT_EQ(base.BasePrivate(), other.get());
}
