#pragma once
// The splash screen's loading bar. It runs up to the maximum the start-up sequence allows and
// waits there; it is full only once the home scene has loaded. Its speed is set so that, with the
// ad mediation up within its first half second (as it normally is), the bar runs without a stop
// from the home scene's load start to full in half a second: the real steps (load started, ads
// up, load ready) all come within that run, so the bar never waits at a maximum, and the start
// is only that half second longer than the steps themselves.

#include "engine/core/Routine.h"
#include "gameplay/core/framework/Singleton.h"

namespace engine {
class Image;
class Text;
struct ScreenSite;
}  // namespace engine

class SplashCanvasController : public Singleton<SplashCanvasController> {
public:
    bool isCanvasLoadDone = false;
    float loadingFakeSpeed = 2.0f;  // bar units per second
    engine::Image* imgLoadingFill = nullptr;
    engine::Text* textProgress = nullptr;  // optional "Loading 60%"
    float currentProgress = 0.0f;
    float maxProgress = 0.0f;

    // The splash screen under site.root: title, characters' colours, the bar and its text.
    static void Build(const engine::ScreenSite& site);

    void StartLoading();
    void SetMaxProgress(float value) { maxProgress = value; }
    void SetProgress(float value);

private:
    engine::Routine C_Loading();
    engine::RoutineHandle _loading;
    int _shownPercent = -1;
};
