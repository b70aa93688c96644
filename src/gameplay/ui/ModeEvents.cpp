#include "gameplay/ui/ModeEvents.h"

#include "engine/core/Log.h"
#include "meta/UserData.h"

namespace Game::UI {

std::string ModeEvents::Report(const std::string& what) {
    const std::string name = UserData::CurrentPlayMode() + what;
    // The attribution service has no desktop build yet; the event is written to the log.
    engine::Log::Info("Attribution event: " + name);
    return name;
}

}  // namespace Game::UI
