/*
 * Turns one reference written in a scene file into the plan node it means and, where the field
 * wants a component, the component on that node. PlanResolver::resolve first reduces the string or
 * object form to a path or an id plus optional component name and index, then looks the id up in
 * the scope or walks the path with find_path. A component match is written into the field as a
 * scratch instance and noted in the target list for the build; other target kinds are only noted.
 * Failures return false or null with the reason in the error string.
 */
#include "platform/scene_file/detail/plan_refs.h"

#include "platform/scene_file/detail/field_writer.h"

namespace platform::scene_file {
namespace {

// The pointer leads into the given object, so it is good only while that object lives unchanged.
const Json* member(const Json& j, std::string_view key) {
    const auto found = j.find(key);
    return found == j.end() ? nullptr : &*found;
}
// Empty parts are kept: "a//b" gives "a", "", "b", and "a/" gives "a", "". The loop runs while
// start equals the size so that this last empty part is still added. The views point into the
// caller's text, which must outlive them.
std::vector<std::string_view> split_path(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        parts.push_back(path.substr(start, end - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

// The one child named `name`; null with `error` set for none or several.
PlanNode* unique_child(const std::vector<PlanNode*>& candidates, std::string_view name, std::string_view path,
                       std::string& error) {
    PlanNode* found = nullptr;
    // The scan goes on after the first hit, because a second object of the same name must be
    // reported rather than settled by file order.
    for (PlanNode* candidate : candidates) {
        if (candidate->name != name) continue;
        if (found) {
            error = "path \"" + std::string(path) + "\" is ambiguous: more than one object is named \"" +
                    std::string(name) + "\" (give one an id)";
            return nullptr;
        }
        found = candidate;
    }
    if (!found)
        error =
            "no object at path \"" + std::string(path) + "\" (nothing named \"" + std::string(name) + "\")";
    return found;
}

// Gives a node's children the same shape as the scope's root list, so unique_child serves both.
// The node keeps ownership; the pointers are borrowed.
std::vector<PlanNode*> children_of(const PlanNode& node) {
    std::vector<PlanNode*> list;
    for (const auto& child : node.children)
        list.push_back(child.get());
    return list;
}
}  // namespace

// Resolves references while the plan is checked: against plan nodes, type-checked on the scratch
// components, each target recorded for the build.
PlanResolver::PlanResolver(const Scope& scope, PlanNode& owner, std::vector<RefTarget>& targets)
    : scope_(scope), owner_(owner), targets_(targets) {}

// On success exactly one entry is added to the targets; on failure none is added and the field is
// not set.
bool PlanResolver::resolve(const Json& value, RefField& field, std::string& error) {
    std::string path, id, component;
    std::int64_t index = 0;  // among the object's components of the named type
    bool indexed = false;
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        // A leading '#' marks an id, so "#player" looks up "player" and any other text is a path.
        // Empty text, or "#" alone, leaves both empty and ends in find_path's "empty path" error.
        if (!text.empty() && text[0] == '#') {
            id = text.substr(1);
        } else {
            path = text;
        }
    } else if (value.is_object()) {
        // Every key and its value type is checked here, which is what lets the reads further down
        // take strings without testing again.
        for (const auto& [key, item] : value.items()) {
            if (key == "index") {
                if (!item.is_number_integer() || item.get<std::int64_t>() < 0) {
                    error = "a reference's \"index\" must be a whole number >= 0, got " + item.dump();
                    return false;
                }
                index = item.get<std::int64_t>();
                indexed = true;
                continue;
            }
            if ((key != "path" && key != "id" && key != "component") || !item.is_string()) {
                error =
                    "a reference object takes string \"path\" or \"id\", \"component\" and \"index\"; \"" +
                    key + "\" is " + describe_json(item);
                return false;
            }
        }
        // Index 0 is let through without a component name, since it means the first match anyway.
        if (index > 0 && !member(value, "component")) {
            error = "a reference's \"index\" counts components of one type: name it in \"component\"";
            return false;
        }
        if (const Json* p = member(value, "path")) path = p->get<std::string>();
        if (const Json* i = member(value, "id")) id = i->get<std::string>();
        if (const Json* c = member(value, "component")) component = c->get<std::string>();
        // Equal emptiness means both were given or neither was. An empty string counts as not
        // given, so an object with only an empty "path" is refused here too.
        if (path.empty() == id.empty()) {
            error = "a reference object needs exactly one of \"path\" and \"id\"";
            return false;
        }
    } else {
        error = "expected a reference to a " + std::string(field.target_type_name()) +
                " (a path, \"#id\" or null), got " + describe_json(value);
        return false;
    }

    PlanNode* node = nullptr;
    if (!id.empty()) {
        const auto found = scope_.ids.find(id);
        if (found == scope_.ids.end()) {
            error = "no object with id \"" + id + "\" in " + scope_.file;
            return false;
        }
        node = found->second;
    } else {
        node = find_path(scope_, &owner_, path, error);
        if (!node) return false;
    }

    const std::string shown = !id.empty() ? "#" + id : path;
    // Targets other than components are recorded by node alone. An index that gets this far can
    // only be 0, because a higher one needs a component name and that is refused here.
    if (field.target_kind() != RefTargetKind::component) {
        if (!component.empty()) {
            error = "a reference to a " + std::string(field.target_type_name()) + " names no component";
            return false;
        }
        targets_.push_back({node, nullptr});
        return true;
    }
    // The loop counts index down, so the requested number is kept for the error message.
    const std::int64_t wanted_index = index;
    for (const auto& candidate : node->components) {
        // The name must equal the candidate's own type name; being convertible to the named type
        // is not enough here.
        if (!component.empty() && candidate->type->name != component) continue;
        // Without a component name, a candidate the field cannot hold is passed over. With one,
        // the first mismatch is an error, since the file asked for that type explicitly.
        if (!field.accepts(*candidate->scratch)) {
            if (component.empty()) continue;
            error = component + " on \"" + shown + "\" is not a " + std::string(field.target_type_name());
            return false;
        }
        // Counts down over matching components. With index 1 the first match sees 1, lowers it to
        // 0 and is skipped; the second sees 0 and is taken.
        if (index-- > 0) continue;
        // The field gets the scratch instance for now; the target entry keeps the node and plan
        // component, from which the build can find the real one.
        field.set(candidate->scratch.get());
        targets_.push_back({node, candidate.get()});
        return true;
    }
    error = "\"" + shown + "\" has no " +
            (component.empty() ? std::string(field.target_type_name()) : component) + " component";
    if (indexed) error += " at index " + std::to_string(wanted_index);
    return false;
}

// Walks up the parents and prepends each name, so the result reads from the top down, such as
// "Player/pivot/camera".
std::string node_path(const PlanNode& node) {
    std::string path = node.name;
    for (const PlanNode* p = node.parent; p; p = p->parent)
        path = p->name + "/" + path;
    return path;
}

// Only the first part decides where the walk starts: "." or ".." starts at `from`, which must then
// not be null, and anything else names one of the scope's roots. Later ".." parts still climb, so
// "Player/pivot/../camera" ends at the camera under Player.
PlanNode* find_path(const Scope& scope, PlanNode* from, std::string_view path, std::string& error) {
    if (path.empty()) {
        error = "empty path";
        return nullptr;
    }
    const std::vector<std::string_view> parts = split_path(path);
    const bool relative = parts.front() == "." || parts.front() == "..";
    PlanNode* at = relative ? from : nullptr;
    std::size_t i = 0;
    if (!relative) {
        at = unique_child(scope.roots, parts[0], path, error);
        if (!at) return nullptr;
        // The root has used up part 0. A relative path stays at 0, so that its leading "." or ".."
        // is handled by the loop.
        i = 1;
    }
    for (; i < parts.size(); ++i) {
        const std::string_view part = parts[i];
        if (part.empty() || part == ".") continue;  // "./" and "a//b" read as "." and "a/b"
        if (part == "..") {
            if (!at->parent) {
                error = "path \"" + std::string(path) + "\" climbs above the top";
                return nullptr;
            }
            at = at->parent;
            continue;
        }
        at = unique_child(children_of(*at), part, path, error);
        if (!at) return nullptr;
    }
    return at;
}

}  // namespace platform::scene_file
