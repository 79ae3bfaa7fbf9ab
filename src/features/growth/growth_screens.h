// The hero growth screens: the level-up screen with its four experience books, the training
// screen with its four attribute rows, the evolution screen and its before-and-after result
// popup. Each holds one request guard for what it spends; the hero records they show come with
// the hero notice, not with the replies.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "features/growth/growth_rules.h"
#include "features/growth/hero_portraits.h"
#include "net/pending_request.h"
#include "ui/framework/dialogs/common_select_popup.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIButton;
class UIPanel;
class UITexture;
class UILabel;
class UISprite;
class UIWidget;
}  // namespace gui
namespace ui {
class ExperienceBar;
}
namespace engine {
class Fields;
class Texture2D;
}
namespace module_hero {
class PBHero;
class PBHeroFightInfo;
class PBHeroTrainMethod;
class PBHeroTrainTimes;
class PBClientHeroTrain;
}  // namespace module_hero

namespace features::team {
class TpTeamTopHeros;
struct TeamPosStatus;
}  // namespace features::team
namespace features::growth {

// The team strip of a growth screen: the strip under "Center/Top" marks `teamPos` without
// telling anyone, and a slot the player picks later goes to `onSelect`. Null without a strip.
team::TpTeamTopHeros* bindTeamStrip(ui::PanelBase& screen, int teamPos,
                                    std::function<void(int teamPos)> onSelect);

// The strip's dots on a growth screen: each team slot's dot from the dot engine's record of
// that slot, read through `dot`; the screens draw them again on every HEROTEAM_REDDOT. Nothing
// without a strip.
void showStripDots(ui::PanelBase& screen,
                   const std::function<bool(const team::TeamPosStatus&)>& dot);
// The dot of the team panel's information view under `key` ("canUp", "canEvo").
std::function<bool(const team::TeamPosStatus&)> heroInfoDot(const std::string& key);

// The growth screens' shared scrolling frame, made under the screen's "Center": its title from
// `titleKey`, its close button running `onClose` and, where the tutorial points at it, the close
// button's guide key. The frame takes no touches of its own, so the screen's buttons on it work.
void attachScrollFrame(engine::GameObject& screen, const std::string& titleKey, std::function<void()> onClose,
                       const std::string& guideKey = {});

// The hero's title: name (the player's own, escaped, for the main heroine), "+" and the
// evolution count from 1, the level text, in the quality colour. Empty without a table row.
std::string heroTitle(int packPos, int heroId, int level);

// The picture resource a hero shows: the fashion's for the main heroine's series, else the hero
// table's; -1 without a table row.
int heroPictureResId(int heroId);

// One experience book of the level-up screen: its id, its place in the grid and the bag's count
// (worn items included), grey without books.
class ItemExpBook : public engine::Behaviour {
public:
    int mItemId = -1;
    int mIndex = -1;
    int mCurrentCount = 0;
    float mSatution = 1.0f;

    void InitData(int id, int index);
    void setCount(int count);
};

class HeroUpPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/HeroUpPopup";
    static constexpr float kToastSeconds = 0.8f;

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;

    // The four ways to use a book or leave for the item source.
    void onClickExpPill(ItemExpBook& book);
    void onLongPress(ItemExpBook& book);
    void onClickUp();
    void onClickRoleUp();

    int packPos() const { return mPackPos; }
    int currentLevel() const { return mCurrentLevel; }
    bool isMax() const { return isMax_; }
    const net::PendingRequest& useGuard() const { return m_useGuard; }
    const std::vector<engine::Ref<ItemExpBook>>& books() const { return m_books; }

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override;

private:
    void InitInfos(const core::BundlePtr& bundle);
    void setBarValue();
    void checkLevel(bool setBar);
    void onRefreshStuff();
    void setUserEffect(int index, int id);
    void use(ItemExpBook& book);
    BookUseInput useInput() const;
    void onUpgrade();
    void onFinish();
    void onRefreshTeamIndex(int teamPos);
    const module_hero::PBHero* hero() const;

    static constexpr int kLevelUpEffect = 9000000;
    static constexpr double kLevelUpEffectSeconds = 1.0;
    static constexpr double kFlySeconds = 0.2;

    int mTeamPos = 0;
    int mPackPos = -1;
    int mCurrentLevel = 0;
    bool isMax_ = false;
    bool isUpFinished = false;
    bool reqLevel = false;
    std::shared_ptr<const module_hero::PBHeroFightInfo> mGains;
    net::PendingRequest m_useGuard;

    engine::Ref<gui::UILabel> mLabelName, mLabelLvCount1, mLabelLvCount2, mLabelPower1, mLabelPower2,
        mLabelAtc1, mLabelAtcCount1, mLabelAtcCount2, mLabelEvoTip, mLabelExp;
    engine::Ref<ui::ExperienceBar> mExpBar;
    engine::Ref<gui::UIButton> mBtnUp, mBtnRoleUp;
    engine::Ref<engine::GameObject> mGoTip, mGoBookRoot, mTransEffectRoot, mTransHeroUp;
    std::vector<engine::Ref<ItemExpBook>> m_books;
    HeroPortraits m_portraits;

public:
    HeroUpPopup();
};

// One side of the evolution result: the hero before or after.
struct HeroDatas {
    bool mRole = false;
    int mHeroId = 0;
    int mHeroEvo = 0;
    int mHeroAtc = 0;
    std::string mHeroAtcType;
    int mHeroHp = 0;
    int mHerowDef = 0;
    int mHerofDef = 0;
    int mHeroPower = 0;
};

class HeroEvolutionPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/HeroEvolutionPopup";

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void onClickEvo();

    const net::PendingRequest& evoGuard() const { return m_evoGuard; }
    bool isMax() const { return isMax_; }
    bool glowShown() const;
    // The evolve button's glow.
    static constexpr int kGlowEffect = 7000101;

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override;

private:
    static constexpr int kEvolveEffect = 9000000;
    static constexpr double kEvolveSeconds = 0.8;

    void onEvoInfo(const core::BundlePtr& bundle);
    void onEvolved();
    void openResult(std::shared_ptr<HeroDatas> before, std::shared_ptr<HeroDatas> after);
    void onRefreshTeamIndex(int teamPos);
    const module_hero::PBHero* hero() const;
    int soulsOwned() const;

    int mTeamPos = 0;
    int mPackPos = -1;
    bool isMax_ = false;
    int mNeedLevel = 0;
    int mSoulId = 0;
    int mSoulNeed = 0;
    int mSilver = 0;
    std::shared_ptr<const module_hero::PBHeroFightInfo> mGains;
    std::shared_ptr<HeroDatas> mInfoData1, mInfoData2;
    net::PendingRequest m_evoGuard;

    engine::Ref<gui::UILabel> mLabelName, mLabelEvo1, mLabelEvo2, mLabelLevel, mLabelSoul, mLabelSilver,
        mLabelTalent;
    engine::Ref<gui::UIWidget> mSpriteBg;
    engine::Ref<gui::UIButton> mButtonEvo, mBtnGetSoul;
    engine::Ref<engine::GameObject> mEffectBtn, mEffectHeroEvo;
    HeroPortraits m_portraits;
    // From the result until the comparison opens: the next step's costs are not known yet.
    bool m_finishing = false;

public:
    HeroEvolutionPopup();
};

// The parts of a growth result popup that its opening moves.
struct ResultOpening {
    gui::UIWidget* background = nullptr;
    gui::UIWidget* picture = nullptr;
    gui::UIPanel* title = nullptr;
    gui::UIPanel* infos = nullptr;
    engine::Vec4 infoClip;
};

// The result popups' opening: the background widens to 270 over 0.3 s, the picture grows to
// scale 1 over 0.4 s with the back light behind it, and the title panel's clip opens to
// (0, 0, 240, 134) over 0.3 s; when that ends `backAllowed` runs and the information panel's
// clip opens to `infoClip` over 0.4 s. Without a title panel back is allowed at once and the
// information is shown opened.
void playResultOpening(const ResultOpening& parts, std::function<void()> backAllowed);

class HeroEvoFinishPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/HeroEvoFinishPopup";
    static constexpr double kOpenSeconds = 0.3;
    static constexpr int kOpenWidth = 270;
    static constexpr double kPictureSeconds = 0.4;
    static constexpr float kTitleSeconds = 0.3f;
    static constexpr engine::Vec4 kTitleClip{0, 0, 240, 134};
    static constexpr float kInfoSeconds = 0.4f;
    static constexpr engine::Vec4 kInfoClip{-320, -230, 1280, 260};

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void onClickBack();
    bool canBack() const { return mCanBack; }

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    void onDestroy() override;
    void fill(const HeroDatas& data, int side);
    bool mCanBack = false;
    bool mIsPet = false;
    engine::Ref<gui::UIWidget> mWidgetBg;
    engine::Ref<gui::UITexture> mTexHero;
    engine::Ref<gui::UIPanel> mPanelTitle, mPanelInfos;
    engine::Ref<gui::UILabel> mLabelTalent;
    engine::Ref<gui::UIButton> mBtnBack;
    std::shared_ptr<engine::Texture2D> m_picture;
};

// One attribute row of the training screen: caption, value against its cap on a bar, and the
// pending change with its arrow. A trained value that moved plays the change effect.
class HeroTrainItem : public engine::Behaviour {
public:
    static constexpr int kChangeEffect = 8100004;
    static constexpr double kChangeEffectSeconds = 1.0;

    engine::Ref<gui::UILabel> _labelPropety, _labelPropeChange, _labelExBar;
    engine::Ref<ui::ExperienceBar> _exBarProperty;
    engine::Ref<engine::GameObject> _goUpArrow, _goDownArrow;
    int mPropertyMax = 0;
    int mLastProperty = -1;

    void InitInfo(const std::string& property, int max, int cur, int change);
    void onRefreshData(int cur, int change);
    static void describe(engine::Fields& f);

private:
    void showValue(int cur, int change);
};

// The rows of the training count dialog, one per count option, for the player's VIP level.
ui::CommonSelectPopup::Rows trainTimesRows(const std::vector<module_hero::PBHeroTrainTimes>& options, int vipLevel);

class HeroTrainPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/HeroTrainPopup";

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void onCheckTrainType(int index);
    void onClickTrain();
    void onClickRepalace();
    void onSelectCallBack(int index, int times);
    void onClickChangeTimes();

    const TrainCosts& costs() const { return mCosts; }
    int trainTimes() const { return mTrainTimes; }
    const net::PendingRequest& trainGuard() const { return m_trainGuard; }
    const std::vector<engine::Ref<HeroTrainItem>>& rows() const { return mTrainItems; }

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override;

private:
    void InitStuff();
    void onRefreshTeamIndex(int teamPos);
    void InitPropety(const module_hero::PBClientHeroTrain& train);
    void RefreshPropety(const module_hero::PBClientHeroTrain& train);
    void onCheckPropety(const module_hero::PBClientHeroTrain& train);
    int stuffCount() const;
    int mHeroPos = -1;
    int mCurTimesIndex = 0;
    int mMethodIndex = -1;
    int mTrainType = -1;
    int mUseStuffCount = 0;
    int mTrainTimes = 1;
    std::vector<module_hero::PBHeroTrainMethod> mTrainMethods;
    std::vector<module_hero::PBHeroTrainTimes> mHeroTrainTimes;
    TrainCosts mCosts;
    net::PendingRequest m_trainGuard;

    engine::Ref<gui::UILabel> mLabelName, mLabelStuffCount, mLabelTrainTimes;
    std::vector<engine::Ref<HeroTrainItem>> mTrainItems;
    engine::Ref<engine::GameObject> _protoItem, _transRoot;
    std::array<engine::Ref<gui::UIButton>, 3> mBtnTypes;
    std::array<engine::Ref<engine::GameObject>, 3> mRadios;
    std::array<engine::Ref<gui::UILabel>, 3> mLabelCon1, mLabelCon2;
    HeroPortraits m_portraits{HeroPortraits::Reload::NameChanged};
    engine::Ref<gui::UIButton> mBtnTrain, mBtnRepalace, mBtnChange;

public:
    HeroTrainPopup();
};

// The growth screens' component types, and the item screens' training entry.
void registerGrowthScreens();

// The pet evolution's result: the evolution result popup in pet mode, with the pet before and
// after as the pet evolution page gives them.
void installPetEvolutionResult();

}  // namespace features::growth
