// The pet detail screen ("panels/PetDetailPopup"): the pet's information (pictures, values and
// skill), feeding with the feeding resource, the attribute rerolls under at most three locks and
// the talents of its series. Opened for a team position ("teamPos"), for a pack position alone
// ("petPos": information only) or for a pet id ("petId": the soul view of a pet not owned, with
// the hero table's values and the way to the pet shop). Feeding and rerolls spend the player's
// resources and go through one pending-request guard each, released by their result, an error
// notice, a reconnect or a time-out.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/fields.h"
#include "engine/object.h"
#include "gui/label.h"
#include "core/msg_id.h"
#include "net/pending_request.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIButton;
class UITexture;
}
namespace engine {
class Texture2D;
}
namespace ui {
class ExperienceBar;
class ScrollFrame;
}
namespace module_pet {
class PBPet;
class PBMsgEnterPetXiLianRes;
}  // namespace module_pet

namespace features::wardrobe {

class PetEvoWidght;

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

    // A reroll attribute's value: a percentage in hundredths ("5%", "5.5%", "5.55%"), any other
    // attribute its integer.
    static std::string calcValue(bool isPercent, int value);
    // The skill title's prefix by skill type (1 normal, 2 skill, 3 fury); empty for any other.
    static std::string skillPrefix(int skillType);

private:
    std::vector<int> m_locks;
};

// The big pet picture's drag: on release a picture dragged past its bounds springs back to
// them over 0.2 s.
class PetDragManager : public engine::Behaviour {  // the template's component name
public:
    static constexpr double kSpringSeconds = 0.2;
    engine::Ref<engine::GameObject> mGoPet;
    float _LeftEdge = -200, _RightEdge = 200, _TopEdge = 400, _BottomEdge = 100;
    bool reTween = false;

    void start() override;
    void onEnable() override;
    // The release: the picture's position held to the bounds; true when it springs back.
    bool onRelease();
    static void describe(engine::Fields& f);

private:
    engine::Subscriptions m_subs;
};

class PetDetailPopup : public ui::PanelBase {
public:
    static constexpr int kXilianEffect = 9000001;
    static constexpr double kXilianEffectSeconds = 1.0;
    static constexpr const char* kPath = "panels/PetDetailPopup";
    static constexpr double kGuardTimeout = 15;
    static constexpr int kFeedItemSource = 33;  // the feeding resource's item for its sources
    static constexpr int kLevelUpEffect = 7000102;
    static constexpr double kLevelUpSeconds = 1.6;
    static constexpr double kAmountDelay = 0.2;
    static constexpr double kAmountSeconds = 0.8;
    static constexpr float kAmountRise = 150;
    static constexpr int kAmountDigits = 5;
    static constexpr int kFrameHeight = 780;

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
    // The pet (soul mode: the pet id's) skill: prefix and name, description and atlas icon.
    void SetSkillContent(int skillId);
    // The feed result's floating amount, critical with "BaoJi".
    void showAmount(int amount, bool critical);
    bool levelUpPlaying() const { return static_cast<bool>(m_levelUpEffect); }
    // The training tab's pages: feeding, and evolution (asking for its information once a visit).
    void onClickWeiyang();
    void onClickJinjie();
    void start() override;
    void onDestroy() override;

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override;

private:
    void close();
    void onEnterXilian(const core::BundlePtr& bundle);
    void onFeedResult(const core::BundlePtr& bundle);
    void drawFeeding();
    void drawTalent();
    void drawValues(int petId, const module_pet::PBPet* shown);
    void loadPicture(const std::string& name, std::string& loaded, gui::UITexture* target, int which);
    void showPicture(int which, std::shared_ptr<engine::Texture2D> texture);
    void playLevelUp();
    void askEvolutionInfo();
    void showTrainPage(bool evolution);
    PetEvoWidght* evoWidget() const;

    PetDetailOpen m_open;
    PetTabType m_tab = PetTabType::None;
    PetDetailRules m_rules;
    std::array<int, 3> m_lockGold{0, 0, 0};
    int m_silverCost = 0, m_goldCost = 0;
    int m_eatXinji = 100;  // the cost until the page is drawn from the cache
    bool m_enteredXilian = false;
    bool m_isGetEvoInfo = false;  // the evolution information is asked once per visit of the tab
    int m_lastLevel = -1;         // the level the feeding page last drew
    std::string m_petImage, m_bgImage, m_skillIconPath;
    std::shared_ptr<engine::Texture2D> m_pictures[2];  // the pet's and the background's
    engine::Ref<engine::GameObject> m_levelUpEffect;
    engine::Ref<ui::ScrollFrame> m_frame;
    net::PendingRequest m_eatGuard{{core::MsgID::PET_ADDEXP_NOTIFY}, kGuardTimeout, "pet feed"};
    net::PendingRequest m_xilianGuard{{core::MsgID::PET_XILIAN_RES}, kGuardTimeout, "pet reroll"};

    gui::UILabel* m_name = nullptr;
    gui::UILabel* m_level = nullptr;
    gui::UILabel* m_exp = nullptr;
    gui::UILabel* m_feedName = nullptr;
    std::array<gui::UILabel*, 5> m_values{};  // hp, attack, physical and magic defence, power
    gui::UILabel* m_skillTitle = nullptr;
    gui::UILabel* m_skillDesc = nullptr;
    gui::UITexture* m_skillIcon = nullptr;
    gui::UITexture* m_petPicture = nullptr;
    gui::UITexture* m_bgPicture = nullptr;
    ui::ExperienceBar* m_expBar = nullptr;
    engine::GameObject* m_amount = nullptr;  // the floating amount's template
    engine::GameObject* m_effectRoot = nullptr;
    engine::GameObject* m_feedPage = nullptr;
    engine::GameObject* m_evoPage = nullptr;
    engine::GameObject* m_btnWeiyang = nullptr;
    engine::GameObject* m_btnJinjie = nullptr;
    engine::GameObject* m_btnShenxing = nullptr;
    gui::UILabel* m_cost = nullptr;
    gui::UILabel* m_lockPrice = nullptr;
    gui::UILabel* m_xilianCost = nullptr;
    std::array<gui::UILabel*, 4> m_attrLabels{};
    std::array<engine::GameObject*, 4> m_attrRows{};
    std::array<engine::GameObject*, 4> m_tabs{};
    std::array<engine::GameObject*, 4> m_pages{};
    engine::GameObject* m_btnEat = nullptr;
    engine::GameObject* m_xilianPage = nullptr;
    engine::GameObject* m_btnSilver = nullptr;
    engine::GameObject* m_btnGold = nullptr;
    engine::GameObject* m_btnChange = nullptr;
    engine::GameObject* m_btnTip = nullptr;
    engine::GameObject* m_tipColor = nullptr;
    engine::GameObject* m_btnGetSoul = nullptr;
    engine::GameObject* m_btnPetShop = nullptr;
};

void registerWardrobeComponents();

}  // namespace features::wardrobe
