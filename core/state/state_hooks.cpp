#include "core/state/state_hooks.h"

#include <utility>

#include "core/state/game_data.h"
#include "engine/object/static_reset.h"

namespace core {
namespace {
std::function<void()>& HubRefreshFn() {
    static std::function<void()> fn;
    return fn;
}
std::function<void()>& ShowLevelUpFn() {
    static std::function<void()> fn;
    return fn;
}
}  // namespace

void StateHooks::SetHubRefresh(std::function<void()> fn) { HubRefreshFn() = std::move(fn); }
void StateHooks::SetShowLevelUp(std::function<void()> fn) { ShowLevelUpFn() = std::move(fn); }

// Called through a copy, so a hook may replace or clear itself while it runs.
void StateHooks::HubRefresh() {
    if (std::function<void()> fn = HubRefreshFn()) fn();
}

void StateHooks::ShowLevelUp() {
    if (std::function<void()> fn = ShowLevelUpFn()) fn();
}

void StateHooks::Reset() {
    HubRefreshFn() = nullptr;
    ShowLevelUpFn() = nullptr;
}

}  // namespace core

namespace core {
WT_STATIC_RESET(StateHooks::Reset)
WT_STATIC_RESET(GameDrawLineData::Reset)
WT_STATIC_RESET(LittleGameData::Reset)
}  // namespace core
