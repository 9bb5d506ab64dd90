#include "core/boot/ui_splash.h"

#include <string_view>

#include "core/boot/analytics.h"
#include "core/scene_names.h"
#include "core/text/text_lookup.h"
#include "engine/object/scene.h"
#include "engine/time/application.h"

namespace core {

const std::string& UISplash::ApiKeyForPlatform() const {
    return std::string_view(engine::Application::platform()) == "iOS" ? _iosApiKey : _androidApiKey;
}

void UISplash::Awake() {
    Analytics::SetLogLevel(Analytics::LogLevel::Verbose);
    Analytics::Start(ApiKeyForPlatform());
    TextLookup::ApplySystemLanguage();
    engine::SceneManager::LoadScene(kLoadingScene);
}

void UISplash::Reflect(engine::TypeBuilder<UISplash>& t) {
    t.Field("_iosApiKey", &UISplash::_iosApiKey);
    t.Field("_androidApiKey", &UISplash::_androidApiKey);
}

}  // namespace core
