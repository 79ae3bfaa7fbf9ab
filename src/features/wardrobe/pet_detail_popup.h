// The pet detail screen ("panels/PetDetailPopup"): the pet's information, feeding with the
// feeding resource and the attribute rerolls under at most three locks. Opened for a team
// position ("teamPos"), for a pack position alone ("petPos": information only) or for a pet id
// ("petId": the soul view, information only). Feeding and rerolls spend the player's resources
// and go through one pending-request guard each, released by their result, an error notice, a
// reconnect or a time-out.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/object.h"
#include "gui/label.h"
#include "core/msg_id.h"
#include "net/pending_request.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIButton;
}
namespace module_pet {
class PBPet;
class PBMsgEnterPetXiLianRes;
}  // namespace module_pet

namespace features {

enum class PetTabType : int { None = -1, PetInfo = 0, PetTrain = 1, PetXilian = 2, PetTalent = 3 };

// What the bundle asks for, decoded once.
struct PetDetailOpen {
    int teamPos = -1;
    int petPos = -1;
    int petId = 0;  // the soul view: a pet the player does not own yet
    bool isJinJie = false;
    // Only the information tab shows (no team position, or the soul view).
    bool infoOnly() const { return petId > 0 || teamPos < 0; }
};

// The screen's rules, apart from its widgets.
class PetDetailRules {
public:
    static constexpr int kMaxLocks = 3;
    static constexpr int kAttrCount = 4;
    static constexpr const char* kRed = "[ff0000]";
    static constexpr const char* kGreen = "[007a0c]";

    // The feed cost label: red below the cost, green otherwise.
    static std::string costText(int held, int cost);
    // Locks in locking order. Locking a fourth is refused (false); unlocking keeps the order.
    bool toggleLock(int index);
    const std::vector<int>& locks() const { return m_locks; }
    bool isLocked(int index) const;
    // The gold the locks add to a reroll: 0, then the entry reply's lock1..lock3.
    int lockPrice(const std::array<int, 3>& lockGold) const;

private:
    std::vector<int> m_locks;
};

class PetDetailPopup : public ui::PanelBase {
public:
    static constexpr int kXilianEffect = 9000001;
    static constexpr double kXilianEffectSeconds = 1.0;
    static constexpr const char* kPath = "panels/PetDetailPopup";
    static constexpr double kGuardTimeout = 15;
    static constexpr int kFeedItemSource = 33;  // the feeding resource's item for its sources

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void SetTabIndex(PetTabType index, bool force = false);
    PetTabType tab() const { return m_tab; }
    const PetDetailOpen& opened() const { return m_open; }
    const PetDetailRules& rules() const { return m_rules; }
    // The pet shown: the team position's, else the pack position's; null with a log line.
    const module_pet::PBPet* pet() const;
    void onEat();
    void onXilian(int type);
    void onXilianAttrSelect(int index);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override;

private:
    void close();
    void onEnterXilian(const core::BundlePtr& bundle);

    PetDetailOpen m_open;
    PetTabType m_tab = PetTabType::None;
    PetDetailRules m_rules;
    std::array<int, 3> m_lockGold{0, 0, 0};
    int m_silverCost = 0, m_goldCost = 0;
    int m_eatXinji = 100;  // the cost until the page is drawn from the cache
    bool m_enteredXilian = false;
    bool m_isGetEvoInfo = false;  // the evolution information is asked once per visit of the tab
    net::PendingRequest m_eatGuard{{core::MsgID::PET_ADDEXP_NOTIFY}, kGuardTimeout, "pet feed"};
    net::PendingRequest m_xilianGuard{{core::MsgID::PET_XILIAN_RES}, kGuardTimeout, "pet reroll"};

    gui::UILabel* m_name = nullptr;
    gui::UILabel* m_level = nullptr;
    gui::UILabel* m_exp = nullptr;
    gui::UILabel* m_fight = nullptr;
    gui::UILabel* m_cost = nullptr;
    gui::UILabel* m_lockPrice = nullptr;
    gui::UILabel* m_xilianCost = nullptr;
    std::array<gui::UILabel*, 4> m_attrLabels{};
    std::array<engine::GameObject*, 4> m_attrRows{};
    std::array<engine::GameObject*, 3> m_tabs{};
    std::array<engine::GameObject*, 3> m_pages{};
    engine::GameObject* m_btnEat = nullptr;
    engine::GameObject* m_xilianPage = nullptr;
    engine::GameObject* m_btnSilver = nullptr;
    engine::GameObject* m_btnGold = nullptr;
    engine::GameObject* m_btnChange = nullptr;
    engine::GameObject* m_btnClose = nullptr;
};

void registerWardrobeComponents();

}  // namespace features
