#pragma once
// The home scene ("HomeScene"): its camera and screen canvas, then its screens in order.

namespace engine {
class Scene;
}

namespace app::scenes {

void BuildHomeScene(engine::Scene& scene);

}  // namespace app::scenes
