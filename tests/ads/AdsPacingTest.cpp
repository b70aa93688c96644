// Ad pacing over the ad controller: interstitials at the game's breaks, and reward pickups
// that show only while a rewarded ad can be shown.

#include "AdsFixture.h"

#include "ads/AdBoots.h"
#include "ads/AdShield.h"
#include "ads/AdSpeed.h"
#include "engine/ui/Toast.h"

namespace {

class AdsPacingTest : public AdsTest {
protected:
    // Three pickups of a level, subscribed as the level does.
    void AddPickups() {
        pickups = {Add<AdSpeed>("AdSpeed"), Add<AdShield>("AdShield"), Add<AdBoots>("AdBoots")};
        // Subscribes the pickup to both broadcasts, loaded and not loaded; ClearListener takes it
        // off both again.
        for (AdsBase* p : pickups) p->InitialzeAd();
    }
    std::vector<bool> Visible() const {
        std::vector<bool> out;
        // Reads the object's own active flag, which is what the broadcasts switch, regardless of
        // any parent.
        for (AdsBase* p : pickups) out.push_back(p->gameObject()->activeSelf());
        return out;
    }
    // Not owned. After a pickup is destroyed its pointer must be removed before Visible or a loop
    // over the list runs again.
    std::vector<AdsBase*> pickups;
};

TEST_F(AdsPacingTest, PickupsHideWithoutARewardedAdAndAppearOnTheAvailabilityEvent) {
    auto* ads = ControllerWithFake();
    AddPickups();
    auto* pacing = Add<AdsManager>("AdsManager");
    eng.Step();  // the pacing starts: nothing loaded, so every pickup hides and the poll runs
    EXPECT_EQ(Visible(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(pacing->polling());

    // The answer changes before the event is raised, so a handler that asks the service again gets
    // a reply that agrees with the event.
    fake->rewardedAvailable = true;
    fake->raise().RewardedVideoAvailable.Invoke();
    EXPECT_EQ(Visible(), (std::vector<bool>{true, true, true})) << "at once, on the service's event";

    // One pays out: it leaves the availability broadcasts and stays hidden.
    pickups[0]->ClearListener();
    // The payout is played by hand. Without ClearListener first, the next availability event would
    // switch this pickup on again; the off and on round below proves that it does not.
    pickups[0]->gameObject()->SetActive(false);
    fake->rewardedAvailable = false;
    fake->raise().RewardedVideoUnavailable.Invoke();
    EXPECT_EQ(Visible(), (std::vector<bool>{false, false, false}));
    fake->rewardedAvailable = true;
    fake->raise().RewardedVideoAvailable.Invoke();
    EXPECT_EQ(Visible(), (std::vector<bool>{false, true, true}));
    (void)ads;
}

TEST_F(AdsPacingTest, ThePollNoticesAvailabilityWithinTwoIntervalsWhenNoEventCame) {
    ControllerWithFake();
    AddPickups();
    auto* pacing = Add<AdsManager>("AdsManager");
    eng.Step();
    // Lets the poll run for a while, so the flag changes between two of its checks and not at the
    // very start.
    Seconds(1.0);
    fake->rewardedAvailable = true;  // no event: only the poll can see it
    const double since = engine::Time::time();
    ASSERT_TRUE(RunUntil([&] { return Visible() == std::vector<bool>{true, true, true}; }, 1.0));
    // The extra 1/60 s is one frame, since RunUntil can notice the change only at a frame
    // boundary.
    EXPECT_LE(engine::Time::time() - since, 2 * AdsManager::PollInterval + 1.0 / 60.0);
    EXPECT_FALSE(pacing->polling());

    // A request that finds nothing restarts it; only one poll ever runs.
    fake->rewardedAvailable = false;
    // With no ad available the request hides the pickups within the call itself, so the check
    // below needs no frame. The second request arrives while the poll is already running.
    AdsManager::ShowRewardAds(nullptr, nullptr, "RewardShield");
    AdsManager::ShowRewardAds(nullptr, nullptr, "RewardShield");
    EXPECT_EQ(Visible(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(pacing->polling());
    fake->rewardedAvailable = true;
    ASSERT_TRUE(RunUntil([&] { return !pacing->polling(); }, 1.0));
    EXPECT_EQ(Visible(), (std::vector<bool>{true, true, true}));
}

TEST_F(AdsPacingTest, ADestroyedPickupLeavesTheBroadcasts) {
    ControllerWithFake();
    AddPickups();
    engine::Object::Destroy(pickups[2]->gameObject());
    // A pickup whose object was never active (a level offering it while no ad was loaded) gets
    // no OnDestroy, and still leaves.
    engine::GameObject* hidden = engine::GameObject::Create("AdSeeAll");
    hidden->SetActive(false);
    hidden->AddComponent<AdShield>()->InitialzeAd();
    engine::Object::Destroy(hidden);
    eng.Step();
    pickups.pop_back();
    EXPECT_EQ(AdsManager::OnRewardAdsLoaded.size(), 2u);
    AdsManager::OnRewardAdsLoaded.Invoke();  // reaches only the live ones
    for (AdsBase* p : pickups) p->ClearListener();
    EXPECT_TRUE(AdsManager::OnRewardAdsLoaded.empty());
    EXPECT_TRUE(AdsManager::OnRewardAdsNotLoaded.empty());
}

TEST_F(AdsPacingTest, EveryBreakShowsAnInterstitialWhenOneIsLoaded) {
    AddController();
    auto* pacing = Add<AdsManager>("AdsManager");
    for (const char* placement : {"LevelRestart", "LevelRestart", "ReturnHome"}) {
        SCOPED_TRACE(placement);
        ASSERT_TRUE(RunUntil([] { return AdsController::Instance()->IsInterAdsReady(); }, 5.0));
        pacing->ShowInterAds(placement);
        ASSERT_TRUE(RunUntil([&] { return StandIn()->overlay().isOpen(); }, 1.0));
        ASSERT_TRUE(RunUntil([&] { return StandIn()->PressClose(); }, 5.0));
        // Waits until the showing flag has dropped; a break that comes while it is up shows
        // nothing, and the next round would fail.
        Seconds(AdsController::ShowingTail + 0.1);
    }
    const auto names = Journal("attribution");
    EXPECT_EQ(std::count(names.begin(), names.end(), "af_inters_displayed"), 3);
    EXPECT_EQ(std::count(names.begin(), names.end(), "InterAdsLevelRestart"), 2);
    EXPECT_EQ(std::count(names.begin(), names.end(), "InterAdsReturnHome"), 1);
}

TEST_F(AdsPacingTest, ABreakWhileAnAdIsUpOrWithNoneLoadedShowsNothing) {
    auto* ads = ControllerWithFake();
    auto* pacing = Add<AdsManager>("AdsManager");
    pacing->ShowInterAds("EndLevel");  // none loaded
    fake->interReady = true;
    ads->isShowingNormalAd = true;
    pacing->ShowInterAds("EndLevel");
    EXPECT_EQ(fake->Count("ShowInterstitial"), 0);
    // A request that reached the controller would leave an eligibility event here even if no ad
    // followed, so an empty journal shows the call stopped earlier.
    EXPECT_TRUE(Journal("attribution").empty()) << "the pacing does not even ask";
    ads->isShowingNormalAd = false;
    // The same call with both obstacles gone, which proves that the two refusals above came from
    // those conditions.
    pacing->ShowInterAds("EndLevel");
    EXPECT_EQ(fake->Count("ShowInterstitial EndLevel"), 1);
}

}  // namespace

namespace {

TEST_F(AdsPacingTest, ARewardedRequestWithNoAdSaysSoBrieflyAndPaysNothing) {
    ControllerWithFake();
    Add<AdsManager>("AdsManager");
    eng.Step();
    fake->rewardedAvailable = false;
    int paid = 0, failed = 0;
    AdsManager::ShowRewardAds([&] { ++paid; }, [&] { ++failed; }, "SpinDaily");
    EXPECT_EQ(engine::Toast::Current(), "No video right now, try again soon");
    EXPECT_EQ(paid + failed, 0) << "neither callback runs";
    ASSERT_TRUE(RunUntilReal([] { return engine::Toast::Current().empty(); }, 10.0)) << "the note goes by itself";
}

}  // namespace
