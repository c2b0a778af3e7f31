/*
 * Feeds made-up pointer events into the UI system and checks which buttons and triggers react, in
 * which frame and in what order. A press or release is queued by position and pointer number, and
 * stepping the world delivers it to listeners and scene bindings. These record what happened in
 * counters or strings, which the tests then compare. Points are chosen against the element
 * rectangles, given as left, bottom, width and height.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "ui_fixture.h"

using platform::Button;

namespace {

// Records what the scene's bindings call, and in which phase of the frame.
class Shop : public platform::Behaviour {
    BOROUGH_COMPONENT(Shop)
public:
    std::vector<std::string> calls;
    int updates = 0;
    // Storing the update count with the call shows whether it ran before or after the updates of
    // its frame.
    void buy(const std::string& item) { calls.push_back("buy " + item + " after " + std::to_string(updates)); }
    void close() { calls.push_back("close"); }
    void update() override { ++updates; }
    // Bindings look operations up by these strings and not by the C++ names, so "Buy" reaches
    // buy().
    static void declare(auto& t) {
        t.operation("Buy", &Shop::buy);
        t.operation("close", &Shop::close);
    }
};

}  // namespace

TEST(UiPointerTest, ATapClicksOnceBeforeTheUpdatesAndBindingsRunFirst) {
    UiWorld ui;
    Shop& shop = ui.world.create("shop").add_component<Shop>();
    Button& button = ui.element("buy", 100, 100, 200, 80).add_component<Button>();
    // The argument is wrapped in std::string so that its kind matches the parameter of buy().
    button.on_click.push_back(platform::SceneBinding::call(shop, "Buy", std::string("Pistol")));
    std::vector<std::string> order;
    button.add_click_listener([&] { order.push_back("listener after " + std::to_string(shop.updates)); });
    // Brings the update count to 2. A click delivered after its frame's update would record a
    // higher number than the expected "after 2".
    ui.world.step(2);

    ui.tap(150, 120);
    ASSERT_EQ(shop.calls, std::vector<std::string>{"buy Pistol after 2"});
    EXPECT_EQ(order, std::vector<std::string>{"listener after 2"});
    ui.world.step(5);  // nothing repeats
    EXPECT_EQ(shop.calls.size(), 1u);
    EXPECT_EQ(order.size(), 1u);
}

TEST(UiPointerTest, OnlyADownAndUpOverAnInteractableButtonClicks) {
    struct Case {
        const char* name;
        bool interactable;
        platform::Vec2 down, up;
        int clicks;
    };
    // The button covers x 100 to 300 and y 100 to 180, so (150, 120) is inside it and (600, 500)
    // is outside.
    const Case cases[] = {
        {"tap inside", true, {150, 120}, {150, 120}, 1},
        {"not interactable", false, {150, 120}, {150, 120}, 0},
        {"slid off before lifting", true, {150, 120}, {600, 500}, 0},
        {"went down elsewhere, lifted inside", true, {600, 500}, {150, 120}, 0},
    };
    for (const Case& c : cases) {
        // A new world for each case keeps a press left over from one case out of the next.
        UiWorld ui;
        Button& button = ui.element("b", 100, 100, 200, 80).add_component<Button>();
        button.set_interactable(c.interactable);
        int clicks = 0;
        button.add_click_listener([&] { ++clicks; });
        ui.ui.pointer_down(0, c.down.x, c.down.y);
        // Stepping here puts the press and the release in separate frames.
        ui.world.step();
        ui.ui.pointer_move(0, c.up.x, c.up.y);
        ui.ui.pointer_up(0, c.up.x, c.up.y);
        ui.world.step();
        EXPECT_EQ(clicks, c.clicks) << c.name;
    }
}

TEST(UiPointerTest, TheTopmostElementWinsAndPanelsBlockWhatIsBeneath) {
    UiWorld ui;
    Button& below = ui.element("below", 100, 100, 200, 80).add_component<Button>();
    Button& above = ui.element("above", 150, 100, 200, 80).add_component<Button>();  // later sibling: on top
    int below_clicks = 0, above_clicks = 0;
    below.add_click_listener([&] { ++below_clicks; });
    above.add_click_listener([&] { ++above_clicks; });

    // "below" spans x 100 to 300 and "above" 150 to 350, so x = 200 hits both while x = 120 hits
    // only the first.
    ui.tap(200, 120);  // overlap
    ui.tap(120, 120);  // below only
    EXPECT_EQ(above_clicks, 1);
    EXPECT_EQ(below_clicks, 1);

    // A panel background shown over both takes the tap; hidden again, the buttons work.
    platform::GameObject& panel = ui.element("panel", 0, 0, 1280, 720);
    // An image is enough to stop the pointer, even with no button or listener on the panel. As the
    // latest sibling it lies on top of both buttons.
    panel.add_component<platform::Image>();
    ui.tap(200, 120);
    EXPECT_EQ(above_clicks, 1);
    panel.set_active(false);
    ui.tap(200, 120);
    EXPECT_EQ(above_clicks, 2);

    // A higher-sorted canvas is above a later one in the scene.
    platform::GameObject& overlay = ui.world.create("overlay");
    overlay.add_component<platform::Canvas>().sort_order = 5;
    ui.world.create("late canvas").add_component<platform::Canvas>();
    // Covers the tapped point (200, 120) as well, so only the canvas order decides between this
    // button and "above", whose count has to stay at 2.
    Button& top = ui.element("top", 100, 100, 300, 80, &overlay.transform()).add_component<Button>();
    int top_clicks = 0;
    top.add_click_listener([&] { ++top_clicks; });
    ui.tap(200, 120);
    EXPECT_EQ(top_clicks, 1);
    EXPECT_EQ(above_clicks, 2);
}

TEST(UiPointerTest, ListenersCanBeRemovedEvenFromInsideAClick) {
    UiWorld ui;
    Button& button = ui.element("b", 100, 100, 200, 80).add_component<Button>();
    int first = 0, second = 0, added = 0;
    // Declared ahead of the first listener, which captures it by reference; the real id is filled
    // in below, before any tap.
    platform::ListenerId second_id = 0;
    button.add_click_listener([&] {
        ++first;
        // On the second tap this id has already been removed, so removing it again must do no
        // harm.
        button.remove_click_listener(second_id);
        button.add_click_listener([&] { ++added; });
    });
    second_id = button.add_click_listener([&] { ++second; });
    ui.tap(150, 120);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);  // removed before its turn
    EXPECT_EQ(added, 0);   // added during the click: runs from the next one
    // The listener added by the first tap runs now, while the first listener adds another one.
    // That leaves three registered, yet added is only 1.
    ui.tap(150, 120);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(added, 1);
    button.remove_all_click_listeners();
    EXPECT_EQ(button.click_listener_count(), 0u);
}

TEST(UiPointerTest, BadBindingsAreLoggedAndSkipped) {
    UiWorld ui;
    Shop& shop = ui.world.create("shop").add_component<Shop>();
    Button& button = ui.element("buy", 100, 100, 200, 80).add_component<Button>();
    // Both bad bindings come before the good one, so the call to "close" proves that a failure
    // does not end the list.
    button.on_click.push_back(platform::SceneBinding::call(shop, "Sell", std::string("Pistol")));
    button.on_click.push_back(platform::SceneBinding::call(shop, "Buy", 3));  // wrong argument kind
    button.on_click.push_back(platform::SceneBinding::call(shop, "close"));
    ui.tap(150, 120);
    EXPECT_EQ(shop.calls, std::vector<std::string>{"close"});
    EXPECT_TRUE(ui.world.log().contains("Shop has no operation \"Sell\""));
    EXPECT_TRUE(ui.world.log().contains("\"Buy\" of Shop takes another kind of argument"));
}

TEST(UiPointerTest, PointerDownAndUpReachTriggersWhileHeld) {
    UiWorld ui;
    platform::PointerTrigger& fire = ui.element("fire", 100, 100, 80, 80).add_component<platform::PointerTrigger>();
    std::vector<std::string> events;
    fire.add_down_listener([&] { events.push_back("down"); });
    fire.add_up_listener([&] { events.push_back("up"); });
    ui.ui.pointer_down(3, 120, 120);
    // Three frames with the finger held must still give a single "down", not one per frame.
    ui.world.step(3);
    EXPECT_EQ(events, std::vector<std::string>{"down"});
    // The release goes to the trigger that took the press, wherever the finger is. A button click
    // differs: it also needs the release to be over the button.
    ui.ui.pointer_up(3, 900, 600);  // lifted elsewhere: still the up of that press
    ui.world.step();
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));
}
