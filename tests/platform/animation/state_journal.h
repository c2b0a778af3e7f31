#pragma once
// A state behaviour that writes its enter / exit calls into a journal the test owns.

#include <string>

#include "animation_fixtures.h"
#include "platform/animation/state_behaviour.h"

namespace animation_test {

inline Journal* g_state_journal = nullptr;

class JournalState : public platform::StateBehaviour {
public:
    void on_state_enter(platform::Animator& animator, int layer) override { note("enter", animator, layer); }
    void on_state_exit(platform::Animator& animator, int layer) override { note("exit", animator, layer); }

private:
    static void note(const char* what, platform::Animator& animator, int layer) {
        if (!g_state_journal) return;
        g_state_journal->push_back(std::string(what) + " " + std::string(animator.current_state(layer).name));
    }
};

// Registers the behaviour and points it at `journal` for the life of the object.
class StateJournalScope {
public:
    explicit StateJournalScope(Journal& journal) {
        platform::register_state_behaviour<JournalState>("journal_state");
        g_state_journal = &journal;
    }
    ~StateJournalScope() { g_state_journal = nullptr; }
};

}  // namespace animation_test
