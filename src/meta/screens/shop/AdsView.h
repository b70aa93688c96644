#pragma once
// The ad progress of an ad-unlocked skin ("1/3").

#include <string>

namespace engine {
class Text;
}

class AdsView {
public:
    engine::Text* currentText = nullptr;
    void UpdateGui(int current, int total);
};
