#pragma once
// Step sounds of a seeker skin model (see AnimStepEvent).

#include "gameplay/units/AnimStepEvent.h"

class SeekerAnimEvent : public AnimStepEvent {};
