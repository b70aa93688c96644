/*
 * Checks the skin catalogue loader, first with the JSON that ships with the game, then with small
 * texts built in place. The shipped text goes from disk through SkinData::FromJson, and its items
 * are checked directly and through the lookups by ID and by type. Bad input has to end in a
 * SkinDataError whose message points at the cause.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Prefabs.h"
#include "meta/SkinData.h"
#include "meta/SkinModels.h"

namespace {
// An unreadable file is not reported here; it yields an empty string, which then goes to the
// parser.
std::string ReadCatalogue() {
    std::ifstream in(std::string(HS_SOURCE_DIR) + "/assets/resources/SkinData.json");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

TEST(SkinData, TheShippedCatalogueKeepsItsInvariants) {
    auto data = SkinData::FromJson(ReadCatalogue());
    const auto byId = data->CLoneSkinToDictionary();  // throws on a duplicate ID
    ASSERT_TRUE(byId.count("Hide_Skin0"));
    ASSERT_TRUE(byId.count("Seek_Skin0"));
    for (const auto& item : data->SkinItems) {
        // Ties type and ID both ways: a Hide item must start with "Hide" and an item of another
        // type must not. rfind from position 0 can match only at the start.
        EXPECT_EQ(item->Type == SkinType::Hide, item->SkinID.rfind("Hide", 0) == 0) << item->SkinID;
        EXPECT_FALSE(item->MeshObject.empty()) << item->SkinID;
    }
    const auto families = data->CloneSkinWithType();
    EXPECT_GE(families.at(SkinType::Hide).size(), 2u);
    EXPECT_GE(families.at(SkinType::Seek).size(), 2u);

    auto copy = data->CloneSkinItem("Seek_Skin0");
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), byId.at("Seek_Skin0").get()) << "a fresh copy, not the catalogue's item";
    EXPECT_EQ(data->CloneSkinItem("Nope"), nullptr);
}

TEST(SkinData, TheShippedCatalogueIsWorthOpening) {
    auto data = SkinData::FromJson(ReadCatalogue());
    // The registry behind Prefabs::Has is global, so it is filled before the loop and cleared at
    // the end to keep these models out of later tests.
    SkinModels::Register();
    const auto families = data->CloneSkinWithType();
    EXPECT_GE(families.at(SkinType::Hide).size(), 8u);
    EXPECT_GE(families.at(SkinType::Seek).size(), 8u);
    for (const auto& item : data->SkinItems) {
        SCOPED_TRACE(item->SkinID);
        EXPECT_TRUE(engine::Prefabs::Has(item->MeshObject)) << "every skin has a model";
        EXPECT_FALSE(item->Name.empty()) << "and a name for its tile";
        const bool isDefault = item->SkinID == "Hide_Skin0" || item->SkinID == "Seek_Skin0";
        if (isDefault) continue;
        // Reachable: a few games' coins, or a few ads.
        if (item->UnlockType == UnlockType::Money) {
            EXPECT_GT(item->Price, 0);
            EXPECT_LE(item->Price, 2000);
        } else {
            EXPECT_GE(item->adsCount, 1);
            EXPECT_LE(item->adsCount, 5);
        }
    }
    engine::Prefabs::Clear();
}

TEST(SkinData, BrokenCataloguesNameTheFault) {
    EXPECT_THROW(SkinData::FromJson("{\"SkinItems\": [", "SkinData"), SkinDataError);
    try {
        // Items count from 0, so "X" is item 1. The first entry has no Type and is still accepted,
        // since the error names the second.
        SkinData::FromJson(R"({"SkinItems": [{"SkinID": "Hide_A"}, {"SkinID": "X", "Type": "Pink"}]})",
                           "SkinData");
        FAIL();
    } catch (const SkinDataError& e) {
        EXPECT_NE(std::string(e.what()).find("item 1"), std::string::npos) << e.what();
    }
}

TEST(SkinData, ACatalogueOfMoreItemsThanTheCapIsRefused) {
    // The IDs differ (Hide_S0, Hide_S1 and so on), so only the count can get a catalogue refused.
    const auto catalogue = [](std::size_t n) {
        std::string text = R"({"SkinItems": [)";
        for (std::size_t i = 0; i < n; ++i)
            text += (i ? "," : "") + std::string(R"({"SkinID": "Hide_S)") + std::to_string(i) + "\"}";
        return text + "]}";
    };
    EXPECT_EQ(SkinData::FromJson(catalogue(SkinData::MaxItems), "SkinData")->SkinItems.size(), SkinData::MaxItems);
    try {
        SkinData::FromJson(catalogue(SkinData::MaxItems + 1), "SkinData");
        FAIL();
    } catch (const SkinDataError& e) {
        // The numbers are spelled out, so a change to MaxItems needs a change here too.
        EXPECT_NE(std::string(e.what()).find("1001 items, more than the 1000"), std::string::npos) << e.what();
    }
}
