/*
 * Keeps components sorted by a key built from their object's creation number and their place on
 * it, finding positions by binary search.
 */
#include "platform/core/creation_ordered_list.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace platform {
namespace {

std::uint64_t creation_key(const Component& component) {
    const GameObject& object = component.game_object();
    const auto& components = object.components();
    std::uint64_t place = 0;
    while (place < components.size() && components[place].get() != &component)
        ++place;
    // The place fills the low 16 bits: object 3, place 1 gives 196609. Capping it keeps it out of
    // the object's bits.
    return (object.creation_sequence() << 16) | std::min<std::uint64_t>(place, 0xffff);
}

}  // namespace

void CreationOrderedList::add(Component& component) {
    const std::pair<std::uint64_t, Component*> entry{creation_key(component), &component};
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), entry);
    if (at != entries_.end() && at->second == &component) return;
    entries_.insert(at, entry);
}

void CreationOrderedList::remove(Component& component) {
    // The key is computed afresh, so the component must still hold the place it had when added, or
    // the search can miss it.
    const std::pair<std::uint64_t, Component*> entry{creation_key(component), &component};
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), entry);
    if (at != entries_.end() && at->second == &component) entries_.erase(at);
}

}  // namespace platform
