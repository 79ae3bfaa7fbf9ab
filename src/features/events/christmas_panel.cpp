/*
 * Runs the holiday camp screen: a choice page until the player has a camp, then the activity page
 * with camp items, rank lists, props and a count-down. initialize looks up the open event and
 * subscribes its messages; they lead to refresh, which picks the page from the own camp id and
 * hands the new data down. update keeps the clock and notices changed activity info. The activity
 * page is built once, on the first refresh with a camp. The camp items listen to prop messages
 * themselves, for the value popup and the change of face.
 */
#include "features/events/christmas_panel.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "assets/audio_manager.h"
#include "assets/scenes/scene_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/time_util.h"
#include "engine/animation.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/activities/active_data.h"
#include "features/activities/active_proto.h"
#include "features/events/active_rank_list.h"
#include "features/events/event_rules.h"
#include "features/events/holiday_camp_net.h"
#include "features/events/holiday_data.h"
#include "features/events/snowman_prop_panel.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/slider.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "gui/tweens.h"
#include "protocol/module_dumpling.pb.h"
#include "protocol/module_snowman.pb.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/ui_texture_animation.h"

namespace features::events {

namespace {

// The open event's page definition (null when none is open).
const activities::active::proto::ActiveConfig* openConfig() {
    return activities::active::proto::ActiveConfigs::GetOpenActiveConfig();
}

// The screen's vertical margin: half the difference between the fixed screen height and the
// canvas height.
float paddingV(const engine::Transform& t) {
    const engine::Transform* root = t.root();
    const auto* config = root ? root->gameObject()->getComponent<ui::UIConfig>() : nullptr;
    // Without a UIConfig on the root the margin is 0, and moveChild then leaves its target where
    // it is.
    return config ? config->PaddingV() : 0.f;
}

// Adds to the present position, so a second call would shift the child again. The callers run it
// once per page: from the choice page's start and behind the mActivityBuilt flag.
void moveChild(engine::GameObject* page, const char* name, float dy) {
    if (!page || dy == 0) return;
    if (engine::Transform* child = page->transform().find(name)) {
        engine::Vec3 p = child->localPosition();
        p.y += dy;
        child->setLocalPosition(p);
    }
}

// "x,y" as two integers; nothing for anything else.
std::optional<engine::Vec3> pointOf(const std::string& text) {
    const size_t comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    int x = 0, y = 0;
    const char* begin = text.data();
    const char* mid = begin + comma;
    const char* end = begin + text.size();
    auto rx = std::from_chars(begin, mid, x);
    auto ry = std::from_chars(mid + 1, end, y);
    // Both numbers must fill their side of the first comma completely. "12,-40" gives x 12 and y
    // -40, while "12, -40" fails because from_chars skips no blanks, and "1,2,3" fails because the
    // second number stops before the end.
    if (rx.ec != std::errc{} || rx.ptr != mid || ry.ec != std::errc{} || ry.ptr != end) return std::nullopt;
    return engine::Vec3{static_cast<float>(x), static_cast<float>(y), 0};
}

std::string windowText(const char* key, int seconds) {
    // Widened to 64 bits before the multiplication: a present-day time of about 1.7 billion
    // seconds, times 1000, does not fit into 32 bits.
    return core::LanguageUtil::FormatTime(core::TimeUtil::getDateTime(static_cast<int64_t>(seconds) * 1000),
                                          core::LanguageUtil::Get(key));
}

}  // namespace

// ---- the choice page ----

void ChristmasSelectItem::start() {
    // The click handler holds a handle and tests it, so a click that comes after the card is gone
    // does nothing.
    engine::Ref<ChristmasSelectItem> self(this);
    m_subs += gui::UIEventListener::Get(*gameObject())->subscribeClick([self](engine::GameObject&) {
        if (self) self->OnClickItem();
    }, this);
}

void ChristmasSelectItem::SetData(const activities::active::proto::SelectItem* item,
                                  const activities::active::proto::Gain* gain, bool is_surggest) {
    // Leaves the card as it was; in particular ItemId is not set, and OnClickItem ignores a card
    // whose id is 0.
    if (!item || !gain) {
        engine::Log::error("config has some erro in selectitem!");
        return;
    }
    if (mItemName) mItemName->setText(item->Name);
    ItemId = item->ID;
    // The gain object and the suggestion mark show on the suggested camp's card only, though the
    // gain text is filled on both.
    if (mGain) mGain->setActive(is_surggest);
    if (mSurgest) mSurgest->setActive(is_surggest);
    if (mGainLabel) mGainLabel->setText(gain->Name);
    if (mHeroImage) {
        mHeroImage->setTexturePath(item->Image);
        // A position that is not two whole numbers puts the picture at the origin instead of
        // failing.
        mHeroImage->transform().setLocalPosition(pointOf(item->Pos).value_or(engine::Vec3{0, 0, 0}));
    }
}

void ChristmasSelectItem::OnClickItem() {
    // The name goes along with the id because the screen puts it into the question that confirms
    // the choice.
    if (ItemId == 0 || !OnClick) return;
    OnClick(ItemId, mItemName ? mItemName->text() : std::string());
}

void ChristmasSelectItem::describe(engine::Fields& f) {
    f.ref("mItemName", &ChristmasSelectItem::mItemName)
        .ref("mGainLabel", &ChristmasSelectItem::mGainLabel)
        .ref("mHeroImage", &ChristmasSelectItem::mHeroImage)
        .ref("mGain", &ChristmasSelectItem::mGain)
        .ref("mSurgest", &ChristmasSelectItem::mSurgest);
}

void CampSelectPage::start() {
    moveChild(gameObject(), "Bottom", -paddingV(transform()));
}

void CampSelectPage::Init() {
    // Called on every change to the choice page, so also on each refresh without a camp; the flag
    // keeps the cards from being made twice. The exits below for a missing config leave it unset,
    // so a later refresh tries again.
    if (isInit) return;
    const activities::active::proto::ActiveConfig* open = openConfig();
    if (!open) {
        engine::Log::error("can not find the config which is open");
        return;
    }
    if (!open->PrimaryPanelData || !open->PrimaryPanelData->CampSelectList) {
        engine::Log::error("the config has some error in PrimaryPanelData");
        return;
    }
    CreateItem(&open->PrimaryPanelData->CampSelectList->SelectItemList,
               open->PrimaryPanelData->GainData ? &*open->PrimaryPanelData->GainData : nullptr);
    isInit = true;
}

bool CampSelectPage::CreateItem(const std::vector<activities::active::proto::SelectItem>* list,
                                const activities::active::proto::Gain* gain) {
    // The page is laid out for a pair, so a list of another length makes no cards at all rather
    // than some of them.
    if (!list || list->size() != 2 || !mItemPro) {
        engine::Log::error("the ActiveProtoData.xml has some erro in selectitem,the length is not 2!");
        return false;
    }
    const activities::active::proto::ActiveConfig* open = openConfig();
    const HolidayEvent* event = open ? holidayEventOf(open->ActiveId) : nullptr;
    // 0 stands for no suggestion; the test further down keeps it from matching a card whose id is
    // 0 as well.
    const int32_t suggested = event ? event->data().SuggestCamp() : 0;
    engine::Ref<CampSelectPage> self(this);
    // Switched on while it is copied, as nothing here activates the copies, and off again after
    // the loop.
    mItemPro->setActive(true);
    for (size_t i = 0; i < list->size(); ++i) {
        // A missing anchor falls back to the template's own parent, so the card still appears, at
        // that parent's origin.
        engine::GameObject* anchor = i < mPos.size() && mPos[i] ? mPos[i].get() : mItemPro->transform().parent()->gameObject();
        engine::GameObject* go = engine::instantiate(*mItemPro, anchor);
        go->transform().setLocalPosition({0, 0, 0});
        go->transform().setLocalScale({1, 1, 1});
        auto* card = go->getComponent<ChristmasSelectItem>();
        if (!card) continue;
        const activities::active::proto::SelectItem& item = (*list)[i];
        card->SetData(&item, gain, suggested != 0 && suggested == item.ID);
        // OnSelect is read at the click, not now, so it may be set before or after the cards are
        // made.
        card->OnClick = [self](int32_t id, const std::string& name) {
            if (self && self->OnSelect) self->OnSelect(id, name);
        };
        mItems.push_back(engine::Ref<ChristmasSelectItem>(card));
    }
    mItemPro->setActive(false);
    return true;
}

void CampSelectPage::describe(engine::Fields& f) {
    f.ref("mItemPro", &CampSelectPage::mItemPro).refs("mPos", &CampSelectPage::mPos);
}

// ---- the screen ----

void ChristmasPanel::bindWidgets() {
    btnClose = bindObject("BtnClose");
    mbtnExplan = bindObject("BtnExplain");
    mExplantext = bind<gui::UILabel>("BtnExplain/Label");
    mTitle = bind<gui::UILabel>("Title");
    mTip = bind<gui::UILabel>("Tip");
    mStarttime = bind<gui::UILabel>("StartTime");
    mEndtime = bind<gui::UILabel>("EndTime");
    mBackGroundImage = bind<gui::UITexture>("Background");
    mFlowersRoot = bindObject("Snow");
    mFlowers = bindObject("Snow/Flake");
    // Hidden because it serves only as the pattern for the snow; CreatSnowFlower activates its
    // copies one by one.
    if (mFlowers) mFlowers->setActive(false);
    selectPage = bindObject("SelectPage");
    if (auto* page = bind<CampSelectPage>("SelectPage")) mCampSelectPage = engine::Ref<CampSelectPage>(page);
    activityPage = bindObject("ActivityPage");
    lockCover = bindObject("ActivityPage/Lock");
    mlockText = bind<gui::UILabel>("ActivityPage/Lock/Text");
    cutDownText = bind<gui::UILabel>("ActivityPage/Top/CutDown");
    mSessionText = bind<gui::UILabel>("ActivityPage/Top/Session");
    mContribute = bind<gui::UILabel>("ActivityPage/Top/Contribute");
    mDestroy = bind<gui::UILabel>("ActivityPage/Top/Destroy");
    mContRank = bind<gui::UILabel>("ActivityPage/Top/ContRank");
    mDestRank = bind<gui::UILabel>("ActivityPage/Top/DestRank");
    mSnowMan = bindObject("ActivityPage/SnowMan");
    if (mSnowMan) mSMobj = engine::Ref<engine::Animation>(mSnowMan->getComponent<engine::Animation>());
    if (auto* props = bindObject("ActivityPage/Bottom/PropPanel"))
        mPropPanel = engine::Ref<SnowmanPropPanel>(props->getComponent<SnowmanPropPanel>());
    if (auto* tip = bindObject("ActivityPage/StateTip")) {
        mStateTip = engine::Ref<StateDesTip>(tip->getComponent<StateDesTip>());
        // Stays hidden until a progress bar or buff icon is pressed, see
        // OnPressProcessBarCallBack.
        tip->setActive(false);
    }
    campTemplate = bindObject("ActivityPage/CampItem");
    if (campTemplate) campTemplate->setActive(false);
    campAnchor[0] = bindObject("ActivityPage/CampPos1");
    campAnchor[1] = bindObject("ActivityPage/CampPos2");
    rankAnchor[0] = bindObject("ActivityPage/LeftRank");
    rankAnchor[1] = bindObject("ActivityPage/RightRank");
}

// Reads the fields bindWidgets fills, so it has to run after it; without a choice page no listener
// is set.
void ChristmasPanel::bindEvents() {
    // Bound before anything else, so the player always has a way out.
    onClick(btnClose, [this] { OnClose(); });
    onClick(mbtnExplan, [this] { OnExplain(); });
    if (mCampSelectPage) {
        engine::Ref<ChristmasPanel> self(this);
        mCampSelectPage->OnSelect = [self](int32_t id, const std::string& name) {
            if (self) self->OnSelect(id, name);
        };
    }
}

// The screen draws over the plain background scene: while it has not initialised, it waits for
// that scene once more.
void ChristmasPanel::onEnable() {
    PanelBase::onEnable();
    // True only for the first enable before the scene is ready. A second enable while the change
    // is still running must not raise the count again, since it is lowered just once.
    const bool hold = !mSceneReady && !mSceneHeld;
    if (hold) {
        mSceneHeld = true;
        increaseInitCount();
    }
    engine::Ref<ChristmasPanel> self(this);
    assets::SceneManager::ChangeScene(assets::SceneManager::SCENE_CLEAR, [self] {
        // Enabling twice can bring two callbacks. The first clears mSceneHeld and lowers the
        // count; the second finds it cleared and leaves, so raises and drops stay paired.
        if (!self || !self->mSceneHeld) return;
        self->mSceneHeld = false;
        self->mSceneReady = true;
        self->decreaseInitCount();
    });
}

void ChristmasPanel::initialize(const core::BundlePtr& bundle) {
    PanelBase::initialize(bundle);
    const activities::active::proto::ActiveConfig* open = openConfig();
    mEvent = open ? holidayEventOf(open->ActiveId) : nullptr;
    // Nothing is subscribed and no snow starts in this case. refresh and update return at once on
    // the null event, while OnClose still leads home, without a quit request.
    if (!mEvent) {
        engine::Log::error(open ? "the config has some error!" : "can not find the config");
        ui::PanelManager::Instance().ShowToast(
            ui::ToastData(core::LanguageUtil::Get("SnowMan_Finished"), 1.5f), 0);
        return;
    }
    if (mTitle) mTitle->setText(open->ActiveName);
    if (mTip && open->PrimaryPanelData) mTip->setText(open->PrimaryPanelData->Describe);
    if (mExplantext && open->ActiveExplan) mExplantext->setText(open->ActiveExplan->Title);
    if (mBackGroundImage && open->PrimaryPanelData) mBackGroundImage->setTexturePath(open->PrimaryPanelData->BackGroundImage);
    // Stopped first, so that initialising the screen again does not leave two snow routines
    // running.
    stopRoutine(kSnowRoutine);
    startRoutine([this] { return CreatSnowFlowers(); }, kSnowRoutine);
    // The open window from the registry, so a screen opened before the home's dot check has
    // copied it does not count the loop as over.
    HolidayActiveData& data = mEvent->data();
    // Without a registry entry the times already in the event's data are kept and shown.
    if (const activities::ActiveData::ActiveCell* cell =
            activities::ActiveData::Instance().getActive(mEvent->activeId)) {
        data.StartTime = cell->ActiveOpenData.start_time();
        data.EndTime = cell->ActiveOpenData.end_time();
    }
    if (mStarttime) mStarttime->setText(windowText("SnowMan_Start_Time", data.StartTime));
    if (mEndtime) mEndtime->setText(windowText("SnowMan_End_Time", data.EndTime));
    // The messages' content is ignored: refresh reads everything from the event's data, so one
    // handler serves the data, rank and selection messages alike.
    for (int32_t msg : {mEvent->dataRefreshMsg, mEvent->rankListMsg, mEvent->selectMsg})
        subscribe(msg, [this](int32_t, const core::BundlePtr&) { refresh(); });
    // A prop for the own camp plays the centre object's animation (both events post 20011).
    subscribe(core::MsgID::SNOWMAN_ANIMATION_PLAY, [this](int32_t, const core::BundlePtr&) {
        // A second prop during the animation lets it run on rather than starting it over.
        if (mSMobj && !mSMobj->isPlaying()) mSMobj->play();
    });
}

void ChristmasPanel::refresh() {
    if (!mEvent) return;
    const HolidayActiveData& data = mEvent->data();
    // Camp id 0 means that the player has not chosen yet. The page is switched before the data is
    // handed down, because the first switch to the activity page creates the camp items and rank
    // lists used below.
    SetActivityState(data.SelfInfo().campId == 0 ? AcitivityState::SelectState
                                                 : AcitivityState::InCampState);
    if (mState == AcitivityState::InCampState) {
        if (mPropPanel) mPropPanel->ReFreshPropNum();
        for (int i = 0; i < 2; ++i) {
            if (mCamps[i]) mCamps[i]->RefreshSnowmanData();
            // RefreshRankData skips a closed list; that one asks for its ranks when it is opened.
            if (mRankLists[i]) mRankLists[i]->RefreshRankData();
        }
        ReFreshTextData();
    }
    if (data.ActiveInfoVersion() != mSeenVersion) {
        // New activity info restarts the count-down.
        mSeenVersion = data.ActiveInfoVersion();
        mCountDownEnded = false;
        // The seconds left are never negative, so -1 differs from whatever update computes next
        // and forces the text to be written again.
        mCountDown = -1;
    }
    // The event's own finish flag and the count-down that ran out here count alike; either one
    // locks the page.
    setFinished(data.IsFinish() || mCountDownEnded);
}

void ChristmasPanel::SetActivityState(AcitivityState state) {
    mState = state;
    ChangePageByActivityState();
}

void ChristmasPanel::ChangePageByActivityState() {
    switch (mState) {
        case AcitivityState::ClosedState:
            // The page going out is hidden before the other is shown, so the two are never on
            // together.
            if (selectPage) selectPage->setActive(false);
            if (activityPage) activityPage->setActive(false);
            break;
        case AcitivityState::SelectState:
            if (activityPage) activityPage->setActive(false);
            if (selectPage) selectPage->setActive(true);
            if (mCampSelectPage) mCampSelectPage->Init();
            break;
        case AcitivityState::InCampState:
            if (selectPage) selectPage->setActive(false);
            if (activityPage) activityPage->setActive(true);
            // The own camp on the left.
            if (mEvent) buildActivityPage(mEvent->data().SelfInfo().campId == 2 ? 2 : 1);
            break;
        case AcitivityState::None:
            break;
    }
}

void ChristmasPanel::ReFreshTextData() {
    const activities::active::proto::ActiveConfig* open = openConfig();
    // The formats belong to the page config and the numbers to the event's data; if either is
    // missing, the labels keep their old text.
    const activities::active::proto::Text* text =
        open && open->SecondPanelData && open->SecondPanelData->TextData
            ? &*open->SecondPanelData->TextData
            : nullptr;
    if (!text || !mEvent) {
        engine::Log::error("the config has snome errror!");
        return;
    }
    const HolidayActiveData& data = mEvent->data();
    const HolidaySelfInfo& self = data.SelfInfo();
    // Skips a label the template lacks, so one missing widget does not stop the others from being
    // filled.
    auto fill = [](gui::UILabel* label, const std::string& format, int32_t value) {
        if (label) label->setText(core::LanguageUtil::formatComposite(format, {std::to_string(value)}));
    };
    fill(mContribute, text->Contribute, self.contribution);
    fill(mDestroy, text->Destroy, self.decontribution);
    fill(mContRank, text->ContriRank, self.contribution_rank);
    fill(mDestRank, text->DestRank, self.decontribution_rank);
    fill(mSessionText, text->Session, data.ActiveInfo().loop);
    if (mlockText)
        mlockText->setText(core::LanguageUtil::Get(std::string("SnowMan_Finished_Lock") + mEvent->textSuffix,
                                                   {std::to_string(data.ActiveInfo().loop)}));
    // The count-down follows the loop label's right end.
    if (cutDownText && mSessionText) {
        // Read after the session text is filled above, so a width that follows the text is the new
        // one. A label at x 100 that is 80 wide puts the count-down at x 180.
        const engine::Vec3 at = mSessionText->transform().localPosition();
        cutDownText->transform().setLocalPosition({at.x + static_cast<float>(mSessionText->width()), at.y, at.z});
    }
}

void ChristmasPanel::setFinished(bool finished) {
    // Set before anything is drawn from it: showCountDown picks between time and finished text by
    // this flag, so update calls this method first.
    isFinished = finished;
    // The cover follows the state both ways.
    if (lockCover) lockCover->setActive(finished);
    if (mPropPanel) mPropPanel->SetPanelLock(finished);
}

void ChristmasPanel::buildActivityPage(int32_t ownCamp) {
    // Every refresh in a camp comes through here. The flag is set before the work, so nothing is
    // moved or created twice, and the sides stay as they were first built even if another camp id
    // is passed later.
    if (mActivityBuilt) return;
    mActivityBuilt = true;
    const float margin = paddingV(transform());
    // Top and Bottom move apart by the same margin: with 40, the one goes up by 40 and the other
    // down by 40.
    moveChild(activityPage, "Top", margin);
    moveChild(activityPage, "Bottom", -margin);
    InitCentreObject(ownCamp);
    if (lockCover) lockCover->setActive(false);
    if (mPropPanel) {
        const activities::active::proto::ActiveConfig* open =
            activities::active::proto::ActiveConfigs::GetOpenActiveConfig();
        // Stays null when the config has no prop list, and is handed to the panel as null.
        const std::vector<activities::active::proto::PropItem>* props = nullptr;
        if (open && open->SecondPanelData && open->SecondPanelData->PropDataList)
            props = &open->SecondPanelData->PropDataList->PropItemList;
        mPropPanel->InitData(props);
    }
    CreatCampItem(ownCamp);
    // The own camp's rank on the left, the other camp's on the right.
    const int32_t other = ownCamp == 1 ? 2 : 1;
    // Both lists join the group "christmas", so opening one closes the other. A missing anchor, or
    // a null from Creat, leaves that side without a list, which refresh tests for.
    if (rankAnchor[0])
        mRankLists[0] = engine::Ref<ActiveRankList>(
            ActiveRankList::Creat(&rankAnchor[0]->transform(), ActiveRankList::RankListType::Left, "christmas", ownCamp));
    if (rankAnchor[1])
        mRankLists[1] = engine::Ref<ActiveRankList>(
            ActiveRankList::Creat(&rankAnchor[1]->transform(), ActiveRankList::RankListType::Right, "christmas", other));
}

// The event's centre object under its anchor, made once (a template may preset it); in the
// dumpling event camp 2 sees its frames mirrored.
void ChristmasPanel::InitCentreObject(int32_t ownCamp) {
    const activities::active::proto::ActiveConfig* open = openConfig();
    if (!open || !open->SecondPanelData) {
        engine::Log::error("the config has snome errror!");
        return;
    }
    // An object that is already there is kept as it is, so the mirroring below applies only to one
    // made here.
    if (snomanObj || !mSnowMan || !open->SecondPanelData->ObjectData) return;
    engine::GameObject* go = engine::Templates::instantiate(open->SecondPanelData->ObjectData->Path, mSnowMan);
    if (!go) return;
    go->transform().setLocalPosition({0, 0, 0});
    go->transform().setLocalScale({1, 1, 1});
    snomanObj = engine::Ref<engine::GameObject>(go);
    if (open->ActiveId == dumplingEvent().activeId && ownCamp == 2)
        if (auto* frames = go->getComponent<ui::TextureFrameAnimation>()) frames->SetMirror(true);
}

void ChristmasPanel::CreatCampItem(int32_t ownCamp) {
    const activities::active::proto::ActiveConfig* open =
        activities::active::proto::ActiveConfigs::GetOpenActiveConfig();
    const activities::active::proto::SecondPanel* second =
        open && open->SecondPanelData ? &*open->SecondPanelData : nullptr;
    // Exactly one look for each side is needed; with another number no camp item is made.
    if (!second || !second->CampDataList || second->CampDataList->CampitemList.size() != 2) {
        engine::Log::error("there is some erro in config !");
        return;
    }
    if (!campTemplate) return;
    const activities::active::proto::CampSelect* select =
        open->PrimaryPanelData && open->PrimaryPanelData->CampSelectList
            ? &*open->PrimaryPanelData->CampSelectList
            : nullptr;
    // The side's look goes by position, the faces by camp.
    const int32_t ids[2] = {ownCamp, ownCamp == 1 ? 2 : 1};
    engine::Ref<ChristmasPanel> self(this);
    campTemplate->setActive(true);
    for (int i = 0; i < 2; ++i) {
        // As on the choice page, a missing anchor falls back to the template's parent.
        engine::GameObject* parent = campAnchor[i] ? campAnchor[i] : campTemplate->transform().parent()->gameObject();
        engine::GameObject* go = engine::instantiate(*campTemplate, parent);
        go->transform().setLocalPosition({0, 0, 0});
        go->transform().setLocalScale({1, 1, 1});
        auto* item = go->getComponent<ChritmasCampItem>();
        if (!item) continue;
        // InitUI must come before InitData: it sets the camp type, by which InitData's refresh
        // looks up progress and buffs. For own camp 2 the left item (i = 0) takes the faces and
        // progress of camp 2, but the first look in the list.
        item->InitUI(select ? select->GetSelectItemById(ids[i]) : nullptr, ids[i]);
        item->OnPressCallback = [self](int32_t id, bool pressed) {
            if (self) self->OnPressProcessBarCallBack(id, pressed);
        };
        item->InitData(&second->CampDataList->CampitemList[i]);
        mCamps[i] = engine::Ref<ChritmasCampItem>(item);
    }
    campTemplate->setActive(false);
}

void ChristmasPanel::OnPressProcessBarCallBack(int32_t campId, bool isPress) {
    if (!mStateTip) return;
    // Serves the progress bars and the buff icons of both camp items. Letting go hides the tip and
    // leaves its data alone, as the next press sets it anew.
    mStateTip->gameObject()->setActive(isPress);
    if (isPress) mStateTip->SetData(campId);
}

void ChristmasPanel::update() {
    if (!mEvent) return;
    const HolidayActiveData& data = mEvent->data();
    // Catches new activity info that came without one of the subscribed messages. refresh stores
    // the version, so this fires once per change.
    if (data.ActiveInfoVersion() != mSeenVersion) refresh();
    // The loop's seconds left count on the server clock from when the server sent them.
    const int64_t since = core::TimeUtil::isInited() && data.ActiveInfoReceivedMs() > 0
                              ? (core::TimeUtil::getUTCTimeNow() - data.ActiveInfoReceivedMs()) / 1000
                              : 0;
    // A total of 600 received 125.4 seconds ago gives 125 whole seconds passed and 475 left. Until
    // the clock is set, nothing counts as passed and the full total stands; a total of 0 means no
    // count-down.
    const int64_t total = data.ActiveInfo().end_time;
    const int64_t left = std::max<int64_t>(total - since, 0);
    // mCountDown still holds the value of the last frame here, so the end is noted only on the
    // step from a positive value to 0. Info that arrives already run out, with -1 stored by
    // refresh, does not set the flag by itself.
    if (total > 0 && left == 0 && !mCountDownEnded && mCountDown > 0) mCountDownEnded = true;
    // The text is written only when the second changes, or when the label's visibility does not
    // fit whether there is a count-down, not in every frame.
    if (left != mCountDown || (cutDownText && cutDownText->gameObject()->activeSelf() != (total > 0))) {
        mCountDown = left;
        showCountDown(total > 0 ? left : 0);
    }
    const bool finished = data.IsFinish() || mCountDownEnded;
    if (finished != isFinished) {
        setFinished(finished);
        // The text may have been written a few lines above with the old state, so it is written
        // again once setFinished has changed the flag.
        showCountDown(total > 0 ? left : 0);
    }
}

// No count-down hides the label; else it shows the time left in the event's format, or the
// finished text once the loop is over.
void ChristmasPanel::showCountDown(int64_t left) {
    if (!cutDownText || !mEvent) return;
    const bool counting = mEvent->data().ActiveInfo().end_time > 0;
    cutDownText->gameObject()->setActive(counting);
    if (!counting) return;
    if (isFinished) {
        cutDownText->setText(core::LanguageUtil::Get(std::string("SnowMan_Finished") + mEvent->textSuffix));
        return;
    }
    const activities::active::proto::ActiveConfig* open = openConfig();
    const std::string format = open && open->SecondPanelData && open->SecondPanelData->TextData
                                   ? open->SecondPanelData->TextData->CountDown
                                   : std::string();
    // Without a format in the config the bare number of seconds is shown.
    cutDownText->setText(format.empty() ? std::to_string(left)
                                        : core::LanguageUtil::FormatTime(static_cast<int32_t>(left), format));
}

void ChristmasPanel::OnSelect(int32_t campId, const std::string& name) {
    // A choice counts only while the choice page is up, so a click that comes after the change to
    // the activity page asks nothing.
    if (!mEvent || mState != AcitivityState::SelectState) return;
    const HolidayEvent* event = mEvent;
    auto alert = std::make_shared<ui::AlertData>("", core::LanguageUtil::Get("SnowMan_Select_Ok", {name}), true);
    // Points into this screen, so it may be used only while the screen lives; the OK handler tests
    // self before it touches the guard.
    net::PendingRequest* guard = &mSelectGuard;
    engine::Ref<ChristmasPanel> self(this);
    alert->setOKHandler<int32_t>(
        [self, event, guard](int32_t id) {
            if (self) guard->send([event, id] { event->selectReq(id); });
        },
        campId);
    ui::PanelManager::Instance().ShowAlert(alert);
}

void ChristmasPanel::OnClose() {
    // Reached from the close button and the back key alike, so both ways out also stop the snow
    // and send the quit request.
    ui::PanelManager::Instance().ChangePanel(kHomePath);
    ClearActiveData();
}

void ChristmasPanel::ClearActiveData() {
    stopRoutine(kSnowRoutine);
    if (mEvent) mEvent->quitReq();
}

void ChristmasPanel::OnExplain() {
    const activities::active::proto::ActiveConfig* open = openConfig();
    // Without an explanation in the config the button does nothing.
    if (!open || !open->ActiveExplan) return;
    auto bundle = core::Bundle::create();
    bundle->setValue("notice", open->ActiveExplan->Content);
    bundle->setValue("title", open->ActiveExplan->Title);
    ui::PanelManager::Instance().ShowPopup(kExplainPopup, bundle);
}

// Snow during the snowman event: flakes in bursts of eight, a pause between bursts, all drifting
// the one way drawn at the start; they fall in a loop for the screen's life.
engine::Routine ChristmasPanel::CreatSnowFlowers() {
    // Drawn once per run and subtracted from the start in CreatSnowFlower, so -250 drifts to the
    // right: a flake starting at x 100 ends at 350.
    offset = world().random().range(1, 10) <= 5 ? -250.f : 250.f;
    if (mFlowers) mFlowers->setActive(false);
    const activities::active::proto::ActiveConfig* open = openConfig();
    // In another event, or without a flake in the template, the routine ends here and no flake is
    // made.
    if (!open || open->ActiveId != snowmanEvent().activeId || !mFlowers) co_return;
    engine::Ref<ChristmasPanel> self(this);
    for (int i = 0; i < kMaxSnowFlowers; ++i) {
        // The screen may be gone after a pause, so the handle is tested before members are used
        // again.
        if (!self) co_return;
        CreatSnowFlower();
        // Counted from 1, so the pause comes after a full burst (i = 7 is the eighth flake) and
        // not after the first flake.
        if ((i + 1) % kSnowBurst == 0) co_await engine::seconds(kSnowPause);
    }
}

void ChristmasPanel::CreatSnowFlower() {
    engine::Random& random = world().random();
    const float x = static_cast<float>(random.range(-600, 600));
    const float y = static_cast<float>(random.range(10, 110));
    const float scale = random.range(0.f, 0.4f);
    // mFlowers is used without a test because CreatSnowFlowers has already ended if it is null.
    engine::GameObject* parent = mFlowersRoot ? mFlowersRoot : mFlowers->transform().parent()->gameObject();
    engine::GameObject* flake = engine::instantiate(*mFlowers, parent);
    flake->setActive(true);
    flake->transform().setLocalPosition({x, y, 0});
    flake->transform().setLocalScale({scale, scale, scale});
    if (gui::TweenPosition* fall = gui::TweenPosition::Begin(*flake, kFlakeSeconds, {x - offset, -920, 0})) {
        // Begin takes only the end point, so the start is set here; with the loop style each fall
        // begins there again.
        fall->setFrom({x, y, 0});
        fall->setMethod(gui::TweenMethod::EaseIn);
        fall->setStyle(gui::TweenStyle::Loop);
    }
    ++mSnowCount;
}

bool ChristmasPanel::onBackKey() {
    OnClose();
    // Tells the caller that the key is handled; leaving goes through OnClose so that the quit
    // request is not skipped.
    return true;
}

// ---- camp item ----

namespace {

// Used for the log lines of RefreshSnowmanData only, not for display.
const char* campTypeName(ChritmasCampItem::CampType type) {
    switch (type) {
        case ChritmasCampItem::CampType::CampOne: return "CampOne";
        case ChritmasCampItem::CampType::CampTwo: return "CampTwo";
        default: return "None";
    }
}

ChritmasCampItem::FaceType faceTypeOf(const std::string& type) {
    if (type == "unhappy") return ChritmasCampItem::FaceType::Unhappy;
    if (type == "happy") return ChritmasCampItem::FaceType::Happy;
    // Other texts, also a misspelled or capitalised one such as "Happy", count as the normal face.
    return ChritmasCampItem::FaceType::Normal;
}

// The camp a use-props reply acted on and the progress it moved, read from either event's reply.
struct CampChange {
    int32_t target = 0;
    int32_t progress = 0;
};
std::optional<CampChange> changeOf(int32_t msgID, const core::BundlePtr& bundle) {
    if (!bundle) return std::nullopt;
    // HandleMessage passes only the two data-refresh messages, so whatever is not the snowman's is
    // read as the dumpling's. A missing reply object gives no change.
    if (msgID == core::MsgID::SNOWMAN_DATA_REFRESH) {
        if (auto res = bundle->getValue<std::shared_ptr<const module_snowman::PBMsgSnowmanUsepropsRes>>("res"))
            return CampChange{res->target_snowman_id(), res->progress()};
    } else if (auto res = bundle->getValue<std::shared_ptr<const module_dumpling::PBMsgDumplingUsepropsRes>>("res")) {
        return CampChange{res->target_dumpling_id(), res->progress()};
    }
    return std::nullopt;
}

}  // namespace

void ChritmasCampItem::start() {
    engine::Ref<ChritmasCampItem> self(this);
    if (mProcessBar)
        m_subs += gui::UIEventListener::Get(*mProcessBar->gameObject())
                      ->subscribePress([self](engine::GameObject&, bool pressed) {
                          if (self) self->OnPressProcessBar(pressed);
                      }, this);
    // The messages of both events are subscribed, as the item does not keep which event it belongs
    // to. Each item hears about both camps and sorts out its own in HandleMessage.
    for (int32_t msg : {core::MsgID::SNOWMAN_FACE_CHANGE, core::MsgID::SNOWMAN_DATA_REFRESH,
                        core::MsgID::DUMPLING_FACE_CHANGE, core::MsgID::DUMPLING_DATA_REFRESH})
        m_subs += core::MsgManager::Instance().subscribe(
            msg, [self](int32_t id, const core::BundlePtr& b) { if (self) self->HandleMessage(id, b); }, this,
            "ChritmasCampItem");
}

void ChritmasCampItem::InitUI(const activities::active::proto::SelectItem* item, int32_t type) {
    if (!item || type == 0) {
        engine::Log::error("config has some erro in Campitem or selectitem !");
        return;
    }
    mCampType = static_cast<CampType>(type);
    // The faces are created at zero scale, so they must exist before ChangeFace can show one;
    // without a normal face none is visible at first.
    SetFaceData(item->FaceItemList);
    ChangeFace(FaceType::Normal);
}

void ChritmasCampItem::SetFaceData(const std::vector<activities::active::proto::FaceItem>& list) {
    for (const activities::active::proto::FaceItem& face : list) {
        const FaceType type = faceTypeOf(face.Type);
        // The first entry of a type wins. Since unknown texts count as normal, an entry with such
        // a text is skipped when a normal face is already there.
        if (mFaceDic.count(type)) continue;
        engine::GameObject* go = engine::Templates::instantiate(face.Path, mFace.get());
        // A type whose template fails stays out of the map, and ChangeFace then leaves the present
        // face standing.
        if (!go) continue;
        go->transform().setLocalPosition(GetTheFacePos(face.Pos));
        go->transform().setLocalScale({0, 0, 0});
        mFaceDic[type] = engine::Ref<engine::GameObject>(go);
    }
}

void ChritmasCampItem::ChangeFace(FaceType type) {
    auto found = mFaceDic.find(type);
    // Tested before the faces are hidden, so asking for a face that does not exist does not leave
    // the camp without one.
    if (found == mFaceDic.end() || !found->second) return;
    for (auto& [t, go] : mFaceDic)
        if (go) go->transform().setLocalScale({0, 0, 0});
    found->second->transform().setLocalScale({1, 1, 1});
    mFaceShown = type;
}

engine::GameObject* ChritmasCampItem::faceObject(FaceType type) const {
    auto found = mFaceDic.find(type);
    return found == mFaceDic.end() ? nullptr : found->second.get();
}

engine::Vec3 ChritmasCampItem::GetTheFacePos(const std::string& data) {
    return pointOf(data).value_or(engine::Vec3{0, 0, 0});
}

void ChritmasCampItem::InitData(const activities::active::proto::Campitem* data) {
    if (!data) {
        engine::Log::error("the data is null !");
        return;
    }
    if (mBgImage) mBgImage->setTexturePath(data->IconBg);
    if (mFlagImage) mFlagImage->setTexturePath(data->FlagImage);
    if (mBarImage) mBarImage->setSpriteName(data->ProcessBar);
    // Needs the camp type, so InitUI has to run before this method.
    RefreshSnowmanData();
}

void ChritmasCampItem::RefreshSnowmanData() {
    const HolidayEvent* event = openHolidayEvent();
    if (!event) return;
    const HolidayActiveData& data = event->data();
    const HolidayCamp* camp = data.GetCampById(campType());
    if (!camp) {
        engine::Log::error(std::string("the type is not exist which snowman id is :") + campTypeName(mCampType));
        return;
    }
    // Looked up before the bar is touched, so a camp without a buff list keeps its old display
    // altogether.
    const std::vector<HolidayCampBuff>* buffs = data.GetBuffListById(campType());
    if (!buffs) {
        engine::Log::error(std::string("the buff list is null which snowman id is :") + campTypeName(mCampType));
        return;
    }
    // Empty when the maximum gives no usable percentage; the percent text and the buffs then keep
    // their old state. The bar divides as double to keep the fraction: 50 of 200 sets it to 0.25.
    const std::optional<int> percent = event_rules::campPercent(camp->progress, camp->max_progress);
    // No maximum fills the bar.
    if (mProcessBar)
        mProcessBar->setValue(percent ? static_cast<float>(static_cast<double>(camp->progress) / camp->max_progress) : 1.f);
    if (!percent) {
        engine::Log::error("the max_progress is nut legal! the value is :" + std::to_string(camp->max_progress));
        return;
    }
    if (mPercent) mPercent->setText(core::LanguageUtil::Get("Common_Percent", {std::to_string(*percent)}));
    CreatBuffList(buffs);
}

void ChritmasCampItem::CreatBuffList(const std::vector<HolidayCampBuff>* list) {
    if (!list) {
        engine::Log::error("the buff list is null!");
        return;
    }
    if (!mBuffProto || !mBuffRoot) return;
    engine::Ref<ChritmasCampItem> self(this);
    mBuffProto->setActive(true);
    for (size_t i = 0; i < list->size(); ++i) {
        const HolidayCampBuff& buff = (*list)[i];
        const engine::Vec3 at{0, kBuffStep * static_cast<float>(i), 0};
        // Icons are kept by buff id, so a refresh updates and moves those already made and creates
        // only new ones. If an id comes twice in the list, the second entry reuses the icon and
        // its position wins.
        auto found = mBuffDict.find(buff.buff_id);
        if (found != mBuffDict.end() && found->second) {
            found->second->SetData(campType(), &buff);
            found->second->transform().setLocalPosition(at);
            continue;
        }
        engine::GameObject* go = engine::instantiate(*mBuffProto, mBuffRoot.get());
        go->transform().setLocalPosition(at);
        go->transform().setLocalScale({1, 1, 1});
        auto* icon = go->getComponent<buffItem>();
        if (!icon) continue;
        icon->SetData(campType(), &buff);
        // The item's own callback is read at the press, so the icon follows whatever the screen
        // has set by then.
        icon->OnPressCallback = [self](int32_t id, bool pressed) {
            if (self && self->OnPressCallback) self->OnPressCallback(id, pressed);
        };
        mBuffDict[buff.buff_id] = engine::Ref<buffItem>(icon);
    }
    mBuffProto->setActive(false);
}

void ChritmasCampItem::HandleMessage(int32_t msgID, const core::BundlePtr& bundle) {
    if (msgID == core::MsgID::SNOWMAN_DATA_REFRESH || msgID == core::MsgID::DUMPLING_DATA_REFRESH) {
        const std::optional<CampChange> change = changeOf(msgID, bundle);
        if (!change) {
            engine::Log::error("the res is null!");
            return;
        }
        // Both camp items get the message; only the one the prop acted on goes on, and only if its
        // progress moved. So one use opens one popup, at that item's position.
        if (change->target != campType() || change->progress == 0) return;
        auto popup = core::Bundle::create();
        popup->setValue("value", event_rules::campValueSprites(change->progress));
        popup->setValue("position", transform().position());
        ui::PanelManager::Instance().ShowPopup(kValuePopup, popup);
        // The audio manager may be absent; the popup then shows without sound.
        if (auto* audio = assets::AudioManager::Instance()) audio->PlayAudio(kValueSound);
        return;
    }
    // A prop was used: the camp it helped smiles, the camp it hurt frowns, for a few seconds.
    if (!bundle || !bundle->contains("selfCampId") || face_Lock) return;
    const int selfCamp = bundle->getValue<int>("selfCampId");
    const int type = bundle->getValue<int>("type");
    // Each item judges for itself. With own camp 1 and type 1, camp 1 smiles and camp 2 stays as
    // it is; with type 2, camp 2 frowns and camp 1 stays as it is.
    const bool mine = selfCamp == campType();
    if (mine && type == 1) {
        ChangeFace(FaceType::Happy);
    } else if (!mine && type == 2) {
        ChangeFace(FaceType::Unhappy);
    } else {
        return;
    }
    // Set only after a type matched. Face messages that come during the lock are dropped, not
    // queued, so the shown face stays for its full time.
    face_Lock = true;
    engine::Ref<ChritmasCampItem> self(this);
    // The item may be destroyed before the time is up, so the handle is tested first. The normal
    // face returns before the lock opens for the next message.
    invoke(kFaceLockSeconds, [self] {
        if (!self) return;
        self->ChangeFace(FaceType::Normal);
        self->face_Lock = false;
    });
}

void ChritmasCampItem::OnPressProcessBar(bool isPress) {
    if (OnPressCallback) OnPressCallback(campType(), isPress);
}

void ChritmasCampItem::describe(engine::Fields& f) {
    f.ref("mPercent", &ChritmasCampItem::mPercent)
        .ref("mFace", &ChritmasCampItem::mFace)
        .ref("mBgImage", &ChritmasCampItem::mBgImage)
        .ref("mFlagImage", &ChritmasCampItem::mFlagImage)
        .ref("mBarImage", &ChritmasCampItem::mBarImage)
        .ref("mProcessBar", &ChritmasCampItem::mProcessBar)
        .ref("mBuffProto", &ChritmasCampItem::mBuffProto)
        .ref("mBuffRoot", &ChritmasCampItem::mBuffRoot);
}

void registerChristmasPanel() {
    // The code above looks these components up on template objects, so this has to run before the
    // screen is opened.
    engine::ComponentTypes::add<ChristmasPanel>("ChristmasPanel");
    engine::ComponentTypes::add<ChritmasCampItem>("ChritmasCampItem");
    engine::ComponentTypes::add<ChristmasSelectItem>("ChristmasSelectItem");
    engine::ComponentTypes::add<CampSelectPage>("CampSelectPage");
    // The activity page's props, buffs, state tip and rank lists.
    registerSnowmanPropComponents();
    registerActiveRankList();
}

}  // namespace features::events
