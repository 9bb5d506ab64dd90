#include "app/options.h"

#include <charconv>
#include <cmath>

namespace app {
namespace {
template <class N>
bool ParseNumber(const std::string& s, N& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

std::string UsageText() {
    return "usage: wildtown [--headless | --offscreen] [--script FILE|-] [--seed N] [--data-dir DIR]\n"
           "                [--content-dir DIR] [--lang NAME] [--scene NAME] [--size WxH] [--fullscreen]\n"
           "                [--frame-dt SECONDS] [--date YYYY-MM-DD] [--ads-config FILE]\n"
           "                [--ad KEY=VALUE]... [--help] [--version]\n"
           "\n"
           "  --headless          no window, no GL, no sound device, fixed clock\n"
           "  --offscreen         real rendering into an offscreen surface, fixed clock\n"
           "  --script FILE|-     run automation commands from FILE or standard input\n"
           "  --seed N            seed of the game's random generator\n"
           "  --data-dir DIR      where the saved game lives\n"
           "  --content-dir DIR   where the game's texts and level data are (default: found)\n"
           "  --lang NAME         system language to report (English, ChineseSimplified, ...)\n"
           "  --scene NAME        start in this scene instead of the first one\n"
           "  --size WxH          window or surface size in pixels (default 1280x720)\n"
           "  --fullscreen        start in full screen\n"
           "  --msaa N            anti-aliasing samples of the 3D picture (0 = off, default 4)\n"
           "  --frame-dt SECONDS  frame time of the fixed clock (default 1/60)\n"
           "  --date YYYY-MM-DD   the local date the game sees\n"
           "  --ads-config FILE   ad settings (unit ids, game id, fill rate, latency, enabled) as JSON\n"
           "  --ad KEY=VALUE      one ad setting, after the file (e.g. --ad fillRate=0.5 --ad "
           "enabled=false)\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    auto fail = [&](std::string msg) {
        r.error = std::move(msg);
        return r;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless" || a == "--offscreen") {
            RunMode m = a == "--headless" ? RunMode::Headless : RunMode::Offscreen;
            if (o.modeGiven && o.mode != m) return fail("--headless and --offscreen cannot be combined");
            o.mode = m;
            o.modeGiven = true;
        } else if (a == "--script") {
            if (!value(v) || v.empty()) return fail("--script needs a file name or -");
            o.script = v;
        } else if (a == "--seed") {
            uint32_t s = 0;
            if (!value(v) || !ParseNumber(v, s))
                return fail("--seed needs a whole number from 0 to 4294967295");
            o.seed = s;
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
            o.dataDir = v;
        } else if (a == "--content-dir") {
            if (!value(v) || v.empty()) return fail("--content-dir needs a folder");
            o.contentDir = v;
        } else if (a == "--lang") {
            if (!value(v) || v.empty()) return fail("--lang needs a language name");
            o.lang = v;
        } else if (a == "--scene") {
            if (!value(v) || v.empty()) return fail("--scene needs a scene name");
            o.scene = v;
        } else if (a == "--size") {
            if (!value(v)) return fail("--size needs WIDTHxHEIGHT, for example 1280x720");
            size_t x = v.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) ||
                !ParseNumber(v.substr(x + 1), h) || w < 160 || h < 120 || w > 8192 || h > 8192)
                return fail("--size needs WIDTHxHEIGHT between 160x120 and 8192x8192, got '" + v + "'");
            o.width = w;
            o.height = h;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--msaa") {
            int n = 0;
            if (!value(v) || !ParseNumber(v, n) || n < 0 || n > 16)
                return fail("--msaa needs a sample count from 0 (off) to 16");
            o.msaa = n;
        } else if (a == "--frame-dt") {
            float dt = 0;
            if (!value(v) || !ParseNumber(v, dt) || !std::isfinite(dt) || dt <= 0 || dt > 1)
                return fail("--frame-dt needs seconds between 0 and 1, for example 0.0166667");
            o.frameDt = dt;
        } else if (a == "--date") {
            if (!value(v) || v.size() != 10 || v[4] != '-' || v[7] != '-')
                return fail("--date needs a date as YYYY-MM-DD");
            o.date = v;
        } else if (a == "--ads-config") {
            if (!value(v) || v.empty()) return fail("--ads-config needs a file");
            o.adsConfig = v;
        } else if (a == "--ad") {
            if (!value(v) || v.find('=') == std::string::npos || v.front() == '=')
                return fail("--ad needs KEY=VALUE, for example --ad fillRate=0.5");
            o.adSettings.push_back(v);
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else {
            return fail("unknown option '" + a + "' (see --help)");
        }
    }
    return r;
}

}  // namespace app
