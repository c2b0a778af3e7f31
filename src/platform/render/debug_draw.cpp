/*
 * Each collect rebuilds the lines from nothing by running the registered function pointers in turn
 * over one shared buffer.
 */
#include "platform/render/debug_draw.h"

#include <algorithm>

namespace platform {

void DebugLines::add_cross(const Vec3& centre, float radius, const Vec4& colour) {
    add(centre - Vec3(radius, 0, 0), centre + Vec3(radius, 0, 0), colour);
    add(centre - Vec3(0, radius, 0), centre + Vec3(0, radius, 0), colour);
    add(centre - Vec3(0, 0, radius), centre + Vec3(0, 0, radius), colour);
}

void DebugDraw::add_source(Source source) {
    // Refusing null here is what lets collect call each pointer unchecked.
    if (source && std::find(sources_.begin(), sources_.end(), source) == sources_.end())
        sources_.push_back(source);
}

void DebugDraw::collect(Engine& engine, DebugLines& out) const {
    out.clear();
    for (Source source : sources_)
        source(engine, out);
}

}  // namespace platform
