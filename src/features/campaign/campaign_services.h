// What the campaign needs of subsystems that are not built yet or live beside it (the guide and
// story, talk sounds, the alert with its modes), as slots that start inert; the start-up and
// tests fill them. Each slot names the service it stands for.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}

namespace features::campaign {

// Refreshes the task icon that the button carries (the badge shows while a role task waits to
// be claimed); nothing for a missing button or a button without the icon.
void refreshTaskButtonBadge(engine::GameObject* taskButton);

// The guide's forced first screen after login.
struct ForcedPanel {
    int forceToPanel = 0;
    std::string param;
};

// A paid or plain confirmation; `noQueue` is the alert mode `none`: a second alert while one is
// shown is refused instead of queued.
struct CampaignAlert {
    std::string title;
    std::string content;
    std::function<void()> onOk;
    std::function<void()> onCancel;
    bool noQueue = false;
    // Button captions other than the alert's own (already localized).
    std::optional<std::string> okLabel;
    std::optional<std::string> cancelLabel;
};

struct CampaignServices {
    // The guide: the first pending guide with a forced screen, once per login.
    std::function<std::optional<ForcedPanel>()> forcedPanel = [] {
        return std::optional<ForcedPanel>{};
    };
    std::function<bool()> guideRunning = [] { return false; };
    std::function<bool()> guideJumping = [] { return false; };
    // The trigger type of the running guide (0 when none runs).
    std::function<int()> guideTriggerType = [] { return 0; };
    // A one-shot sound by resource path.
    std::function<void(const std::string& path)> playSound = [](const std::string&) {};
    // Sounds by name (a stage's talk sound is its id in decimal).
    std::function<void(const std::string& name)> playTalkSound = [](const std::string&) {};
    std::function<void(const std::string& path)> playMusic = [](const std::string&) {};
    // An entry of the audio table, played as its kind says (music, voice or sound).
    std::function<void(int audioId)> playAudio = [](int) {};
    // An alert with OK and Cancel; false when refused (another alert with mode none is shown).
    std::function<bool(const CampaignAlert& alert)> showAlert = [](const CampaignAlert&) {
        return false;
    };
    // A toast of a text that is already localized.
    std::function<void(const std::string& text)> showToast = [](const std::string&) {};
    // The popup that tells the player the level a stage opens at (the role-growth screens').
    std::function<void(int unlockLevel)> showLevelPopup = [](int) {};
    // The bag: how many of an item the player holds, equipped ones included.
    std::function<int(int itemId)> itemCount = [](int) { return 0; };
    // The add-energy flow of the player state (an energy item, else the energy purchase).
    std::function<void()> addEnergy = [] {};
    // The currency bar of the home screen's parts: creates a bar under the parent with three
    // cells (1 silver, 2 gold, 3 energy, as the bar's kinds), shows it and gives its redraw;
    // an empty redraw when no bar was made. The home screen's install fills it.
    using MoneyBarRedraw = std::function<void()>;
    std::function<MoneyBarRedraw(engine::Transform* parent, std::array<int, 3> cells)>
        makeMoneyBar = [](engine::Transform*, std::array<int, 3>) { return MoneyBarRedraw{}; };
    // The task button's badge (the task feature's icon): refreshed when the chapter map starts
    // and on TASK_ICON_REFRESH.
    std::function<void(engine::GameObject* taskButton)> refreshTaskBadge = refreshTaskButtonBadge;
    // The localized text of a key (the key itself without a table).
    std::function<std::string(const std::string& key)> text = [](const std::string& key) {
        return key;
    };
    // The localized text of a key with {0}, {1}, ... filled in (without a table: the key and
    // the values, separated by spaces).
    std::function<std::string(const std::string& key, const std::vector<std::string>& values)>
        textWith = [](const std::string& key, const std::vector<std::string>& values) {
            std::string out = key;
            for (const std::string& v : values) out += " " + v;
            return out;
        };
};

CampaignServices& campaignServices();
void resetCampaignServices();
// Points the alert, toast and text slots at the panel manager, the network client's toast and
// the text table.
void installCampaignServices();

}  // namespace features::campaign
