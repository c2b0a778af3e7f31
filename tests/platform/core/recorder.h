/*
 * Lifecycle overrides and the OFF operation funnel through note, which appends the label, a dot
 * and the callback name to a journal the test owns, so several recorders sharing one journal leave
 * a single list in the order they ran.
 */
#pragma once
// A behaviour that writes every callback it receives into a shared journal, for order tests.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace core_test {

using Journal = std::vector<std::string>;

class Recorder : public platform::Behaviour {
    BOROUGH_COMPONENT(Recorder)
public:
    Journal* journal = nullptr;
    std::string label = "r";
    int off_calls = 0;

    static void declare(auto& t) {
        t.field("label", &Recorder::label);
        t.operation("OFF", &Recorder::OFF);
    }

    void OFF() {
        ++off_calls;
        note("OFF");
    }
    void awake() override { note("awake"); }
    void on_enable() override { note("on_enable"); }
    void start() override { note("start"); }
    void fixed_update() override { note("fixed_update"); }
    void update() override { note("update"); }
    void late_update() override { note("late_update"); }
    void on_disable() override { note("on_disable"); }
    void on_destroy() override { note("on_destroy"); }

    void note(const std::string& what) {
        // With no journal set the entry is dropped, though OFF still raises its counter. The
        // recorder only borrows the pointer, so the journal must outlive it.
        if (journal) journal->push_back(label + "." + what);
    }
};

}  // namespace core_test
