#pragma once
// A test world with a UI system and a 1280x720 canvas; helpers to place elements in reference pixels.

#include "platform/core/application.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "test_world.h"

class UiWorld {
public:
    explicit UiWorld(int width = 1280, int height = 720) : ui(world.engine()) {
        platform::set_screen_size(width, height);
        canvas_object = &world.create("Canvas");
        canvas = &canvas_object->add_component<platform::Canvas>();
    }
    ~UiWorld() { platform::set_screen_size(1280, 720); }

    // An element pinned at the canvas's bottom-left, rectangle [x, x + w] x [y, y + h] reference pixels.
    platform::GameObject& element(std::string name, float x, float y, float w, float h,
                                  platform::Transform* parent = nullptr) {
        platform::GameObject& o = world.create(std::move(name), parent ? parent : &canvas_object->transform());
        o.add_component<platform::UiRect>().place({0.0f, 0.0f}, {x, y}, {w, h}, {0.0f, 0.0f});
        return o;
    }
    // One tap (down and up at the same point) delivered by the next frame.
    void tap(float x, float y, int id = 0) {
        ui.pointer_down(id, x, y);
        ui.pointer_up(id, x, y);
        world.step();
    }

    test_support::TestWorld world;
    platform::UiSystem ui;
    platform::GameObject* canvas_object = nullptr;
    platform::Canvas* canvas = nullptr;
};
