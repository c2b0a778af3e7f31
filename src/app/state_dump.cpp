/*
 * Turns the live scene into one JSON document and can write it to a file. Each object not pending
 * destruction becomes an entry, and a visitor collects the declared fields of its components, with
 * a nested visitor for each list or record. The file is opened before the scene is walked, so an
 * unwritable path is reported early, but an existing file is already emptied by the time the
 * document is built.
 */
#include "app/state_dump.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/field_visit.h"
#include "platform/core/game_object.h"
#include "platform/core/object_path.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace app {
namespace {

using nlohmann::json;

// The float's shortest decimal form, so 0.3f dumps as 0.3 and not 0.30000001192092896.
double shortest(float value) {
    char text[32];
    // to_chars writes no terminator, so one byte is held back for the '\0' that strtod needs. The
    // shortest form of a float takes at most 15 characters, so it fits. Infinities and NaN pass
    // through unchanged, and nlohmann then writes them as null.
    const auto result = std::to_chars(text, text + sizeof(text) - 1, value);
    *result.ptr = '\0';
    return std::strtod(text, nullptr);
}

json vec(platform::Vec3 v) {
    return json::array({shortest(v.x), shortest(v.y), shortest(v.z)});
}

json ref_value(platform::RefField& ref) {
    platform::Object* target = ref.get();
    if (!target) return nullptr;
    if (auto* object = dynamic_cast<platform::GameObject*>(target)) return platform::object_path(*object);
    // A transform is written as its object's path, just like a reference to the object itself, so
    // the two look the same in the dump. Other components keep their type name beside the path.
    if (auto* transform = dynamic_cast<platform::Transform*>(target))
        return platform::object_path(transform->game_object());
    if (auto* component = dynamic_cast<platform::Component*>(target))
        return json{{"object", platform::object_path(component->game_object())},
                    {"type", component->type().name}};
    return nullptr;
}

// Collects one value per visited field; `slot` is where the next value goes.
class JsonWriter final : public platform::FieldVisitor {
public:
    explicit JsonWriter(json& out) : out_(out) {}

    void visit_bool(std::string_view name, bool& value) override { put(name, value); }
    void visit_integer(std::string_view name, platform::IntegerField& value) override {
        put(name, value.get());
    }
    void visit_enum(std::string_view name, platform::IntegerField& value, std::string_view) override {
        // The last argument is ignored, so an enum appears as its number.
        put(name, value.get());
    }
    void visit_float(std::string_view name, float& value) override { put(name, shortest(value)); }
    void visit_double(std::string_view name, double& value) override { put(name, value); }
    void visit_string(std::string_view name, std::string& value) override { put(name, value); }
    void visit_vec2(std::string_view name, platform::Vec2& v) override {
        put(name, json::array({shortest(v.x), shortest(v.y)}));
    }
    void visit_vec3(std::string_view name, platform::Vec3& v) override { put(name, vec(v)); }
    void visit_vec4(std::string_view name, platform::Vec4& v) override {
        put(name, json::array({shortest(v.x), shortest(v.y), shortest(v.z), shortest(v.w)}));
    }
    void visit_quat(std::string_view name, platform::Quat& q) override {
        put(name, json::array({shortest(q.x), shortest(q.y), shortest(q.z), shortest(q.w)}));
    }
    void visit_ref(std::string_view name, platform::RefField& ref) override { put(name, ref_value(ref)); }
    void visit_asset(std::string_view name, platform::AssetField& asset) override {
        const std::string asset_name = asset.name();
        // An empty name becomes null, so the dump never shows an asset as an empty string.
        put(name, asset_name.empty() ? json(nullptr) : json(asset_name));
    }
    void visit_list(std::string_view name, platform::ListField& list) override {
        json items = json::array();
        // Pointing the inner writer at an array makes put() append, so elements keep their index
        // order. The writer holds only a reference, so `items` must stay in place until the loop
        // has finished.
        JsonWriter inner(items);
        for (std::size_t i = 0; i < list.size(); ++i)
            list.visit_element(i, inner);
        put(name, std::move(items));
    }
    void visit_record(std::string_view name, platform::RecordField& record) override {
        json fields = json::object();
        JsonWriter inner(fields);
        record.visit_fields(inner);
        put(name, std::move(fields));
    }
    void visit_unsupported(std::string_view name, std::string_view type_name) override {
        put(name, json{{"unsupported", type_name}});
    }

private:
    void put(std::string_view name, json value) {
        // Array elements have no key, so the name is dropped for them. In an object, a second
        // field of the same name would replace the first.
        if (out_.is_array()) {
            out_.push_back(std::move(value));
        } else {
            out_[std::string(name)] = std::move(value);
        }
    }
    json& out_;
};

// The visitor interface passes fields by mutable reference, so the object arrives non-const even
// though JsonWriter only reads them.
json dump_object(const platform::Engine& engine, platform::GameObject& object) {
    const platform::Transform& t = object.transform();
    const platform::Quat q = t.rotation();
    // An unnamed layer falls back to its number below, so readers must accept either a string or
    // an integer.
    const std::string& layer_name = engine.layers().name(object.layer());
    json components = json::array();
    for (const auto& component : object.components()) {
        json fields = json::object();
        JsonWriter writer(fields);
        platform::visit_fields(*component, writer);
        json entry{{"type", component->type().name}};
        // Only behaviours get an "enabled" key; its absence on another component doesn't mean
        // disabled.
        if (dynamic_cast<const platform::Behaviour*>(component.get()))
            entry["enabled"] = component->is_enabled_flag_set();
        entry["fields"] = std::move(fields);
        components.push_back(std::move(entry));
    }
    return json{{"path", platform::object_path(object)},
                {"name", object.name()},
                {"tag", object.tag()},
                {"layer", layer_name.empty() ? json(object.layer()) : json(layer_name)},
                {"active_self", object.active_self()},
                {"active_in_hierarchy", object.active_in_hierarchy()},
                {"position", vec(t.position())},
                {"rotation", json::array({shortest(q.x), shortest(q.y), shortest(q.z), shortest(q.w)})},
                {"euler", vec(t.euler_angles())},
                {"scale", vec(t.lossy_scale())},
                {"components", std::move(components)}};
}

}  // namespace

std::string object_path(const platform::GameObject& object) {
    return platform::object_path(object);
}

nlohmann::json dump_state(const platform::Engine& engine) {
    const platform::Scene& scene = engine.scene();
    json objects = json::array();
    for (const auto& object : scene.objects()) {
        // Objects marked for destruction can still be in the scene's list, and they would
        // otherwise show up as live.
        if (object->is_pending_destroy()) continue;
        objects.push_back(dump_object(engine, *object));
    }
    return json{{"scene", scene.name()},
                {"frame", engine.time().frame_count},
                {"time", engine.time().time},
                {"objects", std::move(objects)}};
}

bool write_state_dump(const platform::Engine& engine, const std::string& path, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write the dump '" + path + "': " + std::strerror(errno);
        return false;
    }
    out << dump_state(engine).dump(1) << '\n';
    // Flushing here brings buffered write errors, such as a full disk, into the stream state while
    // they can still be reported. Left to the destructor, they would be lost.
    out.flush();
    if (!out) {
        error = "writing the dump '" + path + "' failed: " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace app
