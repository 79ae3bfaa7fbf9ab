// The holiday camp screen ("panels/christmas/ChristmasPanel") of whichever of the two camp
// events is open, over the plain background scene: the event's title, tip, open window,
// background and explanation, snow during the snowman event, the camp choice (two cards from
// the event's definition) while the player has no camp, else the activity page with both
// camps' progress, the player's totals and ranks, the loop and its count-down, the centre object
// and the finished cover. Close and back always lead home (with the quit request), also when
// the open event's definition is missing.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/mono_base.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "engine/subscription.h"
#include "net/pending_request.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UILabel;
class UIProgressBar;
class UISprite;
class UITexture;
}  // namespace gui
namespace engine {
class Animation;
}
namespace features::activities::active::proto {
struct Campitem;
struct FaceItem;
struct Gain;
struct SelectItem;
}  // namespace features::activities::active::proto

namespace features::events {
struct HolidayEvent;
class ActiveRankList;
class SnowmanPropPanel;
class StateDesTip;
class buffItem;
struct HolidayCampBuff;

// One camp on the activity page: its faces, progress bar, percent and buff icons; the value a
// prop moved it by, and a face that reacts to props for a few seconds. Holding the bar or a buff
// icon reports the camp to the press callback, which shows the camp's state tip.
class ChritmasCampItem : public core::MonoBase {
public:
    enum class FaceType { Normal = 0, Unhappy = 1, Happy = 2 };
    // The camp ids as the page numbers its sides.
    enum class CampType { None = 0, CampOne = 1, CampTwo = 2 };
    using PressCallback = std::function<void(int32_t campId, bool pressed)>;
    static constexpr float kBuffStep = 50;
    static constexpr double kFaceLockSeconds = 5;
    static constexpr int kValueSound = 8086;
    static constexpr const char* kValuePopup = "panels/ValueUpEffectPopup";

    PressCallback OnPressCallback;
    engine::Ref<gui::UILabel> mPercent;
    engine::Ref<engine::GameObject> mFace, mBuffProto, mBuffRoot;
    engine::Ref<gui::UITexture> mBgImage, mFlagImage;
    engine::Ref<gui::UISprite> mBarImage;
    engine::Ref<gui::UIProgressBar> mProcessBar;

    void start() override;
    void InitUI(const activities::active::proto::SelectItem* item, int32_t type);
    void SetFaceData(const std::vector<activities::active::proto::FaceItem>& list);
    void ChangeFace(FaceType type);
    void InitData(const activities::active::proto::Campitem* data);
    void RefreshSnowmanData();
    void CreatBuffList(const std::vector<HolidayCampBuff>* list);
    void HandleMessage(int32_t msgID, const core::BundlePtr& bundle);
    // "x,y" as (x, y, 0); zero for anything else.
    static engine::Vec3 GetTheFacePos(const std::string& data);
    void OnPressProcessBar(bool isPress);

    int32_t campType() const { return static_cast<int32_t>(mCampType); }
    FaceType face() const { return mFaceShown; }
    bool faceLocked() const { return face_Lock; }
    const std::map<int32_t, engine::Ref<buffItem>>& buffs() const { return mBuffDict; }
    engine::GameObject* faceObject(FaceType type) const;
    static void describe(engine::Fields& f);

private:
    std::map<int32_t, engine::Ref<buffItem>> mBuffDict;
    std::map<FaceType, engine::Ref<engine::GameObject>> mFaceDic;
    CampType mCampType = CampType::None;
    FaceType mFaceShown = FaceType::Normal;
    bool face_Lock = false;
    engine::Subscriptions m_subs;
};

// One camp's card on the choice page: its name, hero picture, and the gain and suggestion marks
// on the suggested camp. A tap reports the camp to the page's callback.
class ChristmasSelectItem : public core::MonoBase {
public:
    using ClickCallback = std::function<void(int32_t campId, const std::string& name)>;
    engine::Ref<gui::UILabel> mItemName, mGainLabel;
    engine::Ref<gui::UITexture> mHeroImage;
    engine::Ref<engine::GameObject> mGain, mSurgest;
    int32_t ItemId = 0;
    ClickCallback OnClick;

    void start() override;
    void SetData(const activities::active::proto::SelectItem* item,
                 const activities::active::proto::Gain* gain, bool is_surggest);
    void OnClickItem();
    static void describe(engine::Fields& f);

private:
    engine::Subscriptions m_subs;
};

// The camp choice page: one card per camp of the event's definition (exactly two) at its two
// anchors; its "Bottom" moves down by the screen's vertical margin.
class CampSelectPage : public core::MonoBase {
public:
    engine::Ref<engine::GameObject> mItemPro;
    std::vector<engine::Ref<engine::GameObject>> mPos;
    // Receives a card's tap.
    ChristmasSelectItem::ClickCallback OnSelect;

    void start() override;
    // Builds the cards once.
    void Init();
    // False (logged, nothing built) unless the list holds exactly two camps.
    bool CreateItem(const std::vector<activities::active::proto::SelectItem>* list,
                    const activities::active::proto::Gain* gain);
    const std::vector<engine::Ref<ChristmasSelectItem>>& items() const { return mItems; }
    static void describe(engine::Fields& f);

private:
    bool isInit = false;
    std::vector<engine::Ref<ChristmasSelectItem>> mItems;
};

class ChristmasPanel : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/christmas/ChristmasPanel";
    static constexpr const char* kHomePath = "panels/MainMenuPanel";
    static constexpr const char* kExplainPopup = "panels/SevenDayNoticePopup";
    static constexpr int kMaxSnowFlowers = 300;
    static constexpr int kSnowBurst = 8;
    static constexpr double kSnowPause = 0.8;
    static constexpr double kFlakeSeconds = 12;
    static constexpr const char* kSnowRoutine = "CreatSnowFlowers";
    // Closed: both pages hidden; Select: the camp choice; InCamp: the activity page; None:
    // left as it is.
    enum class AcitivityState { ClosedState = 0, SelectState = 1, InCampState = 2, None = 3 };

    void onEnable() override;
    void initialize(const core::BundlePtr& bundle) override;
    void update() override;
    bool onBackKey() override;

    void OnClose();
    void OnExplain();
    // The snow flakes made so far, and their drift (-250 or 250).
    int snowFlakes() const { return mSnowCount; }
    float snowOffset() const { return offset; }
    CampSelectPage* campSelectPage() const { return mCampSelectPage.get(); }
    // The centre object made from the event's definition (null before the activity page).
    engine::GameObject* centreObject() const { return snomanObj.get(); }
    engine::Animation* centreAnimation() const { return mSMobj.get(); }
    // The camp card's tap: asks to confirm the choice (the card's name as {0}), then sends it.
    void OnSelect(int32_t campId, const std::string& name = {});
    AcitivityState state() const { return mState; }
    // Sets the state and shows the pages it names.
    void SetActivityState(AcitivityState state);
    void ChangePageByActivityState();
    bool Finished() const { return isFinished; }
    // Whole seconds left on the count-down shown.
    int64_t countDown() const { return mCountDown; }
    const HolidayEvent* event() const { return mEvent; }
    SnowmanPropPanel* propPanel() const { return mPropPanel.get(); }
    // The own camp's list (left) and the other camp's (right), made with the activity page.
    ActiveRankList* rankList(int side) const { return side >= 0 && side < 2 ? mRankLists[side].get() : nullptr; }
    StateDesTip* stateTip() const { return mStateTip.get(); }
    // The own camp's item (left, 0) and the other camp's (right, 1).
    ChritmasCampItem* campItem(int side) const { return side >= 0 && side < 2 ? mCamps[side].get() : nullptr; }
    // Holding a camp's bar or buff icon shows that camp's state tip.
    void OnPressProcessBarCallBack(int32_t campId, bool isPress);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override;

private:
    void setFinished(bool finished);
    void buildActivityPage(int32_t ownCamp);
    void CreatCampItem(int32_t ownCamp);
    void InitCentreObject(int32_t ownCamp);
    void ReFreshTextData();
    void showCountDown(int64_t left);
    void ClearActiveData();
    engine::Routine CreatSnowFlowers();
    void CreatSnowFlower();

    engine::GameObject* btnClose = nullptr;
    engine::GameObject* selectPage = nullptr;
    engine::GameObject* activityPage = nullptr;
    engine::GameObject* lockCover = nullptr;
    gui::UILabel* cutDownText = nullptr;
    gui::UILabel* mTitle = nullptr;
    gui::UILabel* mTip = nullptr;
    gui::UILabel* mExplantext = nullptr;
    gui::UILabel* mStarttime = nullptr;
    gui::UILabel* mEndtime = nullptr;
    gui::UILabel* mSessionText = nullptr;
    gui::UILabel* mContRank = nullptr;
    gui::UILabel* mDestRank = nullptr;
    gui::UILabel* mContribute = nullptr;
    gui::UILabel* mDestroy = nullptr;
    gui::UILabel* mlockText = nullptr;
    gui::UITexture* mBackGroundImage = nullptr;
    engine::GameObject* mbtnExplan = nullptr;
    engine::GameObject* mSnowMan = nullptr;
    engine::Ref<engine::Animation> mSMobj;
    engine::Ref<engine::GameObject> snomanObj;
    engine::GameObject* mFlowers = nullptr;
    engine::GameObject* mFlowersRoot = nullptr;
    engine::Ref<CampSelectPage> mCampSelectPage;
    float offset = 250;
    int mSnowCount = 0;
    bool mSceneHeld = false;
    bool mSceneReady = false;
    const HolidayEvent* mEvent = nullptr;
    AcitivityState mState = AcitivityState::ClosedState;
    bool isFinished = false;
    int mSeenVersion = -1;
    int64_t mCountDown = -1;
    bool mCountDownEnded = false;
    net::PendingRequest mSelectGuard{{}, 8, "camp choice"};
    engine::Ref<SnowmanPropPanel> mPropPanel;
    engine::Ref<StateDesTip> mStateTip;
    engine::GameObject* campTemplate = nullptr;
    engine::GameObject* campAnchor[2] = {nullptr, nullptr};
    engine::Ref<ChritmasCampItem> mCamps[2];
    engine::GameObject* rankAnchor[2] = {nullptr, nullptr};
    engine::Ref<ActiveRankList> mRankLists[2];
    bool mActivityBuilt = false;
};

void registerChristmasPanel();

}  // namespace features::events
