/*
 * Prepares what the scene file tests share and gives them a component whose fields cover the value
 * and reference kinds the loader has to fill. Construction registers the component types, makes
 * the asset subfolders and names the layers and tags, so a test can load at once. A test then
 * either writes files for the loader to find by name or passes JSON text straight to load, which
 * builds into the world's own scene. The wake counter is static, so it belongs to the process
 * rather than to one fixture, and each new fixture sets it back to zero.
 */
#pragma once
// A test world with a component registry and a loader over a temporary asset folder that tests
// fill with prefab and scene files.

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene_file/scene_file.h"
#include "temp_dir.h"
#include "test_world.h"

namespace scene_file_test {

struct Target {
    platform::Ref<platform::Transform> place;
    int rounds = 0;
    static void declare_fields(auto& r) {
        r.field("place", &Target::place);
        r.field("rounds", &Target::rounds);
    }
};

// A game-like component: references of every target kind, a list of records, plain values, and a
// journal of its callbacks.
class Wired : public platform::Behaviour {
    BOROUGH_COMPONENT(Wired)
public:
    platform::Ref<platform::GameObject> other;
    platform::Ref<platform::Transform> point;
    platform::Ref<platform::RigidBody> body;
    platform::Ref<platform::Collider> collider;
    platform::Ref<Wired> peer;
    std::vector<Target> targets;
    std::vector<platform::Ref<platform::Transform>> points;
    float speed = 1.0f;
    int count = 0;
    std::string label;

    // Counts awake calls over all instances, so a test can tell whether callbacks ran without
    // holding an object. Making a second fixture within a test would reset it.
    static inline int awakened = 0;
    void awake() override { ++awakened; }

    // These strings are the keys that JSON uses under "fields" and the names that errors print, as
    // in Wired.targets[1].rounds.
    static void declare(auto& t) {
        t.field("other", &Wired::other);
        t.field("point", &Wired::point);
        t.field("body", &Wired::body);
        t.field("collider", &Wired::collider);
        t.field("peer", &Wired::peer);
        t.field("targets", &Wired::targets);
        t.field("points", &Wired::points);
        t.field("speed", &Wired::speed);
        t.field("count", &Wired::count);
        t.field("label", &Wired::label);
    }
};

// The layer names of the city scenes, as the content names them.
inline void name_city_layers(platform::LayerTable& layers) {
    const char* names[] = {"Player",     "Enemy",     "RagdollLayer", "five_star_cop", "CarPathFwd",
                           "CarPathBwd", "HumanPath", "Volumes",      "CarEntry",      "NearMiss"};
    int index = 8;
    // The slot advances even when a name is already known and skipped, so each name keeps its
    // place: Enemy is always tried at 9 and NearMiss at 17.
    for (const char* name : names) {
        if (layers.index(name) < 0) layers.set_name(index, name);
        ++index;
    }
}

// The tags of the city scenes.
inline std::vector<std::string> city_tags() {
    return {"Player",     "MainCamera", "Enemy_Civilian",    "Enemy_Police",    "Enemy_Gangster",
            "Enemy_Army", "AI_Cars",    "Five_Star",         "car_sit_trigger", "near_player",
            "Money",      "Pickable",   "Pickable_guns",     "Pickable_Rifles", "AllSame",
            "props",      "Buildings",  "dynamic_obj_player"};
}

class SceneFileFixture {
public:
    SceneFileFixture() : loader_(registry_, assets_.path()) {
        platform::register_platform_components(registry_);
        registry_.add<Wired>();
        std::filesystem::create_directories(assets_.path() / "prefabs");
        std::filesystem::create_directories(assets_.path() / "scenes");
        name_city_layers(world_.engine().layers());
        loader_.set_known_tags(city_tags());
        Wired::awakened = 0;
    }

    void write_prefab(std::string_view name, std::string_view text) {
        write(assets_.path() / "prefabs" / (std::string(name) + ".json"), text);
    }
    void write_scene(std::string_view name, std::string_view text) {
        write(assets_.path() / "scenes" / (std::string(name) + ".json"), text);
    }
    // The name "test.json" is only a label; no such file is written. Tests look for it at the
    // start of error messages.
    platform::SceneFileLoad load(std::string_view text) {
        return loader_.load_text(world_.scene(), text, "test.json");
    }

    test_support::TestWorld& world() { return world_; }
    platform::Scene& scene() { return world_.scene(); }
    platform::SceneFileLoader& loader() { return loader_; }
    platform::ComponentRegistry& registry() { return registry_; }
    const std::filesystem::path& assets() const { return assets_.path(); }

private:
    static void write(const std::filesystem::path& path, std::string_view text) {
        // Binary mode keeps the bytes as given, and leaving the function closes the stream, so the
        // text is on disk before a load reads it.
        std::ofstream out(path, std::ios::binary);
        out << text;
    }

    // Declaration order matters: the loader is constructed from the registry and the folder's
    // path, so both must come before it. Destruction runs in reverse, so the loader goes first and
    // the folder last.
    test_support::TempDir assets_;
    test_support::TestWorld world_;
    platform::ComponentRegistry registry_;
    platform::SceneFileLoader loader_;
};

}  // namespace scene_file_test
