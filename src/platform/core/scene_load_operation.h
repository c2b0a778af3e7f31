#pragma once
// An asynchronous scene load. Progress climbs to 0.9 over a few frames; with activation held it stays
// there and the load is not done; once activation is allowed the switch happens at the end of that
// frame and progress reaches 1. The operation outlives the scene that started it.

#include <memory>
#include <string>

namespace platform {

class SceneLoadOperation {
public:
    explicit SceneLoadOperation(std::string scene_name) : scene_name_(std::move(scene_name)) {}

    const std::string& scene_name() const { return scene_name_; }
    float progress() const { return progress_; }
    bool is_done() const { return done_; }
    bool allow_scene_activation() const { return allow_activation_; }
    void set_allow_scene_activation(bool allow) { allow_activation_ = allow; }

private:
    friend class Engine;
    std::string scene_name_;
    float progress_ = 0.0f;
    bool done_ = false;
    bool allow_activation_ = true;
};

}  // namespace platform
