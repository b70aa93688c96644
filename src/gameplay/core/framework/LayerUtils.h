#pragma once
// Layer masks of the gameplay's physics queries (layers "Default", "Victim", "Step", "Puddle").

namespace Utils {

class LayerUtils {
public:
    // Doors swing for bodies on "Default" and "Victim".
    static int GetDoorsLayerMask();
    // Everything that blocks sight: every layer but "Victim", "Step" and "Puddle".
    static int GetRadarAllLayerMask();
    static int GetVictimLayerMask();
    // "Victim" for a hider, "Default" for a seeker.
    static int GetVictimLayer(bool isVictim);
};

}  // namespace Utils
