#pragma once
// The row of caged-hider slots. Each slot object holds a green and a yellow icon; the green
// set counts the hiders the player's seeker has caught (with "only one left" when one is
// still free), the yellow set the caged hiders of a hide game. Under the row a line says what
// the game asks of the player.

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
struct ScreenSite;
class GameObject;
class Text;
}

namespace Game::UI {

class UnitsHolderHud : public engine::Component {
public:
    // Set by the scene: the i-th green and i-th yellow icon share one parent slot object.
    std::vector<engine::GameObject*> _greenHolders;
    std::vector<engine::GameObject*> _yellowHolders;
    engine::GameObject* _txtOnlyOneLeft = nullptr;
    // The goal line; "only one left" takes its place while it shows.
    engine::Text* _txtGoal = nullptr;

    // Builds the five slots inside the game HUD (built before it) and hands them to the GameView.
    static void Build(const engine::ScreenSite& site);

    int Count() const { return _count; }
    // Fills the first `value` slots of the icon set in use.
    void SetCount(int value);
    // Clears both icon sets and shows `maxCount` slots; the count stays 0.
    void SwitchToMode(bool isGreen, int maxCount);
    // What wins or loses, under the row: "Catch all N!" for a seeker of N hiders, and for a
    // hider what loses it the game.
    void SetGoal(const std::string& text);
    static std::string SeekGoal(int hiders);
    static constexpr const char* kHideGoal = "Don't get caught!";

    int MaxCount() const { return _maxCount; }
    bool IsGreen() const { return _isGreen; }

private:
    void Fill(const std::vector<engine::GameObject*>& icons, int count);
    int _count = 0;
    int _maxCount = 0;
    bool _isGreen = false;
};

}  // namespace Game::UI
