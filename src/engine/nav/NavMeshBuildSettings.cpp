/*
 * Reads agent radius and height from the game settings; a missing value and the other fields keep
 * the struct's defaults.
 */
#include "engine/nav/NavMeshBuildSettings.h"

#include "engine/core/Settings.h"

namespace engine {

NavMeshBuildSettings NavMeshBuildSettings::FromSettings() {
    NavMeshBuildSettings s;
    s.agentRadius = static_cast<float>(Settings::GetDouble("nav.agentRadius", s.agentRadius));
    s.agentHeight = static_cast<float>(Settings::GetDouble("nav.agentHeight", s.agentHeight));
    return s;
}

}  // namespace engine
