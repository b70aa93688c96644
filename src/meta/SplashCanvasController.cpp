#include "meta/SplashCanvasController.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void SplashCanvasController::StartLoading() {
    if (_loading) StopCoroutine(_loading);
    _loading = StartCoroutine(C_Loading());
}

engine::Routine SplashCanvasController::C_Loading() {
    SetProgress(currentProgress);
    isCanvasLoadDone = false;
    while (true) {
        co_await engine::EndOfFrame{};
        if (currentProgress >= 1.0f) {
            isCanvasLoadDone = true;
            _loading = {};
            co_return;
        }
        if (currentProgress <= maxProgress) {
            currentProgress = std::clamp(currentProgress + engine::Time::deltaTime() * loadingFakeSpeed, 0.0f, maxProgress);
            SetProgress(currentProgress);
        }
    }
}

void SplashCanvasController::SetProgress(float value) {
    if (imgLoadingFill) imgLoadingFill->SetFillAmount(value);
    const int percent = static_cast<int>(std::clamp(value, 0.0f, 1.0f) * 100.0f + 0.5f);
    if (textProgress && percent != _shownPercent) {
        char buf[32];
        const int n = std::snprintf(buf, sizeof buf, "Loading %d%%", percent);
        textProgress->SetText(std::string_view(buf, static_cast<std::size_t>(n)));
        _shownPercent = percent;
    }
}
