#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "meta/SkinData.h"

namespace {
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

TEST(SkinData, BrokenCataloguesNameTheFault) {
    EXPECT_THROW(SkinData::FromJson("{\"SkinItems\": [", "SkinData"), SkinDataError);
    try {
        SkinData::FromJson(R"({"SkinItems": [{"SkinID": "Hide_A"}, {"SkinID": "X", "Type": "Pink"}]})",
                           "SkinData");
        FAIL();
    } catch (const SkinDataError& e) {
        EXPECT_NE(std::string(e.what()).find("item 1"), std::string::npos) << e.what();
    }
}
