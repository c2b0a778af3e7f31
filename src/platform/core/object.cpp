/*
 * Gives each Object a slot and a generation in one shared table, against which weak handles are
 * checked. The constructor reuses a freed slot or grows the table. release_handles, called early
 * or by the destructor, empties the slot and raises its generation before offering it for reuse.
 */
#include "platform/core/object.h"

#include <new>
#include <vector>

#include "platform/core/detail/object_memory.h"

namespace platform {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

// Process-wide so handles work across engines in one test binary; slot 0 is the null handle.
struct ObjectTable {
    std::vector<Slot> slots{Slot{}};
    std::vector<std::uint32_t> free_slots;
};

ObjectTable& table() {
    static ObjectTable instance;
    return instance;
}

}  // namespace

namespace detail {
Object* lookup_object(std::uint32_t slot, std::uint32_t generation) {
    const std::vector<Slot>& slots = table().slots;
    if (slot >= slots.size()) return nullptr;
    const Slot& entry = slots[slot];
    return entry.generation == generation ? entry.object : nullptr;
}

void prefetch_slot(std::uint32_t slot) {
    const std::vector<Slot>& slots = table().slots;
    if (slot < slots.size()) __builtin_prefetch(&slots[slot]);
}
}  // namespace detail

void* Object::operator new(std::size_t bytes) {
    return detail::allocate_object_memory(bytes);
}

void Object::operator delete(void* block, std::size_t bytes) {
    detail::release_object_memory(block, bytes);
}

void* Object::operator new(std::size_t bytes, std::align_val_t alignment) {
    return ::operator new(bytes, alignment);
}

void Object::operator delete(void* block, std::size_t bytes, std::align_val_t alignment) {
    ::operator delete(block, bytes, alignment);
}

Object::Object() {
    ObjectTable& t = table();
    if (!t.free_slots.empty()) {
        slot_ = t.free_slots.back();
        t.free_slots.pop_back();
    } else {
        slot_ = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    // Taken only after the push_back above, which may move the slots to new memory.
    Slot& entry = t.slots[slot_];
    entry.object = this;
    generation_ = entry.generation;
}

Object::~Object() {
    release_handles();
}

void Object::release_handles() {
    // Makes a second call a no-op: the destructor still runs after an early release, and freeing
    // the slot twice would hand it to two objects.
    if (slot_ == 0) return;
    ObjectTable& t = table();
    Slot& entry = t.slots[slot_];
    entry.object = nullptr;
    // A handle to slot 5, generation 1 stops matching once this makes it 2, even after a new
    // object takes slot 5.
    ++entry.generation;  // every Ref to this object now reads as null
    t.free_slots.push_back(slot_);
    slot_ = 0;
}

}  // namespace platform
