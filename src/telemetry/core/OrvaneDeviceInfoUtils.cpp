#include "telemetry/core/OrvaneDeviceInfoUtils.h"

#include <cstdio>
#include <mutex>
#include <random>

#include "engine/core/PlayerPrefs.h"

namespace {

std::string NewIdentifier() {
    std::random_device rd;
    unsigned char bytes[16];
    for (auto& b : bytes) b = static_cast<unsigned char>(rd() & 0xff);
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);  // variant
    std::string out;
    char hex[3];
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
        out += hex;
    }
    return out;
}

}  // namespace

std::string OrvaneDeviceInfoUtils::GetDeviceId() {
    std::string id = engine::PlayerPrefs::GetString(DeviceIdKey);
    if (id.empty()) {
        id = NewIdentifier();
        engine::PlayerPrefs::SetString(DeviceIdKey, id);
        engine::PlayerPrefs::Save();
    }
    return id;
}

std::string OrvaneDeviceInfoUtils::GetAccountID() {
    if (engine::PlayerPrefs::HasKey(AccountIdKey)) return engine::PlayerPrefs::GetString(AccountIdKey);
    return GetDeviceId();
}

void OrvaneDeviceInfoUtils::SetAccountId(const std::string& accountId) {
    engine::PlayerPrefs::SetString(AccountIdKey, accountId);
}
