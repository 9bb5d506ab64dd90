// The interface language picked at start-up from the device's language name.
#include <gtest/gtest.h>

#include <string>

#include "core/text/text_lookup.h"
#include "engine/log/log.h"
#include "engine/object/static_reset.h"
#include "engine/testing/test_world.h"
#include "engine/text/localization.h"
#include "engine/text/system_language.h"
#include "engine/time/application.h"

namespace {

using core::TextLookup;

struct Case {
    const char* system;
    const char* expected;
};

TEST(LanguageChoice, FromSystemLanguageName) {
    const Case cases[] = {
        {"English", "English"},
        {"ChineseSimplified", "Chinese"},
        {"ChineseTraditional", "Chinese"},
        {"Chinese", "Chinese"},
        {"Japanese", "English"},
        {"German", "English"},
        {"Unknown", "English"},
        {"", "English"},
        {"chinesesimplified", "English"},  // the names are compared as they are spelled
        {"ChineseEnglish", "English"},     // "English" is tested first
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(TextLookup::ChooseLanguage(c.system), c.expected) << c.system;
    }
}

class ApplySystemLanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetStatics();
        engine::Localization::LoadString("KEY,English,Chinese\nSkip,Skip,跳过\n");
    }
    void TearDown() override {
        engine::SetSystemLanguageOverride("");
        engine::ResetStatics();
    }
    engine::testing::TestWorld world_;
};

TEST_F(ApplySystemLanguageTest, SetsTheCurrentLanguageAndTellsSubscribers) {
    int notified = 0;
    engine::Localization::Subscribe([&] { ++notified; });

    ASSERT_TRUE(engine::SetSystemLanguageOverride("ChineseSimplified"));
    ASSERT_EQ(engine::Application::systemLanguage(), "ChineseSimplified");
    EXPECT_STREQ(TextLookup::ApplySystemLanguage(), "Chinese");
    EXPECT_EQ(TextLookup::CurrentLanguage(), "Chinese");
    EXPECT_EQ(TextLookup::Get("Skip"), "跳过");
    EXPECT_EQ(notified, 1);

    // Chosen anew at every start: nothing of the earlier choice is kept.
    ASSERT_TRUE(engine::SetSystemLanguageOverride("Japanese"));
    EXPECT_STREQ(TextLookup::ApplySystemLanguage(), "English");
    EXPECT_EQ(TextLookup::CurrentLanguage(), "English");
    EXPECT_EQ(TextLookup::Get("Skip"), "Skip");
    EXPECT_EQ(notified, 2);

    ASSERT_TRUE(engine::SetSystemLanguageOverride("ChineseTraditional"));
    EXPECT_STREQ(TextLookup::ApplySystemLanguage(), "Chinese");
    ASSERT_TRUE(engine::SetSystemLanguageOverride("Unknown"));
    EXPECT_STREQ(TextLookup::ApplySystemLanguage(), "English");
    EXPECT_EQ(TextLookup::CurrentLanguage(), "English");
}

TEST_F(ApplySystemLanguageTest, MissingKeyAnswersTheKeyAndWarnsOnce) {
    engine::Log::Clear();
    EXPECT_EQ(TextLookup::Get("NoSuchKey"), "NoSuchKey");
    EXPECT_EQ(TextLookup::Get("NoSuchKey"), "NoSuchKey");
    int warnings = 0;
    for (const engine::LogLine& line : engine::Log::Recent(100)) {
        if (line.level == engine::LogLevel::Warning && line.text.find("NoSuchKey") != std::string::npos)
            ++warnings;
    }
    EXPECT_EQ(warnings, 1);
}

}  // namespace
