// Shared helpers of the object-model tests: a fresh world per test, a log capture, and
// components that write what the engine called into a journal.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace enginetest {

// Gives each test a fresh world and a written record of what the engine called in it. A Recorder
// turns each hook it overrides into one text entry and appends it to a Journal that it holds by
// reference, so several recorders can share one journal and their calls interleave in real order.
// Tests then compare the whole sequence or count single entries. WorldTest owns the log, the
// journal and the world, and resets the layers around every test.
struct Journal {
    std::vector<std::string> entries;
    void add(std::string entry) { entries.push_back(std::move(entry)); }
    void clear() { entries.clear(); }
    // Matches whole entries, so "a.update" does not count "a.updateDone".
    int count(const std::string& entry) const {
        int n = 0;
        for (const auto& e : entries) n += e == entry ? 1 : 0;
        return n;
    }
    std::string joined() const {
        std::string out;
        for (const auto& e : entries) out += (out.empty() ? "" : " ") + e;
        return out;
    }
};

// Journals every life-cycle hook as "<tag>.<hook>"; optional actions run inside update and
// lateUpdate.
class Recorder : public engine::Behaviour {
public:
    Recorder(Journal& journal, std::string tag) : m_journal(journal), m_tag(std::move(tag)) {}

    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    // The note comes before the action, so whatever the action triggers is journalled after this
    // update.
    void update() override {
        note("update");
        if (onUpdate) onUpdate();
    }
    void lateUpdate() override {
        note("lateUpdate");
        if (onLateUpdate) onLateUpdate();
    }
    void fixedUpdate() override { note("fixedUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
    void onApplicationPause(bool paused) override { note(paused ? "pause" : "resume"); }
    void onApplicationQuit() override { note("quit"); }
    void onClick() override { note("onClick"); }
    void onPress(bool pressed) override { note(pressed ? "onPress(true)" : "onPress(false)"); }
    void onReadyToDestroy() override { note("onReadyToDestroy"); }
    // Only a bool argument shows in the entry, as "a.name(true)"; with another type the name
    // stands alone.
    void onMessage(std::string_view name, const engine::MessageArg& arg) override {
        std::string text = m_tag + "." + std::string(name);
        if (const bool* b = std::get_if<bool>(&arg)) text += *b ? "(true)" : "(false)";
        m_journal.add(text);
    }

    std::function<void()> onUpdate;
    std::function<void()> onLateUpdate;
    const std::string& tag() const { return m_tag; }

private:
    void note(const char* hook) { m_journal.add(m_tag + "." + hook); }
    // Held by reference: the journal must outlive the recorder.
    Journal& m_journal;
    std::string m_tag;
};

class WorldTest : public ::testing::Test {
protected:
    WorldTest() { engine::Layers::reset(); }
    // Runs before the members are destroyed, so the world is torn down with the layers already
    // reset.
    ~WorldTest() override { engine::Layers::reset(); }

    // Declared before the world: its teardown still writes to both.
    engine::LogCapture log;
    Journal journal;
    engine::World world;
};

}  // namespace enginetest
