// UILocalizeText: which key it looks up, when it localizes, and where the text goes.
#include <gtest/gtest.h>

#include <string>

#include "core/text/ui_localize_text.h"
#include "engine/object/game_object.h"
#include "engine/object/static_reset.h"
#include "engine/testing/test_world.h"
#include "engine/text/localization.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/ui.h"

namespace {

using core::UILocalizeText;
using engine::GameObject;
using engine::Label;
using engine::Localization;

constexpr const char* kTable =
    "KEY,English,Chinese\n"
    "Skip,Skip,跳过\n"
    "Level,Level,等级\n"
    "EnterTownName,Enter your town's name,请输入小镇名称\n"
    "Blank,,\n"             // empty in both languages
    "EnglishOnly,Shop,\n";  // the Chinese text falls back to the English

class LocalizeTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetStatics();
        ASSERT_TRUE(Localization::LoadString(kTable));
        engine::UI::Install();
        canvas_ = engine::UI::CreateCanvas("Canvas");
    }
    void TearDown() override { engine::ResetStatics(); }

    // A label object under the canvas; the component is added with `key` set before its Start.
    Label* MakeLabel(const std::string& text, const std::string& key, GameObject* parent = nullptr) {
        GameObject* obj = GameObject::Create("Label", parent ? parent : canvas_);
        Label* label = obj->AddComponent<Label>();
        label->text = text;
        obj->AddComponent<UILocalizeText>()->key = key;
        return label;
    }

    engine::testing::TestWorld world_;
    GameObject* canvas_ = nullptr;
};

TEST_F(LocalizeTextTest, LocalizesAtFirstStartWithTheKeySetDuringAssembly) {
    Localization::SetLanguage("Chinese");
    // The label's text is a key too: localizing before Start would look up the wrong one.
    Label* label = MakeLabel("Skip", "Level");
    EXPECT_EQ(label->text, "Skip");
    world_.Step();
    EXPECT_EQ(label->text, "等级");
}

TEST_F(LocalizeTextTest, EmptyKeyTakesTheLabelTextAndKeepsItAcrossLanguageChanges) {
    Label* label = MakeLabel("Skip", "");
    world_.Step();
    auto* localize = label->gameObject()->GetComponent<UILocalizeText>();
    EXPECT_EQ(localize->key, "Skip");
    EXPECT_EQ(label->text, "Skip");

    Localization::SetLanguage("Chinese");
    EXPECT_EQ(label->text, "跳过");
    // Back again: looked up by "Skip", not by the Chinese text now on the label.
    Localization::SetLanguage("English");
    EXPECT_EQ(label->text, "Skip");
}

TEST_F(LocalizeTextTest, EmptyResultOrNoKeyLeavesTheTextAlone) {
    struct Case {
        const char* text;
        const char* key;
    };
    const Case cases[] = {{"Keep me", "Blank"}, {"", ""}};
    for (const Case& c : cases) {
        Label* label = MakeLabel(c.text, c.key);
        world_.Step();
        EXPECT_EQ(label->text, c.text) << c.key;
        Localization::SetLanguage("Chinese");
        EXPECT_EQ(label->text, c.text) << c.key;
        Localization::SetLanguage("English");
    }
    // Writing an empty value directly changes nothing either.
    Label* label = MakeLabel("Level", "Level");
    world_.Step();
    label->gameObject()->GetComponent<UILocalizeText>()->SetValue("");
    EXPECT_EQ(label->text, "Level");
}

TEST_F(LocalizeTextTest, FollowsLanguageChangesOnlyWhileEnabledAndCatchesUpWhenEnabledAgain) {
    Label* label = MakeLabel("", "Level");
    Label* fallback = MakeLabel("", "EnglishOnly");
    world_.Step();
    Localization::SetLanguage("Chinese");
    EXPECT_EQ(label->text, "等级");
    EXPECT_EQ(fallback->text, "Shop");

    label->gameObject()->SetActive(false);
    Localization::SetLanguage("English");
    EXPECT_EQ(label->text, "等级");  // disabled: not told
    label->gameObject()->SetActive(true);
    EXPECT_EQ(label->text, "Level");  // enabled again: localized at once

    // A destroyed element hears nothing more (and nothing dangles).
    engine::Destroy(label->gameObject());
    world_.Step();
    Localization::SetLanguage("Chinese");
    EXPECT_EQ(fallback->text, "Shop");
}

TEST_F(LocalizeTextTest, TextInputCaptionBecomesThePlaceholder) {
    GameObject* field = GameObject::Create("InputTownName", canvas_);
    auto* input = field->AddComponent<engine::TextInput>();
    GameObject* hintObj = GameObject::Create("Placeholder", field);
    Label* hint = hintObj->AddComponent<Label>();
    hint->text = "(hint)";
    input->placeholder = hintObj;

    // The field's own text label carries the key: the placeholder gets the string.
    Label* caption = MakeLabel("", "EnterTownName", field);
    input->textLabel = caption;
    world_.Step();
    EXPECT_EQ(hint->text, "Enter your town's name");
    EXPECT_EQ(caption->text, "");

    Localization::SetLanguage("Chinese");
    EXPECT_EQ(hint->text, "请输入小镇名称");
    EXPECT_EQ(caption->text, "");

    // Any other label inside the field keeps its own text.
    Label* other = MakeLabel("Skip", "", field);
    world_.Step();
    EXPECT_EQ(other->text, "跳过");
    EXPECT_EQ(hint->text, "请输入小镇名称");
}

}  // namespace
