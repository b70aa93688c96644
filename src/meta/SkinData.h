#pragma once
// The skin catalogue: every hider and seeker skin with its icon, model, price and unlock rule.
// The catalogue is the text resource "SkinData":
//   {"SkinItems": [{"SkinID": "Hide_Skin0", "Type": "Hide", "UnlockType": "Money", "Price": 0,
//                   "adsCount": 0, "ItemIcon": "<sprite>", "MeshObject": "<prefab>",
//                   "Name": "<shown in the shop>"}, ...]}

#include <cstddef>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

enum class SkinType { Hide = 0, Seek = 1 };
enum class UnlockType { Money = 0, Ads = 1 };

class SkinItem {
public:
    SkinType Type = SkinType::Hide;
    ::UnlockType UnlockType = ::UnlockType::Money;
    int Price = 0;
    std::string SkinID;
    std::string ItemIcon;  // sprite name
    int adsCount = 0;
    std::string MeshObject;  // prefab name of the model
    std::string Name;        // shown in the shop; the ID when empty

    const std::string& DisplayName() const { return Name.empty() ? SkinID : Name; }

    // A new instance of the model (the prefab named by MeshObject), or nullptr without one.
    engine::GameObject* CloneMeshObject(engine::Transform* parent = nullptr) const;
};

class SkinDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SkinData {
public:
    static constexpr const char* Name = "SkinData";
    // A catalogue of more items is refused: every item is a model built at start-up.
    static constexpr std::size_t MaxItems = 1000;

    virtual ~SkinData() = default;

    std::vector<std::shared_ptr<SkinItem>> SkinItems;

    // The catalogue resource; a missing resource gives an empty catalogue (logged).
    static std::shared_ptr<SkinData> Load(const std::string& resourceName = Name);
    // Throws SkinDataError naming the resource and what is wrong.
    static std::shared_ptr<SkinData> FromJson(std::string_view text, std::string_view resourceName = Name);
    // The start-up check: the catalogue resource exists, reads, has at most MaxItems items and at
    // least one hider and one seeker skin; otherwise SkinDataError says what is wrong (no game
    // could dress its characters).
    static void CheckCatalogue(const std::string& resourceName = Name);

    // The catalogue's items grouped by family, in catalogue order (the items themselves).
    std::map<SkinType, std::vector<std::shared_ptr<SkinItem>>> CloneSkinWithType() const;
    std::vector<std::shared_ptr<SkinItem>> CloneSkin() const { return SkinItems; }
    std::map<std::string, std::shared_ptr<SkinItem>> CLoneSkinToDictionary() const;
    // A fresh copy of the first item with that ID, or nullptr.
    std::shared_ptr<SkinItem> CloneSkinItem(const std::string& skinID) const;
};
