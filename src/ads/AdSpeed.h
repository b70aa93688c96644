#pragma once
// The speed pickup of a level; it adds nothing to AdsBase (the level tells pickups apart by tag).

#include "ads/AdsBase.h"

class AdSpeed : public AdsBase {};
