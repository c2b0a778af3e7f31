#pragma once
// Debug pictures drawn over the scene by the window's line view (F2): any subsystem can supply one as a
// source that adds lines on request, so the window draws waypoint paths, and later navigation paths or
// sensors, without knowing the classes behind them. Nothing is collected while the view is off.

#include <span>
#include <vector>

#include "platform/math/types.h"

namespace platform {

class Engine;

struct DebugLine {
    Vec3 from{0.0f};
    Vec3 to{0.0f};
    Vec4 colour{1.0f};
};

// A frame's lines; the storage is kept between frames.
class DebugLines {
public:
    void clear() { lines_.clear(); }
    void add(const Vec3& from, const Vec3& to, const Vec4& colour) { lines_.push_back({from, to, colour}); }
    // Three short lines through `centre`, `radius` each way: a marker that reads from any side.
    void add_cross(const Vec3& centre, float radius, const Vec4& colour);
    std::span<const DebugLine> lines() const { return lines_; }

private:
    std::vector<DebugLine> lines_;
};

class DebugDraw {
public:
    // Adds the lines of what the engine's current scene holds.
    using Source = void (*)(Engine& engine, DebugLines& out);

    // A source is asked once per collect, in the order added; adding one twice is ignored.
    void add_source(Source source);
    // Clears `out`, then lets every source add its lines.
    void collect(Engine& engine, DebugLines& out) const;

private:
    std::vector<Source> sources_;
};

}  // namespace platform
