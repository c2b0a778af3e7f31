#pragma once
// Where the device mapping writes: the input layer, the UI's pointers and the on-screen sticks. The
// engine's writer is the real one; a recorder decorates it; tests use a fake. No SDL types here.

#include <string_view>

#include "platform/math/types.h"

namespace platform {
class Engine;
class UiSystem;
class TouchJoystick;
}  // namespace platform

namespace frontend {

// The move stick has a parent named exactly "Move"; the action (look) stick a parent containing "Rotate".
enum class StickRole { move, look };

class InputWriter {
public:
    virtual ~InputWriter() = default;
    virtual void set_axis(std::string_view name, float value) = 0;
    virtual void press(std::string_view name) = 0;
    virtual void release(std::string_view name) = 0;
    virtual void press_key(std::string_view name) = 0;
    virtual void release_key(std::string_view name) = 0;
    virtual void pointer_down(int id, platform::Vec2 position) = 0;
    virtual void pointer_move(int id, platform::Vec2 position) = 0;
    virtual void pointer_up(int id, platform::Vec2 position) = 0;
    virtual void cancel_pointers() = 0;
    virtual void hold_stick(StickRole role, platform::Vec2 value) = 0;
    virtual void release_stick(StickRole role) = 0;
    // Whether a pointer going down here would land on the UI (else a mouse drag looks around).
    virtual bool over_ui(platform::Vec2 position) const = 0;
};

// Writes into an engine's input layer and UI system. A held stick role with no such stick on screen
// (a scene without the HUD) writes its axes straight into the input layer instead.
class EngineInputWriter final : public InputWriter {
public:
    EngineInputWriter(platform::Engine& engine, platform::UiSystem& ui) : engine_(engine), ui_(ui) {}
    void set_axis(std::string_view name, float value) override;
    void press(std::string_view name) override;
    void release(std::string_view name) override;
    void press_key(std::string_view name) override;
    void release_key(std::string_view name) override;
    void pointer_down(int id, platform::Vec2 position) override;
    void pointer_move(int id, platform::Vec2 position) override;
    void pointer_up(int id, platform::Vec2 position) override;
    void cancel_pointers() override;
    void hold_stick(StickRole role, platform::Vec2 value) override;
    void release_stick(StickRole role) override;
    bool over_ui(platform::Vec2 position) const override;

private:
    platform::TouchJoystick* find_stick(StickRole role) const;
    platform::Engine& engine_;
    platform::UiSystem& ui_;
};

}  // namespace frontend
