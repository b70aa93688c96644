/*
 * Builds, in code, a skin shop and a prize wheel small enough for tests to know each skin, price
 * and piece in advance, and keeps pointers to them. A test calls a builder, which creates the
 * objects, fills in the fields a scene would fill and, for the shop and the daily spin, runs a
 * frame so that they start. The test then drives them directly and reads their state back. Profile
 * data and the clock are read during that start, so a test that depends on them sets them before
 * it builds. The telemetry helpers form a bracket: start, act, collect the logs, stop.
 */
#pragma once
// A small shop (its own catalogue, two families on paged views, plain tiles) and a prize wheel
// over it, built the way the home scene wires them.

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/SkinData.h"
#include "meta/UserData.h"
#include "meta/screens/MetaFixture.h"
#include "meta/screens/pageview/PageViewController.h"
#include "meta/screens/shop/ShopController.h"
#include "meta/screens/shop/SkinPageController.h"
#include "meta/screens/shop/SkinViewItem.h"
#include "meta/screens/spin/PickerWheel.h"
#include "meta/screens/spin/SpinDailyReward.h"
#include "telemetry/analytics/DWHLog.h"
#include "telemetry/analytics/ResourceCounter.h"
#include "telemetry/core/OrvaneMain.h"
#include "telemetry/core/OrvaneSceneObjectUtils.h"

// Five hider and three seeker skins: free defaults, coin skins and ad skins.
inline const char* kTestCatalogue = R"({"SkinItems": [
  {"SkinID": "Hide_Skin0", "Price": 0},
  {"SkinID": "Hide_Skin1", "Price": 300},
  {"SkinID": "Hide_Skin2", "UnlockType": "Ads", "adsCount": 3},
  {"SkinID": "Hide_Skin3", "Price": 800},
  {"SkinID": "Hide_Skin4", "UnlockType": "Ads", "adsCount": 1},
  {"SkinID": "Seek_Skin0", "Price": 0},
  {"SkinID": "Seek_Skin1", "Price": 500},
  {"SkinID": "Seek_Skin2", "UnlockType": "Ads", "adsCount": 2}
]})";

class ShopTest : public MetaTest {
protected:
    // The telemetry kit as the resource logs need it: started, on this thread, nothing queued.
    static void StartKitForResourceLogs() {
        OrvaneSceneObjectUtils::MainThread = std::this_thread::get_id();  // its message checks compare with it
        OrvaneSceneObjectUtils::Instance();
        OrvaneMain::InitComplete = true;
        // Flush first, drain second: sums counted before this point become queued logs and are
        // thrown away with the rest, so a test sees just what it causes itself.
        ResourceCounter::FlushInstance();
        while (DWHLog::NoWaitingQueue.Dequeue()) {
        }
    }
    // Undoes the start for the tests that follow: the kit no longer counts as initialised and the
    // queue is emptied.
    static void StopKitForResourceLogs() {
        OrvaneMain::InitComplete = false;
        while (DWHLog::NoWaitingQueue.Dequeue()) {
        }
    }
    // The resource sums logged so far, flushed. The kit's own schedule may flush them on a worker
    // thread at any moment, and from there the log comes back to the main thread a frame later,
    // so frames run until one is queued (or five seconds have passed).
    std::vector<nlohmann::ordered_json> FlushedResourceLogs() {
        ResourceCounter::FlushInstance();
        // The steady clock keeps the deadline right even if the system time is changed. A timeout
        // gives an empty list, so callers assert the size before they index it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (DWHLog::NoWaitingQueue.IsEmpty() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // The main thread is this one, so its frames have to be run here; sleeping alone could
            // wait out the full five seconds.
            eng.Step();
        }
        std::vector<nlohmann::ordered_json> logs;
        for (const auto& envelope : DWHLog::NoWaitingQueue.ToListInstance())
            logs.push_back(nlohmann::ordered_json::parse(envelope.Data));
        return logs;
    }

    // With the default of three tiles a page, the five hiders take two pages and the three seekers
    // one.
    void BuildShop(int itemsPerPage = 3) {
        engine::GameObject* root = engine::GameObject::Create("Shop");
        shop = root->AddComponent<ShopController>();
        // Awake has run with the resource catalogue; the test's own replaces it.
        shop->m_skinData = SkinData::FromJson(kTestCatalogue);
        // The dictionary is made from the catalogue, so it has to be rebuilt after the swap;
        // otherwise it would still hold the skins of the resource one.
        shop->m_skinDictionary = shop->m_skinData->CloneSkinWithType();
        // Both pages must be in place before the frame that starts the shop.
        shop->hideSkinPage = Family("HidePanel", itemsPerPage);
        shop->seekSkinPage = Family("SeekPanel", itemsPerPage);
        eng.Step();  // starts the shop
    }
    // Makes one family's page: a panel on the canvas, and in it a strip that carries both the page
    // view and the skin page. The tab test relies on this nesting, as it takes the page's parent
    // for the panel that moves to the front.
    SkinPageController* Family(const char* name, int itemsPerPage) {
        engine::RectTransform* panel = engine::CreateUIObject(name, canvas);
        panel->Place({0.5f, 0.5f}, {0, 0}, {1000, 400});
        engine::RectTransform* strip = engine::CreateUIObject("Strip", panel);
        strip->SetSizeDelta({1000, 400});
        strip->gameObject()->AddComponent<engine::Image>()->SetAlpha(0.0f);
        auto* view = strip->gameObject()->AddComponent<PageViewController>();
        auto* page = strip->gameObject()->AddComponent<SkinPageController>();
        page->m_pageViewController = view;
        page->m_itemPerPage = itemsPerPage;
        // Plays the part of a tile prefab: called with the parent, it returns a new, wired tile.
        // The price sits under the money group and the progress under the ads group, so switching
        // a group off hides its text too.
        page->m_shopViewPreb = [](engine::Transform* parent) {
            engine::RectTransform* rt = engine::CreateUIObject("Tile", parent->gameObject()->GetComponent<engine::RectTransform>());
            auto* tile = rt->gameObject()->AddComponent<SkinViewItem>();
            tile->m_imgBackground = rt->gameObject()->AddComponent<engine::Image>();
            tile->m_imgIcon = engine::CreateUIObject("Icon", rt)->gameObject()->AddComponent<engine::Image>();
            tile->m_imgSelected = engine::CreateUIObject("Worn", rt)->gameObject();
            engine::RectTransform* money = engine::CreateUIObject("Money", rt);
            tile->m_rectGroupMoneyUnlock = money->gameObject();
            tile->m_textPrice = engine::CreateUIObject("Price", money)->gameObject()->AddComponent<engine::Text>();
            engine::RectTransform* adsGroup = engine::CreateUIObject("Ads", rt);
            tile->m_rectGroupAdsUnlock = adsGroup->gameObject();
            tile->_adsView.currentText = engine::CreateUIObject("Progress", adsGroup)->gameObject()->AddComponent<engine::Text>();
            rt->gameObject()->SetActive(false);  // the page activates it
            return rt->gameObject();
        };
        return page;
    }
    // A wheel of the given pieces, with plain piece and line objects.
    PickerWheel* BuildWheel(std::vector<WheelPiece> pieces) {
        // Runs no frame: the wheel works out its angles and weights when it starts, so the caller
        // steps once before reading them.
        engine::RectTransform* panel = engine::CreateUIObject("WheelPanel", canvas);
        engine::RectTransform* disc = engine::CreateUIObject("Disc", panel);
        engine::RectTransform* piecesParent = engine::CreateUIObject("Pieces", disc);
        engine::RectTransform* lines = engine::CreateUIObject("Lines", disc);
        wheel = panel->gameObject()->AddComponent<PickerWheel>();
        wheel->mainPanel = panel->gameObject();
        wheel->wheelCircle = disc;
        wheel->wheelPiecesParent = piecesParent;
        wheel->linesParent = lines;
        wheel->wheelPieces = std::move(pieces);
        // A fixed seed makes the random draws repeat from run to run.
        wheel->rand.seed(1234);
        // The order of the children matters, since tests reach them by index: child 0 is the
        // normal look, with the amount text as its own first child, and child 1 is the skin look.
        wheel->wheelPiecePrefab = [](engine::Transform* parent) {
            engine::RectTransform* piece = engine::CreateUIObject("Piece", parent->gameObject()->GetComponent<engine::RectTransform>());
            engine::RectTransform* normal = engine::CreateUIObject("Normal", piece);
            engine::CreateUIObject("Amount", normal)->gameObject()->AddComponent<engine::Text>();
            engine::CreateUIObject("Icon", normal)->gameObject()->AddComponent<engine::Image>();
            engine::CreateUIObject("Label", normal)->gameObject()->AddComponent<engine::Text>();
            engine::RectTransform* skin = engine::CreateUIObject("Skin", piece);
            engine::CreateUIObject("SkinIcon", skin)->gameObject()->AddComponent<engine::Image>();
            return piece->gameObject();
        };
        wheel->linePrefab = [](engine::Transform* parent) {
            return engine::CreateUIObject("Line", parent->gameObject()->GetComponent<engine::RectTransform>())->gameObject();
        };
        return wheel;
    }
    // Runs the first frame itself, so the spin has already compared the clock with the stored time
    // on return. A test sets both beforehand.
    SpinDailyReward* BuildSpin(std::vector<WheelPiece> pieces) {
        BuildWheel(std::move(pieces));
        engine::GameObject* go = engine::GameObject::Create("Spin");
        spin = go->AddComponent<SpinDailyReward>();
        spin->pickerWheel = wheel;
        spin->textCountdownIcon = engine::CreateUIObject("IconText", canvas)->gameObject()->AddComponent<engine::Text>();
        spin->textCountdownSpinBtn = engine::CreateUIObject("BtnText", canvas)->gameObject()->AddComponent<engine::Text>();
        spin->btnSpin = engine::CreateUIObject("BtnSpin", canvas)->gameObject();
        spin->btnSpinWithAds = engine::CreateUIObject("BtnSpinAds", canvas)->gameObject();
        eng.Step();
        return spin;
    }
    // Pieces made with the default chance weigh the same.
    static WheelPiece Piece(SpinRewardType type, int amount, float chance = 100.0f) {
        WheelPiece p;
        p.rewardType = type;
        p.Amount = amount;
        p.Chance = chance;
        return p;
    }
    // Looks among the hiders, then the seekers, and gives null if neither page has the id. Needs a
    // built shop.
    SkinViewItem* Tile(const std::string& id) const {
        SkinViewItem* t = shop->hideSkinPage->GetSkinViewByID(id);
        return t ? t : shop->seekSkinPage->GetSkinViewByID(id);
    }
    // Reads the object's own flag, not whether a parent is off. Null counts as inactive, so an
    // expected false also passes for an object that was never set.
    static bool Active(engine::GameObject* go) { return go && go->activeSelf(); }

    // Plain pointers into the scene, null until the matching builder has run. Building again
    // points the field at the new object.
    ShopController* shop = nullptr;
    PickerWheel* wheel = nullptr;
    SpinDailyReward* spin = nullptr;
};
