#include "road_screen_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/input_script.h"
#include "engine/world.h"
#include "back_key_probe.h"
#include "gallery.h"
#include "gui/toggle.h"
#include "screen_check.h"
#include "ui/framework/panel_base.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/tab_base.h"
#include "ui/widgets/tab_tool.h"
#include "ui/widgets/ui_radio_button.h"

namespace client {

namespace {

using engine::InputScriptRunner;
using Outcome = InputScriptRunner::CheckOutcome;

// The screen the player has in front of them: the top popup, else the scene panel.
struct TopScreen {
    engine::GameObject* object = nullptr;
    std::string path;
    bool popup = false;
};

TopScreen topScreen() {
    ui::PanelManager& panels = ui::PanelManager::Instance();
    const auto& entries = panels.panelDatas();
    for (size_t i = entries.size(); i-- > 0;) {
        const auto& entry = entries[i];
        if (!entry || entry == panels.sceneEntry()) continue;
        engine::GameObject* go = entry->gameObject();
        if (go && go->activeInHierarchy()) return {go, entry->path(), true};
    }
    if (const auto& scene = panels.sceneEntry(); scene && scene->gameObject() && scene->gameObject()->activeInHierarchy())
        return {scene->gameObject(), panels.GetCurrentScenePath(), false};
    return {};
}

bool holdsTab(const std::string& name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("tab") != std::string::npos;
}

// A tab: what switches the page a screen shows.
bool isTab(engine::GameObject& go) {
    if (go.getComponent<ui::UIRadioButton>() || go.getComponent<ui::TabItem>() || go.getComponent<ui::TabBase>())
        return true;
    if (auto* toggle = go.getComponent<gui::UIToggle>(); toggle && toggle->group() != 0) return true;
    if (holdsTab(go.name())) return true;
    const engine::GameObject* parent = go.parent();
    return parent && holdsTab(parent->name());
}

struct Lists {
    std::vector<ScreenException> exceptions;
    std::vector<ScreenException> open;
};

bool holds(const std::vector<ScreenException>& list, const std::string& screen, const std::string& fault) {
    return std::any_of(list.begin(), list.end(), [&](const ScreenException& e) {
        return e.screen == screen && e.fault == fault;
    });
}

class RoadCheck {
public:
    RoadCheck(RoadCheckOptions options, Lists lists) : m_options(std::move(options)), m_lists(std::move(lists)) {}

    Outcome operator()(engine::World& world, engine::GameObject* object, InputScriptRunner::CheckCause cause) {
        Outcome outcome = answer(world, object, cause);
        // The runner asks again, frame by frame, only while the answer is Wait.
        if (outcome.state != Outcome::State::Wait) m_leads.reset();
        return outcome;
    }

    std::string summary() const {
        return fmt::format("screen check in play: {} check{} ({} ms), {} screen{} ({} unsettled, {} left unchecked), {} tab{}; {} fault{}: "
                           "{} listed, {} open, {} not listed",
                           m_checks, m_checks == 1 ? "" : "s",
                           std::chrono::duration_cast<std::chrono::milliseconds>(m_spent).count(), m_screens.size(), m_screens.size() == 1 ? "" : "s",
                           m_unsettled.size(), m_gone.size(),
                           m_tabs.size(), m_tabs.size() == 1 ? "" : "s",
                           m_listed.size() + m_open.size() + m_new.size(),
                           m_listed.size() + m_open.size() + m_new.size() == 1 ? "" : "s", m_listed.size(),
                           m_open.size(), m_new.size());
    }

private:
    // Decides, once a wait, whether the found or tapped object leads to a check: the object
    // may go while its screen settles (a list's rows made anew when its data comes).
    Outcome answer(engine::World& world, engine::GameObject* object, InputScriptRunner::CheckCause cause) {
        using Cause = InputScriptRunner::CheckCause;
        // An unsettled screen's check is one this check waited for: its object led to it.
        if ((cause == Cause::Found || cause == Cause::Tapped) && !m_leads) {
            // Only a found screen (or an object on one) and a tapped tab lead to a check.
            m_leads = object && (cause == Cause::Found ? object->getComponentInParent<ui::PanelBase>() != nullptr
                                                       : isTab(*object));
        }
        if ((cause == Cause::Found || cause == Cause::Tapped) && !*m_leads) return done();
        const TopScreen top = topScreen();
        // A tab's page counts as checked once its screen is, also by a later line's check when
        // this one is not made (an alert over the screen, the screen still moving).
        if (cause == Cause::Tapped && top.object && object && m_pendingTab.empty())
            m_pendingTab = fmt::format("{} {}", top.path, shownPath(*object));
        // An alert over the screen holds the player's taps until it is answered, and the script
        // answers it: the screen under it is not checked now, but by a later line's check.
        if (!top.object || ui::PanelManager::Instance().AlertExist()) return done();
        // A screen waited for that left the top before it settled (one that closes itself, as
        // a gain popup does) was not checked by this wait: the record says so.
        if (!m_waitingOn.empty() && m_waitingOn != top.path) {
            record(fmt::format("unchecked {} | it left the top before it settled", m_waitingOn));
            m_gone.insert(m_waitingOn);
            m_waitingOn.clear();
        }
        if (cause == Cause::Found || cause == Cause::Tapped) {
            m_waitingOn = top.path;
            if (!InputScriptRunner::busyUnder(*top.object).empty()) {
                m_idleFrames = 0;
                return {Outcome::State::Wait, {}};
            }
            if (++m_idleFrames < engine::InputScript::kIdleFramesInARow) return {Outcome::State::Wait, {}};
        }
        m_idleFrames = 0;
        m_waitingOn.clear();
        if (cause == Cause::Unsettled) {
            // A screen still moving shows faults that are not there once it has settled (a
            // menu's buttons fanned out from one point, a list sliding in): it is reported, not
            // checked, with what still ran; a screen no road checks settled stays on the list of
            // unchecked screens.
            const std::string busy = InputScriptRunner::busyUnder(*top.object);
            record(fmt::format("unsettled {} | {}", top.path, busy.empty() ? "idle for too few frames in a row" : busy));
            m_unsettled.insert(top.path);
            return done();
        }
        record("screen " + top.path);
        if (!m_pendingTab.empty()) {
            if (m_pendingTab.rfind(top.path + " ", 0) == 0) {
                record("tab " + m_pendingTab);
                m_tabs.insert(m_pendingTab);
            }
            m_pendingTab.clear();
        }
        // The same screen drawn the same way shows the same faults.
        const uint64_t digest = drawnDigest(*top.object) ^ std::hash<std::string>{}(top.path);
        if (cause != Cause::Asked && !m_seen.insert(digest).second) return done();
        ++m_checks;
        m_screens.insert(top.path);
        std::vector<std::string> fresh;
        const auto started = std::chrono::steady_clock::now();
        std::vector<std::string> faults;
        for (const ScreenFault& fault : checkScreen(world, *top.object, top.popup))
            faults.push_back(fmt::format("{}: {}", kindName(fault.kind), fault.text));
        // The back key on the screen as it stands, pressed in a copy of the game (a press here
        // would close the screen the script goes on with): a screen no taker answers leaves
        // the press to the question whether to leave the game.
        if (top.object->getComponent<ui::PanelBase>()) {
            std::string problem;
            switch (probeBackKey(problem)) {
                case BackKeyAnswer::Taken: break;
                case BackKeyAnswer::AsksToLeave: faults.push_back(kBackKeyAsksToLeave); break;
                case BackKeyAnswer::Unknown: faults.push_back("back-key: " + problem); break;
            }
        }
        m_spent += std::chrono::steady_clock::now() - started;
        for (const std::string& text : faults) {
            const bool listed = holds(m_lists.exceptions, top.path, text);
            const bool open = !listed && holds(m_lists.open, top.path, text);
            const char* state = listed ? "listed" : open ? "open" : "new";
            record(fmt::format("fault {} {} | {}", state, top.path, text));
            const std::string key = top.path + " | " + text;
            if (listed) m_listed.insert(key);
            else if (open) m_open.insert(key);
            else if (m_new.insert(key).second) {
                fmt::print("screen check: {}: {}\n", top.path, text);
                fresh.push_back(text);
            }
        }
        if (fresh.empty() || m_options.goOn) return done();
        std::string what = fmt::format("{}: {}", top.path, fresh.front());
        if (fresh.size() > 1) what += fmt::format(" (and {} more)", fresh.size() - 1);
        return {Outcome::State::Fault, what + ", a fault neither the exceptions nor the open faults list"};
    }

    Outcome done() {
        m_idleFrames = 0;
        m_waitingOn.clear();
        return {Outcome::State::Done, {}};
    }

    void record(const std::string& line) {
        if (m_options.record.empty()) return;
        // One write a line, appended: the roads that run side by side share the file.
        std::ofstream out(m_options.record, std::ios::binary | std::ios::app);
        out << line + "\n";
    }

    RoadCheckOptions m_options;
    Lists m_lists;
    int64_t m_idleFrames = 0;
    // Whether the object of the check waited for leads to one (unset between waits).
    std::optional<bool> m_leads;
    // "<template> <tab>" of the last tab tapped whose screen has not been checked since.
    std::string m_pendingTab;
    std::set<uint64_t> m_seen;
    size_t m_checks = 0;
    std::chrono::steady_clock::duration m_spent{};
    // Besides the screens checked: those still moving when the runner asked for them as they
    // stood (m_unsettled), and those that left the top while a check waited for them (m_gone).
    std::set<std::string> m_screens, m_unsettled, m_gone, m_tabs, m_listed, m_open, m_new;
    // The screen the check now waiting for waits on.
    std::string m_waitingOn;
};

std::shared_ptr<RoadCheck>& installed() {
    static std::shared_ptr<RoadCheck> check;
    return check;
}

}  // namespace

bool installRoadScreenCheck(const RoadCheckOptions& options, std::string& problem) {
    Lists lists;
    if (!options.exceptions.empty() && !readScreenExceptions(options.exceptions, lists.exceptions, problem)) {
        problem = "--screen-exceptions: " + problem;
        return false;
    }
    if (!options.open.empty() && !readScreenExceptions(options.open, lists.open, problem)) {
        problem = "--screen-faults-open: " + problem;
        return false;
    }
    auto check = std::make_shared<RoadCheck>(options, std::move(lists));
    installed() = check;
    InputScriptRunner::setCheckFunction(
        [check](engine::World& world, engine::GameObject* object, InputScriptRunner::CheckCause cause) {
            return (*check)(world, object, cause);
        });
    return true;
}

std::string roadScreenCheckSummary() {
    return installed() ? installed()->summary() : std::string();
}

}  // namespace client
