// What the hero team popup and its strip need of subsystems that sit above the team or are not
// built yet (the notification dots, the guide, titles and their tips, talk sounds), as slots that
// start inert; start-up and tests fill them. Screens are opened through one slot too, so the
// strip's click routes can be read in tests.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/bundle.h"
#include "features/base/attr_pair.h"

namespace engine {
class GameObject;
class Transform;
}
namespace module_define {
class PBTitleDisplay;
}
namespace module_props {
class PBPropsGrid2;
}
namespace ui {
class AlertData;
}

namespace features::team {

// The dots of one team position, one dictionary per tab of the team popup, as the dot engine
// keeps them. `mStatus` is set when the record is built and not updated afterwards.
struct TeamPosStatus {
    bool mStatus = false;
    std::map<std::string, bool> mDicHeroInfos;
    std::map<int, bool> mDicEquipAndTokens;
    std::map<int, bool> mDicJewels;
    std::map<int, bool> mDicXinjis;
    std::map<int, bool> mDicAdvances;
    std::map<int, bool> mDicXiLian;
};

// The running guide's team-panel data: the position and the tab it wants shown.
struct HeroTeamPanelData {
    int teamindex = 0;
    int heroteamtype = 1;
};

// The gains of an awakening piece's recipe (ids and values above 0 are gains).
struct AwakeRecipeGain {
    int property1Id = 0;
    int property1Count = 0;
    int property2Id = 0;
    int property2Count = 0;
};

// The dot engine's flags of one equipment position of a team position.
struct EquipPartDots {
    int mIndex = 0;
    bool canWear = false;
    bool canUp = false;
    bool canEvo = false;
    bool canJl = false;
};

// What a slot row shows of the thing worn at one place of a team position, as the equipment
// feature reads it: the item (0: nothing worn), its attributes in order, whether something
// could be put on there (a free piece or keepsake, or for jewels any gem in the bag), and the
// worn bag grid (jewels pass it to the inlay popup).
struct EquipRowInfo {
    int itemId = 0;
    std::vector<base::AttrPair> attrs;
    bool canWear = false;
    std::shared_ptr<const module_props::PBPropsGrid2> grid;
};

struct TeamServices {
    // The dot engine: a position's record, and for a tab type (1 to 6) one flag per team
    // position 0 to 5 (empty for any other type).
    std::function<TeamPosStatus(int teamPos)> statusByTeam = [](int) { return TeamPosStatus{}; };
    std::function<std::vector<bool>(int type)> tabRedDot = [](int) { return std::vector<bool>{}; };
    // The per-position equipment flags of a team position (by equipment position 1 to 4), none
    // before the dot engine computed that position.
    std::function<std::optional<std::map<int, EquipPartDots>>(int teamPos)> equipIndexData = [](int) {
        return std::optional<std::map<int, EquipPartDots>>{};
    };
    // A slot row's content: `kind` 1 equipment, 2 keepsake, 3 jewel at `index` of `teamPos`;
    // 4 the awakening equipment `index` (the item id), whose attributes are its recipe's two
    // properties. Empty for anything unknown.
    std::function<EquipRowInfo(int kind, int teamPos, int index)> equipRowInfo = [](int, int, int) {
        return EquipRowInfo{};
    };
    // The guide.
    std::function<bool()> isGuiding = [] { return false; };
    std::function<std::optional<HeroTeamPanelData>()> heroTeamPanelData = [] {
        return std::optional<HeroTeamPanelData>{};
    };
    std::function<bool()> teamState = [] { return false; };
    // Titles: the icon sprite of a title (empty for 0 or an unknown title), and the tip shown
    // while the title sprite is pressed.
    std::function<std::string(int titleId)> titleSprite = [](int) { return std::string(); };
    // `self`: the player's own title; otherwise another player's.
    std::function<void(engine::GameObject&, const module_define::PBTitleDisplay&, bool self)>
        registerTitleTip = [](engine::GameObject&, const module_define::PBTitleDisplay&, bool) {};
    // A voice line by audio id.
    std::function<void(int audioId)> playTalkSound = [](int) {};
    // An index uniform in [0, count) for the random voice line.
    std::function<int(int count)> randomIndex;
    // Opens a popup by template path; the panel manager by default.
    std::function<void(const std::string& path, core::BundlePtr bundle)> showPopup;
    // Replaces the scene panel; the panel manager by default.
    std::function<void(const std::string& path, core::BundlePtr bundle)> changePanel;
    // A short toast of the text for the seconds given; the panel manager by default.
    std::function<void(const std::string& text, double seconds)> showToast;
    // Shows an alert dialog; the panel manager by default.
    std::function<void(std::shared_ptr<ui::AlertData> alert)> showAlert;
    // Plays a sound of the audio table; the audio manager by default.
    std::function<void(int audioId)> playAudio;
    // The equipment: the bag positions of what a main-team slot wears, in wear order (empty
    // for none).
    std::function<std::vector<int>(int teamPos)> wornEquipment = [](int) {
        return std::vector<int>{};
    };
    // The growth: the recipe gains of an awakening piece (none without a recipe).
    std::function<std::optional<AwakeRecipeGain>(int itemId)> awakeRecipe = [](int) {
        return std::optional<AwakeRecipeGain>{};
    };
    // A currency bar under `parent` with three cells (the home's money-cell kinds, energy 3,
    // silver 1, gold 2), shown; the answer redraws it and does nothing once the bar is gone.
    // Nothing is made (an empty answer) until the home installs the maker.
    std::function<std::function<void()>(engine::Transform* parent, std::array<int, 3> cells)> makeMoneyBar =
        [](engine::Transform*, std::array<int, 3>) { return std::function<void()>{}; };
};

TeamServices& teamServices();
void resetTeamServices();

}  // namespace features::team
