#pragma once
// The developer server's messages: the request names the app and its store platform, the
// answer carries a result code and the app's current version code on the store.

#include <string>

#include <nlohmann/json.hpp>

struct BasePost {
    std::string package_name;
    std::string platform_name;
    // {"package_name": ..., "platform_name": ...} in this order.
    std::string ToJson() const;
};

struct BaseResponse {
    static constexpr int SUCCESS_CODE = 200;
    static constexpr int ERROR_CODE = 500;
    int code = 0;
};

struct GameAdData {
    std::string ad_type;
    std::string ad_game_id;
    std::string ad_fullscreen_id;
    std::string ad_reward_id;
    int version_code = 0;
};

struct GameAdResponse : BaseResponse {
    GameAdData data;

    // Reads an answer; absent fields keep their defaults. Throws std::exception (a JsonError,
    // a nlohmann::json::exception) when the text is not JSON, nested too deep or too large, or
    // a field has the wrong type.
    static GameAdResponse FromJson(const std::string& text);
    nlohmann::ordered_json ToJson() const;
};
