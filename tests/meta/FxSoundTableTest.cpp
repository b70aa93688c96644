/*
 * Walks the shared effect table by index and checks that each entry has a clip with its own name
 * and its own non-empty samples.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "meta/FxSoundTable.h"

TEST(FxSoundTable, EveryEffectHasItsOwnNamedClip) {
    const FxSoundTable& table = FxSoundTable::Shared();
    // Keyed by the samples themselves, so identical sounds under different names collapse into
    // one.
    std::set<std::vector<float>> distinct;
    for (int i = 0; i < FxSoundTable::kCount; ++i) {
        const auto effect = static_cast<FxSoundClip>(i);
        const engine::AudioClip* clip = table.Get(effect);
        ASSERT_NE(clip, nullptr) << i;
        EXPECT_EQ(clip->name, FxSoundTable::Name(effect));
        EXPECT_FALSE(clip->empty()) << clip->name;
        distinct.insert(clip->samples);
    }
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(FxSoundTable::kCount)) << "two effects share a sound";
    EXPECT_STREQ(FxSoundTable::Name(FxSoundClip::Ka_ching), "Ka_ching");
    EXPECT_STREQ(FxSoundTable::Name(FxSoundClip::Firework), "Firework");
    // Indices just outside the range give null.
    EXPECT_EQ(table.Get(FxSoundTable::kCount), nullptr);
    EXPECT_EQ(table.Get(-1), nullptr);
}
