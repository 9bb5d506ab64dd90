// ZIRTextByPlatform: picks the start panel's prompt once at start by the platform: the phone text
// ("TAP TO START") on a phone, the computer text ("CLICK TO START") on a desktop computer. The
// console text ("PRESS 'A' TO START") is kept but not applied. The texts are keys of the text
// table; the label's localizer keeps the chosen one right when the language changes.
#pragma once

#include <string>

#include "engine/object/game_object.h"

namespace zigzag {

class ZIRTextByPlatform : public engine::Component {
    WT_COMPONENT(ZIRTextByPlatform)
public:
    std::string mobileText = "ZigzagTapToStart";
    std::string computerText = "ZigzagClickToStart";
    std::string consoleText = "ZigzagPressAToStart";

    // The key for a platform name ("Android", "IPhonePlayer", "Desktop", "WindowsPlayer", ...);
    // empty: leave the text as it is.
    std::string KeyFor(const std::string& platform) const;
    void Start() override;
    static void Reflect(engine::TypeBuilder<ZIRTextByPlatform>& t);
};

}  // namespace zigzag
