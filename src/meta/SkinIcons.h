#pragma once
// Icons of skins: a portrait of the skin's model drawn once per run and shared by the shop
// tiles, the wheel and the home avatar. Without a GL renderer the icon is transparent.

#include "engine/render/Texture.h"

class SkinItem;

class SkinIcons {
public:
    static engine::SpritePtr Get(const SkinItem& item);
    static void Clear();
};
