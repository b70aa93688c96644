// The update phases walk only components that have work, from cached activity: these pin that
// what a callback changes mid-phase still counts for the components after it, as a full walk of
// every component would.

#include <gtest/gtest.h>

#include <functional>

#include "EngineFixture.h"

using namespace engine;

namespace {

// Journals its callbacks under a short tag, so one shared list shows the order across several
// components.
struct Noter : Component {
    Noter(std::vector<std::string>* j, std::string n) : journal(j), tagName(std::move(n)) {}
    std::vector<std::string>* journal;
    std::string tagName;
    // Because this runs first, anything it triggers lands in the journal before the component's
    // own Update note: disabling b from a gives b:OnDisable, then a:Update.
    std::function<void()> onUpdate;  // runs before the note
    void Note(const char* what) { journal->push_back(tagName + ":" + what); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        if (onUpdate) onUpdate();
        Note("Update");
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
};

// Has no Update: the phase drops it; its LateUpdate must go on.
struct LateOnly : Component {
    // The journal is borrowed from the fixture, which declares it ahead of the engine, so it
    // outlives the component.
    explicit LateOnly(std::vector<std::string>* j) : journal(j) {}
    std::vector<std::string>* journal;
    void LateUpdate() override { journal->push_back("late-only"); }
};

// Inherits a body from its parent class and so must keep getting Update.
struct Inherits : Noter {
    using Noter::Noter;
};

}  // namespace

class FramePhases : public EngineTest {
protected:
    Noter* Add(GameObject* go, std::string name) { return go->AddComponent<Noter>(&journal, std::move(name)); }
    std::vector<std::string> Updates() const {
        std::vector<std::string> out;
        for (const auto& s : journal)
            if (s.ends_with(":Update") || s == "late-only") out.push_back(s);
        return out;
    }
};

// Component a is created before b and so updates first. Each case lets a change the state of b
// from inside its Update, and the expected list shows whether b still gets its turn in that same
// frame.
TEST_F(FramePhases, WhatAnEarlierUpdateChangesCountsForLaterComponentsInTheSameFrame) {
    struct Case {
        // The expected lists hold enable and disable notes as well as the update ones; Start notes
        // alone are filtered out. A null before means that both objects enter the frame active.
        const char* name;
        std::function<void(GameObject* parent, Noter* later)> before;  // state before the frame
        std::function<void(GameObject* parent, Noter* later)> during;  // done by the first Update
        std::vector<std::string> expected;                             // the frame's Update/LateUpdate notes
    };
    const std::vector<Case> cases = {
        {"parent deactivated", nullptr, [](GameObject* p, Noter*) { p->SetActive(false); },
         {"b:OnDisable", "a:Update", "a:LateUpdate"}},
        {"parent activated", [](GameObject* p, Noter*) { p->SetActive(false); },
         [](GameObject* p, Noter*) { p->SetActive(true); },
         {"b:OnEnable", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"}},
        {"started component re-enabled", [](GameObject*, Noter* b) { b->SetEnabled(false); },
         [](GameObject*, Noter* b) { b->SetEnabled(true); },
         {"b:OnEnable", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"}},
        {"component disabled", nullptr, [](GameObject*, Noter* b) { b->SetEnabled(false); },
         {"b:OnDisable", "a:Update", "a:LateUpdate"}},
        {"later object moved under an inactive parent",
         nullptr,
         [](GameObject*, Noter* b) {
             // The new parent is switched off before b moves, so the move itself is what makes b
             // inactive and sends OnDisable.
             auto* off = GameObject::Create("Off");
             off->SetActive(false);
             b->transform()->SetParent(off->transform());
         },
         {"b:OnDisable", "a:Update", "a:LateUpdate"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* first = Add(GameObject::Create("First"), "a");
        auto* parent = GameObject::Create("Parent");
        auto* later = Add(GameObject::Create("Later", parent->transform()), "b");
        Steps(2);  // both started
        if (c.before) c.before(parent, later);
        // One frame passes with the prepared state in force, and clearing the journal then drops
        // the notes of the preparation, such as the OnDisable from switching the parent off.
        eng.Step();
        journal.clear();
        bool once = true;
        // The flag limits the change to one Update, even if the clean-up step at the end of the
        // case calls this again. The lambda holds references to locals of this loop pass, so the
        // object carrying it has to be gone before the pass ends.
        first->onUpdate = [&] {
            if (once) c.during(parent, later);
            once = false;
        };
        eng.Step();
        std::vector<std::string> seen;
        for (const auto& s : journal)
            if (!s.ends_with(":Start")) seen.push_back(s);
        EXPECT_EQ(seen, c.expected);
        Object::Destroy(first->gameObject());
        Object::Destroy(parent);
        // Destroyed by itself, because the last case moves it out from under the parent and
        // destroying the parent would then not reach it.
        Object::Destroy(later->gameObject());
        // Destruction waits for a frame, so this step clears the objects out before the next case
        // creates its own.
        eng.Step();
        journal.clear();
    }
}

TEST_F(FramePhases, ComponentsWithoutAPhaseBodyAreSkippedWhileTheOthersKeepCreationOrder) {
    std::vector<Noter*> noters;
    for (int i = 0; i < 120; ++i) {
        auto* go = GameObject::Create("N" + std::to_string(i));
        // Added ahead of the noter, so on every third object a component without Update sits
        // between noters in creation order.
        if (i % 3 == 0) go->AddComponent<LateOnly>(&journal);
        // Every fifth noter is of the derived type, which declares no Update itself; if it were
        // taken for one without a body, its number would be missing from the result.
        noters.push_back(i % 5 == 0 ? go->AddComponent<Inherits>(&journal, std::to_string(i))
                                    : Add(go, std::to_string(i)));
    }
    Steps(3);
    // Destroy most of them so the lists compact, then add more at the end.
    std::vector<std::string> expected;
    // Keeps the multiples of four, 30 of the 120 objects.
    for (int i = 0; i < 120; ++i) {
        if (i % 4 != 0) {
            Object::Destroy(noters[i]->gameObject());
        }
    }
    eng.Step();
    for (int i = 120; i < 124; ++i) Add(GameObject::Create("N" + std::to_string(i)), std::to_string(i));
    eng.Step();  // the new ones start
    journal.clear();
    eng.Step();
    // Creation order means 0, 4, 8 up to 116, then 120 to 123: 34 notes, with the late additions
    // at the end.
    for (int i = 0; i < 124; ++i)
        if (i % 4 == 0 || i >= 120) expected.push_back(std::to_string(i) + ":Update");
    std::vector<std::string> updates;
    int lateOnly = 0;
    for (const auto& s : journal) {
        // The colon matters: a LateUpdate note also ends in Update, but not in :Update.
        if (s.ends_with(":Update")) updates.push_back(s);
        if (s == "late-only") ++lateOnly;
    }
    EXPECT_EQ(updates, expected);
    EXPECT_EQ(lateOnly, 10);  // objects 0, 12, 24, ..., 108 kept theirs
}

// No frame is stepped here, so each change has to reach the cached activity of all descendants at
// once, not at the next phase.
TEST_F(FramePhases, CachedActivityFollowsEveryWayTheHierarchyChanges) {
    auto* root = GameObject::Create("Root");
    auto* mid = GameObject::Create("Mid", root->transform());
    auto* leaf = GameObject::Create("Leaf", mid->transform());
    auto* other = GameObject::Create("Other");
    EXPECT_TRUE(leaf->activeInHierarchy());

    root->SetActive(false);
    EXPECT_FALSE(mid->activeInHierarchy());
    EXPECT_FALSE(leaf->activeInHierarchy());

    // Switched off while the root is already off, so nothing visible changes yet; the flag must
    // still be remembered when the root comes back on.
    mid->SetActive(false);
    root->SetActive(true);
    EXPECT_TRUE(root->activeInHierarchy());
    EXPECT_FALSE(leaf->activeInHierarchy());  // its own parent is still off

    // The branch moves while mid is off, and leaf becomes active through its new ancestor once mid
    // is switched on.
    mid->transform()->SetParent(other->transform());
    mid->SetActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy());
    other->SetActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());

    leaf->transform()->SetParent(root->transform());  // out from under the inactive branch
    EXPECT_TRUE(leaf->activeInHierarchy());
    // As a top-level object leaf depends on its own flag alone, so switching off its former parent
    // no longer reaches it.
    leaf->transform()->SetParent(nullptr);
    root->SetActive(false);
    EXPECT_TRUE(leaf->activeInHierarchy());
}
