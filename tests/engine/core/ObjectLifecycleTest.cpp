/*
 * Pins down the life of objects and components by recording their callbacks. Probe components
 * append tagged notes to the fixture's journal, the tests advance the engine frame by frame, and
 * the order of the notes is compared with the expected one. Awake and OnEnable arrive while a
 * component is added to an active object, whereas Start and the update callbacks need a Step, so
 * many tests clear the journal between setup and the part they check. Others look at state
 * directly: handles after destruction, transform values and copies built from prefabs.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// Writes every callback it gets into a shared journal.
struct Recorder : Component {
    // The tag tells several recorders apart in one journal; the journal is borrowed and must
    // outlive the component.
    Recorder(std::vector<std::string>* j, std::string n) : journal(j), tagName(std::move(n)) {}
    std::vector<std::string>* journal;
    std::string tagName;
    void Note(const char* what) { journal->push_back(tagName + ":" + what); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// The journal is set after AddComponent has returned. That is early enough because it is first
// used by the coroutines, which begin in Start, and Start waits for a Step.
struct RoutineRecorder : Component {
    std::vector<std::string>* journal = nullptr;
    void Start() override {
        StartCoroutine(Frames());
        StartCoroutine(Ends());
    }
    // Waits before its first note, so the frame that starts it adds nothing at that moment. The
    // loop has no end of its own and runs until the engine stops it with its object.
    Routine Frames() {
        for (;;) {
            co_await NextFrame{};
            journal->push_back("routine");
        }
    }
    Routine Ends() {
        for (;;) {
            co_await EndOfFrame{};
            journal->push_back("endOfFrame");
        }
    }
};

Recorder* AddRecorder(GameObject* go, std::vector<std::string>& journal, std::string name = "r") {
    return go->AddComponent<Recorder>(&journal, std::move(name));
}

}  // namespace

class ObjectLifecycle : public EngineTest {};

TEST_F(ObjectLifecycle, FrameRunsPhasesInOrder) {
    auto* go = GameObject::Create("A");
    AddRecorder(go, journal);
    go->AddComponent<RoutineRecorder>()->journal = &journal;
    EXPECT_EQ(journal, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    eng.Step();  // first frame: delta 0, no fixed step yet
    journal.clear();
    // Frame 2 is 1/60 s; with a 0.02 s fixed step the first fixed update comes on frame 3.
    Steps(2);
    // After frame 3 the clock has gathered 2/60 s, about 0.033: enough for one 0.02 s step but not
    // two. So a single FixedUpdate opens that frame, ahead of Update.
    const std::vector<std::string> expected = {"r:Update", "routine", "r:LateUpdate", "endOfFrame",
                                               "r:FixedUpdate", "r:Update", "routine", "r:LateUpdate",
                                               "endOfFrame"};
    EXPECT_EQ(journal, expected);
}

TEST_F(ObjectLifecycle, StartComesBeforeFirstUpdateAndOnlyOnce) {
    auto* go = GameObject::Create("A");
    AddRecorder(go, journal);
    Steps(3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r:Start"), 1);
    const auto start = std::find(journal.begin(), journal.end(), "r:Start");
    const auto update = std::find(journal.begin(), journal.end(), "r:Update");
    EXPECT_LT(start, update);
}

TEST_F(ObjectLifecycle, DeactivationDisablesStopsUpdatesAndRoutines) {
    auto* parent = GameObject::Create("Parent");
    auto* child = GameObject::Create("Child", parent->transform());
    AddRecorder(child, journal, "c");
    child->AddComponent<RoutineRecorder>()->journal = &journal;
    Steps(2);
    journal.clear();
    // Switching off the parent leaves the child's own flag alone, which is why activeSelf stays
    // true while activeInHierarchy turns false.
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    Steps(3);
    // Three more frames add nothing after the one OnDisable, neither updates nor coroutine notes.
    EXPECT_EQ(journal, (std::vector<std::string>{"c:OnDisable"}));
    // The coroutines have ended rather than paused: none is counted as running.
    EXPECT_EQ(eng.routines().running(), 0u);
    journal.clear();
    parent->SetActive(true);
    eng.Step();
    EXPECT_EQ(journal.front(), "c:OnEnable");
    EXPECT_NE(std::find(journal.begin(), journal.end(), "c:Update"), journal.end());
}

TEST_F(ObjectLifecycle, InactiveObjectAwakesOnFirstActivation) {
    auto* go = GameObject::Create("Sleeper");
    go->SetActive(false);
    AddRecorder(go, journal);
    // Adding a component to an inactive object holds back even Awake; the first activation then
    // delivers Awake and OnEnable together, without a Step.
    EXPECT_TRUE(journal.empty());
    go->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
}

TEST_F(ObjectLifecycle, DestroyIsDeferredAndHandlesReadEmptyAfterwards) {
    auto* parent = GameObject::Create("Parent");
    auto* child = GameObject::Create("Child", parent->transform());
    auto* rec = AddRecorder(child, journal, "c");
    // Handles to the parent, the child and the child's component show that destroying the parent
    // takes the whole branch with it.
    Ref<GameObject> parentRef(parent);
    Ref<GameObject> childRef(child);
    Ref<Recorder> recRef(rec);
    eng.Step();
    Object::Destroy(parent);
    EXPECT_TRUE(parentRef);  // still there until the end of the frame
    eng.Step();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(recRef);
    EXPECT_EQ(recRef.get(), nullptr);
    ASSERT_GE(journal.size(), 2u);
    // The child was still enabled, so it is disabled first and then destroyed; these are its last
    // two notes.
    EXPECT_EQ(journal[journal.size() - 2], "c:OnDisable");
    EXPECT_EQ(journal.back(), "c:OnDestroy");
    EXPECT_EQ(GameObject::Find("Child"), nullptr);
}

TEST_F(ObjectLifecycle, DestroyingAComponentKeepsItsObject) {
    auto* go = GameObject::Create("A");
    auto* rec = AddRecorder(go, journal);
    Object::Destroy(rec);
    Object::Destroy(rec);  // twice is harmless
    eng.Step();
    // The component goes at the end of the frame, while its object can still be found by name.
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(GameObject::Find("A"), go);
}

TEST_F(ObjectLifecycle, ThrowingCallbackIsLoggedAndFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    // The throwing object is created first, so the good one has to be reached after the exception.
    // The log line joins object name, callback and message.
    GameObject::Create("Bad")->AddComponent<Thrower>();
    AddRecorder(GameObject::Create("Good"), journal);
    Steps(2);
    EXPECT_TRUE(Logged("Bad.Update: boom"));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "r:LateUpdate"), journal.end());
}

TEST_F(ObjectLifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        std::vector<std::string>* journal = nullptr;
        bool done = false;
        void Update() override {
            // Without the flag every frame would spawn another object and its notes would mix with
            // those checked below.
            if (done) return;
            done = true;
            AddRecorder(GameObject::Create("Spawned"), *journal, "s");
            journal->push_back("spawned");
        }
    };
    GameObject::Create("Spawner")->AddComponent<Spawner>()->journal = &journal;
    eng.Step();
    // Awake and OnEnable run inside AddComponent, hence before the spawner's own note. No s:Start
    // follows in this frame, though Update is still under way.
    EXPECT_EQ(journal, (std::vector<std::string>{"s:Awake", "s:OnEnable", "spawned"}));
    eng.Step();
    // The first frame left three notes, so index 3 is the first one of the second frame.
    EXPECT_EQ(journal[3], "s:Start");
}

TEST_F(ObjectLifecycle, TransformHierarchyAndReparenting) {
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    a->transform()->SetPosition({10, 0, 0});
    a->transform()->SetEulerAngles({0, 90, 0});
    b->transform()->SetPosition({10, 0, 5});

    // The offset from A is (0, 0, 5) in the world. A's yaw of 90 degrees maps local +X to world
    // -Z, so that offset reads (-5, 0, 0) in A's space.
    b->transform()->SetParent(a->transform(), true);  // world position kept
    EXPECT_NEAR(glm::distance(b->transform()->position(), glm::vec3(10, 0, 5)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(b->transform()->localPosition(), glm::vec3(-5, 0, 0)), 0.0f, 1e-4f);

    // Detaching with the world position kept makes the local position (10, 0, 5) again, the
    // starting point for the next attachment.
    b->transform()->SetParent(nullptr, true);
    b->transform()->SetParent(a->transform(), false);  // local values kept
    EXPECT_NEAR(glm::distance(b->transform()->localPosition(), glm::vec3(10, 0, 5)), 0.0f, 1e-4f);
    // Local (10, 0, 5) turns into (5, 0, -10) under the yaw, and adding A's position of (10, 0, 0)
    // gives (15, 0, -10).
    EXPECT_NEAR(glm::distance(b->transform()->position(), glm::vec3(15, 0, -10)), 0.0f, 1e-4f);

    // Yaw of 90 degrees turns forward (+Z) into +X.
    EXPECT_NEAR(glm::distance(a->transform()->forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(a->transform()->right(), glm::vec3(0, 0, -1)), 0.0f, 1e-5f);

    auto* c = GameObject::Create("C", a->transform());
    // B is already the first child, so C joins at index 1; moving C to the front pushes B to 1.
    EXPECT_EQ(c->transform()->GetSiblingIndex(), 1);
    c->transform()->SetAsFirstSibling();
    EXPECT_EQ(c->transform()->GetSiblingIndex(), 0);
    EXPECT_EQ(a->transform()->GetChild(1), b->transform());
    EXPECT_EQ(a->transform()->Find("C"), c->transform());
}

TEST_F(ObjectLifecycle, ReparentingUnderInactiveParentDisables) {
    auto* off = GameObject::Create("Off");
    off->SetActive(false);
    auto* go = GameObject::Create("Go");
    AddRecorder(go, journal);
    // Drops the Awake and OnEnable notes from setup, leaving just what the move causes.
    journal.clear();
    go->transform()->SetParent(off->transform());
    EXPECT_EQ(journal, (std::vector<std::string>{"r:OnDisable"}));
}

TEST_F(ObjectLifecycle, PrefabsBuildFreshCopiesByName) {
    // The builder runs for each Instantiate call, so two calls give two separate objects, and it
    // has to pass the given parent on itself.
    Prefabs::Register("Coin", [](Transform* parent) {
        auto* go = GameObject::Create("Coin", parent);
        go->SetTag("Coin");
        return go;
    });
    auto* holder = GameObject::Create("Holder");
    auto* a = Prefabs::Instantiate("Coin", holder->transform());
    auto* b = Prefabs::Instantiate("Coin");
    EXPECT_NE(a, b);
    EXPECT_EQ(a->transform()->parent(), holder->transform());
    EXPECT_TRUE(b->CompareTag("Coin"));
    // An unregistered name throws instead of returning null.
    EXPECT_THROW(Prefabs::Instantiate("Nope"), std::out_of_range);
}
