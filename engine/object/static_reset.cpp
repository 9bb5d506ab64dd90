#include "engine/object/static_reset.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {
struct Entry {
    const char* name;
    StaticResetFn reset;
    int order;
};
std::vector<Entry>& Registry() {
    static std::vector<Entry> registry;  // function-local: usable during static initialisation
    return registry;
}
}  // namespace

void RegisterStaticReset(const char* name, StaticResetFn reset, int order) {
    if (!reset) return;
    auto& r = Registry();
    r.push_back({name, reset, order});
    std::stable_sort(r.begin(), r.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
}

void ResetStatics() {
    for (const Entry& e : Registry()) e.reset();
}

int StaticResetCount() { return static_cast<int>(Registry().size()); }

}  // namespace engine
