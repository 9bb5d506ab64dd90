// Run-wide static state (tables, instances, counters) that a fresh world must start without.
// Each facility and game module registers its reset once, in the .cpp that owns the state:
//
//   WT_STATIC_RESET(GameDrawLineData::Reset);
//
// and engine::ResetStatics() runs every registered reset (the test world does, before and after
// each test). Registration happens during static initialisation, so a module whose state is
// linked into the program always has its reset registered.
#pragma once

namespace engine {

using StaticResetFn = void (*)();

// Adds a reset; `name` is for diagnostics. Lower `order` runs first (the object runtime goes
// first, so destroy hooks still see the state they use; the log goes last). Safe during static
// initialisation.
void RegisterStaticReset(const char* name, StaticResetFn reset, int order = 0);
// Runs every registered reset, by order, then in registration order.
void ResetStatics();
// How many resets are registered (diagnostics).
int StaticResetCount();

struct StaticResetRegistrar {
    StaticResetRegistrar(const char* name, StaticResetFn reset, int order = 0) {
        RegisterStaticReset(name, reset, order);
    }
};

}  // namespace engine

#define WT_STATIC_RESET_CAT2(a, b) a##b
#define WT_STATIC_RESET_CAT(a, b) WT_STATIC_RESET_CAT2(a, b)
#define WT_STATIC_RESET_ORDERED(fn, order)                                                            \
    namespace {                                                                                       \
    const ::engine::StaticResetRegistrar WT_STATIC_RESET_CAT(wtStaticReset_, __LINE__){#fn, [] { fn(); }, \
                                                                                     order};          \
    }
#define WT_STATIC_RESET(fn) WT_STATIC_RESET_ORDERED(fn, 0)
