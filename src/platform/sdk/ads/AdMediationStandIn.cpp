/*
 * Simulates an ad network on a queue of delayed actions that an engine hook runs once its Tick is
 * called. Requests move a per-format state from None through Loading to Ready, and a scripted
 * failure or a missed fill turns a load into an error event. A full-screen show claims the single
 * slot at once, opens the overlay from the queue, and freezes game time until it is closed.
 * Rewarded videos and the banner retry failed loads by themselves; interstitials wait for the next
 * request. Init must succeed before loads begin, and requests made earlier are held until then.
 */
#include "platform/sdk/ads/AdMediationStandIn.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"

namespace platform {

namespace {

// Which advert a full-screen ad shows next: the run's adverts start with the first.
std::size_t g_nextAdvert = 0;
HS_CLEAR_AT_STOP([] { g_nextAdvert = 0; });

std::mutex g_factoryMutex;
// The slot is created on first use, so it does not depend on static initialisation order. Callers
// hold g_factoryMutex.
AdMediation::Factory& FactorySlot() {
    static AdMediation::Factory factory;
    return factory;
}

// What the stand-in advertises; the rotation keeps successive ads apart.
struct Advert {
    const char* headline;
    const char* body;
    std::uint32_t accent;
};
constexpr Advert kAdverts[] = {
    {"Puzzle Planet", "Match gems, grow your own little world. Free to play!", 0x42A5F5},
    {"Tiny Chef Rush", "Cook, serve and keep the queue happy in 60 seconds.", 0xFF7043},
    {"Paper Plane Pilot", "Fold, fly and loop through a hundred paper skies.", 0x66BB6A},
    {"Moon Garden", "Plant glowing flowers and wake up the night sky.", 0xAB47BC},
};

// The order must match the Failure enum, because the constructor casts the index to it.
const char* kFailureSetting[] = {"interstitialLoad", "interstitialShow", "rewardedLoad", "rewardedShow",
                                 "bannerLoad"};

// The cast to unsigned char matters: isxdigit is undefined for negative char values.
bool IsAppKey(const std::string& key) {
    if (key.size() != 9) return false;
    for (char c : key)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

std::unique_ptr<IAdMediation> AdMediation::Create() {
    // The lock is held while the factory runs, so a factory must not call Create or SetFactory
    // itself.
    std::lock_guard lock(g_factoryMutex);
    if (FactorySlot()) return FactorySlot()();
    return std::make_unique<AdMediationStandIn>();
}

void AdMediation::SetFactory(Factory factory) {
    std::lock_guard lock(g_factoryMutex);
    FactorySlot() = std::move(factory);
}

AdMediationStandIn::AdMediationStandIn()
    : _rng(static_cast<std::mt19937::result_type>(engine::Settings::GetInt("ads.seed", 1))),
      _fillRate(engine::Settings::GetDouble("ads.fillRate", 1.0)) {
    for (int i = 0; i < static_cast<int>(std::size(kFailureSetting)); ++i) {
        const auto* list = engine::Settings::Find(std::string("ads.failures.") + kFailureSetting[i]);
        if (!list || !list->is_array()) continue;
        // A missing code becomes 0 and a missing description "scripted failure".
        for (const auto& f : *list)
            _failures[static_cast<Failure>(i)].push_back(
                {f.value("code", 0), f.value("description", std::string("scripted failure"))});
    }
    _overlay.onCloseTapped = [this] { CloseFullScreen(); };
    // The kind is tested when the overlay reports completion, not when the event is raised. Once
    // CloseFullScreen has reset _showing, a completion earns no reward.
    _overlay.onCompleted = [this] {
        if (_showing == Kind::Rewarded) Later(0.0, [this] { _events.RewardedVideoRewarded.Invoke("Reward"); });
    };
    _overlay.onAdTapped = [this] {
        if (_showing == Kind::Rewarded)
            Later(0.0, [this] { _events.RewardedVideoClicked.Invoke("Reward"); });
        else if (_showing == Kind::Interstitial)
            Later(0.0, [this] { _events.InterstitialClicked.Invoke(); });
    };
    _banner.onTapped = [this] { Later(0.0, [this] { _events.BannerClicked.Invoke(); }); };
    // Without a current engine there is no hook, so nothing calls Tick and queued actions stay
    // waiting.
    if (engine::Engine::HasCurrent())
        _hook = engine::Engine::Current().AddHook(engine::Engine::Phase::Events, engine::Engine::HookSlot::OutsideServices, [this] { Tick(); });
}

AdMediationStandIn::~AdMediationStandIn() {
    // Kind::Banner means the full-screen slot is free. Otherwise the game could be left frozen at
    // scale 0 after this object is gone.
    if (_showing != Kind::Banner) engine::Time::SetTimeScale(_savedTimeScale);
    // The hook's lambda captures this, so it must not outlive the object.
    if (_hook && engine::Engine::HasCurrent()) engine::Engine::Current().RemoveHook(_hook);
}

double AdMediationStandIn::Setting(const char* key, double def) const {
    return engine::Settings::GetDouble(std::string("ads.") + key, def);
}

void AdMediationStandIn::ValidateIntegration() {
    engine::Log::Info(std::string("Ads stand-in: integration checked, client-side callbacks ") +
                      (_clientCallbacks ? "on" : "off"));
}

void AdMediationStandIn::ScriptFailure(Failure failure, AdError error) {
    _failures[failure].push_back(std::move(error));
}

// Takes the oldest scripted error for this kind of attempt. With two scripted, the first two
// attempts fail in that order and the third proceeds normally.
std::optional<AdError> AdMediationStandIn::TakeFailure(Failure failure) {
    auto it = _failures.find(failure);
    if (it == _failures.end() || it->second.empty()) return std::nullopt;
    AdError error = it->second.front();
    it->second.pop_front();
    return error;
}

bool AdMediationStandIn::Filled() {
    // A full rate returns without drawing, leaving the random sequence untouched. At 0.25, a draw
    // of 0.1 fills and 0.6 does not; at 0 nothing fills.
    if (_fillRate >= 1.0) return true;
    return std::uniform_real_distribution<double>(0.0, 1.0)(_rng) < _fillRate;
}

// ---- scheduling

void AdMediationStandIn::Later(double delay, std::function<void()> action) {
    _later.Add(delay, std::move(action));
}

void AdMediationStandIn::WhenInitialized(std::function<void()> action) {
    if (_initialized)
        action();
    else
        _afterInit.push_back(std::move(action));
}

void AdMediationStandIn::Tick() {
    // Unscaled time is needed because the game's time scale is 0 while the overlay is up.
    _overlay.Tick(engine::Time::unscaledTime());
    _later.RunDue();
}

// ---- initialisation

void AdMediationStandIn::Init(const std::string& appKey) {
    if (_initStarted) return;
    // Set before the key check, so a rejected key also uses up the one start: later calls return
    // at once and held requests keep waiting.
    _initStarted = true;
    if (!IsAppKey(appKey)) {
        engine::Log::Warning("Ads stand-in: no valid app key (9 hexadecimal characters) in ads.appKey; ads stay off");
        return;
    }
    Later(Setting("initSeconds", 0.5), [this] {
        // Set before the event, so a load requested by a handler goes straight to the queue
        // instead of the waiting list.
        _initialized = true;
        _events.InitializationCompleted.Invoke();
        auto waiting = std::move(_afterInit);
        _afterInit.clear();
        for (auto& action : waiting) action();
        // Rewarded videos have no load call in the interface; this begins their cycle.
        StartRewardedLoad(Setting("loadSeconds", 1.5));
    });
}

// ---- interstitials

void AdMediationStandIn::LoadInterstitial() {
    if (_inter != LoadState::None) return;
    _inter = LoadState::Loading;
    // Latency counts from the end of initialisation if the request came earlier: with the
    // defaults, a request made right after Init is ready about 0.5 + 1.5 = 2 seconds later.
    WhenInitialized([this] { Later(Setting("loadSeconds", 1.5), [this] { FinishInterstitialLoad(); }); });
}

void AdMediationStandIn::FinishInterstitialLoad() {
    // A scripted failure takes precedence and skips the fill draw. The state is back to None
    // before the failure event, so a handler may request another load at once.
    std::optional<AdError> error = TakeFailure(Failure::InterstitialLoad);
    if (!error && !Filled()) error = AdError{NoFillCode, "No fill"};
    if (error) {
        _inter = LoadState::None;
        _events.InterstitialLoadFailed.Invoke(*error);
        return;
    }
    _inter = LoadState::Ready;
    _events.InterstitialReady.Invoke();
}

void AdMediationStandIn::ShowInterstitial(const std::string& placement) {
    std::optional<AdError> error;
    if (_showing != Kind::Banner)
        error = AdError{520, "Another ad is showing"};
    else if (_inter != LoadState::Ready)
        error = AdError{NoFillCode, "No interstitial loaded"};
    else
        error = TakeFailure(Failure::InterstitialShow);
    // Scripted show failures are consumed only when the slot is free and an ad is ready.
    if (error) {
        // A failed show uses up the loaded ad, as on a phone.
        if (_inter == LoadState::Ready) _inter = LoadState::None;
        Later(0.0, [this, e = *error] { _events.InterstitialShowFailed.Invoke(e); });
        return;
    }
    _inter = LoadState::None;
    // Claimed now although the overlay opens later, so a second show before then gets error 520.
    _showing = Kind::Interstitial;
    Later(0.0, [this, placement] { OpenFullScreen(Kind::Interstitial, placement); });
}

// ---- rewarded videos

void AdMediationStandIn::StartRewardedLoad(double delay) {
    if (_rewarded != LoadState::None) return;
    _rewarded = LoadState::Loading;
    Later(delay, [this] { FinishRewardedLoad(); });
}

void AdMediationStandIn::FinishRewardedLoad() {
    std::optional<AdError> error = TakeFailure(Failure::RewardedLoad);
    if (!error && !Filled()) error = AdError{NoFillCode, "No fill"};
    if (error) {
        // Must be None before the retry, since StartRewardedLoad ignores calls in any other state.
        _rewarded = LoadState::None;
        _events.RewardedVideoLoadFailed.Invoke(*error);
        StartRewardedLoad(Setting("retrySeconds", 5.0));
        return;
    }
    _rewarded = LoadState::Ready;
    _events.RewardedVideoAvailable.Invoke();
}

void AdMediationStandIn::ShowRewardedVideo(const std::string& placement) {
    std::optional<AdError> error;
    if (_showing != Kind::Banner)
        error = AdError{520, "Another ad is showing"};
    else if (_rewarded != LoadState::Ready)
        error = AdError{NoFillCode, "No rewarded video available"};
    else
        error = TakeFailure(Failure::RewardedShow);
    if (error) {
        // Losing the loaded video is announced before the show failure, and a replacement starts
        // loading.
        if (_rewarded == LoadState::Ready) {
            _rewarded = LoadState::None;
            Later(0.0, [this] { _events.RewardedVideoUnavailable.Invoke(); });
            StartRewardedLoad(Setting("loadSeconds", 1.5));
        }
        Later(0.0, [this, e = *error] { _events.RewardedVideoShowFailed.Invoke(e); });
        return;
    }
    _rewarded = LoadState::None;
    _showing = Kind::Rewarded;
    Later(0.0, [this, placement] { OpenFullScreen(Kind::Rewarded, placement); });
}

// ---- full-screen ads

void AdMediationStandIn::OpenFullScreen(Kind kind, const std::string& placement) {
    // Both formats share the counter, which wraps over the four adverts: a count of 5 gives index
    // 1, "Tiny Chef Rush".
    const Advert& ad = kAdverts[g_nextAdvert++ % std::size(kAdverts)];
    AdOverlay::Content content;
    content.headline = ad.headline;
    content.body = ad.body;
    content.accent = engine::ColorRGB(ad.accent);
    if (kind == Kind::Rewarded) {
        content.kind = "Rewarded video";
        content.rewarded = true;
        content.seconds = Setting("rewardedSeconds", 8.0);
        content.closeAfter = Setting("rewardedCloseAfter", 2.0);
    } else {
        content.kind = "Interstitial";
        content.seconds = Setting("interstitialSeconds", 5.0);
        content.closeAfter = content.seconds;
    }
    _placement = placement;
    // Must be read before the scale is set to 0, or closing would restore 0 and leave the game
    // frozen.
    _savedTimeScale = engine::Time::timeScale();
    engine::Time::SetTimeScale(0.0f);
    _overlay.Open(content, engine::Time::unscaledTime());
    if (kind == Kind::Rewarded) {
        // Raised directly, because this method already runs from the queue rather than inside the
        // show call.
        _events.RewardedVideoOpened.Invoke();
        _events.RewardedVideoUnavailable.Invoke();
        Impression("rewarded_video", "rewarded", placement);
        // Delayed by the video's length as well: 1.5 + 8 = 9.5 seconds after opening with the
        // defaults.
        StartRewardedLoad(Setting("loadSeconds", 1.5) + content.seconds);
    } else {
        _events.InterstitialOpened.Invoke();
        _events.InterstitialShowSucceeded.Invoke();
        Impression("interstitial", "interstitial", placement);
    }
}

void AdMediationStandIn::CloseFullScreen() {
    if (_showing == Kind::Banner) return;
    // Copied because _showing is reset before the queued event runs. Freeing the slot here lets
    // the next show be accepted even before the closed event.
    const Kind kind = _showing;
    _showing = Kind::Banner;
    _overlay.Hide();
    engine::Time::SetTimeScale(_savedTimeScale);
    Later(0.0, [this, kind] {
        if (kind == Kind::Rewarded)
            _events.RewardedVideoClosed.Invoke();
        else
            _events.InterstitialClosed.Invoke();
    });
}

void AdMediationStandIn::Impression(const char* adUnit, const char* revenueKey, const std::string& placement) {
    ImpressionData data;
    data.adNetwork = engine::Settings::GetString("ads.network", "hs_local_network");
    data.adUnit = adUnit;
    data.instanceName = data.adNetwork + "_" + adUnit;
    data.placement = placement;
    static const std::map<std::string, double> defaults{{"interstitial", 0.012}, {"rewarded", 0.025}, {"banner", 0.0008}};
    // An absent setting falls back to the default, a number replaces it, and null leaves the
    // revenue as ImpressionData initialises it. Without a setting, revenueKey must be in the
    // table, since at() throws otherwise.
    const auto* value = engine::Settings::Find(std::string("ads.revenue.") + revenueKey);
    if (!value)
        data.revenue = defaults.at(revenueKey);
    else if (value->is_number())
        data.revenue = value->get<double>();
    // The action owns a copy, so the pointer is valid only during the event; handlers must copy
    // what they keep.
    Later(0.0, [this, data] { _events.ImpressionDataReady.Invoke(&data); });
}

// ---- banner

void AdMediationStandIn::LoadBanner(BannerPosition) {
    if (_bannerState != LoadState::None) return;
    _bannerState = LoadState::Loading;
    WhenInitialized([this] { StartBannerLoad(Setting("bannerLoadSeconds", 1.0)); });
}

// The state stays Loading across retries, so repeated LoadBanner calls cannot start a second
// chain. Retrying goes on until a load succeeds.
void AdMediationStandIn::StartBannerLoad(double delay) {
    _bannerState = LoadState::Loading;
    Later(delay, [this] {
        std::optional<AdError> error = TakeFailure(Failure::BannerLoad);
        if (!error && !Filled()) error = AdError{NoFillCode, "No fill"};
        if (error) {
            _events.BannerLoadFailed.Invoke(*error);
            StartBannerLoad(Setting("retrySeconds", 5.0));
            return;
        }
        _bannerState = LoadState::Ready;
        _events.BannerLoaded.Invoke();
        UpdateBanner();
    });
}

void AdMediationStandIn::DisplayBanner() {
    _bannerWanted = true;
    UpdateBanner();
}

void AdMediationStandIn::HideBanner() {
    _bannerWanted = false;
    UpdateBanner();
}

// Called whenever the wish to show or the load state changes, so display and load may come in
// either order. Hiding keeps the banner Ready, and showing it again is not counted as a new
// impression.
void AdMediationStandIn::UpdateBanner() {
    if (_bannerWanted && _bannerState == LoadState::Ready) {
        if (!_banner.isVisible()) {
            _banner.Show("<b>Puzzle Planet</b>   Grow your own little world!");
            if (!_bannerCounted) Impression("banner", "banner", "");
            _bannerCounted = true;
        }
    } else {
        _banner.Hide();
    }
}

}  // namespace platform
