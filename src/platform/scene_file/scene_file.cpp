/*
 * Loads scenes, JSON text and prefabs in two stages: a PlanReader turns the JSON into a checked
 * Plan, and only then does build make objects in the scene. Each load function differs in where
 * its JSON comes from, and returns early with the error if reading or planning fails. check_file
 * runs the first stage alone. All of them share one prefab cache, which lives as long as the
 * loader and is emptied by clear_cache.
 */
#include "platform/scene_file/scene_file.h"

#include <fstream>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/json/json_document.h"
#include "platform/scene_file/detail/plan_builder.h"
#include "platform/scene_file/detail/plan_reader.h"

namespace platform {

using scene_file::Json;

namespace {

// Scene and prefab files are a few hundred kilobytes at most; anything far larger is not ours.
constexpr std::uintmax_t k_max_file_bytes = 32u * 1024u * 1024u;

// Null with `error` set when the text does not parse. The document is shared and const, so the
// prefab cache and a reader can hold the same one without copying it.
std::shared_ptr<const Json> parse_document(std::string_view text, const std::string& file,
                                           std::string& error) {
    JsonDocument doc = parse_json_document(text, file);
    if (!doc.ok()) {
        error = std::move(doc.error);
        return nullptr;
    }
    return std::make_shared<const Json>(std::move(doc.root));
}

std::shared_ptr<const Json> read_document(const std::filesystem::path& path, std::string& error) {
    const std::string shown = path.string();
    std::error_code ec;
    // The error_code overload reports a missing file through ec instead of throwing, which keeps
    // failures in the error string.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = shown + ": cannot be read (" + ec.message() + ")";
        return nullptr;
    }
    // Checked before the contents are read, so an oversized file costs no memory. A file of
    // exactly 33554432 bytes still passes.
    if (size > k_max_file_bytes) {
        error = shown + ": " + std::to_string(size) + " bytes is larger than the " +
                std::to_string(k_max_file_bytes) + " a scene file may have";
        return nullptr;
    }
    // Binary mode keeps the bytes as they are on disk, without newline translation.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = shown + ": cannot be opened";
        return nullptr;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        error = shown + ": read failed";
        return nullptr;
    }
    return parse_document(text.str(), shown, error);
}

}  // namespace

// Hands prefab documents to the readers by name and keeps each parsed one, so a prefab used many
// times, or by several loads, is read from disk once until the cache is cleared.
struct SceneFileLoader::Cache final : scene_file::PrefabSource {
    std::filesystem::path folder;
    std::map<std::string, std::shared_ptr<const Json>, std::less<>> documents;

    std::shared_ptr<const Json> prefab(std::string_view name, std::string& file,
                                       std::string& error) override {
        const std::filesystem::path path = folder / (std::string(name) + ".json");
        // Set before the lookup, so the caller learns the path on a cache hit and on failure as
        // well.
        file = path.string();
        const auto found = documents.find(name);
        if (found != documents.end()) return found->second;
        std::error_code ec;
        // Tested apart from read_document so that a missing prefab gets a plain "no file" message.
        if (!std::filesystem::is_regular_file(path, ec)) {
            error = "no file " + file;
            return nullptr;
        }
        std::shared_ptr<const Json> document = read_document(path, error);
        // Only successes are kept; a prefab that was missing or malformed is tried again at the
        // next request.
        if (document) documents.emplace(std::string(name), document);
        return document;
    }
};

// Null for an unknown id, and for every id after a failed load, because ids are filled in only on
// success.
GameObject* SceneFileLoad::find_id(std::string_view id) const {
    const auto found = ids.find(id);
    return found == ids.end() ? nullptr : found->second;
}

SceneFileLoader::SceneFileLoader(const ComponentRegistry& components, std::filesystem::path assets)
    : components_(components), assets_(std::move(assets)), cache_(std::make_unique<Cache>()) {
    // Uses the member assets_, since the parameter has been moved from by now. The folder is fixed
    // here for the cache's lifetime.
    cache_->folder = assets_ / "prefabs";
}

// Defined here, where Cache is a complete type; the unique_ptr in the header could not delete it
// otherwise.
SceneFileLoader::~SceneFileLoader() = default;

void SceneFileLoader::clear_cache() {
    // Documents are shared, so one still held elsewhere stays alive after this.
    cache_->documents.clear();
}

namespace {

// Second stage of every load. A null parent puts the objects at the top of the scene.
SceneFileLoad build(scene_file::Plan& plan, Scene& scene, Transform* parent) {
    SceneFileLoad result;
    std::string error;
    if (!scene_file::build_plan(plan, scene, parent, result.roots, error)) {
        // The build may have listed some roots before it failed; callers are promised an empty
        // list on failure.
        result.roots.clear();
        result.error = plan.top->file + ": " + error;
        return result;
    }
    // Runs after the build because the plan nodes have their real objects only then. Only the top
    // scope's ids are copied, so ids inside nested prefabs are not found through the result.
    for (const auto& [id, node] : plan.top->ids)
        result.ids.emplace(id, node->real);
    return result;
}

}  // namespace

SceneFileLoad SceneFileLoader::load_scene(Scene& scene, std::string_view scene_name) {
    return load_file(scene, assets_ / "scenes" / (std::string(scene_name) + ".json"));
}

SceneFileLoad SceneFileLoader::load_file(Scene& scene, const std::filesystem::path& file) {
    SceneFileLoad result;
    std::shared_ptr<const Json> document = read_document(file, result.error);
    if (!document) return result;
    scene_file::Plan plan;
    // Layer names are resolved against the engine of the target scene, so the same file can pass
    // or fail depending on that engine's layers.
    scene_file::PlanReader reader(components_, *cache_, scene.engine().layers(), known_tags_);
    if (!reader.read_document(std::move(document), file.string(), plan)) {
        result.error = reader.error();
        return result;
    }
    return build(plan, scene, nullptr);
}

SceneFileLoad SceneFileLoader::load_text(Scene& scene, std::string_view json_text,
                                         std::string_view source_name) {
    SceneFileLoad result;
    const std::string shown(source_name);
    // Text goes straight to the parser, so the file size limit does not apply here.
    std::shared_ptr<const Json> document = parse_document(json_text, shown, result.error);
    if (!document) return result;
    scene_file::Plan plan;
    scene_file::PlanReader reader(components_, *cache_, scene.engine().layers(), known_tags_);
    if (!reader.read_document(std::move(document), shown, plan)) {
        result.error = reader.error();
        return result;
    }
    return build(plan, scene, nullptr);
}

SceneFileLoad SceneFileLoader::load_prefab(Scene& scene, std::string_view prefab_name, Transform* parent) {
    SceneFileLoad result;
    scene_file::Plan plan;
    scene_file::PlanReader reader(components_, *cache_, scene.engine().layers(), known_tags_);
    // No document is read here: the reader starts from the prefab's name and has the cache to
    // fetch it from.
    if (!reader.read_instance(prefab_name, plan)) {
        result.error = reader.error();
        return result;
    }
    return build(plan, scene, parent);
}

std::string SceneFileLoader::check_file(const std::filesystem::path& file) {
    std::string error;
    std::shared_ptr<const Json> document = read_document(file, error);
    if (!document) return error;
    scene_file::Plan plan;
    // There is no scene to ask, so the layers come from the global engine. The plan is dropped on
    // return; prefabs read on the way stay cached.
    scene_file::PlanReader reader(components_, *cache_, engine().layers(), known_tags_);
    if (!reader.read_document(std::move(document), file.string(), plan)) return reader.error();
    return {};
}

}  // namespace platform
