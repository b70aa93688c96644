#pragma once
// The meta screens' look in one place: the palette and the few shapes every screen is made of
// (rounded panels, pill buttons with a darker lip, bold outlined titles, icons, dim overlays).
// Button helpers click audibly through the sound player.

#include <string>

#include <glm/vec2.hpp>

#include "engine/render/Color.h"
#include "engine/ui/Text.h"

namespace engine {
class Button;
class Image;
class RectTransform;
}  // namespace engine

namespace MetaStyle {

using engine::ColorRGB;
inline constexpr engine::Color Sky = ColorRGB(0x6EC6F5);
inline constexpr engine::Color SkyDeep = ColorRGB(0x3D8FE0);
inline constexpr engine::Color Ink = ColorRGB(0x1E2440);          // outlines, dark text
inline constexpr engine::Color InkSoft = ColorRGB(0x4A5270);
inline constexpr engine::Color Glass = ColorRGB(0x14182E, 0.55f);  // pills over the scene
inline constexpr engine::Color Paper = ColorRGB(0xFFFFFF);
inline constexpr engine::Color PaperDim = ColorRGB(0xE9EEF8);
inline constexpr engine::Color Gold = ColorRGB(0xFFD23F);
inline constexpr engine::Color Hide = ColorRGB(0x36C46B);         // the hider's green
inline constexpr engine::Color HideLip = ColorRGB(0x1F8A47);
inline constexpr engine::Color Seek = ColorRGB(0xFF5A5F);         // the seeker's red
inline constexpr engine::Color SeekLip = ColorRGB(0xC0343A);
inline constexpr engine::Color Blue = ColorRGB(0x3FB6FF);
inline constexpr engine::Color BlueLip = ColorRGB(0x1F7FC4);
inline constexpr engine::Color Orange = ColorRGB(0xFF9F2E);
inline constexpr engine::Color OrangeLip = ColorRGB(0xC56D0C);
inline constexpr engine::Color Purple = ColorRGB(0x9B6BFF);
inline constexpr engine::Color PurpleLip = ColorRGB(0x6A44C4);
inline constexpr engine::Color Dim = ColorRGB(0x0B0E1C, 0.66f);

// A child rectangle anchored (and pivoted) at `at` of its parent.
engine::RectTransform* Node(const char* name, engine::RectTransform* parent, glm::vec2 at, glm::vec2 pos, glm::vec2 size);
// A nine-sliced rounded panel.
engine::Image* Panel(const char* name, engine::RectTransform* parent, glm::vec2 at, glm::vec2 pos, glm::vec2 size,
                     engine::Color color, const char* sprite = "rounded");
engine::Image* Icon(const char* sprite, engine::RectTransform* parent, glm::vec2 at, glm::vec2 pos, float size,
                    engine::Color color = Paper);
// A label filling its parent (no raycast).
engine::Text* Label(const char* name, engine::RectTransform* parent, const std::string& text, float size,
                    engine::Color color = Paper, engine::TextAnchor align = engine::TextAnchor::MiddleCenter,
                    bool bold = true);
// Bold white text with a dark outline and drop shadow, readable over anything.
engine::Text* Title(const char* name, engine::RectTransform* parent, const std::string& text, float size);
// A rounded button with a darker lip under it and a bold caption (and an optional icon left
// of the caption). The button sits on the top face.
engine::Button* PillButton(const char* name, engine::RectTransform* parent, const std::string& caption, glm::vec2 at,
                           glm::vec2 pos, glm::vec2 size, engine::Color face, engine::Color lip,
                           const char* icon = nullptr, float captionSize = 64.0f);
// A square white button with an icon.
engine::Button* IconButton(const char* name, engine::RectTransform* parent, const char* icon, glm::vec2 at,
                           glm::vec2 pos, float size, engine::Color face = Paper, engine::Color iconColor = InkSoft);
// A full-screen translucent overlay that swallows taps.
engine::Image* DimOverlay(engine::RectTransform* parent);
// Clicks play the button sound.
void ClickSound(engine::Button* button);

}  // namespace MetaStyle
