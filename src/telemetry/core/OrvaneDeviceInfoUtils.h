#pragma once
// Device and account identifiers. The device identifier is the platform's
// (OsServices::DeviceIdentifier), kept under the kit's own key once the kit has asked for it.
// Main thread only (it touches the engine's store).

#include <string>

class OrvaneDeviceInfoUtils {
public:
    static constexpr const char* AccountIdKey = "ORVANE_SDK_account_id";
    static constexpr const char* DeviceIdKey = "ORVANE_SDK_device_id";

    static std::string GetDeviceId();
    // The stored account id, or the device id when none is stored.
    static std::string GetAccountID();
    static void SetAccountId(const std::string& accountId);
};
