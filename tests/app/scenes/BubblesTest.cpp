// The speech bubbles as the game builds them over a character: what a player can see of them
// (active in the hierarchy, holder included) through a capture, a call for help, a release and
// an answer to a call.

#include <gtest/gtest.h>

#include "app/scenes/LevelObjects.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "gameplay/level/BubbleController.h"

namespace {

// Drives one character's bubbles through their calls and checks which of them show after a given
// stretch of engine frames. Each test gets its own engine, character and controller, calls the
// controller directly, then steps the engine so that timed changes can play out. Where a bubble
// must be visible the check also looks at its scale; where it must be hidden, being inactive in
// the hierarchy is enough.
class Bubbles : public ::testing::Test {
protected:
    void Seconds(double s) {
        // Adding 0.5 rounds to the nearest frame at 60 a second: 1.6 gives 96.5, cut to 96 steps.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) eng.Step();
    }
    // Active alone is not enough, since an answer bubble that has shrunk away stays active.
    static bool Seen(engine::GameObject* bubble) { return bubble->activeInHierarchy() && bubble->transform()->localScale().x > 0.5f; }

    // Members are built in this order, so the engine exists before the character and its bubbles.
    engine::Engine eng{engine::EngineOptions{}};
    engine::GameObject* character = engine::GameObject::Create("Hider");
    Game::BubbleController* b = Game::BubbleController::Build(*character);
};

TEST_F(Bubbles, NothingShowsOverAFreeHider) {
    eng.Step();
    EXPECT_FALSE(b->_sadBubble->activeInHierarchy());
    EXPECT_FALSE(b->_rescueBubble->activeInHierarchy());
    EXPECT_FALSE(b->_acceptRescueBubble->activeInHierarchy());
}

TEST_F(Bubbles, CaughtCallsAndIsReleased) {
    b->InitializeBubble();
    Seconds(0.5);
    EXPECT_TRUE(Seen(b->_sadBubble));
    b->ShowRescue();
    Seconds(0.5);
    EXPECT_TRUE(Seen(b->_rescueBubble));
    EXPECT_FALSE(b->_sadBubble->activeInHierarchy());
    // About 2.1 seconds after the call for help, counting the 0.5 above.
    Seconds(1.6);
    EXPECT_TRUE(Seen(b->_sadBubble)) << "back to the sad face";
    EXPECT_FALSE(b->_rescueBubble->activeInHierarchy());
    b->Close();
    EXPECT_FALSE(b->_sadBubble->activeInHierarchy());
    EXPECT_FALSE(b->_sadBubble->activeSelf()) << "not waiting under the closed holder";
}

TEST_F(Bubbles, AnAnswerShowsOverTheFreeHelperAlone) {
    struct Case {
        const char* name;
        bool caughtBefore;  // caught and released before answering
    };
    // Both cases share one controller, so the never caught case must run first.
    for (const Case c : {Case{"never caught", false}, Case{"released earlier", true}}) {
        SCOPED_TRACE(c.name);
        if (c.caughtBefore) {
            b->InitializeBubble();
            Seconds(0.5);
            b->Close();
        }
        b->AccepRescue();
        Seconds(0.5);
        EXPECT_TRUE(Seen(b->_acceptRescueBubble)) << "the \"Coming!\" bubble is seen";
        EXPECT_FALSE(b->_sadBubble->activeInHierarchy()) << "a free hider is not sad";
        EXPECT_FALSE(b->_rescueBubble->activeInHierarchy());
        Seconds(1.5 + 0.5);
        EXPECT_TRUE(b->_acceptRescueBubble->activeSelf()) << "shrunk away, still active";
        EXPECT_LT(b->_acceptRescueBubble->transform()->localScale().x, 0.01f);
        b->Close();
    }
}

TEST_F(Bubbles, ACaptureAfterAnAnswerShowsTheSadFaceOnly) {
    b->AccepRescue();
    Seconds(0.3);
    b->InitializeBubble();
    Seconds(0.5);
    EXPECT_TRUE(Seen(b->_sadBubble));
    EXPECT_FALSE(b->_acceptRescueBubble->activeInHierarchy());
}

}  // namespace
