/*
 * Turns one stored date into the state of the wheel's buttons, and the wheel's result into a
 * prize. CheckSpinDaily compares the time since that date with the interval and shows either the
 * free button or the ad button with a running countdown. Both buttons lead to DoSpin, and the
 * wheel hands the winning piece to OnSpinEnd, which pays it and starts a new countdown. Build
 * creates the object, the popup and the wheel, and fills the pointers the other methods work
 * through; pickerWheel must be set before Start runs, because Start draws the pieces through it.
 */
#include "meta/screens/spin/SpinDailyReward.h"

#include <algorithm>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>
#include <cmath>
#include <cstdio>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprites.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "gameplay/core/framework/ActionHelper.h"
#include "meta/MetaAds.h"
#include "meta/MetaStyle.h"
#include "meta/MoneyUIEffectCoordinator.h"
#include "meta/SkinData.h"
#include "meta/TimeUltility.h"
#include "meta/UserData.h"
#include "meta/screens/shop/ShopController.h"
#include "meta/screens/shop/SkinRewardPopup.h"
#include "meta/screens/spin/PickerWheel.h"
#include "telemetry/analytics/DWHLog.h"
#include "telemetry/core/OrvaneMain.h"

void SpinDailyReward::Start() {
    Singleton<SpinDailyReward>::Start();
    // A duplicate stops here, before it can draw the pieces or start a second countdown.
    if (IsDuplicate()) return;
    if (pickerWheel) pickerWheel->InitializeWheelPieces();
    CheckSpinDaily();
}

std::string SpinDailyReward::GetLastSpinDate() {
    // With the interval at 8 hours, back is (480 - 5) * 60 = 28500 s, so 300 of the 28800 s are
    // still to wait. Because the date is stored, later calls find the key and the five minutes run
    // on across restarts instead of beginning again at each check.
    if (!engine::PlayerPrefs::HasKey(LAST_SPIN_REWARD_DATE)) {
        // A new install: the first free spin comes five minutes after this first check.
        const std::int64_t back = (static_cast<std::int64_t>(minHoursRewardInterval) * 60 - 5) * 60;
        SetLastSpinDate(TimeUltility::FormatLocal(TimeUltility::NowLocal() - back));
    }
    return engine::PlayerPrefs::GetString(LAST_SPIN_REWARD_DATE);
}

void SpinDailyReward::SetLastSpinDate(const std::string& text) {
    engine::PlayerPrefs::SetString(LAST_SPIN_REWARD_DATE, text);
}

// Not a pure read: it can store a date, on an install's first call through GetLastSpinDate and
// again when the clock was set back.
double SpinDailyReward::GetTimeFromLastSpin(TimeType timeType) {
    const auto last = TimeUltility::ParseLocal(GetLastSpinDate());
    // Zero elapsed stands for a full wait, so unreadable text delays the free spin and does not
    // grant it.
    if (!last) return 0.0;
    const std::int64_t now = TimeUltility::NowLocal();
    double seconds = static_cast<double>(now - *last);
    if (seconds < 0.0) {
        // The clock went back past the last spin: wait one interval from now, not until the
        // clock catches up with a time that may lie days ahead.
        SetLastSpinDate(TimeUltility::FormatLocal(now));
        seconds = 0.0;
    }
    switch (timeType) {
        case TimeType::Second: return seconds;
        case TimeType::Minute: return seconds / 60.0;
        // Divided as a double, so part hours count: 5400 s gives 1.5.
        case TimeType::Hour: return seconds / 3600.0;
    }
    return seconds;
}

bool SpinDailyReward::IsRewardSpinAvailable() {
    // The fraction matters at the edge: 28799 s is just under 8 hours and not enough, 28800 s is
    // exactly 8 and is.
    return GetTimeFromLastSpin(TimeType::Hour) >= static_cast<double>(minHoursRewardInterval);
}

void SpinDailyReward::CheckSpinDaily() {
    if (IsRewardSpinAvailable()) {
        OnSpinAvailable(true);
        return;
    }
    StartCountDownSpin(GetTimeFromLastSpin(TimeType::Second));
    OnSpinAvailable(false);
}

void SpinDailyReward::StartCountDownSpin(double timeFromLastSpin) {
    // Only one countdown may run. After an ad spin made with three hours left, the old routine
    // would otherwise announce a free spin in three hours instead of eight, and both would write
    // to the same texts.
    if (countdownSpinRoutine) StopCoroutine(countdownSpinRoutine);
    // In seconds: 10000 s after a spin, 28800 - 10000 = 18800 are left.
    const double remaining = static_cast<double>(minHoursRewardInterval) * 3600.0 - timeFromLastSpin;
    countdownSpinRoutine = StartCoroutine(C_CountDown(remaining));
}

engine::Routine SpinDailyReward::C_CountDown(double remaining) {
    // Counted against a real-time deadline, so the shown time never drifts from the clock
    // however the frames fall: it shows one second less than is left, rounded up, and turns to
    // READY when nothing is left.
    const double deadline = engine::Time::realtimeSinceStartup() + remaining;
    while (true) {
        const double left = deadline - engine::Time::realtimeSinceStartup();
        if (left <= 0.0) {
            // Cleared because the routine is about to end, so a later StartCountDownSpin finds no
            // old handle to stop.
            countdownSpinRoutine = {};
            OnSpinAvailable(true);
            co_return;
        }
        // With 10.4 s left this shows 10 and waits 0.4 s; with exactly 10 left it shows 9 and
        // waits a full second. The wait is therefore above 0 and at most 1 s, and the loop cannot
        // spin without pausing.
        const double shown = std::ceil(left) - 1.0;
        ShowCountdown(shown);
        co_await engine::WaitForSecondsRealtime{left - shown};
    }
}

void SpinDailyReward::ShowCountdown(double remaining) {
    const TimeData t = TimeUltility::SecondToTimeData(remaining);
    // 48 bytes hold the longest result: three ints of up to 11 characters, five characters of
    // \"h:\", \"m:\" and \"s\", and the end mark make 39.
    char buf[48];
    if (textCountdownIcon) {
        const int n = FormatTimeData(t, false, buf, sizeof buf);
        textCountdownIcon->SetText(std::string_view(buf, static_cast<std::size_t>(n)));
    }
    if (textCountdownSpinBtn) {
        // The buffer is reused, so the icon's text has to be set before this line overwrites it.
        const int n = FormatTimeData(t, true, buf, sizeof buf);
        textCountdownSpinBtn->SetText(std::string_view(buf, static_cast<std::size_t>(n)));
    }
}

void SpinDailyReward::OnSpinAvailable(bool isAvailable) {
    // On false the icon's text is left alone; the countdown replaces READY with the time.
    if (isAvailable && textCountdownIcon) textCountdownIcon->SetText("READY");
    if (btnSpin) btnSpin->SetActive(isAvailable);
    if (btnSpinWithAds) btnSpinWithAds->SetActive(!isAvailable);
}

// Shared by the free button and a watched ad. No date is stored here: the spin is charged when the
// wheel stops, not when it starts.
void SpinDailyReward::DoSpin() {
    if (!pickerWheel) return;
    pickerWheel->Spin(
        [this] {
            if (btnSpin) btnSpin->SetActive(false);
            if (btnSpinWithAds) btnSpinWithAds->SetActive(false);
        },
        [this](WheelPiece& piece) { OnSpinEnd(piece); });
}

void SpinDailyReward::OnAdsSpinClick() {
    // A click during a spin must not open an ad, whose reward would be another spin while the
    // wheel is still turning.
    if (pickerWheel && pickerWheel->IsSpinning()) return;
    // The ad can finish much later, so its callback holds a Ref and tests it instead of relying on
    // a bare this.
    engine::Ref<SpinDailyReward> self(this);
    MetaAds::ShowRewardedAd(
        [self] {
            if (self) self->OnSuccessWatchAds();
        },
        nullptr, "SpinDaily");
}

// Pays the piece the wheel stopped on, then goes back to the waiting state, whether the spin was
// free or earned with an ad.
void SpinDailyReward::OnSpinEnd(WheelPiece& piece) {
    switch (piece.rewardType) {
        case SpinRewardType::Skin: {
            // A copy, not a reference into the piece: the reset below gives the skin pieces a new
            // skin, and this one must outlive that.
            const std::shared_ptr<SkinItem> skin = piece.CurrentRewardSkin();
            // Ownership comes before the reset, since GetAvailableSkin passes over owned skins
            // only; the other way round the same skin would be offered again.
            if (ShopController* shop = ShopController::Instance()) shop->SetOwnedSkin(skin);
            if (_skinRewardPopup && skin) _skinRewardPopup->ShowPopup(*skin);
            // Every skin piece moves on to the next skin not owned yet.
            if (pickerWheel) pickerWheel->ResetWheelPeiceSkin();
            break;
        }
        case SpinRewardType::Money: {
            // Taken by value, as are the amount and date inside pay, so the payment needs neither
            // the piece nor this object when it runs later. The date is that of the wheel's stop,
            // not of the landing.
            const int amount = piece.Amount;
            // The spin's time is stored with its coins, when they land: a game killed during
            // the flight has neither, and the spin is still there.
            auto pay = [amount, when = TimeUltility::FormatLocal(TimeUltility::NowLocal())] {
                UserData::AddMoney(amount);
                engine::PlayerPrefs::SetString(LAST_SPIN_REWARD_DATE, when);
                // Only the log entry depends on telemetry being ready; the coins and the date are
                // already stored by now.
                if (OrvaneMain::InitComplete)
                    DWHLog::Log()->ResourceLog(UserData::CurrentLevel(), FlowType::Source, "SpinGold", "spin_gold", "Gold",
                                               amount);
            };
            // Paid when the coins land: 0.2 s of burst and the flight.
            if (moneyUIEffectCoordinator && m_moneySpawnRect)
                moneyUIEffectCoordinator->SpawnMoney(m_moneySpawnRect, kCoinFlyDuration, pay);
            else
                StartCoroutine(Game::Core::ActionHelper::StartAction(
                    pay, MoneyUIEffectCoordinator::kBurstDuration + kCoinFlyDuration));
            // The card stays up for 1.8 s, longer than the 0.2 + 0.75 = 0.95 s the coins need to
            // land.
            ShowCoinReward(amount);
            break;
        }
        // Pays nothing, but still counts as a spin: its date is stored and the wait restarts
        // below.
        case SpinRewardType::Like: break;
    }
    if (piece.rewardType != SpinRewardType::Money) SetLastSpinDate(TimeUltility::FormatLocal(TimeUltility::NowLocal()));
    OnSpinAvailable(false);
    // Zero is passed directly instead of reading the stored date, because after a coin prize that
    // date is still the old one until the coins land.
    StartCountDownSpin(0.0);
}

// Pops the card up and arranges its closing. It can be called again while an earlier card is still
// open or shrinking.
void SpinDailyReward::ShowCoinReward(int amount) {
    if (!_coinRewardPopup) return;
    if (_coinRewardText) _coinRewardText->SetText("+" + std::to_string(amount));
    engine::Transform* card = _coinRewardPopup->transform();
    // A shrink left over from the last prize would fight the new pop-up over the card's scale.
    engine::Tween::Kill(card);
    _coinRewardPopup->SetActive(true);
    card->SetLocalScale(glm::vec3(0.0f));
    engine::TweenScale(*card, 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
    // The earlier close must go too, or a second prize one second after the first would vanish
    // after only 0.8 s.
    if (_coinRewardClose) StopCoroutine(_coinRewardClose);
    // Both steps of the closing run later, after 1.8 s and again 0.25 s on, so each tests this Ref
    // before touching the card.
    engine::Ref<engine::GameObject> popup(_coinRewardPopup);
    _coinRewardClose = StartCoroutine(Game::Core::ActionHelper::StartAction(
        [popup] {
            if (!popup) return;
            engine::TweenScale(*popup->transform(), 0.0f, 0.25f).SetEase(engine::Ease::InQuad).OnComplete([popup] {
                if (popup) popup->SetActive(false);
            });
        },
        kCoinRewardSeconds));
}

// Has the wheel choose its skins again without paying anything or touching the wait.
void SpinDailyReward::OnResetSkin() {
    if (pickerWheel) pickerWheel->ResetWheelPeiceSkin();
}

// With symbols 7 h 59 min 5 s becomes \"7h:59m:5s\", without them \"07:59:05\". The size must be
// at least 1.
int SpinDailyReward::FormatTimeData(const TimeData& t, bool withSimbol, char* out, int size) {
    const int n = withSimbol ? std::snprintf(out, static_cast<std::size_t>(size), "%dh:%dm:%ds", t.hour, t.minute, t.second)
                             : std::snprintf(out, static_cast<std::size_t>(size), "%02d:%02d:%02d", t.hour, t.minute, t.second);
    // snprintf returns the length it wanted, not what fitted, and a negative number on error.
    // Eight characters into a buffer of 5 leave 4 and the end mark, so 4 is returned.
    return std::clamp(n, 0, size - 1);
}

std::string SpinDailyReward::TimeDataToString(const TimeData& timeData, bool withSimbol) {
    char buf[48];
    const int n = FormatTimeData(timeData, withSimbol, buf, sizeof buf);
    return std::string(buf, static_cast<std::size_t>(n));
}

namespace {

using namespace MetaStyle;

// The wheel's pieces: coins of several sizes and one skin, weighted towards the small prizes.
std::vector<WheelPiece> Pieces() {
    // The chances are relative weights, adding up to 630 here: the skin comes up 25 times in 630,
    // about 4%, and the 1000 coins 10 times, about 1.6%. Changing one row shifts the odds of all
    // the others. The eight rows also have to match the eight slices Build draws.
    struct Row {
        SpinRewardType type;
        int amount;
        float chance;
        const char* label;
    };
    const Row rows[] = {
        {SpinRewardType::Money, 100, 120, "COINS"}, {SpinRewardType::Money, 250, 70, "COINS"},
        {SpinRewardType::Skin, 0, 25, "SKIN"},      {SpinRewardType::Money, 50, 140, "COINS"},
        {SpinRewardType::Money, 500, 35, "COINS"},  {SpinRewardType::Money, 150, 100, "COINS"},
        {SpinRewardType::Money, 1000, 10, "WOW!"}, {SpinRewardType::Money, 75, 130, "COINS"},
    };
    std::vector<WheelPiece> pieces;
    for (const Row& r : rows) {
        WheelPiece p;
        p.rewardType = r.type;
        p.Amount = r.amount;
        p.Chance = r.chance;
        p.Label = r.label;
        // The skin piece gets the coin as well, since its normal look is shown once it turns into
        // coins.
        p.Icon = engine::Sprites::Get("coin");
        pieces.push_back(std::move(p));
    }
    return pieces;
}

// As 0xRRGGBB, by slice index. The big disc uses all eight, the home button's small wheel every
// second one.
constexpr std::uint32_t kSlices[] = {0xFF5A5F, 0xFFB238, 0x36C46B, 0x3FB6FF, 0x9B6BFF, 0xFF7EB6, 0xFFD23F, 0x3ED6C8};
constexpr float kWheel = 760.0f;   // disc diameter
constexpr float kRadius = 262.0f;  // where a piece's prize sits, from the centre

// The order of children is a contract: WheelPiece finds the two looks as children 0 and 1, and the
// amount and the portrait as child 0 of each. The piece itself has no size and both looks sit 262
// - 40 = 222 above it, so turning the piece carries them round the wheel.
engine::GameObject* WheelPieceObject(engine::Transform* parent) {
    engine::RectTransform* piece = engine::CreateUIObject("Piece", parent->gameObject()->GetComponent<engine::RectTransform>());
    piece->SetSizeDelta({0, 0});
    // Child 0, the normal look: amount text, icon, label (the wheel fills them by index).
    engine::RectTransform* normal = Node("Normal", piece, {0.5f, 0.5f}, {0, kRadius - 40}, {144, 213});
    engine::Text* amount = Title("Amount", normal, "", 54);
    amount->rectTransform()->Place({0.5f, 1.0f}, {0, 0}, {200, 70});
    amount->wrap = false;
    Icon("coin", normal, {0.5f, 0.5f}, {0, -4}, 76, Paper);
    engine::Text* label = Label("Label", normal, "", 30, Paper);
    label->rectTransform()->Place({0.5f, 0.0f}, {0, 24}, {200, 44});
    label->shadowOffset = {0, -3};
    label->autoSize = true;
    label->wrap = false;
    // Replaces the width of 200 set by Place, so the auto-sized text has to fit 130 in a slice
    // that narrows towards the hub.
    label->rectTransform()->SetSizeDelta({130, 44});
    // Child 1, the skin look: the offered skin's portrait on a white disc.
    engine::RectTransform* skinRt = Node("Skin", piece, {0.5f, 0.5f}, {0, kRadius - 40}, {180, 180});
    auto* skin = skinRt->gameObject()->AddComponent<engine::Image>();
    skin->SetSprite(engine::Sprites::Get("circle"));
    skin->SetColor(ColorRGB(0xFFFFFF, 0.9f));
    skin->raycastTarget = false;
    engine::Image* portrait = Icon("circle", skinRt, {0.5f, 0.5f}, {0, 6}, 170, Paper);
    portrait->preserveAspect = true;
    // A piece starts in its normal look; ShowSkinLook swaps the two.
    skin->gameObject()->SetActive(false);
    return piece->gameObject();
}

}  // namespace

void SpinDailyReward::Build(const engine::ScreenSite& site) {
    // The component sits on an object of its own, not on the panel, so hiding the panel does not
    // switch off the countdown the home button shows.
    engine::GameObject* go = engine::GameObject::Create("SpinDailyReward", site.views->transform());
    auto* spin = go->AddComponent<SpinDailyReward>();
    engine::Transform* buttons = site.root->transform()->Find("HomeButtons");
    // Without a HomeButtons object the button goes straight onto the screen's root.
    engine::RectTransform* buttonsRt = buttons ? buttons->gameObject()->GetComponent<engine::RectTransform>() : site.root;

    // The home button: a small wheel and the time to the next free spin.
    engine::Button* open = PillButton("BtnSpinWheel", buttonsRt, "", {1.0f, 0.5f}, {-40, 40}, {190, 200}, Orange, OrangeLip);
    // PillButton has to give its button a child named Face; the small wheel and the time are hung
    // on it.
    engine::RectTransform* face = open->transform()->Find("Face")->gameObject()->GetComponent<engine::RectTransform>();
    engine::Image* mini = Icon("circle", face, {0.5f, 1.0f}, {0, -14}, 124, Paper);
    for (int i = 0; i < 4; ++i) {
        // Four slices of an eighth (45 degrees) at steps of 90 leave gaps of 45, where the pale
        // disc shows through as the other four. The colours are numbers 0, 2, 4 and 6.
        engine::Image* slice = Icon("circle", mini->rectTransform(), {0.5f, 0.5f}, {0, 0}, 108, ColorRGB(kSlices[i * 2]));
        slice->type = engine::Image::Type::Filled;
        slice->fillMethod = engine::Image::FillMethod::Radial360;
        slice->fillOrigin = 2;
        slice->SetFillAmount(0.125f);
        slice->transform()->SetLocalEulerAngles({0, 0, -90.0f * static_cast<float>(i)});
    }
    Icon("circle", mini->rectTransform(), {0.5f, 0.5f}, {0, 0}, 34, Paper);
    engine::RectTransform* timeRt = Node("Countdown", face, {0.5f, 0.0f}, {0, 8}, {190, 56});
    spin->textCountdownIcon = Title("Text", timeRt, "READY", 36);

    // The popup: a dimmed screen, the framed wheel, the spin buttons.
    engine::RectTransform* panel = engine::CreateUIObject("SpinWheelPanel", site.root);
    panel->Stretch();
    DimOverlay(panel);
    engine::Image* frame = Panel("Frame", panel, {0.5f, 0.5f}, {0, 20}, {1000, 1400}, ColorRGB(0x2B2F6B), "rounded");
    engine::RectTransform* f = frame->rectTransform();
    engine::RectTransform* titleRt = Node("Title", f, {0.5f, 1.0f}, {0, -26}, {800, 120});
    Title("Text", titleRt, "<color=#FFD23F>LUCKY SPIN</color>", 92);
    engine::Button* close = IconButton("BtnClose", f, "cross", {1.0f, 1.0f}, {-30, -30}, 110, Seek, Paper);

    engine::RectTransform* wheelRoot = Node("PickerWheel", f, {0.5f, 0.5f}, {0, 60}, {kWheel + 60, kWheel + 60});
    Icon("circle", wheelRoot, {0.5f, 0.5f}, {0, -10}, kWheel + 70, ColorRGB(0x14163A, 0.6f));
    Icon("circle", wheelRoot, {0.5f, 0.5f}, {0, 0}, kWheel + 60, Gold);
    for (int i = 0; i < 16; ++i) {
        // Sixteen dots, 360 / 16 = 22.5 degrees apart. With sine for x and cosine for y they start
        // at the top and run clockwise: dot 4 is at 90 degrees, far right. Their radius of 380 +
        // 15 = 395 is the middle of the gold ring between 380 and 410.
        const float a = glm::radians(22.5f * static_cast<float>(i));
        Icon("circle", wheelRoot, {0.5f, 0.5f}, {std::sin(a) * (kWheel / 2 + 15), std::cos(a) * (kWheel / 2 + 15)}, 16,
             i % 2 ? Paper : ColorRGB(0xFF5A5F));
    }
    // Whatever hangs under Disc turns with it: slices, lines and pieces. The ring, dots, hub and
    // pointer belong to wheelRoot and stay still.
    engine::RectTransform* disc = Node("Disc", wheelRoot, {0.5f, 0.5f}, {0, 0}, {kWheel, kWheel});
    for (int i = 0; i < 8; ++i) {
        engine::Image* slice = Icon("circle", disc, {0.5f, 0.5f}, {0, 0}, kWheel, ColorRGB(kSlices[i]));
        slice->type = engine::Image::Type::Filled;
        slice->fillMethod = engine::Image::FillMethod::Radial360;
        slice->fillOrigin = 2;
        slice->SetFillAmount(0.125f);
        // Each slice fills 45 degrees; the extra half slice of 22.5 centres slice i on its
        // direction instead of starting it there, so the prizes stand mid-slice and the lines fall
        // between them.
        slice->transform()->SetLocalEulerAngles({0, 0, -45.0f * static_cast<float>(i) + 22.5f});
    }
    engine::RectTransform* lines = Node("Lines", disc, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Made after Lines, so the prizes are drawn over them; the hub follows Disc and covers the
    // point where the lines meet.
    engine::RectTransform* pieces = Node("Pieces", disc, {0.5f, 0.5f}, {0, 0}, {0, 0});
    engine::Image* hub = Icon("circle", wheelRoot, {0.5f, 0.5f}, {0, 0}, 150, Paper);
    Icon("star", hub->rectTransform(), {0.5f, 0.5f}, {0, 0}, 96, Gold);
    // The pointer hangs from the rim into the top piece (turned about its top edge, it reaches
    // upwards from where it is placed), clear of the title.
    engine::Image* pointerBack = Icon("triangle", wheelRoot, {0.5f, 1.0f}, {0, -56}, 104, Paper);
    pointerBack->transform()->SetLocalEulerAngles({0, 0, 180});
    // A child of the turned triangle, so it points down as well and its offset of 6 moves it down,
    // not up.
    engine::Image* pointer = Icon("triangle", pointerBack->rectTransform(), {0.5f, 0.5f}, {0, 6}, 76, Seek);
    (void)pointer;

    auto* wheel = go->AddComponent<PickerWheel>();
    wheel->mainPanel = panel->gameObject();
    wheel->mainFrame = f;
    wheel->PickerWheelTransform = wheelRoot;
    wheel->wheelCircle = disc;
    wheel->wheelPiecesParent = pieces;
    wheel->linesParent = lines;
    wheel->wheelPiecePrefab = &WheelPieceObject;
    // The line object is a point at the centre and its bar reaches 760 / 2 = 380 out to the rim,
    // so turning the object sweeps the bar round like a clock hand.
    wheel->linePrefab = [](engine::Transform* parent) {
        engine::RectTransform* line = engine::CreateUIObject("Line", parent->gameObject()->GetComponent<engine::RectTransform>());
        line->SetSizeDelta({0, 0});
        engine::Image* bar = Panel("Bar", line, {0.5f, 0.0f}, {0, 0}, {10, kWheel / 2}, ColorRGB(0xFFFFFF, 0.9f), "white");
        bar->raycastTarget = false;
        return line->gameObject();
    };
    wheel->defaultSprite = engine::Sprites::Get("coin");
    wheel->wheelPieces = Pieces();
    wheel->audioSource = go->AddComponent<engine::AudioPlayer>();
    // Static because the wheel keeps only the clip's address: it is made once, on the first Build,
    // and lives until the program ends.
    static const engine::AudioClip tick = engine::SoundSynth::Make(engine::SynthSound::WheelTick);
    wheel->tickAudioClip = &tick;
    spin->pickerWheel = wheel;

    engine::Button* free = PillButton("BtnSpin", f, "SPIN", {0.5f, 0.0f}, {0, 90}, {560, 190}, Hide, HideLip, nullptr, 84);
    free->onClick += engine::Delegate<void()>(spin, &SpinDailyReward::DoSpin);
    spin->btnSpin = free->gameObject();
    // Same place and size as the free button; OnSpinAvailable shows one and hides the other.
    engine::Button* withAd = PillButton("BtnSpinWithAds", f, "SPIN", {0.5f, 0.0f}, {0, 90}, {560, 190}, Purple,
                                        PurpleLip, "play", 80);
    withAd->onClick += engine::Delegate<void()>(spin, &SpinDailyReward::OnAdsSpinClick);
    spin->btnSpinWithAds = withAd->gameObject();
    // Under the ad button (and hidden with it): when the next free spin comes.
    engine::RectTransform* freeIn = Node("FreeIn", withAd->gameObject()->GetComponent<engine::RectTransform>(), {0.5f, 0.0f},
                                         {0, -72}, {800, 60});
    engine::Text* caption = Label("Caption", freeIn, "Next free spin in", 36, ColorRGB(0xFFFFFF, 0.7f),
                                  engine::TextAnchor::MiddleRight, false);
    // The row is 800 wide: the caption ends at 800 - 410 = 390 and the time starts at 405. Aligned
    // towards each other, they keep a gap of 15 while the time changes length.
    caption->rectTransform()->Stretch(0, 0, 410, 0);
    spin->textCountdownSpinBtn = Label("Text", freeIn, "", 38, Gold, engine::TextAnchor::MiddleLeft);
    spin->textCountdownSpinBtn->rectTransform()->Stretch(405, 0, 0, 0);
    spin->m_moneySpawnRect = wheelRoot;

    // The coin prize's card, over the wheel's hub.
    engine::Image* prize = Panel("CoinReward", f, {0.5f, 0.5f}, {0, 60}, {560, 300}, Paper, "rounded");
    engine::RectTransform* prizeRt = prize->rectTransform();
    engine::Image* prizeBand = Panel("Band", prizeRt, {0.5f, 1.0f}, {0, 30}, {480, 110}, Gold, "rounded");
    Title("Text", prizeBand->rectTransform(), "YOU WON", 64);
    Icon("coin", prizeRt, {0.5f, 0.5f}, {-130, -40}, 130, Paper);
    // The \"+0\" is only a filler; ShowCoinReward writes the amount before the card appears.
    spin->_coinRewardText = Title("Amount", Node("Amount", prizeRt, {0.5f, 0.5f}, {60, -40}, {300, 130}), "+0", 96);
    spin->_coinRewardText->alignment = engine::TextAnchor::MiddleLeft;
    spin->_coinRewardText->SetColor(ColorRGB(0xF59E0B));
    spin->_coinRewardPopup = prize->gameObject();
    prize->gameObject()->SetActive(false);

    open->onClick += engine::Delegate<void()>(wheel, &PickerWheel::ShowSpinWheel);
    // Closing is ignored during a spin, so the popup is still open when the prize is shown.
    close->onClick += [wheel] {
        if (!wheel->IsSpinning()) wheel->ClosePanel();
    };
    // Hidden until the home button opens it.
    panel->gameObject()->SetActive(false);

    spin->_skinRewardPopup = SkinRewardPopup::Build(site);

    // The prize coins fly above the wheel popup into the home balance's coin.
    engine::Transform* balance = site.root->transform()->Find("Header/Coins/coin");
    // Built after the panel, which keeps the coins in front of it. If the balance's coin is not
    // found, the effect is given no target.
    spin->moneyUIEffectCoordinator = MoneyUIEffectCoordinator::Build(
        site.root, balance ? balance->gameObject()->GetComponent<engine::RectTransform>() : nullptr, 90.0f);
}
