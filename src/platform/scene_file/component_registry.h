#pragma once
// Component types by the names scene files use. A closed list: a name nobody added is a load error,
// never a guess. The app and each test own their registry; libraries add their types through a
// register_*_components(registry) function of their own.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/type_info.h"

namespace platform {

class ComponentRegistry {
public:
    // Adds C under its component name; adding the same type again is harmless.
    template <class C>
    void add() {
        static_assert(std::is_default_constructible_v<C> && !std::is_abstract_v<C>,
                      "scene files can only create default-constructible, concrete components");
        add(type_info_of<C>());
    }
    // False, changing nothing, when another type already holds the name or the type cannot be made.
    bool add(const TypeInfo& type);

    const TypeInfo* find(std::string_view name) const;
    std::size_t size() const { return types_.size(); }
    // Registered names in alphabetical order (for error messages and the debug window's add menu).
    std::vector<std::string_view> names() const;

private:
    std::map<std::string, const TypeInfo*, std::less<>> types_;
};

// The engine layer's own components: physics bodies, colliders and joints, camera, light, mesh
// renderer, particle effect, audio source, animator, humanoid, navigation agent and obstacle, and the
// UI components. Transform is not among them: every object has one, set by the pose keys.
void register_platform_components(ComponentRegistry& registry);

}  // namespace platform
