// The skin shop: tiles on pages, wearing, buying with coins, unlocking with ads, the wheel's
// skin offers, and taps told apart from swipes.

#include "meta/screens/ShopFixture.h"
#include "meta/screens/pageview/Page.h"

namespace {

// The profile starts without any stored skin, so both the ownership and the worn marks checked
// here come from building the shop.
TEST_F(ShopTest, AFreshProfileWearsAndOwnsTheDefaultsAfterTheFirstVisit) {
    BuildShop();
    EXPECT_TRUE(UserData::HasOwnSkin("Hide_Skin0"));
    EXPECT_TRUE(UserData::HasOwnSkin("Seek_Skin0"));
    for (const char* id : {"Hide_Skin0", "Seek_Skin0"}) {
        SCOPED_TRACE(id);
        SkinViewItem* tile = Tile(id);
        ASSERT_NE(tile, nullptr);
        EXPECT_TRUE(Active(tile->m_imgSelected)) << "worn mark";
        EXPECT_FALSE(Active(tile->m_currentRectUnlockGroup)) << "no price once owned";
    }
    EXPECT_EQ(shop->hideSkinPage->LastSelectedSkinView, Tile("Hide_Skin0"));
    EXPECT_EQ(Tile("Hide_Skin1")->m_textPrice->text(), "300");
    EXPECT_TRUE(Active(Tile("Hide_Skin1")->m_rectGroupMoneyUnlock));
    EXPECT_FALSE(Active(Tile("Hide_Skin1")->m_rectGroupAdsUnlock));
    // The text is ads watched over ads needed: none so far, and the catalogue asks for three.
    EXPECT_EQ(Tile("Hide_Skin2")->_adsView.currentText->text(), "0/3");
    EXPECT_TRUE(Active(Tile("Hide_Skin2")->m_rectGroupAdsUnlock));
}

TEST_F(ShopTest, TilesFillPagesInCatalogueOrder) {
    BuildShop(2);
    // Five skins at two a page split into 2, 2 and 1, so the last page holds a single tile. The
    // three seekers split into 2 and 1.
    const auto& pages = shop->hideSkinPage->m_pageViewController->m_pages;
    ASSERT_EQ(pages.size(), 3u) << "five hider skins, two a page";
    EXPECT_EQ(pages[0]->m_mainRect->transform()->childCount(), 2u);
    EXPECT_EQ(pages[2]->m_mainRect->transform()->childCount(), 1u);
    EXPECT_EQ(shop->hideSkinPage->m_lstSkinView[4]->SkinData()->SkinID, "Hide_Skin4");
    EXPECT_EQ(shop->seekSkinPage->m_pageViewController->m_pages.size(), 2u);
}

// The size and the amount are checked together, so a second charge would show whether it came as a
// log of its own or was added to the first sum.
TEST_F(ShopTest, ABuyIsLoggedAsAGoldSinkOfThatSkin) {
    BuildShop();
    StartKitForResourceLogs();
    // The log carries the player's level, so the level is set before the buy.
    UserData::SetCurrentLevel(3);
    UserData::SetTotalMoney(1000);
    Tile("Hide_Skin1")->OnSelectView();
    Tile("Hide_Skin1")->OnSelectView();  // owned now: wearing it again costs and logs nothing
    const auto logs = FlushedResourceLogs();
    ASSERT_EQ(logs.size(), 1u);
    const auto& log = logs[0];
    EXPECT_EQ(log["flowType"], "Sink");
    EXPECT_EQ(log["itemType"], "BuySKin");
    EXPECT_EQ(log["itemId"], "Hide_Skin1");
    EXPECT_EQ(log["currency"], "Gold");
    EXPECT_EQ(log["amount"], 300);
    EXPECT_EQ(log["level"], 3);
    StopKitForResourceLogs();
}

// The price is 300, and the cases sit on both sides of it: 1000 leaves 700, exactly 300 leaves 0,
// and 299 must leave the balance, the worn skin and the tile untouched.
TEST_F(ShopTest, BuyingWithCoins) {
    struct Case {
        const char* what;
        int coins;
        bool bought;
        int coinsAfter;
    };
    const Case cases[] = {
        {"more than the price", 1000, true, 700},
        {"exactly the price", 300, true, 0},
        {"one coin short: nothing happens", 299, false, 299},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the skin bought in one case would still be owned in the next and its tap
        // would cost nothing. The shop is built afterwards so that the defaults are granted anew.
        engine::PlayerPrefs::DeleteAll();
        BuildShop();
        int moneyEvents = 0, lastMoney = -1;
        // Kept in a variable so that the same delegate can be removed below. It captures this
        // case's locals by reference, so it must be gone before they are.
        auto onMoney = engine::Delegate<void(int)>([&](int m) { ++moneyEvents, lastMoney = m; });
        UserData::OnUserMoneyChange += onMoney;
        UserData::SetTotalMoney(c.coins);
        // Setting the starting balance may raise the event too; counting starts afresh so that
        // just the purchase is seen.
        moneyEvents = 0;

        SkinViewItem* tile = Tile("Hide_Skin1");
        tile->OnSelectView();
        EXPECT_EQ(UserData::TotalMoney(), c.coinsAfter);
        EXPECT_EQ(UserData::HasOwnSkin("Hide_Skin1"), c.bought);
        EXPECT_EQ(UserData::CurrentHideSkin(), c.bought ? "Hide_Skin1" : "Hide_Skin0");
        EXPECT_EQ(Active(tile->m_imgSelected), c.bought);
        EXPECT_EQ(Active(tile->m_currentRectUnlockGroup), !c.bought);
        EXPECT_EQ(Active(Tile("Hide_Skin0")->m_imgSelected), !c.bought) << "the worn mark moves";
        EXPECT_EQ(shop->hideSkinPage->LastSelectedSkinView, Tile(c.bought ? "Hide_Skin1" : "Hide_Skin0"));
        EXPECT_EQ(moneyEvents, c.bought ? 1 : 0);
        if (c.bought) {
            EXPECT_EQ(lastMoney, c.coinsAfter);
        }
        UserData::OnUserMoneyChange -= onMoney;
        // Each case builds its own shop, so the old one is destroyed and a frame run before the
        // next begins.
        engine::Object::Destroy(shop->gameObject());
        eng.Step();
    }
}

TEST_F(ShopTest, AnAdSkinUnlocksOnItsLastAd) {
    BuildShop();
    SkinViewItem* tile = Tile("Hide_Skin2");
    // With no fill the ad request is still made and recorded, but it gives no reward.
    ads.rewardedFill = false;
    tile->OnSelectView();
    EXPECT_EQ(UserData::GetAdsCountSkin("Hide_Skin2"), 0) << "an ad that did not pay counts nothing";
    ads.rewardedFill = true;
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        tile->OnSelectView();
        EXPECT_EQ(UserData::GetAdsCountSkin("Hide_Skin2"), n);
        EXPECT_EQ(UserData::HasOwnSkin("Hide_Skin2"), n == 3);
        // After the third ad the skin is owned and its unlock group hidden, so the progress text
        // is no longer checked.
        if (n < 3) {
            EXPECT_EQ(tile->_adsView.currentText->text(), std::to_string(n) + "/3");
        }
    }
    EXPECT_EQ(UserData::CurrentHideSkin(), "Hide_Skin2") << "worn once unlocked";
    EXPECT_FALSE(Active(tile->m_currentRectUnlockGroup));
    // One request without fill and three that paid make four; a refused request is recorded as
    // well.
    EXPECT_EQ(ads.rewardedPlacements, std::vector<std::string>(4, "UnlockSkinInShop"));
    tile->OnSelectView();
    EXPECT_EQ(ads.rewardedPlacements.size(), 4u) << "the worn skin ignores taps";

    // One ad is enough for a skin that needs one.
    Tile("Hide_Skin4")->OnSelectView();
    EXPECT_TRUE(UserData::HasOwnSkin("Hide_Skin4"));
}

TEST_F(ShopTest, TheWheelOffersTheFirstSkinNotOwnedHidersFirst) {
    BuildShop();
    EXPECT_EQ(shop->GetAvailableSkin()->SkinID, "Hide_Skin1");
    // Ownership is written straight to the profile, past the shop, so the shop has to look it up
    // at the time of the call and not rely on an earlier answer.
    for (const char* id : {"Hide_Skin1", "Hide_Skin2", "Hide_Skin3"}) UserData::SetOwnedSkin(id);
    EXPECT_EQ(shop->GetAvailableSkin()->SkinID, "Hide_Skin4");
    UserData::SetOwnedSkin("Hide_Skin4");
    EXPECT_EQ(shop->GetAvailableSkin()->SkinID, "Seek_Skin1") << "seekers once every hider skin is owned";
    UserData::SetOwnedSkin("Seek_Skin1");
    UserData::SetOwnedSkin("Seek_Skin2");
    // The two defaults were granted by the build and the other six skins above, so nothing is left
    // to offer.
    EXPECT_EQ(shop->GetAvailableSkin(), nullptr);

    // A skin granted by the wheel is owned, worn and shown so on its page.
    engine::PlayerPrefs::DeleteKey("OwnedSkin_Seek_Skin2");
    // With that key deleted, Seek_Skin2 is the one skin not owned, so it is the offer that gets
    // granted.
    shop->SetOwnedSkin(shop->GetAvailableSkin());
    EXPECT_EQ(UserData::CurrentSeekSkin(), "Seek_Skin2");
    EXPECT_TRUE(Active(Tile("Seek_Skin2")->m_imgSelected));
    EXPECT_FALSE(Active(Tile("Seek_Skin0")->m_imgSelected));
}

TEST_F(ShopTest, TabsBringAFamilyToTheFrontOnce) {
    BuildShop();
    std::vector<SkinType> raised;
    auto onTab = engine::Delegate<void(SkinType)>([&](SkinType t) { raised.push_back(t); });
    ShopController::OnChangeTabView += onTab;
    shop->ChangeTabView(shop->seekSkinPage);
    // A repeated call for the tab already in front must raise no event: three calls in this test,
    // two entries in the list.
    shop->ChangeTabView(shop->seekSkinPage);
    engine::Transform* seekPanel = shop->seekSkinPage->transform()->parent();
    // Later siblings are drawn over earlier ones, so the last child is the one in front.
    EXPECT_EQ(seekPanel->parent()->GetChild(seekPanel->parent()->childCount() - 1), seekPanel) << "drawn in front";
    shop->ChangeTabView(shop->hideSkinPage);
    EXPECT_EQ(raised, (std::vector<SkinType>{SkinType::Seek, SkinType::Hide}));
    ShopController::OnChangeTabView -= onTab;
}

TEST_F(ShopTest, ASwipeThatEndsOnATileDoesNotSelectIt) {
    // Owned beforehand, so a tap wears the skin without needing coins, and the worn skin alone
    // tells whether the tap counted.
    UserData::SetOwnedSkin("Hide_Skin1");
    BuildShop();
    shop->ChangeTabView(shop->hideSkinPage);
    eng.Step();
    // The first tile of the first page: where is it on screen?
    glm::vec3 corners[4];
    Tile("Hide_Skin1")->gameObject()->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
    // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre of the tile.
    const glm::vec2 at = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;

    Down(at);
    eng.Step();
    Move(at + glm::vec2(12.0f, 0.0f));
    eng.Step();
    Up(at + glm::vec2(12.0f, 0.0f));
    // The second touch reuses the same point, so the strip gets half a second to come to rest
    // there.
    Seconds(0.5);
    EXPECT_EQ(UserData::CurrentHideSkin(), "Hide_Skin0") << "12 pixels is a swipe";

    Down(at);
    eng.Step();
    Move(at + glm::vec2(5.0f, 0.0f));
    eng.Step();
    Up(at + glm::vec2(5.0f, 0.0f));
    eng.Step();
    EXPECT_EQ(UserData::CurrentHideSkin(), "Hide_Skin1") << "5 pixels is a tap";
}

TEST_F(ShopTest, AStoredSkinTheCatalogueDoesNotKnowShowsTheFirstOfItsFamily) {
    BuildShop();
    // An unknown id falls back within the family asked for: a seeker, not the first skin of the
    // whole catalogue.
    EXPECT_EQ(shop->GetSkinOrFirst(SkinType::Seek, "Seek_Skin99")->SkinID, "Seek_Skin0");
    EXPECT_EQ(shop->GetSkinOrFirst(SkinType::Hide, "Hide_Skin3")->SkinID, "Hide_Skin3");
}

}  // namespace
