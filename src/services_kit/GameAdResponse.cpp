/*
 * Turns the server messages into JSON text and back. Reading is lenient about gaps and strict
 * about types: an absent or null field keeps the struct's default, while a value of the wrong type
 * throws. The request and the answer use ordered JSON, so fields come out in the order they are
 * assigned.
 */
#include "services_kit/GameAdResponse.h"

namespace {

// The default survives because `out` is written only when the key exists and is not null; get<T>()
// throws on a type mismatch.
template <class T>
void Read(const nlohmann::json& j, const char* key, T& out) {
    if (auto it = j.find(key); it != j.end() && !it->is_null()) out = it->get<T>();
}

}  // namespace

std::string BasePost::ToJson() const {
    nlohmann::ordered_json j;
    j["package_name"] = package_name;
    j["platform_name"] = platform_name;
    return j.dump();
}

GameAdResponse GameAdResponse::FromJson(const std::string& text) {
    const nlohmann::json j = nlohmann::json::parse(text);
    // An array or a number is valid JSON in which find() matches nothing, so without this test it
    // would pass as an answer full of defaults.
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
