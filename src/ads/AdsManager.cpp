#include "ads/AdsManager.h"

void AdsManager::ShowInterAds(const std::string& placement) { (void)placement; }
