#pragma once
// Where the data-warehouse messages go: the host comes from the "endpoints.dataWarehouse"
// setting; each message type has its path.

#include <string>

class DwhConstants {
public:
    static std::string Domain();
    static std::string SessionApi() { return Domain() + "/session-log"; }
    static std::string LevelApi() { return Domain() + "/level-log"; }
    static std::string FunnelApi() { return Domain() + "/funnel-log"; }
    static std::string ResourceApi() { return Domain() + "/resource-log"; }
    static std::string AdApi() { return Domain() + "/ads-log"; }
    static std::string InAppApi() { return Domain() + "/iap-log"; }
    static std::string PropertyApi() { return Domain() + "/proprety-log"; }
    static std::string RetentionApi() { return Domain() + "/retention-log"; }
    static std::string ExceptionApi() { return Domain() + "/exception-log"; }
};
