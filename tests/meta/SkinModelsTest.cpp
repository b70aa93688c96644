/*
 * Loads the shipped skin list from disk, clones the model of each item and compares its rig with
 * the look that SkinModels returns for the same ID, so data file and lookup have to agree. A
 * second test feeds the lookup malformed IDs, which must yield no value.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/anim/CharacterRig.h"
#include "engine/anim/SkinnedMeshRenderer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "meta/SkinData.h"
#include "meta/SkinModels.h"

TEST(SkinModels, EveryShippedSkinIsARigInItsLook) {
    engine::Engine eng{engine::EngineOptions{}};
    SkinModels::Register();
    std::ifstream in(std::string(HS_SOURCE_DIR) + "/assets/resources/SkinData.json");
    std::stringstream text;
    text << in.rdbuf();
    const auto data = SkinData::FromJson(text.str());
    // An empty list would let the loop below pass without checking a single skin.
    ASSERT_FALSE(data->SkinItems.empty());
    for (const auto& item : data->SkinItems) {
        SCOPED_TRACE(item->SkinID);
        engine::GameObject* model = item->CloneMeshObject();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->name(), "Model_" + item->SkinID);
        auto* rig = model->GetComponent<engine::CharacterRig>();
        ASSERT_NE(rig, nullptr);
        EXPECT_NE(rig->skin(), nullptr);
        EXPECT_EQ(rig->look().body, SkinModels::Look(item->SkinID)->body);
    }
    // The two families wear different palettes.
    EXPECT_NE(SkinModels::Look("Hide_Skin0")->body, SkinModels::Look("Seek_Skin0")->body);
    engine::Prefabs::Clear();
}

// The number must be the whole rest of the ID, without sign or trailing letter, and case counts: 8
// and 1x are refused, 7 passes.
TEST(SkinModels, IdsOutsideTheFamiliesHaveNoLook) {
    for (const char* id :
         {"", "Hide_Skin", "Hide_Skin8", "Hide_Skin-1", "Seek_Skin1x", "Other_Skin0", "hide_skin0"})
        EXPECT_FALSE(SkinModels::Look(id).has_value()) << id;
    EXPECT_TRUE(SkinModels::Look("Seek_Skin7").has_value());
}
