// Object base and weak handles.
//
// Every engine object (GameObject, Transform, Component) owns a slot in one handle table.
// A Ref<T> remembers the slot and its generation; once the object is gone the slot's
// generation moves on and every Ref to it reads as null. No allocation per lookup.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Object;

namespace detail {
struct HandleSlot {
    Object* ptr = nullptr;
    uint32_t gen = 1;
};
std::vector<HandleSlot>& HandleTable();
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // A number unique among live objects (slot index and generation folded together).
    int64_t GetInstanceID() const { return (int64_t(handleGen_) << 32) | handleIndex_; }
    uint32_t handleIndex() const { return handleIndex_; }
    uint32_t handleGen() const { return handleGen_; }

    // Every Ref to this object reads null from now on, though the memory lives on a little
    // (destroyed objects are freed in a batch at the end of the frame). Engine internal.
    void ReleaseHandle();

private:
    bool handleReleased_ = false;
    uint32_t handleIndex_ = 0;
    uint32_t handleGen_ = 0;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) {
            idx_ = p->handleIndex();
            gen_ = p->handleGen();
        }
    }
    template <class U>
    requires(std::is_base_of_v<T, U> && !std::is_same_v<T, U>) Ref(const Ref<U>& other)
        : Ref(static_cast<T*>(other.get())) {}

    T* get() const {
        if (gen_ == 0) return nullptr;
        const auto& slot = detail::HandleTable()[idx_];
        return slot.gen == gen_ ? static_cast<T*>(slot.ptr) : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator T*() const { return get(); }
    void reset() { idx_ = gen_ = 0; }

    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

private:
    uint32_t idx_ = 0;
    uint32_t gen_ = 0;
};

}  // namespace engine
