// The player's own bonds: the master hero, the partner soul, the cost, a drawn name, creation
// and the confirmation of a pending replacement, with the master's four bond slots. The
// selection lists are shown by DefineHeroSelectPopup; results arrive as HERODEFINEJOINNOTIFY.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <functional>

#include "core/msg_id.h"
#include "net/pending_request.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_card_luck.pb.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UILabel;
}

namespace features::team {

class DefineItemCards;
class DefineJoinCards;
class DefineJoinMasterCard;
class DefineJoinTips;

class DefineJoinPanel : public ui::PanelBase {  // the component's template name
public:
    static constexpr const char* kPath = "panels/DefineJoinPanel";
    static constexpr const char* kSelectPopup = "panels/DefineHeroSelectPopup";
    static constexpr const char* kFinishPopup = "panels/CreateJoinFinishPopup";
    static constexpr double TOASTTIPTIME = 0.8;
    static constexpr int kDefaultCostItem = 20856;
    static constexpr int kSwapEffect = 9000000;  // of the UI effect table
    static constexpr int kSwapSound = 8087;
    static constexpr double mEffectTime = 0.8;
    static constexpr double mDelayTime = 0.2;
    static constexpr const char* kIntroducePopup = "panels/SevenDayNoticePopup";

    // A bond's gain: "name +value", or with its maximum beside it.
    static std::string propertyText(const module_card_luck::PBCardLuck& luck, bool withMax);
    // The name of the first hero of the bond's series in its quality colour; empty without one.
    static std::string heroNameText(const module_card_luck::PBCardLuck& luck);

    // Shown state, read by the screen's own drawing and by tests.
    int mMasterHeroId = -1;
    int mMasterPos = -1;
    int mMasterSoulId = 0;  // the soul of the first hero of the master's series
    int mSoulId = -1;
    int mSoulNeed = 0;
    int mCostItem = kDefaultCostItem;
    int mCostNum = 0;
    std::array<int, 4> mSlotHeroes{-1, -1, -1, -1};
    std::array<bool, 4> mJoinActives{};
    int mIndex = -1;
    std::vector<std::string> mJoinNames;
    std::shared_ptr<module_card_luck::PBCardLuckInfo> mCardInfos;
    // One creation or replacement at a time: freed by the result message or an error notice.
    net::PendingRequest mPending{{core::MsgID::HERODEFINEJOINNOTIFY}, 0, "define join"};

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    // Changes to the plain background scene and hides the home bars before the screen fills.
    void onEnable() override;

    void showMaster(int heroPos);
    void onClickMaster();
    void onClickSoul();
    void onSoulChosen(int soulId);
    void drawName();
    void onClickCreate();
    void onClickReplace();
    void onJoinResult(const core::BundlePtr& bundle);
    // Holding a bond slot (1 to 4) shows its bond in the tips; releasing hides them.
    void onPressSlot(int slot, bool pressed);
    void onClickIntroduce();

    // The card widgets (inspection).
    engine::Ref<DefineJoinMasterCard> mMasterCard;
    std::array<engine::Ref<DefineJoinCards>, 4> mSlotCards;
    engine::Ref<DefineJoinCards> mChangeLeft, mChangeRight;
    engine::Ref<DefineItemCards> mSoulCard, mCostCard;
    engine::Ref<DefineJoinTips> mTips;

    // The candidates the selection popup lists, filtered and ordered.
    std::vector<module_hero::PBHero> masterCandidates() const;
    std::vector<module_props::PBPropsGrid2> soulCandidates() const;

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    void showSlots();
    void showCost();
    void showSoul();
    void playSwapEffects();
    void playEffect(const engine::Ref<DefineJoinCards>& card);
    bool m_sceneReady = false;

    gui::UILabel* m_masterName = nullptr;
    gui::UILabel* m_soulName = nullptr;
    gui::UILabel* m_costName = nullptr;
    gui::UILabel* m_joinName = nullptr;
    gui::UILabel* m_leftProperty = nullptr;
    gui::UILabel* m_rightProperty = nullptr;
};

// The list of master heroes or partner souls the bond screen hands over, one row each, 135
// apart; a tap on a row calls the callback once with the row's pair and closes the popup.
class DefineHeroSeletPopup : public ui::PanelBase {  // spelled as the screens name it
public:
    static constexpr const char* kPath = "panels/DefineHeroSelectPopup";
    static constexpr float DISHEIGHT = 135;
    enum selectType { None = 0, Hero = 1, Soul = 2 };
    using onSelectDeleteBack = std::function<void(int Id, int parm)>;

    struct Row {
        int mItemId = 0;
        int mItemParm = 0;
        engine::Ref<engine::GameObject> go;
    };

    selectType mType = None;
    std::vector<Row> mSelectItems;

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void select(size_t row);

protected:
    void bindWidgets() override;

private:
    void setItem(Row& row, int itemId, int parm);

    onSelectDeleteBack m_onSelect;
    gui::UILabel* m_title = nullptr;
    engine::GameObject* m_content = nullptr;
    engine::GameObject* m_proto = nullptr;
    engine::GameObject* m_close = nullptr;
};

}  // namespace features::team
