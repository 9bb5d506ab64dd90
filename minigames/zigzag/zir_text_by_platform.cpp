/*
 * Turns the platform name into a text key once at start, then gives the key to the localizer and
 * the looked-up text to the label, each where the object has one.
 */
#include "minigames/zigzag/zir_text_by_platform.h"

#include "core/text/text_lookup.h"
#include "core/text/ui_localize_text.h"
#include "engine/time/application.h"
#include "engine/ui/graphics.h"

namespace zigzag {

// Names must match exactly, case included. Any other name gives an empty key, on which Start
// leaves both components as they are.
std::string ZIRTextByPlatform::KeyFor(const std::string& platform) const {
    if (platform == "Android" || platform == "IPhonePlayer" || platform == "iOS") return mobileText;
    if (platform == "Desktop" || platform == "WindowsPlayer" || platform == "LinuxPlayer" ||
        platform == "OSXPlayer")
        return computerText;
    return {};
}

void ZIRTextByPlatform::Start() {
    const std::string key = KeyFor(engine::Application::platform());
    if (key.empty()) return;
    if (auto* localize = GetComponent<core::UILocalizeText>()) localize->key = key;
    if (auto* label = GetComponent<engine::Label>()) label->SetText(core::TextLookup::Get(key));
}

void ZIRTextByPlatform::Reflect(engine::TypeBuilder<ZIRTextByPlatform>& t) {
    t.Field("mobileText", &ZIRTextByPlatform::mobileText);
    t.Field("computerText", &ZIRTextByPlatform::computerText);
    t.Field("consoleText", &ZIRTextByPlatform::consoleText);
}

}  // namespace zigzag
