#pragma once
// Parameters of a navigation-mesh build: the size of the agents it is made for and the
// voxel resolution. Agent radius and height come from the game settings.

namespace engine {

struct NavMeshBuildSettings {
    float agentRadius = 0.4f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.3f;
    float agentMaxSlope = 45.0f;  // degrees
    float cellSize = 0.15f;       // horizontal voxel size
    float cellHeight = 0.1f;
    float minRegionSize = 4.0f;   // cells per side below which islands are dropped
    float edgeMaxError = 1.3f;

    // "nav.agentRadius" and "nav.agentHeight" from the settings, else the defaults.
    static NavMeshBuildSettings FromSettings();
};

}  // namespace engine
