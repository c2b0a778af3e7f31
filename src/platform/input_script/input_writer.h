#pragma once
// Where the devices, input scripts and replays write: the input layer, the UI's pointers and the
// on-screen sticks. The engine's writer is the real one; a recorder decorates it; tests use a fake.

#include <string_view>

#include "platform/core/object.h"
#include "platform/math/types.h"

namespace platform {

class Engine;
class UiSystem;
class TouchJoystick;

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
    // Positions in screen pixels, bottom-left origin.
    virtual void pointer_down(int id, Vec2 position) = 0;
    virtual void pointer_move(int id, Vec2 position) = 0;
    virtual void pointer_up(int id, Vec2 position) = 0;
    virtual void cancel_pointers() = 0;
    virtual void hold_stick(StickRole role, Vec2 value) = 0;
    virtual void release_stick(StickRole role) = 0;
    // Whether a pointer going down here would land on the UI (else a mouse drag looks around).
    virtual bool over_ui(Vec2 position) const = 0;
};

// Writes into an engine's input layer and UI system (none: pointers go nowhere).
//
// A held stick role drives the scene's stick for that role as soon as one exists, including a hold
// made before the first frame or before a scene switch brings the controls: begin_frame() hands such
// holds to the stick. While no stick exists the role writes its axes ("Horizontal"/"Vertical" or
// "Mouse X"/"Mouse Y") and its joystick flag directly, and letting go clears exactly what was written.
class EngineInputWriter final : public InputWriter {
public:
    EngineInputWriter(Engine& engine, UiSystem* ui) : engine_(engine), ui_(ui) {}
    EngineInputWriter(Engine& engine, UiSystem& ui) : engine_(engine), ui_(&ui) {}
    void set_axis(std::string_view name, float value) override;
    void press(std::string_view name) override;
    void release(std::string_view name) override;
    void press_key(std::string_view name) override;
    void release_key(std::string_view name) override;
    void pointer_down(int id, Vec2 position) override;
    void pointer_move(int id, Vec2 position) override;
    void pointer_up(int id, Vec2 position) override;
    void cancel_pointers() override;
    void hold_stick(StickRole role, Vec2 value) override;
    void release_stick(StickRole role) override;
    bool over_ui(Vec2 position) const override;

    // Call before each engine frame: holds waiting for their stick reach it.
    void begin_frame();

private:
    struct Hold {
        bool held = false;
        bool direct = false;  // the axes and the flag were written without a stick
        Vec2 value{0.0f};
        Ref<TouchJoystick> stick;  // the stick holding this role, while it lives
    };
    Hold& hold_of(StickRole role) { return holds_[role == StickRole::move ? 0 : 1]; }
    TouchJoystick* find_stick(StickRole role) const;
    void apply(StickRole role, Hold& hold);
    void write_direct(StickRole role, Vec2 value, bool touching);

    Engine& engine_;
    UiSystem* ui_ = nullptr;
    Hold holds_[2];
};

}  // namespace platform
