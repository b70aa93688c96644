/*
 * Enters each sprite renderer in the registry on construction and removes it on destruction.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/Registry.h"

namespace engine {

SpriteRenderer::SpriteRenderer() { Registry<SpriteRenderer>::Add(this, _registrySlot); }
SpriteRenderer::~SpriteRenderer() { Registry<SpriteRenderer>::Remove(this, _registrySlot); }

}  // namespace engine
