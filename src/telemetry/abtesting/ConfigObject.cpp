/*
 * Converts configuration entries and whole answers to and from JSON. Reading looks keys up through
 * FindKeyAnyCase, and the keys written here are ones it finds, so a stored answer can be read by
 * the same code as one from the network. A wrong outer type throws, while a missing or mistyped
 * member keeps its default.
 */
#include "telemetry/abtesting/ConfigObject.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

const OrderedJson* FindKeyAnyCase(const OrderedJson& object, const std::string& key) {
    if (!object.is_object()) return nullptr;
    // The exact spelling wins when an object holds several that differ only in case; otherwise the
    // first match in iteration order is taken.
    if (auto it = object.find(key); it != object.end()) return &*it;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& k = it.key();
        if (k.size() == key.size() && std::equal(k.begin(), k.end(), key.begin(), [](unsigned char a, unsigned char b) {
                return std::tolower(a) == std::tolower(b);
            }))
            return &*it;
    }
    return nullptr;
}

OrderedJson ReceiveConfigObject::ToJson() const {
    return OrderedJson{{"name", Name}, {"value", Value}, {"AbTesting", AbTesting}};
}

ReceiveConfigObject ReceiveConfigObject::FromJson(const OrderedJson& j) {
    if (!j.is_object()) throw std::runtime_error("A configuration entry is not a JSON object");
    ReceiveConfigObject o;
    if (auto* name = FindKeyAnyCase(j, "name"); name && name->is_string()) o.Name = name->get<std::string>();
    // Kept as JSON of whatever type arrived; conversion waits until the target field is known.
    if (auto* value = FindKeyAnyCase(j, "value")) o.Value = *value;
    if (auto* ab = FindKeyAnyCase(j, "AbTesting")) {
        if (ab->is_boolean())
            o.AbTesting = ab->get<bool>();
        else if (ab->is_string())
            o.AbTesting = ab->get<std::string>() == "true" || ab->get<std::string>() == "True";
    }
    return o;
}

OrderedJson ReceiveConfig::ToJson() const {
    OrderedJson list = OrderedJson::array();
    for (auto& c : Configs) list.push_back(c.ToJson());
    return OrderedJson{{"runningABTesting", RunningAbTesting}, {"configs", list}};
}

ReceiveConfig ReceiveConfig::FromJson(const OrderedJson& j) {
    if (!j.is_object()) throw std::runtime_error("The configuration answer is not a JSON object");
    ReceiveConfig r;
    if (auto* running = FindKeyAnyCase(j, "runningABTesting"); running && running->is_string())
        r.RunningAbTesting = running->get<std::string>();
    if (auto* configs = FindKeyAnyCase(j, "configs"); configs && configs->is_array())
        for (auto& c : *configs) r.Configs.push_back(ReceiveConfigObject::FromJson(c));
    return r;
}
