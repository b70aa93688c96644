#pragma once
// The kit's settings: the reminder's title and text and whether the game needs the internet.
// They come from the app's configuration asset "NimbraGameConfig" unless a saved settings file
// (<data folder>/settings.quorrix, the same JSON shape) exists.

#include <string>

struct NimbraGameConfig {
    std::string notificationTitle = "We miss you!";
    std::string notificationDesc = "Come back! Come back! Come back!";
    bool isInternetConnectionRequired = false;
};

// The configuration asset: the settings plus the kit's version.
struct NimbraGameConfigSO : NimbraGameConfig {
    std::string SDKVersion = "v0.1.6.7";
};
