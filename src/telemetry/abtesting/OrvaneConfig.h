#pragma once
// Remote configuration. A game declares configuration classes deriving from OrvaneConfig;
// each lists its tunable fields in a table of name -> typed setter. At start-up the kit makes
// one instance per class, applies the answer stored from the last run, asks the gateway for
// the current one, applies it by field name and stores it. Entries flagged as A/B tests are
// copied, with the running test's name, into every data-warehouse message.

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "telemetry/abtesting/ConfigObject.h"
#include "telemetry/core/IOrvaneInit.h"
#include "telemetry/core/OrvaneJson.h"

class OrvaneConfig : public IOrvaneInit {
public:
    static constexpr const char* Config = "ORVANE_CONFIG";

    // One tunable field: stores a received value (false when it cannot be converted) and
    // reads the current value back as JSON.
    struct Field {
        std::function<bool(OrvaneConfig&, const OrderedJson&)> Set;
        std::function<OrderedJson(const OrvaneConfig&)> Get;
    };
    using FieldTable = std::vector<std::pair<std::string, Field>>;
    using Factory = std::function<std::shared_ptr<OrvaneConfig>()>;

    ~OrvaneConfig() override = default;
    virtual const FieldTable& Fields() const = 0;
    virtual const char* ClassName() const = 0;

    void Init() override;
    int GetPriority() override { return 0; }

    // The instance whose exact class is T, or nullptr (also before Init made them).
    template <class T>
    static T* Instance() {
        for (auto& c : Configs())
            if (c && typeid(*c) == typeid(T)) return static_cast<T*>(c.get());
        return nullptr;
    }
    static void UpdateFromWeb();
    static void UpdateFromReceivedConfigObjList(const std::vector<ReceiveConfigObject>& configObjects);

    static bool UpdatedFromNet();
    static std::vector<ConfigObject> TestingConfigs();
    static std::string RunningAbTesting();
    static std::vector<std::shared_ptr<OrvaneConfig>> Configs();

    // Lists a configuration class (an empty factory stands for one that cannot be created).
    static void RegisterClass(std::string name, Factory create);

    // The fields and their current values, in table order.
    OrderedJson ToJson() const;
    // A JSON value as invariant text: strings as they are, True/False, plain numbers.
    static std::string InvariantText(const OrderedJson& value);

    // Conversion of a received value to a field's type; false when it does not convert.
    static bool Convert(const OrderedJson& value, int& out);
    static bool Convert(const OrderedJson& value, std::int64_t& out);
    static bool Convert(const OrderedJson& value, double& out);
    static bool Convert(const OrderedJson& value, float& out);
    static bool Convert(const OrderedJson& value, bool& out);
    static bool Convert(const OrderedJson& value, std::string& out);

protected:
    // A table entry for a data member of configuration class C.
    template <class C, class F>
    static Field MakeField(F C::*member) {
        return Field{[member](OrvaneConfig& self, const OrderedJson& v) {
                         F converted{};
                         if (!Convert(v, converted)) return false;
                         static_cast<C&>(self).*member = std::move(converted);
                         return true;
                     },
                     [member](const OrvaneConfig& self) { return OrderedJson(static_cast<const C&>(self).*member); }};
    }
};
