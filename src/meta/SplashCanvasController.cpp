/*
 * Builds the splash screen and moves its loading bar. Build lays out the picture, adds the
 * controller to the root and hands it the bar and its text. StartLoading then runs a coroutine
 * that raises currentProgress each frame towards maxProgress, the limit that callers set through
 * SetMaxProgress. The bar can fill only after that limit has been raised to 1, and
 * isCanvasLoadDone then tells that the run has ended.
 */
#include "meta/SplashCanvasController.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/render/Sprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "meta/MetaStyle.h"

// Restarting replaces the running coroutine, so two of them can't advance the bar at double speed.
// currentProgress is not reset: the new run goes on from where the bar stands.
void SplashCanvasController::StartLoading() {
    if (_loading) StopCoroutine(_loading);
    _loading = StartCoroutine(C_Loading());
}

engine::Routine SplashCanvasController::C_Loading() {
    SetProgress(currentProgress);
    isCanvasLoadDone = false;
    while (true) {
        co_await engine::EndOfFrame{};
        // Tested before the step, so the frame that brings the bar to 1 still draws it full and
        // the flag follows one pass later.
        if (currentProgress >= 1.0f) {
            isCanvasLoadDone = true;
            _loading = {};
            co_return;
        }
        // A limit lowered below the bar makes it wait instead of jumping back, and the test also
        // keeps the clamp's bounds in order. At speed 2 and 0.016 s a frame the step is 0.032, so
        // a limit of 0.6 is reached from 0 in 19 frames, the last one cut short by the clamp.
        if (currentProgress <= maxProgress) {
            currentProgress = std::clamp(currentProgress + engine::Time::deltaTime() * loadingFakeSpeed, 0.0f, maxProgress);
            SetProgress(currentProgress);
        }
    }
}

void SplashCanvasController::SetProgress(float value) {
    if (imgLoadingFill) imgLoadingFill->SetFillAmount(value);
    // Adding 0.5 rounds to the nearest percent: 0.604 gives 60 and 0.606 gives 61. The text is set
    // only when that number changes, and _shownPercent starts at -1 so that even 0% is written the
    // first time.
    const int percent = static_cast<int>(std::clamp(value, 0.0f, 1.0f) * 100.0f + 0.5f);
    if (textProgress && percent != _shownPercent) {
        char buf[32];
        const int n = std::snprintf(buf, sizeof buf, "Loading %d%%", percent);
        textProgress->SetText(std::string_view(buf, static_cast<std::size_t>(n)));
        _shownPercent = percent;
    }
}

void SplashCanvasController::Build(const engine::ScreenSite& site) {
    using namespace MetaStyle;
    engine::RectTransform* root = engine::CreateUIObject("Splash", site.root);
    root->Stretch();
    // Sky above, a band of grass below, a few soft shapes between.
    root->gameObject()->AddComponent<engine::Image>()->SetColor(Sky);
    engine::Image* lower = Panel("Grass", root, {0.5f, 0.0f}, {0, 0}, {1080, 620}, ColorRGB(0x7CCB5E), "white");
    lower->raycastTarget = false;
    Panel("GrassEdge", root, {0.5f, 0.0f}, {0, 600}, {1080, 40}, ColorRGB(0x95D86F), "white")->raycastTarget = false;
    const struct {
        glm::vec2 pos;
        float size;
        std::uint32_t rgb;
    } blobs[] = {{{-330, 620}, 220, 0x5DB85C}, {{-200, 600}, 150, 0x4FA552}, {{340, 640}, 260, 0x5DB85C},
                 {{220, 600}, 170, 0x4FA552}, {{-360, 1500}, 160, 0xFFFFFF}, {{300, 1580}, 210, 0xFFFFFF}};
    for (const auto& b : blobs) {
        // The two white blobs high in the sky are clouds at 0.55 opacity; the green ones are
        // opaque.
        engine::Image* blob = Icon("circle", root, {0.5f, 0.0f}, b.pos, b.size, ColorRGB(b.rgb, b.rgb == 0xFFFFFF ? 0.55f : 1.0f));
        blob->rectTransform()->SetPivot({0.5f, 0.5f});
    }

    engine::RectTransform* titleRt = Node("Title", root, {0.5f, 0.5f}, {0, 260}, {1000, 420});
    engine::Text* title =
        Title("Text", titleRt, "<color=#36C46B>HIDE</color> <size=110>&</size>\n<color=#FF5A5F>SEEK</color>", 190);
    title->lineSpacing = 0.9f;
    engine::RectTransform* subRt = Node("Subtitle", root, {0.5f, 0.5f}, {0, -10}, {900, 90});
    Label("Text", subRt, "Can you find them all?", 56, Paper)->shadowOffset = {0, -4};

    // Characters peeking from the grass: a hider's and a seeker's colours.
    Icon("circle", root, {0.5f, 0.0f}, {-150, 520}, 180, Hide)->rectTransform()->SetPivot({0.5f, 0.5f});
    Icon("circle", root, {0.5f, 0.0f}, {150, 520}, 180, Seek)->rectTransform()->SetPivot({0.5f, 0.5f});
    // Eyes, 35 units either side of the two heads at x = -150 and 150. Each pupil sits 6 to the
    // right of its white and 4 below it.
    for (float x : {-185.0f, -115.0f, 115.0f, 185.0f}) {
        Icon("circle", root, {0.5f, 0.0f}, {x, 560}, 52, Paper)->rectTransform()->SetPivot({0.5f, 0.5f});
        Icon("circle", root, {0.5f, 0.0f}, {x + 6, 556}, 24, Ink)->rectTransform()->SetPivot({0.5f, 0.5f});
    }

    auto* splash = root->gameObject()->AddComponent<SplashCanvasController>();
    // The member's initial value is the fallback, so the bar keeps its built-in speed when the
    // setting is absent.
    splash->loadingFakeSpeed = static_cast<float>(engine::Settings::GetDouble("splash.barSpeed", splash->loadingFakeSpeed));
    engine::Image* track = Panel("BarTrack", root, {0.5f, 0.0f}, {0, 250}, {760, 64}, ColorRGB(0x14182E, 0.45f), "pill");
    engine::Image* fill = Panel("BarFill", track->rectTransform(), {0.5f, 0.5f}, {0, 0}, {740, 46}, Gold, "pill");
    fill->type = engine::Image::Type::Sliced;
    fill->fillSliced = true;
    fill->SetFillAmount(0.0f);
    splash->imgLoadingFill = fill;
    engine::RectTransform* textRt = Node("Progress", root, {0.5f, 0.0f}, {0, 170}, {760, 70});
    splash->textProgress = Label("Text", textRt, "Loading 0%", 44, Paper);
    splash->textProgress->shadowOffset = {0, -3};
}
