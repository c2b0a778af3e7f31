#pragma once
// Identity for everything a scene owns (objects and components) and the weak handle `Ref<T>`.
//
// Every stored reference to a scene thing is a Ref: it reads as null once the thing is destroyed or
// its scene unloaded, so "exists" tests and first-instance-wins slots work across scene loads. A Ref
// is a slot index plus a generation; reading it is one table lookup and never allocates.

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

namespace platform {

class Object;

namespace detail {
// Returns the live object in `slot` if its generation still matches, else nullptr.
Object* lookup_object(std::uint32_t slot, std::uint32_t generation);
// Asks the cache for the table entry of `slot`, which a lookup will read.
void prefetch_slot(std::uint32_t slot);
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // In the object pools (detail/object_memory.h); a class aligned wider than the pools' 16 bytes
    // goes to the heap.
    static void* operator new(std::size_t bytes);
    static void operator delete(void* block, std::size_t bytes);
    static void* operator new(std::size_t bytes, std::align_val_t alignment);
    static void operator delete(void* block, std::size_t bytes, std::align_val_t alignment);

    std::uint32_t handle_slot() const { return slot_; }
    std::uint32_t handle_generation() const { return generation_; }

protected:
    // Every Ref to this object reads as null from now on, though the object lives a little longer (a
    // destroyed object is freed when the frame's destruction batch ends).
    void release_handles();

private:
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {  // NOLINT: implicit on purpose, references are assigned from pointers everywhere
        if (object) {
            const Object* base = object;
            slot_ = base->handle_slot();
            generation_ = base->handle_generation();
        }
    }
    template <class U>
    requires(std::is_base_of_v<T, U> && !std::is_same_v<T, U>) Ref(const Ref<U>& other)
        : Ref(static_cast<T*>(other.get())) {}

    T* get() const {
        if (slot_ == 0) return nullptr;
        Object* object = detail::lookup_object(slot_, generation_);
        return object ? static_cast<T*>(object) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    // Two handles are equal when they name the same thing; two dead handles compare equal to null.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

    void reset() { slot_ = generation_ = 0; }

    // A walk over many handles (a crowd's components) outgrows the cache: asking for a handle's table
    // entry a few places ahead, then for its object, keeps the walk from waiting on memory.
    void prefetch_entry() const {
        if (slot_ != 0) detail::prefetch_slot(slot_);
    }
    void prefetch_object() const {
        if (const T* object = get()) __builtin_prefetch(object);
    }

private:
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace platform
