/*
 * Plays the assigned particle effect on enable; a null one is skipped.
 */
#include "gameplay/level/EffectStarter.h"

#include "engine/render/ParticleSystem.h"

void EffectStarter::OnEnable() {
    if (particle) particle->Play();
}
