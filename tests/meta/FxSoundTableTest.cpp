/*
 * Checks the table that gives each sound effect its named clip, first as a complete set and then
 * as a cache that makes samples on demand. Named hands out a clip without making its sound, while
 * Get and Ready make it if needed and return the same clip object.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "meta/FxSoundTable.h"

TEST(FxSoundTable, EveryEffectHasItsOwnNamedClip) {
    const FxSoundTable& table = FxSoundTable::Shared();
    // Identical sample lists collapse into one entry, so a size below kCount means that two
    // effects sound the same.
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
    // Valid indices run from 0 to kCount - 1. On either side of that the table returns null.
    EXPECT_EQ(table.Get(FxSoundTable::kCount), nullptr);
    EXPECT_EQ(table.Get(-1), nullptr);
}

TEST(FxSoundTable, ASoundIsMadeOnItsFirstUseOnly) {
    // A table of its own, because the shared one may already hold sounds made by other tests.
    const FxSoundTable table;
    const engine::AudioClip* named = table.Named(static_cast<int>(FxSoundClip::Cheering));
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->name, "Cheering") << "named before its sound is made";
    EXPECT_TRUE(named->empty());
    EXPECT_FALSE(table.IsMade(static_cast<int>(FxSoundClip::Cheering)));
    // The samples are filled into the clip that was passed in, so pointers obtained earlier see
    // them too.
    EXPECT_EQ(table.Ready(named), named);
    EXPECT_FALSE(named->empty());
    const std::vector<float> first = named->samples;
    EXPECT_EQ(table.Get(FxSoundClip::Cheering), named);
    EXPECT_EQ(named->samples, first) << "made once";
    EXPECT_FALSE(table.IsMade(static_cast<int>(FxSoundClip::Win))) << "the others are not made with it";
    const engine::AudioClip foreign{"Other", {}, engine::AudioClip::kSampleRate};
    EXPECT_EQ(table.Ready(&foreign), &foreign);
    // Ready hands back a clip it does not own unchanged, even when that clip is empty.
    EXPECT_TRUE(foreign.empty()) << "a clip of no table is left alone";
}
