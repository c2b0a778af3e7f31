#pragma once
// The effect pools (muzzle flashes, blood impacts): lists of copies of one template, where an entry
// is free while its object is switched off. A pool only grows, one copy at a time, and never shrinks.

#include <vector>

#include "platform/core/game_object.h"

// The first free entry of `pool`, walked in order; when every entry is busy a new switched-off copy
// of `source` under `parent` is appended and returned. Entries destroyed by someone else are skipped.
// Null only when the pool has no free entry and there is no template.
platform::GameObject* take_free_effect(std::vector<platform::Ref<platform::GameObject>>& pool,
                                       const platform::GameObject* source, platform::GameObject* parent);
