#include "engine/object/static_reset.h"

#include <vector>

namespace engine {
namespace {
struct Entry {
    const char* name;
    StaticResetFn reset;
};
std::vector<Entry>& Registry() {
    static std::vector<Entry> registry;  // function-local: usable during static initialisation
    return registry;
}
}  // namespace

void RegisterStaticReset(const char* name, StaticResetFn reset) {
    if (reset) Registry().push_back({name, reset});
}

void ResetStatics() {
    for (const Entry& e : Registry()) e.reset();
}

int StaticResetCount() { return static_cast<int>(Registry().size()); }

}  // namespace engine
