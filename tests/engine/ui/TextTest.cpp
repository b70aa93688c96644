#include "UiFixture.h"

#include "engine/ui/Text.h"

using namespace engine;

namespace {
Text* MakeText(RectTransform* parent, const char* s, glm::vec2 size) {
    RectTransform* rt = CreateUIObject("Text", parent);
    rt->Place({0.5f, 0.5f}, {0, 0}, size);
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->SetText(s);
    t->fontSize = 40;
    return t;
}
glm::vec2 ScreenOf(Text* t, glm::vec4 localBox) {
    const glm::mat4 m = t->rectTransform()->localToScreenMatrix();
    return glm::vec2(m * glm::vec4(localBox.x + localBox.z * 0.5f, localBox.y + localBox.w * 0.5f, 0, 1));
}
}  // namespace

TEST_F(UiTest, RichTextLinksAreFoundUnderTheirText) {
    Text* t = MakeText(canvas, "Read our <link=\"https://example.org/privacy\">privacy policy</link> and <link=terms><b>terms</b></link>.",
                       {600, 300});
    t->alignment = TextAnchor::UpperLeft;
    UISystem::UpdateLayout();
    ASSERT_EQ(t->FindIntersectingLink({-100, -100}), -1);  // lays the text out first
    ASSERT_EQ(t->links().size(), 2u);
    EXPECT_EQ(t->links()[0].GetLinkID(), "https://example.org/privacy");
    EXPECT_EQ(t->links()[0].text, "privacy policy");
    EXPECT_EQ(t->links()[1].id, "terms");
    ASSERT_FALSE(t->links()[0].boxes.empty());
    ASSERT_FALSE(t->links()[1].boxes.empty());
    for (int i = 0; i < 2; ++i)
        for (const auto& box : t->links()[static_cast<std::size_t>(i)].boxes) EXPECT_EQ(t->FindIntersectingLink(ScreenOf(t, box)), i);
    // The start of the text ("Read") is not a link; neither is a point far away.
    glm::vec3 c[4];
    t->rectTransform()->GetWorldCorners(c);
    EXPECT_EQ(t->FindIntersectingLink({c[1].x + 10, c[1].y - 20}), -1);
    EXPECT_EQ(t->FindIntersectingLink({10, 10}), -1);
    // Tags are not shown: the visible text has no angle brackets.
    EXPECT_EQ(t->characterCount(), std::string("Read our privacy policy and terms.").size());
}

TEST_F(UiTest, TextWrapsAlignsAndShrinksToFit) {
    const char* words = "one two three four five six seven eight nine ten eleven twelve";
    Text* narrow = MakeText(canvas, words, {300, 1000});
    Text* wide = MakeText(canvas, words, {5000, 1000});
    UISystem::UpdateLayout();
    const float lineH = wide->preferredHeight();
    EXPECT_GT(lineH, 30.0f);
    EXPECT_GT(narrow->preferredHeight(), lineH * 3.5f);  // several lines
    EXPECT_NEAR(narrow->preferredWidth(), wide->preferredWidth(), 0.01f);
    EXPECT_LE(narrow->CaretPosition(narrow->characterCount()).x, 150.0f + 0.5f);

    // Alignment moves the first character: left edge, centred, right edge.
    Text* t = MakeText(canvas, "Hi", {600, 100});
    t->alignment = TextAnchor::MiddleLeft;
    EXPECT_NEAR(t->CaretPosition(0).x, -300.0f, 0.01f);
    t->alignment = TextAnchor::MiddleRight;
    EXPECT_NEAR(t->CaretPosition(2).x, 300.0f, 0.5f);
    t->alignment = TextAnchor::MiddleCenter;
    EXPECT_NEAR(t->CaretPosition(0).x + t->CaretPosition(2).x, 0.0f, 0.5f);

    // Shrink to fit: a long line in a short box ends smaller than asked, never below the minimum.
    Text* fit = MakeText(canvas, "Finding Player 6/6", {200, 60});
    fit->wrap = false;
    fit->autoSize = true;
    fit->minFontSize = 12;
    fit->CaretPosition(0);
    EXPECT_LT(fit->resolvedFontSize(), 40.0f);
    EXPECT_GE(fit->resolvedFontSize(), 12.0f);
    EXPECT_LE(fit->preferredWidth() * fit->resolvedFontSize() / 40.0f, 200.0f + 12.0f);
}
