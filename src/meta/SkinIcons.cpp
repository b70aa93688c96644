#include "meta/SkinIcons.h"

#include <map>
#include <string>

#include "engine/render/Portraits.h"
#include "engine/render/Renderer.h"
#include "meta/SkinData.h"

namespace {
struct Cache {
    const engine::Renderer* renderer = nullptr;  // portraits belong to the renderer that drew them
    std::map<std::string, engine::SpritePtr> icons;
};
Cache& TheCache() {
    static Cache cache;
    return cache;
}
}  // namespace

engine::SpritePtr SkinIcons::Get(const SkinItem& item) {
    Cache& cache = TheCache();
    const engine::Renderer* current = engine::Renderer::Current();
    if (cache.renderer != current) cache.icons.clear(), cache.renderer = current;
    auto it = cache.icons.find(item.SkinID);
    if (it != cache.icons.end()) return it->second;
    engine::SpritePtr icon = engine::Portraits::Capture(item.CloneMeshObject(), 256);
    // Headless runs draw nothing: the empty portrait is not worth keeping.
    if (current && !current->isNull()) cache.icons.emplace(item.SkinID, icon);
    return icon;
}

void SkinIcons::Clear() { TheCache().icons.clear(); }
