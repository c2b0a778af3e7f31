#include "player/effect_pool.h"

#include "platform/core/world.h"

platform::GameObject* take_free_effect(std::vector<platform::Ref<platform::GameObject>>& pool,
                                       const platform::GameObject* source, platform::GameObject* parent) {
    // By index: the walk appends to the list it walks, which would invalidate an iterator.
    for (std::size_t i = 0; i <= pool.size(); ++i) {
        if (i == pool.size()) {
            if (!source) return nullptr;
            platform::GameObject& copy =
                platform::instantiate(*source, parent ? &parent->transform() : nullptr);
            copy.set_active(false);
            pool.emplace_back(&copy);
        }
        platform::GameObject* entry = pool[i].get();
        if (entry && !entry->active_self()) return entry;
    }
    return nullptr;
}
