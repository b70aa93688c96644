/*
 * Builds the event name by plain concatenation, so "Hide" and "ModeWin" give "HideModeWin", and
 * sends it.
 */
#include "gameplay/core/ModeEvents.h"

#include "meta/UserData.h"
#include "platform/sdk/attribution/IAttribution.h"

namespace Game {

std::string ModeEvents::Report(const std::string& what) {
    const std::string name = UserData::CurrentPlayMode() + what;
    platform::Attribution::Get().SendEvent(name);
    return name;
}

}  // namespace Game
