#pragma once
// Usage sample of the remote configuration: once the network answer is in, it logs the
// configuration and sends one level log through the facade.

#include "engine/core/Component.h"

class OrvaneAbConfig : public engine::Component {
public:
    void Update() override;

private:
    bool _done = false;
};
