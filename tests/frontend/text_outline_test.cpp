// The outline round UI texts: it must stand out from whatever colour a text is given, the HUD's own
// colours included.

#include <gtest/gtest.h>

#include "frontend/text_outline.h"

namespace {

using platform::Vec4;

TEST(TextOutline, EveryTextColourGetsAnOutlineThatStandsOutFromIt) {
    struct Case {
        const char* name;
        Vec4 colour;
    };
    const Case cases[] = {
        {"black (the default, the money text)", Vec4(0.0f, 0.0f, 0.0f, 1.0f)},
        {"white", Vec4(1.0f, 1.0f, 1.0f, 1.0f)},
        {"mid grey, the hardest case", Vec4(0.5f, 0.5f, 0.5f, 1.0f)},
        {"pure red", Vec4(1.0f, 0.0f, 0.0f, 1.0f)},
        {"pure blue", Vec4(0.0f, 0.0f, 1.0f, 1.0f)},
        {"gold", Vec4(0.95f, 0.75f, 0.1f, 1.0f)},
        {"out of range channels", Vec4(-1.0f, 2.0f, 0.3f, 1.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec4 outline = frontend::text_outline_colour(c.colour);
        // Black and white are 21:1 apart, so the better of the two is never below sqrt(21) ~ 4.58 from
        // any colour; the near-black and near-white used keep it above 4.
        EXPECT_GT(frontend::contrast_ratio(c.colour, outline), 4.0f);
    }
}

TEST(TextOutline, OutlineFadesWithItsTextAndGrowsWithItsSize) {
    EXPECT_FLOAT_EQ(frontend::text_outline_colour(Vec4(1.0f, 1.0f, 1.0f, 0.25f)).w, 0.25f);
    EXPECT_FLOAT_EQ(frontend::text_outline_colour(Vec4(0.0f, 0.0f, 0.0f, 0.0f)).w, 0.0f);
    EXPECT_FLOAT_EQ(frontend::text_outline_width(9.0f), 1.0f);
    EXPECT_GT(frontend::text_outline_width(64.0f), frontend::text_outline_width(18.0f));
}

}  // namespace
