/*
 * Gives each Object a slot in one shared table. Release bumps the slot's generation before the
 * index goes on the free list for reuse, so a Ref holding generation 1 mismatches once the slot
 * reads 2.
 */
#include "engine/object/handle.h"

namespace engine {
namespace detail {
std::vector<HandleSlot>& HandleTable() {
    static std::vector<HandleSlot> table(1);  // slot 0 is never handed out
    return table;
}
namespace {
std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> free;
    return free;
}
}  // namespace
}  // namespace detail

Object::Object() {
    auto& table = detail::HandleTable();
    auto& free = detail::FreeSlots();
    if (!free.empty()) {
        handleIndex_ = free.back();
        free.pop_back();
    } else {
        handleIndex_ = uint32_t(table.size());
        table.push_back({});
    }
    table[handleIndex_].ptr = this;
    handleGen_ = table[handleIndex_].gen;
}

Object::~Object() { ReleaseHandle(); }

void Object::ReleaseHandle() {
    // Bury releases early and the destructor releases again; a second pass would put the index on
    // the free list twice and let two objects share a slot.
    if (handleReleased_) return;
    handleReleased_ = true;
    auto& slot = detail::HandleTable()[handleIndex_];
    slot.ptr = nullptr;
    if (++slot.gen == 0) slot.gen = 1;  // generation 0 means "null" in a Ref
    detail::FreeSlots().push_back(handleIndex_);
}

}  // namespace engine
