#pragma once
// Step sounds of a hider skin model (see AnimStepEvent).

#include "gameplay/units/AnimStepEvent.h"

class HiderAnimEvent : public AnimStepEvent {};
