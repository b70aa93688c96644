/*
 * Builds each mask from layer names; the radar mask inverts its list, so a layer added later is
 * included there until it is named in that call.
 */
#include "gameplay/core/framework/LayerUtils.h"

#include "engine/physics/LayerMask.h"

namespace Utils {

int LayerUtils::GetDoorsLayerMask() { return engine::LayerMask::GetMask("Default", "Victim"); }

int LayerUtils::GetRadarAllLayerMask() { return ~engine::LayerMask::GetMask("Victim", "Step", "Puddle"); }

int LayerUtils::GetVictimLayerMask() { return engine::LayerMask::GetMask("Victim"); }

int LayerUtils::GetVictimLayer(bool isVictim) {
    return engine::LayerMask::NameToLayer(isVictim ? "Victim" : "Default");
}

}  // namespace Utils
