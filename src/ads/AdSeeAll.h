#pragma once
// The see-all pickup of a level; it adds nothing to AdsBase (the level tells pickups apart by tag).

#include "ads/AdsBase.h"

class AdSeeAll : public AdsBase {};
