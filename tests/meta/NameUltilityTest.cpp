/*
 * Checks the name list itself, then draws groups of six from it with the seeded random generator.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "engine/core/Random.h"
#include "meta/NameUltility.h"

TEST(NameUltilityTest, NamesAreDistinctSingleWords) {
    std::set<std::string> seen;
    for (const char* name : NameUltility::Names) {
        const std::string s = name;
        EXPECT_FALSE(s.empty());
        // The cast matters: isalnum is undefined for negative char values.
        EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
        })) << s;
        EXPECT_TRUE(seen.insert(s).second) << "listed twice: " << s;
    }
}

TEST(NameUltilityTest, SixDistinctListedNamesEveryTimeAndTheSeedReplaysThem) {
    const std::set<std::string> listed(NameUltility::Names.begin(), NameUltility::Names.end());
    engine::Random::InitState(11);
    // Many draws, since a repeat within six could slip through a single one.
    for (int draw = 0; draw < 300; ++draw) {
        const auto names = NameUltility::Get6RandomNames();
        ASSERT_EQ(names.size(), 6u);
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 6u);
        for (const auto& n : names) EXPECT_TRUE(listed.count(n)) << n;
    }
    engine::Random::InitState(5);
    const auto first = NameUltility::Get6RandomNames();
    // Reseeding with the same value must reproduce the names in the same order.
    engine::Random::InitState(5);
    EXPECT_EQ(NameUltility::Get6RandomNames(), first);
}
