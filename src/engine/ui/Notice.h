#pragma once
// A full-screen notice over everything else, for the moments the game cannot go on as
// planned: a level that failed to load (shown for a few seconds over the home screen) or a
// start-up that had to stop (shown until the player quits). It lives in the persistent scene,
// so it stays up across the scene change it announces. One notice at a time.

#include <string>

namespace engine {

class Notice {
public:
    // Shows `title` with `detail` below it, replacing any notice already up. `seconds` > 0
    // takes it down after that much real time; 0 keeps it up.
    static void Show(const std::string& title, const std::string& detail, double seconds = 0.0);
    static void Hide();
    // "title\ndetail" of the notice on screen, empty when none is.
    static std::string Current();
};

}  // namespace engine
