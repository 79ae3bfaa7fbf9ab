// What the guide reads of the features above it: the bag, equipment, keepsakes, jewels, card
// draws, souls, the support team and the music scores. The guide links none of those features;
// the executable fills these slots at start-up, and each answers "nothing" until it does.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/bundle.h"

namespace engine {
class Camera;
class GameObject;
}

namespace features::guide {

// The feature entries a jump hint enters, by the names the features register them under.
namespace guide_entry {
inline constexpr const char* Arena = "arena";
inline constexpr const char* Military = "kungfu";
inline constexpr const char* Plunder = "plunder";    // "item": the fragment's item id
inline constexpr const char* TaskList = "taskList";  // "tabIndex"
}  // namespace guide_entry

struct GuideServices {
    // Items in the bag by item id.
    std::function<int(int itemId)> bagItemCount = [](int) { return 0; };
    // Whether the bag holds an item of the item type (14: gems).
    std::function<bool(int itemType)> bagHasItemType = [](int) { return false; };
    // Whether the hero at a team index (0-based) has a jewel inlaid.
    std::function<bool(int teamIndex)> teamJewelInlaid = [](int) { return false; };
    // Whether equipment slot (1-4) of a team index is worn.
    std::function<bool(int teamIndex, int equipPos)> equipSlotFilled = [](int, int) {
        return false;
    };
    // Whether the bag holds equipment for slot (1-4) of a team index.
    std::function<bool(int teamIndex, int equipPos)> bagHasEquipFor = [](int, int) {
        return false;
    };
    // Whether the bag holds a keepsake of the slot kind that no team position wears.
    std::function<bool(int slotKind)> freeKeepsakeOfKind = [](int) { return false; };
    // The quality colour of the keepsake worn in slot (1 or 2) at a team index; none when empty.
    std::function<std::optional<int>(int teamIndex, int slot)> wornKeepsakeColour = [](int, int) {
        return std::optional<int>{};
    };
    // The equipment tools' evolution status of an equipment id (2: can evolve).
    std::function<int(int equipId)> equipEvolutionStatus = [](int) { return 0; };
    // The notification dots' stored soul-combine flag.
    std::function<bool()> soulCombineState = [] { return false; };
    // The activity notification count of an activity type (26: the free diamond draw).
    std::function<int(int activityType)> activityNotifyCount = [](int) { return 0; };
    // Whether the normal free draw is ready (time run out and free draws left).
    std::function<bool()> normalFreeDrawReady = [] { return false; };
    // Whether a support slot can take a hero.
    std::function<bool()> supportSlotAvailable = [] { return false; };
    // Whether the music score can unlock the poem.
    std::function<bool(int poemId)> poemUnlockable = [](int) { return false; };
    // The mini chat of the home screen held (hide true) or released under a key.
    std::function<void(const char* key, bool hide)> holdMiniChat = [](const char*, bool) {};
    // Whether the hero series is owned (by any owned hero).
    std::function<bool(int seriesId)> ownsHeroSeries = [](int) { return false; };
    // The battle the stage map focuses (0: none).
    std::function<int()> focusBattleId = [] { return 0; };
    // The last open stage of the normal campaign (-1: none).
    std::function<int()> lastNormalStageId = [] { return -1; };
    // Makes a screen's share button (the comic's) under `panelRoot`, its button placed at
    // `anchor`, with `hideWhileSharing` hidden while its picture is taken; the button's object,
    // or null when sharing is not on offer (the store-review build, no share targets).
    std::function<engine::GameObject*(engine::GameObject& panelRoot, engine::GameObject& anchor,
                                      std::vector<engine::GameObject*> hideWhileSharing)>
        createShareButton = [](engine::GameObject&, engine::GameObject&, std::vector<engine::GameObject*>) {
            return static_cast<engine::GameObject*>(nullptr);
        };
    // Enters a feature through its own entry (a request whose reply opens its screen).
    std::function<void(const std::string& name, core::BundlePtr bundle)> enterFeature =
        [](const std::string&, core::BundlePtr) {};
    // Asks for the common shop's goods on a page (1 to 8), which opens the shop.
    std::function<void(int index)> commonShopInfo = [](int) {};
    // Whether a battle scene is up (the first battle's skip ends it only then).
    std::function<bool()> inBattle = [] { return false; };
    // The battle scene's camera, null without a battle scene (the battle-moment guides block
    // its touches around their target).
    std::function<engine::Camera*()> battleCamera = [] { return static_cast<engine::Camera*>(nullptr); };
};

GuideServices& guideServices();
void resetGuideServices();

}  // namespace features::guide
