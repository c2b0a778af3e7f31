#pragma once
// The ring drawn round every UI text so it reads on any background: a text lighter than mid-grey gets
// a near-black outline, a darker one a near-white outline, whichever of the two contrasts more with the
// text's own colour (relative luminance of sRGB, as contrast ratios are usually measured). The outline
// keeps the text's alpha, so a faded text fades with its outline.

#include "platform/math/types.h"

namespace frontend {

// 1 (no contrast) to 21 (black on white), from two colours' relative luminances; alpha is ignored.
float contrast_ratio(const platform::Vec4& a, const platform::Vec4& b);

platform::Vec4 text_outline_colour(const platform::Vec4& text_colour);

// Outline thickness in screen pixels for a font drawn `font_size_px` tall: one pixel for small texts,
// growing with the size so large titles keep a visible rim.
float text_outline_width(float font_size_px);

}  // namespace frontend
