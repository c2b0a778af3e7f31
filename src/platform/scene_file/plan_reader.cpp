/*
 * Reads scene and prefab JSON into a plan, refusing unknown keys and bad values on the way.
 * read_object and read_prefab recurse through the tree; a prefab is read in a scope of its own,
 * then changed by the keys of the instance that places it. Fields are only queued in the scope
 * while objects are read. finish_scope then writes them into scratch components and resolves their
 * references, once the file's objects and ids are known. The first failure sets error_, and the
 * null or false result unwinds the whole read.
 */
#include "platform/scene_file/detail/plan_reader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "platform/humanoid/humanoid.h"
#include "platform/scene_file/detail/field_writer.h"
#include "platform/scene_file/detail/plan_refs.h"
#include "platform/scene_file/detail/skeleton_plan.h"

namespace platform::scene_file {
namespace {

// Deeper trees are refused rather than risking the stack on a malformed or hostile file.
constexpr int k_max_depth = 64;
// Counts prefabs open inside one another: with 16 on the stack, a further one is refused.
constexpr int k_max_prefab_nesting = 16;

// Null means the key is absent; a key whose value is JSON null still gives a pointer. The pointer
// leads into the document, so it lasts only as long as that does.
const Json* member(const Json& j, std::string_view key) {
    const auto found = j.find(key);
    return found == j.end() ? nullptr : &*found;
}

// Accepts 1 to 128 ASCII letters, digits, '_' and '-'. Dots and slashes are refused, so "crate_01"
// passes and "../crate" does not, and a name can't carry a path to the prefab source.
bool is_safe_prefab_name(std::string_view name) {
    if (name.empty() || name.size() > 128) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

// " (did you mean \"RigidBody\"?)" for a name that differs from a registered one only in case.
std::string type_hint(const ComponentRegistry& components, std::string_view name) {
    const auto lower = [](std::string_view text) {
        std::string out(text);
        // The cast matters: tolower is undefined for negative values, which a plain char can hold
        // for non-ASCII bytes.
        for (char& c : out)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    const std::string wanted = lower(name);
    for (std::string_view known : components.names()) {
        if (lower(known) == wanted) return " (did you mean \"" + std::string(known) + "\"?)";
    }
    return {};
}

// A JSON number the game can hold as a float: a huge literal such as 1e999 reads as infinity.
bool float_value(const Json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

// May leave out partly written on failure, so callers must not use it after a false result.
bool read_vec3(const Json& j, Vec3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    for (std::size_t i = 0; i < 3; ++i) {
        if (!float_value(j[i], out[static_cast<int>(i)])) return false;
    }
    return true;
}

bool read_vec4(const Json& j, Vec4& out) {
    if (!j.is_array() || j.size() != 4) return false;
    for (std::size_t i = 0; i < 4; ++i) {
        if (!float_value(j[i], out[static_cast<int>(i)])) return false;
    }
    return true;
}

}  // namespace

// Builds "file: node path: message". Later failures don't replace the first, which lies nearest
// the cause. Node may be null when no object is involved yet.
bool PlanReader::fail(const Scope& scope, const PlanNode* node, const std::string& what) {
    if (error_.empty()) {
        error_ = scope.file + ": ";
        if (node) error_ += node_path(*node) + ": ";
        error_ += what;
    }
    return false;
}

// Rejects misspelt keys instead of ignoring them. "comment" is accepted wherever this check runs,
// so files can carry notes. The callers have already checked that j is an object.
bool PlanReader::check_keys(const Json& j, std::initializer_list<std::string_view> allowed,
                            const Scope& scope, const PlanNode* node, std::string_view what) {
    for (const auto& [key, value] : j.items()) {
        if (key == "comment") continue;
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
            return fail(scope, node, "unknown key \"" + key + "\" in " + std::string(what));
    }
    return true;
}

bool PlanReader::read_document(std::shared_ptr<const Json> document, const std::string& file, Plan& plan) {
    plan_ = &plan;
    // The plan keeps the document alive because queued field writes hold raw pointers into it.
    plan.documents.push_back(document);
    auto scope = std::make_unique<Scope>();
    scope->file = file;
    // The reference is taken before the unique_ptr moves into the plan. The scope stays at the
    // same heap address, so pointers to it remain good as the vector grows.
    Scope& s = *scope;
    plan.scopes.push_back(std::move(scope));
    plan.top = &s;
    const Json& doc = *document;
    if (!doc.is_object())
        return fail(s, nullptr, "the document must be an object, got " + describe_json(doc));
    if (!check_keys(doc, {"objects", "object"}, s, nullptr, "the document")) return false;
    const Json* objects = member(doc, "objects");
    const Json* object = member(doc, "object");
    // True when both keys are present or both are missing; exactly one is required.
    if ((objects != nullptr) == (object != nullptr))
        return fail(s, nullptr, "the document needs either \"objects\" (a scene) or \"object\" (a prefab)");
    std::vector<const Json*> items;
    if (objects) {
        if (!objects->is_array()) return fail(s, nullptr, "\"objects\" must be an array");
        for (const Json& item : *objects)
            items.push_back(&item);
    } else {
        items.push_back(object);
    }
    for (const Json* item : items) {
        std::unique_ptr<PlanNode> node = read_object(*item, s, nullptr, 0);
        if (!node) return false;
        s.roots.push_back(node.get());
        plan.roots.push_back(std::move(node));
    }
    // Fields wait until the last root has been read, so a reference may name an object that comes
    // later in the file.
    return finish_scope(s);
}

// Wraps the name as {"objects": [{"prefab": name}]}, so a prefab placed from code goes through the
// same checks as one placed by a scene file.
bool PlanReader::read_instance(std::string_view prefab_name, Plan& plan) {
    auto document = std::make_shared<Json>(Json::object());
    (*document)["objects"] = Json::array({Json{{"prefab", std::string(prefab_name)}}});
    return read_document(document, "prefab \"" + std::string(prefab_name) + "\"", plan);
}

// Reads one object and everything below it. On failure the node is dropped while the scope may
// still hold pointers to it, so callers must give up the read after a null.
std::unique_ptr<PlanNode> PlanReader::read_object(const Json& j, Scope& scope, PlanNode* parent, int depth) {
    // Roots start at 0, so depth 64 is still read and 65 is refused.
    if (depth > k_max_depth) {
        fail(scope, parent, "objects nest deeper than " + std::to_string(k_max_depth) + " levels");
        return nullptr;
    }
    if (!j.is_object()) {
        fail(scope, parent, "an object must be a JSON object, got " + describe_json(j));
        return nullptr;
    }
    // The mere presence of "prefab" selects this path; its value is checked there.
    if (member(j, "prefab")) return read_prefab(j, scope, parent, depth);
    const Json* name = member(j, "name");
    if (!name || !name->is_string()) {
        fail(scope, parent, "an object needs a \"name\" string");
        return nullptr;
    }
    auto node = std::make_unique<PlanNode>();
    node->name = name->get<std::string>();
    // Set before anything else is read, so error messages can already show the full path.
    node->parent = parent;
    if (!check_keys(j,
                    {"name", "id", "tag", "layer", "active", "position", "rotation", "scale", "humanoid",
                     "components", "children", "overrides"},
                    scope, node.get(), "an object"))
        return nullptr;
    if (!read_common(j, *node, scope)) return nullptr;
    // Comes before components and overrides: the planned bones must exist for overrides to reach
    // them, and read_new_component looks at node.humanoid.
    if (const Json* humanoid = member(j, "humanoid")) {
        if (!read_humanoid(*humanoid, *node, scope)) return nullptr;
    }
    if (const Json* components = member(j, "components")) {
        if (!components->is_array()) {
            fail(scope, node.get(), "\"components\" must be an array");
            return nullptr;
        }
        for (const Json& c : *components) {
            if (!read_new_component(c, *node, scope)) return nullptr;
        }
    }
    if (const Json* children = member(j, "children")) {
        if (!children->is_array()) {
            fail(scope, node.get(), "\"children\" must be an array");
            return nullptr;
        }
        for (const Json& c : *children) {
            std::unique_ptr<PlanNode> child = read_object(c, scope, node.get(), depth + 1);
            if (!child) return nullptr;
            node->children.push_back(std::move(child));
        }
    }
    // Last, so that paths can reach the components, bones and children read above.
    if (const Json* overrides = member(j, "overrides")) {
        if (!apply_overrides(*overrides, *node, scope, depth)) return nullptr;
    }
    return node;
}

// Reads the prefab's document as if it stood here, then applies the instance's keys on top. Until
// the prefab is open, errors are reported against the placing file and the parent, as there is no
// node yet.
std::unique_ptr<PlanNode> PlanReader::read_prefab(const Json& j, Scope& scope, PlanNode* parent, int depth) {
    if (!check_keys(j,
                    {"prefab", "name", "id", "tag", "layer", "active", "position", "rotation", "scale",
                     "components", "add_components", "children", "overrides"},
                    scope, parent, "a prefab instance"))
        return nullptr;
    const Json& prefab = j["prefab"];
    if (!prefab.is_string() || !is_safe_prefab_name(prefab.get<std::string>())) {
        fail(scope, parent,
             "\"prefab\" must name a prefab (letters, digits, '_' and '-'), got " + prefab.dump());
        return nullptr;
    }
    const std::string name = prefab.get<std::string>();
    // The stack holds the prefabs now being read. If a contains b and b asks for a, the name is
    // found and refused. Placing a twice side by side is fine, because it is popped in between.
    if (std::find(prefab_stack_.begin(), prefab_stack_.end(), name) != prefab_stack_.end()) {
        fail(scope, parent, "prefab \"" + name + "\" includes itself");
        return nullptr;
    }
    if (static_cast<int>(prefab_stack_.size()) >= k_max_prefab_nesting) {
        fail(scope, parent, "prefabs nest deeper than " + std::to_string(k_max_prefab_nesting) + " levels");
        return nullptr;
    }
    std::string file, why;
    std::shared_ptr<const Json> document = prefabs_.prefab(name, file, why);
    if (!document) {
        fail(scope, parent, "missing prefab \"" + name + "\": " + why);
        return nullptr;
    }
    plan_->documents.push_back(document);

    // A fresh scope for each placement keeps ids apart, so two copies of one prefab don't report
    // duplicates.
    auto inner_scope = std::make_unique<Scope>();
    Scope& inner = *inner_scope;
    inner.file = file;
    plan_->scopes.push_back(std::move(inner_scope));
    const Json* root = document->is_object() ? member(*document, "object") : nullptr;
    if (!root) {
        fail(inner, nullptr, "a prefab document is {\"object\": {...}}");
        return nullptr;
    }
    if (!check_keys(*document, {"object"}, inner, nullptr, "a prefab document")) return nullptr;
    prefab_stack_.push_back(name);
    // The depth carries on from the placing file, so nested prefabs share one limit with ordinary
    // children. Passing the outer parent gives errors inside the prefab a full path.
    std::unique_ptr<PlanNode> node = read_object(*root, inner, parent, depth);
    if (node) inner.roots.push_back(node.get());
    // The prefab's own fields are checked before the instance's changes are read, so its
    // references resolve against the prefab as written. A null node skips this, since the queued
    // writes may point to components that are gone.
    const bool inner_ok = node && finish_scope(inner);
    // Popped on failure as well as success, so the stack matches the recursion.
    prefab_stack_.pop_back();
    if (!inner_ok) {
        // Added once for each level as the failure unwinds, so the message lists the chain of
        // placements from the innermost outwards.
        error_ += " (in prefab \"" + name + "\" placed by " + scope.file +
                  (parent ? " under " + node_path(*parent) : std::string()) + ")";
        return nullptr;
    }
    // Renaming waits until the prefab's own paths are resolved, since those may use its original
    // name.
    if (const Json* rename = member(j, "name")) {
        if (!rename->is_string()) {
            fail(scope, node.get(), "\"name\" must be a string");
            return nullptr;
        }
        node->name = rename->get<std::string>();
    }
    // Uses the outer scope: ids and references written on the instance belong to the placing file,
    // not to the prefab.
    if (!apply_changes(j, *node, scope, depth)) return nullptr;
    return node;
}

// Shared by new objects and by changes to existing ones. Absent keys leave the node's values
// untouched, so an instance that sets "tag" alone keeps the prefab's layer and pose.
bool PlanReader::read_common(const Json& j, PlanNode& node, Scope& scope) {
    if (const Json* id = member(j, "id")) {
        if (!id->is_string() || id->get<std::string>().empty())
            return fail(scope, &node, "\"id\" must be a non-empty string");
        const std::string text = id->get<std::string>();
        // Ids are unique within one scope. A prefab's root may carry one id from its own file and
        // another from the placing file, as these go into different maps.
        if (!scope.ids.emplace(text, &node).second)
            return fail(scope, &node,
                        "duplicate id \"" + text + "\" (also on " + node_path(*scope.ids[text]) + ")");
    }
    if (const Json* tag = member(j, "tag")) {
        if (!tag->is_string()) return fail(scope, &node, "\"tag\" must be a string");
        const std::string text = tag->get<std::string>();
        // An empty tag list turns the check off, and "Untagged" is accepted without being listed.
        if (!known_tags_.empty() && text != "Untagged" &&
            std::find(known_tags_.begin(), known_tags_.end(), text) == known_tags_.end())
            return fail(scope, &node, "unknown tag \"" + text + "\"");
        node.tag = text;
    }
    if (const Json* layer = member(j, "layer")) {
        if (layer->is_string()) {
            const int index = layers_.index(layer->get<std::string>());
            if (index < 0) return fail(scope, &node, "unknown layer \"" + layer->get<std::string>() + "\"");
            // Whole floats such as 3.0 are refused here, unlike in integer fields. The upper bound
            // is exclusive.
            node.layer = index;
        } else if (layer->is_number_integer() && layer->get<std::int64_t>() >= 0 &&
                   layer->get<std::int64_t>() < k_layer_count) {
            node.layer = static_cast<int>(layer->get<std::int64_t>());
        } else {
            return fail(scope, &node, "\"layer\" must be a layer name or 0..31, got " + layer->dump());
        }
    }
    if (const Json* active = member(j, "active")) {
        if (!active->is_boolean()) return fail(scope, &node, "\"active\" must be true or false");
        node.active = active->get<bool>();
    }
    const std::pair<const char*, std::optional<Vec3>*> poses[] = {
        {"position", &node.position}, {"rotation", &node.rotation}, {"scale", &node.scale}};
    for (const auto& [key, slot] : poses) {
        if (const Json* value = member(j, key)) {
            // Read into a local first, so a bad third item can't leave a half-filled pose in the
            // node.
            Vec3 v{0.0f};
            if (!read_vec3(*value, v))
                return fail(scope, &node,
                            "\"" + std::string(key) + "\" must be [x, y, z], got " + value->dump());
            *slot = v;
        }
    }
    return true;
}

bool PlanReader::read_humanoid(const Json& j, PlanNode& node, Scope& scope) {
    if (!j.is_object()) return fail(scope, &node, "\"humanoid\" must be an object");
    if (!check_keys(j, {"height", "meshes", "colour", "legs_colour", "skin_colour", "ragdoll", "mass"}, scope,
                    &node, "\"humanoid\""))
        return false;
    // Starts from the struct's defaults, so keys the file leaves out keep them.
    HumanoidBuild options;
    for (const char* key : {"height", "mass"}) {
        if (const Json* v = member(j, key)) {
            // Zero is refused and 10000 is the largest value accepted.
            if (!v->is_number() || v->get<double>() <= 0.0 || v->get<double>() > 1e4)
                return fail(scope, &node, "humanoid \"" + std::string(key) + "\" must be a positive number");
            (std::string_view(key) == "height" ? options.height : options.mass) = v->get<float>();
        }
    }
    for (const char* key : {"meshes", "ragdoll"}) {
        if (const Json* v = member(j, key)) {
            if (!v->is_boolean())
                return fail(scope, &node, "humanoid \"" + std::string(key) + "\" must be true or false");
            (std::string_view(key) == "meshes" ? options.meshes : options.ragdoll) = v->get<bool>();
        }
    }
    const std::pair<const char*, Vec4*> colours[] = {{"colour", &options.colour},
                                                     {"legs_colour", &options.legs_colour},
                                                     {"skin_colour", &options.skin_colour}};
    for (const auto& [key, slot] : colours) {
        if (const Json* v = member(j, key)) {
            // Writes straight into options. A partial colour doesn't matter, because a failure
            // returns before options is copied to the node.
            if (!read_vec4(*v, *slot))
                return fail(scope, &node, "humanoid \"" + std::string(key) + "\" must be [r, g, b, a]");
        }
    }
    node.humanoid = options;
    // Plans the bones now, so overrides and references can name them before the real skeleton
    // exists.
    plan_skeleton(node, options);
    return true;
}

// Shared by new components and changes. A later "enabled" replaces an earlier one, whereas a later
// "fields" is added after the earlier ones and overrides them only where they set the same field.
bool PlanReader::read_enabled_and_fields(const Json& j, PlanComponent& component, Scope& scope) {
    if (const Json* enabled = member(j, "enabled")) {
        if (!enabled->is_boolean()) return fail(scope, component.node, "\"enabled\" must be true or false");
        // The real component doesn't exist yet, so the scratch one shows whether the type has an
        // enabled flag.
        if (!dynamic_cast<Behaviour*>(component.scratch.get()))
            return fail(scope, component.node, component.type->name + " has no enabled flag");
        component.enabled = enabled->get<bool>();
    }
    if (const Json* fields = member(j, "fields")) {
        component.writes.push_back(FieldWrite{fields, &scope, {}});
        // Stores an index because a later change can grow writes and move its items. The component
        // is held by unique_ptr, so its own address doesn't change.
        scope.pending.emplace_back(&component, component.writes.size() - 1);
    }
    return true;
}

bool PlanReader::read_new_component(const Json& j, PlanNode& node, Scope& scope) {
    if (!j.is_object()) return fail(scope, &node, "a component must be an object, got " + describe_json(j));
    if (!check_keys(j, {"type", "enabled", "fields"}, scope, &node, "a component")) return false;
    const Json* type_name = member(j, "type");
    if (!type_name || !type_name->is_string())
        return fail(scope, &node, "a component needs a \"type\" string");
    const TypeInfo* type = components_.find(type_name->get<std::string>());
    if (!type) {
        const std::string name = type_name->get<std::string>();
        return fail(scope, &node, "unknown component type \"" + name + "\"" + type_hint(components_, name));
    }
    // A node with "humanoid" already has a planned Humanoid, so naming the type here would add a
    // second one.
    if (type == &type_info_of<Humanoid>() && node.humanoid)
        return fail(scope, &node, "the Humanoid comes from \"humanoid\"; change its fields in \"overrides\"");
    auto component = std::make_unique<PlanComponent>();
    component->type = type;
    component->node = &node;
    // The scratch component belongs to no object and receives the fields during checking.
    component->scratch = type->create();
    // Taken before the move below, which leaves component empty.
    PlanComponent& made = *component;
    node.components.push_back(std::move(component));
    // The component is already in the node at this point, so the queued write points to something
    // the plan owns.
    return read_enabled_and_fields(j, made, scope);
}

bool PlanReader::read_component_change(const Json& j, PlanNode& node, Scope& scope) {
    if (!j.is_object()) return fail(scope, &node, "a component change must be an object");
    if (!check_keys(j, {"type", "index", "enabled", "fields"}, scope, &node, "a component change"))
        return false;
    const Json* type_name = member(j, "type");
    if (!type_name || !type_name->is_string())
        return fail(scope, &node, "a component change needs a \"type\" string");
    // Counts only components of the named type, in plan order, and defaults to the first.
    std::int64_t index = 0;
    if (const Json* i = member(j, "index")) {
        if (!i->is_number_integer() || i->get<std::int64_t>() < 0)
            return fail(scope, &node, "\"index\" must be a whole number >= 0");
        index = i->get<std::int64_t>();
    }
    const std::string name = type_name->get<std::string>();
    for (const auto& component : node.components) {
        if (component->type->name != name) continue;
        // Index drops once per component of that type. With types A, B, A and index 1 for A, the
        // first A lowers it to 0, B is skipped, and the second A matches.
        if (index-- == 0) return read_enabled_and_fields(j, *component, scope);
    }
    // Separates a misspelt type from a real one that this object lacks, or has too few of for the
    // index.
    if (!components_.find(name)) return fail(scope, &node, "unknown component type \"" + name + "\"");
    return fail(scope, &node, "no " + name + " to change here (use \"add_components\" to add one)");
}

// Applies the keys of a prefab instance or an override to an existing node. Existing components
// are changed before new ones are added, so "index" does not count components added by the same
// entry.
bool PlanReader::apply_changes(const Json& j, PlanNode& node, Scope& scope, int depth) {
    if (!read_common(j, node, scope)) return false;
    if (const Json* changes = member(j, "components")) {
        if (!changes->is_array()) return fail(scope, &node, "\"components\" must be an array");
        for (const Json& c : *changes) {
            if (!read_component_change(c, node, scope)) return false;
        }
    }
    if (const Json* added = member(j, "add_components")) {
        if (!added->is_array()) return fail(scope, &node, "\"add_components\" must be an array");
        for (const Json& c : *added) {
            if (!read_new_component(c, node, scope)) return false;
        }
    }
    if (const Json* children = member(j, "children")) {
        if (!children->is_array()) return fail(scope, &node, "\"children\" must be an array");
        for (const Json& c : *children) {
            std::unique_ptr<PlanNode> child = read_object(c, scope, &node, depth + 1);
            if (!child) return false;
            node.children.push_back(std::move(child));
        }
    }
    // Runs after children are added so that paths can reach them. Entries inside an "overrides"
    // list can't hold this key, because apply_overrides doesn't allow it.
    if (const Json* overrides = member(j, "overrides"))
        return apply_overrides(*overrides, node, scope, depth);
    return true;
}

// Entries apply in order, each on the tree the earlier ones left behind.
bool PlanReader::apply_overrides(const Json& list, PlanNode& node, Scope& scope, int depth) {
    if (!list.is_array()) return fail(scope, &node, "\"overrides\" must be an array");
    for (const Json& entry : list) {
        if (!entry.is_object()) return fail(scope, &node, "an override must be an object");
        if (!check_keys(entry,
                        {"path", "name", "id", "tag", "layer", "active", "position", "rotation", "scale",
                         "components", "add_components", "children"},
                        scope, &node, "an override"))
            return false;
        const Json* path = member(entry, "path");
        if (!path || !path->is_string()) return fail(scope, &node, "an override needs a \"path\" string");
        std::string why;
        // The "./" prefix makes the search start at this node instead of the scope's roots.
        PlanNode* target = find_path(scope, &node, "./" + path->get<std::string>(), why);
        if (!target) return fail(scope, &node, "override: " + why);
        if (const Json* rename = member(entry, "name")) {
            if (!rename->is_string()) return fail(scope, target, "\"name\" must be a string");
            // Takes effect at once, so later entries have to use the new name in their paths.
            target->name = rename->get<std::string>();
        }
        if (!apply_changes(entry, *target, scope, depth + 1)) return false;
    }
    return true;
}

// Runs the queued writes in reading order on the scratch components. PlanResolver fills
// write.targets along the way, and the build later replays that list, so the two walks must visit
// references in the same order.
bool PlanReader::finish_scope(Scope& scope) {
    for (const auto& [component, index] : scope.pending) {
        FieldWrite& write = component->writes[index];
        PlanResolver resolver(scope, *component->node, write.targets);
        FieldWriter writer(resolver);
        // The writer's message holds only the type and field; fail adds the file and the node's
        // path.
        if (!writer.write(*component->scratch, *write.fields))
            return fail(scope, component->node, writer.error());
    }
    // Emptied so a write can't run twice, which would record its targets a second time and put the
    // replay out of step.
    scope.pending.clear();
    return true;
}

}  // namespace platform::scene_file
