/*
 * Checks which links are passed on to the system and that the device identifier lasts. A recording
 * opener takes the place of the real one, so accepted links end up in a vector and nothing is
 * launched. The identifier is tested against PlayerPrefs, which is emptied before and after.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "platform/os/OsServices.h"

using platform::OsServices;

TEST(OsServices, OnlyWebAndStoreLinksWithoutControlCharactersAreOpened) {
    engine::Engine eng{engine::EngineOptions{}};
    std::vector<std::string> opened;
    OsServices::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    const struct {
        std::string url;
        bool opens;
    } cases[] = {
        {"https://example.org/privacy", true},
        {"HTTP://127.0.0.1/x", true},
        {"market://details?id=x", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://a/\nb", false},
        {"", false},
        {"https://" + std::string(5000, 'a'), false},
    };
    for (const auto& c : cases) EXPECT_EQ(OsServices::OpenURL(c.url), c.opens) << c.url;
    // Equals the number of true rows, so a refused link did not reach the opener.
    EXPECT_EQ(opened.size(), 3u);
    // The opener captures the local vector by reference and must not outlive this test.
    OsServices::SetUrlOpener(nullptr);
}

TEST(OsServices, TheDeviceIdentifierIsMadeOnceAndKept) {
    engine::PlayerPrefs::DeleteAll();
    const std::string id = OsServices::DeviceIdentifier();
    EXPECT_EQ(id.size(), 36u);
    // Groups of 8 and 4 digits with their dashes fill indexes 0 to 13, so index 14 starts the
    // third group, where a UUID holds its version.
    EXPECT_EQ(id[14], '4') << "a version 4 identifier";
    EXPECT_EQ(OsServices::DeviceIdentifier(), id);
    EXPECT_EQ(engine::PlayerPrefs::GetString(OsServices::DeviceIdentifierKey), id);
    engine::PlayerPrefs::DeleteAll();
}
