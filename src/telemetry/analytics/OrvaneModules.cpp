// The kit modules of this program, in discovery order, and its configuration classes.

#include "engine/core/GameObject.h"
#include "telemetry/abtesting/OrvaneConfig.h"
#include "telemetry/abtesting/RealConfig.h"
#include "telemetry/analytics/DwhMessage.h"
#include "telemetry/analytics/PlayTimeCounter.h"
#include "telemetry/analytics/RetentionCounter.h"
#include "telemetry/core/OrvaneMain.h"
#include "telemetry/core/OrvanePlayerPrefUtils.h"

namespace {

template <class T>
OrvaneMain::Factory Plain() {
    return [](engine::GameObject*) { return std::make_shared<T>(); };
}

// A component module: the one attached to the kit object, else a new one (owned by the object).
template <class T>
OrvaneMain::Factory Attached() {
    return [](engine::GameObject* kitObject) -> std::shared_ptr<IOrvaneInit> {
        if (!kitObject) return nullptr;
        T* component = kitObject->GetComponent<T>();
        if (!component) component = kitObject->AddComponent<T>();
        return std::shared_ptr<IOrvaneInit>(std::shared_ptr<IOrvaneInit>{}, static_cast<IOrvaneInit*>(component));
    };
}

}  // namespace

void OrvaneRegisterProgramModules() {
    OrvaneMain::RegisterModule("OrvanePlayerPrefUtils", Attached<OrvanePlayerPrefUtils>());
    OrvaneMain::RegisterModule("RetentionCounter", Plain<RetentionCounter>());
    OrvaneMain::RegisterModule("OrvaneConfig", nullptr);  // abstract: not created
    OrvaneMain::RegisterModule("RealConfig", Plain<RealConfig>());
    OrvaneMain::RegisterModule("PlayTimeCounter", Plain<PlayTimeCounter>());
    OrvaneMain::RegisterModule("DwhMessage::OrvaneMessageInit", Plain<DwhMessage::OrvaneMessageInit>());

    OrvaneConfig::RegisterClass("RealConfig", [] { return std::make_shared<RealConfig>(); });
}
