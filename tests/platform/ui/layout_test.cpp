/*
 * Checks how anchors, pivots, sizes, margins and fill amounts become rectangles in screen pixels,
 * with the origin at the bottom left and y growing upwards. Most tests build a small scene under a
 * canvas, ask for an element's screen rectangle and compare it with arithmetic written out in the
 * test. Layout values are in units of a 1280 x 720 design and are multiplied by the canvas scale.
 * The list from collect() is checked as well, for its draw order and for which canvases it
 * includes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/image.h"
#include "ui_fixture.h"

using platform::ScreenRect;
using platform::UiRect;
using platform::Vec2;

namespace {

// x and y are the lower left corner. The tolerance absorbs float rounding after scaling, and the
// label tells apart failures that share this helper.
void expect_rect(const ScreenRect& r, float x, float y, float w, float h, const char* what) {
    EXPECT_NEAR(r.x, x, 1e-3f) << what;
    EXPECT_NEAR(r.y, y, 1e-3f) << what;
    EXPECT_NEAR(r.width, w, 1e-3f) << what;
    EXPECT_NEAR(r.height, h, 1e-3f) << what;
}

}  // namespace

TEST(UiLayoutTest, AnchorsPivotsAndSizesScaleWithTheScreen) {
    struct Screen {
        int width, height;
        float scale;  // min(w / 1280, h / 720)
    };
    // Same aspect at twice the size, and a wider phone where the height limits the scale.
    for (const Screen s : {Screen{1280, 720, 1.0f}, Screen{2560, 1440, 2.0f}, Screen{2400, 1080, 1.5f}}) {
        UiWorld ui(s.width, s.height);
        const float w = static_cast<float>(s.width), h = static_cast<float>(s.height), k = s.scale;
        platform::GameObject& top_right = ui.world.create("top right", &ui.canvas_object->transform());
        // Pivot (1, 1) makes the offset apply to the element's own top right corner. At 2400 x
        // 1080 with scale 1.5, x is 2400 - 30 - 300 = 2070 and y is 1080 - 15 - 75 = 990.
        top_right.add_component<UiRect>().place({1.0f, 1.0f}, {-20.0f, -10.0f}, {200.0f, 50.0f}, {1.0f, 1.0f});
        platform::GameObject& centre = ui.world.create("centre", &ui.canvas_object->transform());
        // With no pivot given, the offset moves the element's centre. At scale 1 the lower left
        // corner is (640 - 150, 360 + 100 - 30) = (490, 430).
        centre.add_component<UiRect>().place({0.5f, 0.5f}, {0.0f, 100.0f}, {300.0f, 60.0f});
        platform::GameObject& bar = ui.world.create("bar", &ui.canvas_object->transform());
        UiRect& bar_rect = bar.add_component<UiRect>();
        // The anchors differ in x, so the width is the parent's plus size_delta.x: 1280 - 40 =
        // 1240 at scale 1. They coincide in y, so there size_delta is the height itself.
        bar_rect.anchor_min = {0.0f, 0.0f};
        bar_rect.anchor_max = {1.0f, 0.0f};
        bar_rect.pivot = {0.5f, 0.0f};
        bar_rect.size_delta = {-40.0f, 30.0f};  // 20 px inset each side, 30 px high
        // The child is laid out against the nearest rectangle above it, that of "centre". At scale
        // 1 it starts at (490 + 10, 430 + 5) = (500, 435).
        platform::GameObject& group = ui.world.create("group", &centre.transform());  // no UiRect
        platform::GameObject& child = ui.element("child", 10.0f, 5.0f, 20.0f, 10.0f, &group.transform());

        expect_rect(platform::screen_rect_of(top_right), w - 20 * k - 200 * k, h - 10 * k - 50 * k, 200 * k,
                    50 * k, "pinned to the top right");
        expect_rect(platform::screen_rect_of(centre), w / 2 - 150 * k, h / 2 + 100 * k - 30 * k, 300 * k, 60 * k,
                    "centred, raised");
        expect_rect(platform::screen_rect_of(bar), 20 * k, 0, w - 40 * k, 30 * k, "stretched along the bottom");
        expect_rect(platform::screen_rect_of(child), w / 2 - 150 * k + 10 * k, h / 2 + 70 * k + 5 * k, 20 * k,
                    10 * k, "inside a group without its own rectangle");

        // The system's list agrees with the direct walk, in draw order.
        const auto& nodes = ui.ui.collect();
        // The walk goes depth first: canvas, top right, centre, group, child, bar. The group
        // counts although it has no rectangle of its own, which puts the child at index 4.
        ASSERT_EQ(nodes.size(), 6u);
        EXPECT_EQ(nodes[0].object, ui.canvas_object);
        ASSERT_EQ(nodes[4].object, &child);
        expect_rect(nodes[4].rect, platform::screen_rect_of(child).x, platform::screen_rect_of(child).y, 20 * k,
                    10 * k, "collected child");
    }
}

TEST(UiLayoutTest, SafeMarginsAndBadSceneValuesStayOnScreen) {
    UiWorld ui(2560, 1440);
    // Margins are in design units too, so at scale 2 the 40 on the left and right take 80 pixels
    // each and the 20 at the top takes 40.
    ui.canvas->safe_margins = {40.0f, 0.0f, 40.0f, 20.0f};
    platform::GameObject& full = ui.world.create("full", &ui.canvas_object->transform());
    full.add_component<UiRect>().stretch();
    expect_rect(platform::screen_rect_of(full), 80, 0, 2560 - 160, 1440 - 40, "inside the safe area");

    // NaN and out-of-range anchors from scene data are clamped, never propagated.
    UiRect& bad = ui.world.create("bad", &ui.canvas_object->transform()).add_component<UiRect>();
    bad.anchor_min = {std::nanf(""), -3.0f};
    bad.anchor_max = {4.0f, 0.5f};
    // Unclamped, the height would come out far below zero and the NaN would spread into the width.
    bad.size_delta = {std::nanf(""), -5000.0f};
    const ScreenRect r = bad.screen_rect();
    EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y));
    // Also rejects NaN, because any ordered comparison with NaN is false.
    EXPECT_GE(r.width, 0.0f);
    EXPECT_GE(r.height, 0.0f);
}

TEST(UiLayoutTest, FillAmountShrinksTheVisiblePart) {
    platform::Image image;
    const ScreenRect r{100, 50, 200, 20};
    struct Case {
        platform::FillMethod method;
        bool from_end;
        float amount;
        ScreenRect expected;
    };
    // A quarter of 200 is 50. Filling from the end keeps the right edge at 300, so x becomes 250;
    // a vertical fill keeps the lower edge. With no fill method the amount is ignored.
    const Case cases[] = {
        {platform::FillMethod::horizontal, false, 0.25f, {100, 50, 50, 20}},
        {platform::FillMethod::horizontal, true, 0.25f, {250, 50, 50, 20}},
        {platform::FillMethod::vertical, false, 0.5f, {100, 50, 200, 10}},
        {platform::FillMethod::horizontal, false, 7.0f, {100, 50, 200, 20}},         // clamped high
        {platform::FillMethod::horizontal, false, -1.0f, {100, 50, 0, 20}},          // clamped low
        {platform::FillMethod::horizontal, false, std::nanf(""), {100, 50, 0, 20}},  // a 0/0 ratio
        {platform::FillMethod::none, false, 0.1f, {100, 50, 200, 20}},
    };
    for (const Case& c : cases) {
        image.fill_method = c.method;
        image.fill_from_end = c.from_end;
        // Assigned straight to the field, past the setter, so filled_rect has to clamp the amount
        // itself.
        image.fill_amount = c.amount;
        expect_rect(image.filled_rect(r), c.expected.x, c.expected.y, c.expected.width, c.expected.height,
                    "fill");
    }
    // The setter clamps what it stores, so later reads of the field see 1 and not 2.
    image.set_fill_amount(2.0f);
    EXPECT_EQ(image.fill_amount, 1.0f);
}

// The layout follows the canvases that are switched on, also those switched on before the UI system
// was made; a canvas switched off (or its object) leaves the layout and stops taking pointers.
TEST(UiLayoutTest, OnlySwitchedOnCanvasesAreLaidOut) {
    test_support::TestWorld world;
    platform::GameObject& early = world.create("Early");
    early.add_component<platform::Canvas>();
    platform::UiSystem ui(world.engine());
    platform::GameObject& late = world.create("Late");
    auto& late_canvas = late.add_component<platform::Canvas>();
    // A higher order is drawn later, so "Late" follows "Early" in the list.
    late_canvas.sort_order = 1;

    // Neither canvas has children, so each one laid out contributes exactly one name.
    auto canvas_objects = [&] {
        std::vector<std::string> names;
        for (const platform::UiNode& node : ui.collect())
            names.push_back(node.object->name());
        return names;
    };
    EXPECT_EQ(canvas_objects(), (std::vector<std::string>{"Early", "Late"}));
    late_canvas.set_enabled(false);
    EXPECT_EQ(canvas_objects(), (std::vector<std::string>{"Early"}));
    // Here the object is switched off and its canvas component left alone, the other way for a
    // canvas to drop out of the layout.
    early.set_active(false);
    late_canvas.set_enabled(true);
    EXPECT_EQ(canvas_objects(), (std::vector<std::string>{"Late"}));
}
