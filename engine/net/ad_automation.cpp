#include "engine/net/ad_automation.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/flow/static_ops.h"
#include "engine/net/ad_core.h"
#include "engine/net/video_ad_network.h"
#include "engine/ui/ui.h"

namespace engine::AdAutomation {

using namespace ad_detail;
using json = nlohmann::json;

namespace {

bool IsVideoKind(AdKind k) { return k == AdKind::Video || k == AdKind::RewardedVideo; }

bool EndShowing(EndKind end, std::string& error) {
    bool watchedAlready;
    {
        std::lock_guard lock(C().mutex);
        if (!C().fullScreen.active) {
            error = "no full-screen ad is showing";
            return false;
        }
        watchedAlready = C().fullScreen.completed;
    }
    if (end == EndKind::Skipped && watchedAlready) end = EndKind::Watched;  // closed on its last frame
    EndFullScreen(end);
    return true;
}

json Counts(const std::array<int, kAdKindCount>& counts) {
    json j = json::object();
    for (int i = 0; i < kAdKindCount; ++i) j[AdKindName(AdKind(i))] = counts[size_t(i)];
    return j;
}

}  // namespace

bool SetReady(std::string_view kind, std::string_view value, std::string& error) {
    std::optional<AdKind> k = AdKindFromName(kind);
    if (!k) {
        error = "unknown ad kind '" + std::string(kind) +
                "' (banner, interstitial, rewarded, video, rewardedVideo)";
        return false;
    }
    Force force;
    if (value == "yes" || value == "true" || value == "1")
        force = Force::Yes;
    else if (value == "no" || value == "false" || value == "0")
        force = Force::No;
    else if (value == "auto")
        force = Force::Auto;
    else {
        error = "readiness must be yes, no or auto, not '" + std::string(value) + "'";
        return false;
    }
    EnsureInstalled();
    {
        std::lock_guard lock(C().mutex);
        if (force == Force::Yes && !C().settings.enabled) {
            error = "ads are turned off in the settings (enabled=false)";
            return false;
        }
    }
    if (IsVideoKind(*k))
        VideoForce(
            *k == AdKind::Video ? PlacementIndex(kVideoPlacement) : PlacementIndex(kRewardedVideoPlacement),
            force);
    else
        DisplayForce(*k, force);
    return true;
}

void SetFillRate(float rate) {
    std::lock_guard lock(C().mutex);
    C().settings.fillRate = std::isfinite(rate) ? std::clamp(rate, 0.0f, 1.0f) : 0.0f;
}

bool Close(std::string& error) { return EndShowing(EndKind::Skipped, error); }
bool Skip(std::string& error) { return EndShowing(EndKind::Skipped, error); }
bool Watch(std::string& error) { return EndShowing(EndKind::Watched, error); }

bool Fail() {
    {
        std::lock_guard lock(C().mutex);
        if (!C().fullScreen.active) {
            C().failNext = true;
            return false;
        }
    }
    return EndFullScreen(EndKind::Failed);
}

std::string StateJson() {
    Core& c = C();
    std::lock_guard lock(c.mutex);
    const AdSettings& s = c.settings;
    json j;
    j["enabled"] = s.enabled;
    j["fillRate"] = s.fillRate;
    j["latencySeconds"] = s.latencySeconds;
    j["backgroundDelivery"] = s.backgroundDelivery;
    j["initialized"] = {{"display", c.displayInitialized}, {"video", c.videoInitialized}};
    j["videoGameId"] = c.videoGameId;
    j["videoTestMode"] = c.videoTestMode;

    std::array<int, kAdKindCount> loaded{};
    json banners = json::array();
    bool top = false, bottom = false;
    for (auto& weak : c.ads) {
        std::shared_ptr<DisplayAd> ad = weak.lock();
        if (!ad || ad->net.destroyed) continue;
        const DisplayAdState& st = ad->net;
        if (st.loaded) ++loaded[size_t(ad->kind())];
        if (ad->kind() != AdKind::Banner) continue;
        bool visible = st.loaded && st.visible;
        if (visible) (st.position == AdPosition::Top ? top : bottom) = true;
        banners.push_back({{"unitId", ad->unitId()},
                           {"position", AdPositionName(st.position)},
                           {"loaded", st.loaded},
                           {"visible", visible}});
    }
    json l = json::object();
    for (int i = 0; i < kAdKindCount; ++i) {
        AdKind k = AdKind(i);
        if (IsVideoKind(k))
            l[AdKindName(k)] =
                c.videoInitialized &&
                c.placements[size_t(PlacementIndex(k == AdKind::Video ? kVideoPlacement
                                                                      : kRewardedVideoPlacement))]
                    .ready;
        else
            l[AdKindName(k)] = loaded[size_t(i)];
    }
    j["loaded"] = l;
    j["requested"] = Counts(c.requested);
    j["filled"] = Counts(c.filled);
    j["failed"] = Counts(c.failed);
    j["shown"] = Counts(c.shown);

    const FullScreen& fs = c.fullScreen;
    j["showing"] = fs.active ? AdKindName(fs.kind) : "";
    j["placement"] = fs.active ? fs.placement : "";
    j["elapsed"] = fs.active ? fs.elapsed : 0.0f;
    j["duration"] = fs.active ? fs.duration : 0.0f;
    j["closeButton"] = CloseButtonShown();

    j["banner"] = {{"visible", top || bottom},
                   {"position", top && bottom ? "top+bottom"
                                : top         ? "top"
                                : bottom      ? "bottom"
                                              : ""}};
    j["banners"] = banners;
    j["childDirected"] = c.anyRequest && c.lastChildDirected;
    j["untaggedRequests"] = c.untaggedRequests;
    json forced = json::object();
    for (int i = 0; i < kAdKindCount; ++i)
        if (c.forced[size_t(i)] != Force::Auto)
            forced[AdKindName(AdKind(i))] = c.forced[size_t(i)] == Force::Yes ? "yes" : "no";
    j["forced"] = forced;
    j["failNext"] = c.failNext;
    j["inputBlocked"] = UI::inputBlocked;
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string Command(const std::vector<std::string>& args, std::string& error) {
    auto usage = [&](const char* form) {
        error = std::string("usage: ") + form;
        return std::string();
    };
    if (args.empty())
        return usage("state | ready KIND yes|no|auto | fill RATE | close | watch | skip | fail");
    const std::string& op = args[0];
    size_t argc = args.size() - 1;
    bool ok = true;
    if (op == "state") {
        if (argc != 0) return usage("state");
    } else if (op == "ready") {
        if (argc != 2) return usage("ready KIND yes|no|auto");
        ok = SetReady(args[1], args[2], error);
    } else if (op == "fill") {
        if (argc != 1) return usage("fill RATE");
        char* end = nullptr;
        errno = 0;
        double rate = std::strtod(args[1].c_str(), &end);
        if (errno != 0 || end != args[1].c_str() + args[1].size() || !(rate >= 0.0 && rate <= 1.0)) {
            error = "fill rate must be a number from 0 to 1, not '" + args[1] + "'";
            return {};
        }
        SetFillRate(float(rate));
    } else if (op == "close" || op == "skip" || op == "watch") {
        if (argc != 0) return usage(op.c_str());
        ok = op == "watch" ? Watch(error) : op == "skip" ? Skip(error) : Close(error);
    } else if (op == "fail") {
        if (argc != 0) return usage("fail");
        Fail();
    } else {
        error = "unknown ads operation '" + op + "' (state, ready, fill, close, watch, skip, fail)";
        return {};
    }
    if (!ok) return {};
    return StateJson();
}

void RegisterCommand(const std::string& name) {
    StaticOps::RegisterCommand(
        name, &Command,
        name + " state | " + name + " ready KIND yes|no|auto | " + name + " fill RATE | " + name +
            " close|skip|watch|fail",
        "the simulated ad networks: what is loaded, requested, filled and shown (state); force an ad kind "
        "(banner, interstitial, rewarded, video, rewardedVideo) to fill or fail; the fill rate, 0 to 1; end "
        "the showing ad: closed early, skipped, watched to the end, or failed");
}

}  // namespace engine::AdAutomation
