/*
 * Converts the developer server's messages between structs and JSON. An answer is parsed under
 * size and depth limits, checked to be an object, then copied field by field over the struct's
 * defaults. A wrong shape or type leaves FromJson as an exception, so a caller gets no half-filled
 * answer.
 */
#include "services_kit/GameAdResponse.h"

#include <stdexcept>
#include <type_traits>

#include "engine/json/JsonReader.h"

namespace {

// The developer server's answer is a handful of short fields.
constexpr engine::JsonLimits kAnswerLimits{64u << 10, 8};

template <class T>
void Read(const nlohmann::json& j, const char* key, T& out) {
    auto it = j.find(key);
    // An absent key and an explicit null are treated alike: {"code": null} leaves code at 0.
    if (it == j.end() || it->is_null()) return;
    // get<int>() would quietly cut 200.7 down to 200, so integers are checked before conversion.
    // For strings, get itself throws on another type.
    if constexpr (std::is_same_v<T, int>)
        if (!engine::JsonFitsInt(*it)) throw std::runtime_error(std::string("\"") + key + "\" is not a whole number");
    out = it->get<T>();
}

}  // namespace

std::string BasePost::ToJson() const {
    nlohmann::ordered_json j;
    j["package_name"] = package_name;
    j["platform_name"] = platform_name;
    return j.dump();
}

GameAdResponse GameAdResponse::FromJson(const std::string& text) {
    const nlohmann::json j = engine::ReadJson(text, "the answer", kAnswerLimits);
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "the answer is not a JSON object", &j);
    GameAdResponse r;
    Read(j, "code", r.code);
    if (auto it = j.find("data"); it != j.end() && !it->is_null()) {
        const nlohmann::json& d = *it;
        if (!d.is_object()) throw nlohmann::json::type_error::create(302, "\"data\" is not a JSON object", &d);
        Read(d, "ad_type", r.data.ad_type);
        Read(d, "ad_game_id", r.data.ad_game_id);
        Read(d, "ad_fullscreen_id", r.data.ad_fullscreen_id);
        Read(d, "ad_reward_id", r.data.ad_reward_id);
        Read(d, "version_code", r.data.version_code);
    }
    return r;
}

nlohmann::ordered_json GameAdResponse::ToJson() const {
    nlohmann::ordered_json j;
    j["code"] = code;
    j["data"]["ad_type"] = data.ad_type;
    j["data"]["ad_game_id"] = data.ad_game_id;
    j["data"]["ad_fullscreen_id"] = data.ad_fullscreen_id;
    j["data"]["ad_reward_id"] = data.ad_reward_id;
    j["data"]["version_code"] = data.version_code;
    return j;
}
