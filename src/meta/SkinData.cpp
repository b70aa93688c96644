/*
 * Turns the skin catalogue's JSON into SkinItem objects and offers them grouped by type, keyed by
 * ID or as single copies. Load is forgiving about a missing resource, while FromJson throws
 * SkinDataError for bad content and names the item at fault. Repeated IDs pass FromJson and are
 * caught when CLoneSkinToDictionary builds its map. CheckCatalogue runs these steps together as a
 * strict test.
 */
#include "meta/SkinData.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Resources.h"
#include "engine/json/JsonReader.h"

// Gives nullptr when the item names no mesh or the name has no registered prefab, so callers must
// check the result.
engine::GameObject* SkinItem::CloneMeshObject(engine::Transform* parent) const {
    if (MeshObject.empty() || !engine::Prefabs::Has(MeshObject)) return nullptr;
    return engine::Prefabs::Instantiate(MeshObject, parent);
}

std::shared_ptr<SkinData> SkinData::Load(const std::string& resourceName) {
    const auto text = engine::Resources::LoadText(resourceName);
    // A missing catalogue is logged and yields an empty one, so the caller still gets a usable
    // object; a malformed one throws from FromJson.
    if (!text) {
        engine::Log::Error("Skin catalogue \"" + resourceName + "\" not found; no skins are available");
        return std::make_shared<SkinData>();
    }
    return FromJson(*text, resourceName);
}

std::shared_ptr<SkinData> SkinData::FromJson(std::string_view text, std::string_view resourceName) {
    const std::string res(resourceName);
    nlohmann::json doc;
    try {
        doc = engine::ReadJson(text, res);
    } catch (const engine::JsonError& e) {
        throw SkinDataError("Skin catalogue \"" + res + "\" is not valid JSON" +
                            (e.byte() ? " at byte " + std::to_string(e.byte()) : std::string()) + ": " + e.reason());
    }
    auto data = std::make_shared<SkinData>();
    // The order matters: contains is asked before the subscript, which on a non-const document
    // would insert a null entry for a missing key. An empty list is accepted.
    if (!doc.is_object() || !doc.contains("SkinItems") || !doc["SkinItems"].is_array())
        throw SkinDataError("Skin catalogue \"" + res + "\" has no \"SkinItems\" list");
    if (doc["SkinItems"].size() > MaxItems)
        throw SkinDataError("Skin catalogue \"" + res + "\" has " + std::to_string(doc["SkinItems"].size()) +
                            " items, more than the " + std::to_string(MaxItems) + " a shop can show");
    std::size_t index = 0;
    for (const auto& row : doc["SkinItems"]) {
        // Items are counted from zero, so an error in the third row says "item 2".
        const std::string where = "Skin catalogue \"" + res + "\", item " + std::to_string(index++);
        if (!row.is_object()) throw SkinDataError(where + " is not an object");
        try {
            auto item = std::make_shared<SkinItem>();
            item->SkinID = row.at("SkinID").get<std::string>();
            // Without a Type the first four characters of the ID decide: "Seek07" becomes a Seek
            // skin. A shorter ID is compared as it is and ends in the unknown Type error.
            const std::string type = row.value("Type", item->SkinID.substr(0, 4));
            if (type == "Hide")
                item->Type = SkinType::Hide;
            else if (type == "Seek")
                item->Type = SkinType::Seek;
            else
                throw SkinDataError(where + ": unknown Type \"" + type + "\"");
            const std::string unlock = row.value("UnlockType", std::string("Money"));
            if (unlock == "Money")
                item->UnlockType = UnlockType::Money;
            else if (unlock == "Ads")
                item->UnlockType = UnlockType::Ads;
            else
                throw SkinDataError(where + ": unknown UnlockType \"" + unlock + "\"");
            // Defaults cover absent keys. A key present with an unfit type, such as a Price given
            // as text, throws and is reported below with the item's number.
            item->Price = row.value("Price", 0);
            item->adsCount = row.value("adsCount", 0);
            item->ItemIcon = row.value("ItemIcon", std::string());
            item->MeshObject = row.value("MeshObject", item->SkinID);
            item->Name = row.value("Name", std::string());
            data->SkinItems.push_back(std::move(item));
        } catch (const nlohmann::json::exception& e) {
            throw SkinDataError(where + ": " + e.what());
        }
    }
    return data;
}

// Stricter than Load: a missing resource throws here, as does a catalogue lacking either family.
void SkinData::CheckCatalogue(const std::string& resourceName) {
    const auto text = engine::Resources::LoadText(resourceName);
    if (!text) throw SkinDataError("Skin catalogue \"" + resourceName + "\" not found");
    const auto data = FromJson(*text, resourceName);
    // A type has an entry in this map once at least one item has it, so a missing key means an
    // empty family.
    const auto byType = data->CloneSkinWithType();
    for (const auto& [type, family] : {std::pair{SkinType::Hide, "hider"}, std::pair{SkinType::Seek, "seeker"}})
        if (!byType.count(type))
            throw SkinDataError("Skin catalogue \"" + resourceName + "\" has no " + family + " skin");
    data->CLoneSkinToDictionary();  // throws on a repeated ID
}

// Catalogue order is kept within each list. The pointers are shared, so changing an item here
// changes it in the catalogue too.
std::map<SkinType, std::vector<std::shared_ptr<SkinItem>>> SkinData::CloneSkinWithType() const {
    std::map<SkinType, std::vector<std::shared_ptr<SkinItem>>> out;
    for (const auto& item : SkinItems) out[item->Type].push_back(item);
    return out;
}

std::map<std::string, std::shared_ptr<SkinItem>> SkinData::CLoneSkinToDictionary() const {
    std::map<std::string, std::shared_ptr<SkinItem>> out;
    // emplace leaves an existing entry alone and returns false, which is how the second use of an
    // ID is noticed.
    for (const auto& item : SkinItems)
        if (!out.emplace(item->SkinID, item).second)
            throw SkinDataError("Skin ID \"" + item->SkinID + "\" is not unique");
    return out;
}

// Returns a separate copy that can be changed without touching the catalogue, or nullptr for an
// unknown ID. If an ID is repeated, the first item wins.
std::shared_ptr<SkinItem> SkinData::CloneSkinItem(const std::string& skinID) const {
    for (const auto& item : SkinItems)
        if (item->SkinID == skinID) return std::make_shared<SkinItem>(*item);
    return nullptr;
}
