// What the tutorial guide hears from the keyed buttons and tabs: whether a guide runs, which
// button keys became ready, and when a screen's shown tab changed. The guide installs its own
// listener at start-up; until then the inert default hears nothing and reports no guide.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ui {

class GuideKeyListener {
public:
    virtual ~GuideKeyListener() = default;
    virtual bool isGuideRunning() const { return false; }
    virtual void iskeyReady(const std::string& /*key*/) {}  // the name other code uses
    virtual void CheckCurrentPanel() {}

    // The installed listener (the inert default when none is).
    static GuideKeyListener& current();
    // Null goes back to the inert default.
    static void install(std::shared_ptr<GuideKeyListener> listener);
};

// Records what it hears, for tests; `running` says whether a guide runs.
class RecordingGuideKeyListener : public GuideKeyListener {
public:
    bool running = true;
    std::vector<std::string> readyKeys;
    int panelChecks = 0;

    bool isGuideRunning() const override { return running; }
    void iskeyReady(const std::string& key) override { readyKeys.push_back(key); }
    void CheckCurrentPanel() override { ++panelChecks; }
};

}  // namespace ui
