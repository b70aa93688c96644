#pragma once
// Facts about the installed app and the device that the kit reports, and the hosts it talks
// to. App facts and hosts come from the game's settings ("app.*", "endpoints.*"), whose
// defaults point every host at the local backend; a missing host setting reads as empty
// and the requests to it fail (and are retried or dropped like any failed send).

#include <string>

class OrvaneAppInfo {
public:
    static std::string PackageId();    // app.packageId
    static std::string ProductName();  // app.productName
    static std::string Version();      // app.version
    static std::string Platform();     // the runtime platform's name, e.g. "linux"
    static std::string DeviceModel();
    static std::string SystemLanguage();  // a language tag such as "en-US"

    static std::string DataWarehouseDomain();  // endpoints.dataWarehouse, no trailing slash
    static std::string ConfigGatewayHost();    // endpoints.configGateway, no trailing slash
    // endpoints.probe.fa / .zh / .default, chosen by the device's language.
    static std::string ProbeUrl();
    static std::string ProbeUrlFor(const std::string& languageTag);
};
