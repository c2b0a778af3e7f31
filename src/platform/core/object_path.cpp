/*
 * Converts between objects and their printed paths. Both directions build segments with
 * path_segment, so a lookup compares against the same text that object_path prints. Printing walks
 * up from the object to its root, while finding walks down one level per segment.
 */
#include "platform/core/object_path.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace platform {
namespace {

const std::vector<Transform*>& siblings_of(const Transform& transform) {
    const Transform* parent = transform.parent();
    return parent ? parent->children() : transform.game_object().scene().roots();
}

std::string path_segment(const Transform& transform) {
    const std::string& name = transform.game_object().name();
    std::size_t same = 0, index = 0;
    for (const Transform* sibling : siblings_of(transform)) {
        // The index is the number of same-named siblings seen before this one. Among Wheel, Door,
        // Wheel, the last gets index 1 and a final count of 2, giving "Wheel[1]"; Door has a count
        // of 1 and stays plain.
        if (sibling == &transform) index = same;
        if (sibling->game_object().name() == name) ++same;
    }
    return same > 1 ? name + "[" + std::to_string(index) + "]" : name;
}

}  // namespace

std::string object_path(const GameObject& object) {
    std::string path = path_segment(object.transform());
    for (const Transform* p = object.transform().parent(); p; p = p->parent())
        path = path_segment(*p) + "/" + path;
    return path;
}

GameObject* find_object_by_path(Scene& scene, std::string_view path) {
    const std::vector<Transform*>* level = &scene.roots();
    Transform* found = nullptr;
    while (true) {
        const std::size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        found = nullptr;
        for (Transform* candidate : *level) {
            // Passed over as a result, yet still counted by path_segment, so the indices of its
            // siblings agree with object_path.
            if (candidate->game_object().is_pending_destroy()) continue;
            if (path_segment(*candidate) == segment) {
                found = candidate;
                break;
            }
        }
        if (!found) return nullptr;
        if (slash == std::string_view::npos) return &found->game_object();
        path.remove_prefix(slash + 1);
        level = &found->children();
    }
}

}  // namespace platform
