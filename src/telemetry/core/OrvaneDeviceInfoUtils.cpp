/*
 * Looks identifiers up in the engine's preference store, asking the platform for a device id and
 * saving it when none is stored.
 */
#include "telemetry/core/OrvaneDeviceInfoUtils.h"

#include "engine/core/PlayerPrefs.h"
#include "platform/os/OsServices.h"

std::string OrvaneDeviceInfoUtils::GetDeviceId() {
    std::string id = engine::PlayerPrefs::GetString(DeviceIdKey);
    if (id.empty()) {
        id = platform::OsServices::DeviceIdentifier();
        engine::PlayerPrefs::SetString(DeviceIdKey, id);
        engine::PlayerPrefs::Save();
    }
    return id;
}

std::string OrvaneDeviceInfoUtils::GetAccountID() {
    // Tests for the key, not for text, so an account id stored as empty is returned empty.
    if (engine::PlayerPrefs::HasKey(AccountIdKey)) return engine::PlayerPrefs::GetString(AccountIdKey);
    return GetDeviceId();
}

void OrvaneDeviceInfoUtils::SetAccountId(const std::string& accountId) {
    engine::PlayerPrefs::SetString(AccountIdKey, accountId);
}
