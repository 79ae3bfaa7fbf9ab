#include "features/events/christmas_panel.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "assets/audio_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/time_util.h"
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
#include "protocol/module_dumpling.pb.h"
#include "protocol/module_snowman.pb.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"

namespace features {

void ChristmasPanel::bindWidgets() {
    btnClose = bindObject("BtnClose");
    selectPage = bindObject("SelectPage");
    activityPage = bindObject("ActivityPage");
    lockCover = bindObject("ActivityPage/Lock");
    selectCamp[0] = bindObject("SelectPage/Camp1");
    selectCamp[1] = bindObject("SelectPage/Camp2");
    cutDownText = bind<gui::UILabel>("ActivityPage/CutDown");
    if (auto* props = bindObject("ActivityPage/PropPanel"))
        mPropPanel = engine::Ref<SnowmanPropPanel>(props->getComponent<SnowmanPropPanel>());
    if (auto* tip = bindObject("ActivityPage/StateTip")) {
        mStateTip = engine::Ref<StateDesTip>(tip->getComponent<StateDesTip>());
        tip->setActive(false);
    }
    campTemplate = bindObject("ActivityPage/CampItem");
    if (campTemplate) campTemplate->setActive(false);
    campAnchor[0] = bindObject("ActivityPage/CampPos1");
    campAnchor[1] = bindObject("ActivityPage/CampPos2");
    rankAnchor[0] = bindObject("ActivityPage/LeftRank");
    rankAnchor[1] = bindObject("ActivityPage/RightRank");
}

void ChristmasPanel::bindEvents() {
    // Bound before anything else, so the player always has a way out.
    onClick(btnClose, [this] { OnClose(); });
    onClick(selectCamp[0], [this] { OnSelect(1); });
    onClick(selectCamp[1], [this] { OnSelect(2); });
}

void ChristmasPanel::initialize(const core::BundlePtr& bundle) {
    PanelBase::initialize(bundle);
    const active::proto::ActiveConfig* open = active::proto::ActiveConfigs::GetOpenActiveConfig();
    mEvent = open ? holidayEventOf(open->ActiveId) : nullptr;
    if (!mEvent) {
        engine::Log::error("the holiday screen has no open event definition");
        ui::PanelManager::Instance().ShowToast(
            ui::ToastData(core::LanguageUtil::Get("SnowMan_Finished"), 1.5f), 0);
        return;
    }
    // The open window from the registry, so a screen opened before the home's dot check has
    // copied it does not count the loop as over.
    HolidayActiveData& data = mEvent->data();
    if (const ActiveData::ActiveCell* cell = ActiveData::Instance().getActive(mEvent->activeId)) {
        data.StartTime = cell->ActiveOpenData.start_time();
        data.EndTime = cell->ActiveOpenData.end_time();
    }
    for (int32_t msg : {mEvent->dataRefreshMsg, mEvent->rankListMsg, mEvent->selectMsg})
        subscribe(msg, [this](int32_t, const core::BundlePtr&) { refresh(); });
    refresh();
}

void ChristmasPanel::refresh() {
    if (!mEvent) return;
    const HolidayActiveData& data = mEvent->data();
    mState = data.SelfInfo().campId == 0 ? AcitivityState::Select : AcitivityState::Activity;
    if (selectPage) selectPage->setActive(mState == AcitivityState::Select);
    if (activityPage) activityPage->setActive(mState == AcitivityState::Activity);
    // The own camp on the left.
    const int32_t own = data.SelfInfo().campId == 2 ? 2 : 1;
    if (mState == AcitivityState::Activity) {
        buildActivityPage(own);
        if (mPropPanel) mPropPanel->ReFreshPropNum();
        for (int i = 0; i < 2; ++i) {
            if (mCamps[i]) mCamps[i]->RefreshSnowmanData();
            if (mRankLists[i]) mRankLists[i]->RefreshRankData();
        }
    }
    setFinished(data.IsFinish());
    if (data.ActiveInfoVersion() != mSeenVersion) mSeenVersion = data.ActiveInfoVersion();
}

void ChristmasPanel::setFinished(bool finished) {
    isFinished = finished;
    // The cover follows the state both ways.
    if (lockCover) lockCover->setActive(finished);
    if (mPropPanel) mPropPanel->SetPanelLock(finished);
}

void ChristmasPanel::buildActivityPage(int32_t ownCamp) {
    if (mActivityBuilt) return;
    mActivityBuilt = true;
    if (mPropPanel) {
        const active::proto::ActiveConfig* open = active::proto::ActiveConfigs::GetOpenActiveConfig();
        const std::vector<active::proto::PropItem>* props = nullptr;
        if (open && open->SecondPanelData && open->SecondPanelData->PropDataList)
            props = &open->SecondPanelData->PropDataList->PropItemList;
        mPropPanel->InitData(props);
    }
    CreatCampItem(ownCamp);
    // The own camp's rank on the left, the other camp's on the right.
    const int32_t other = ownCamp == 1 ? 2 : 1;
    if (rankAnchor[0])
        mRankLists[0] = engine::Ref<ActiveRankList>(
            ActiveRankList::Creat(&rankAnchor[0]->transform(), ActiveRankList::RankListType::Left, "christmas", ownCamp));
    if (rankAnchor[1])
        mRankLists[1] = engine::Ref<ActiveRankList>(
            ActiveRankList::Creat(&rankAnchor[1]->transform(), ActiveRankList::RankListType::Right, "christmas", other));
}

void ChristmasPanel::CreatCampItem(int32_t ownCamp) {
    const active::proto::ActiveConfig* open = active::proto::ActiveConfigs::GetOpenActiveConfig();
    const active::proto::SecondPanel* second = open && open->SecondPanelData ? &*open->SecondPanelData : nullptr;
    if (!second || !second->CampDataList || second->CampDataList->CampitemList.size() != 2) {
        engine::Log::error("there is some erro in config !");
        return;
    }
    if (!campTemplate) return;
    const active::proto::CampSelect* select =
        open->PrimaryPanelData && open->PrimaryPanelData->CampSelectList ? &*open->PrimaryPanelData->CampSelectList : nullptr;
    // The side's look goes by position, the faces by camp.
    const int32_t ids[2] = {ownCamp, ownCamp == 1 ? 2 : 1};
    engine::Ref<ChristmasPanel> self(this);
    campTemplate->setActive(true);
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* parent = campAnchor[i] ? campAnchor[i] : campTemplate->transform().parent()->gameObject();
        engine::GameObject* go = engine::instantiate(*campTemplate, parent);
        go->transform().setLocalPosition({0, 0, 0});
        go->transform().setLocalScale({1, 1, 1});
        auto* item = go->getComponent<ChritmasCampItem>();
        if (!item) continue;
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
    mStateTip->gameObject()->setActive(isPress);
    if (isPress) mStateTip->SetData(campId);
}

void ChristmasPanel::update() {
    if (!mEvent) return;
    const HolidayActiveData& data = mEvent->data();
    if (data.ActiveInfoVersion() != mSeenVersion) refresh();
    // The loop's seconds left count from when the server sent them.
    const int64_t since = core::TimeUtil::isInited() && data.ActiveInfoReceivedMs() > 0
                              ? (core::TimeUtil::getUTCTimeNow() - data.ActiveInfoReceivedMs()) / 1000
                              : 0;
    const int64_t left = std::max<int64_t>(data.ActiveInfo().end_time - since, 0);
    if (left != mCountDown) {
        mCountDown = left;
        if (cutDownText) cutDownText->setText(std::to_string(left));
    }
    const bool finished = data.IsFinish();
    if (finished != isFinished) setFinished(finished);
}

void ChristmasPanel::OnSelect(int32_t campId) {
    if (!mEvent || mState != AcitivityState::Select) return;
    const HolidayEvent* event = mEvent;
    auto alert = std::make_shared<ui::AlertData>("", core::LanguageUtil::Get("SnowMan_Select_Ok"), true);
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
    const HolidayEvent* event = mEvent ? mEvent : &snowmanEvent();
    if (mEvent) event->quitReq();
    ui::PanelManager::Instance().ChangePanel(kHomePath);
}

bool ChristmasPanel::onBackKey() {
    OnClose();
    return true;
}

// ---- camp item ----

namespace {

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
    return ChritmasCampItem::FaceType::Normal;
}

// The camp a use-props reply acted on and the progress it moved, read from either event's reply.
struct CampChange {
    int32_t target = 0;
    int32_t progress = 0;
};
std::optional<CampChange> changeOf(int32_t msgID, const core::BundlePtr& bundle) {
    if (!bundle) return std::nullopt;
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
    for (int32_t msg : {core::MsgID::SNOWMAN_FACE_CHANGE, core::MsgID::SNOWMAN_DATA_REFRESH,
                        core::MsgID::DUMPLING_FACE_CHANGE, core::MsgID::DUMPLING_DATA_REFRESH})
        m_subs += core::MsgManager::Instance().subscribe(
            msg, [self](int32_t id, const core::BundlePtr& b) { if (self) self->HandleMessage(id, b); }, this,
            "ChritmasCampItem");
}

void ChritmasCampItem::InitUI(const active::proto::SelectItem* item, int32_t type) {
    if (!item || type == 0) {
        engine::Log::error("config has some erro in Campitem or selectitem !");
        return;
    }
    mCampType = static_cast<CampType>(type);
    SetFaceData(item->FaceItemList);
    ChangeFace(FaceType::Normal);
}

void ChritmasCampItem::SetFaceData(const std::vector<active::proto::FaceItem>& list) {
    for (const active::proto::FaceItem& face : list) {
        const FaceType type = faceTypeOf(face.Type);
        if (mFaceDic.count(type)) continue;
        engine::GameObject* go = engine::Templates::instantiate(face.Path, mFace.get());
        if (!go) continue;
        go->transform().setLocalPosition(GetTheFacePos(face.Pos));
        go->transform().setLocalScale({0, 0, 0});
        mFaceDic[type] = engine::Ref<engine::GameObject>(go);
    }
}

void ChritmasCampItem::ChangeFace(FaceType type) {
    auto found = mFaceDic.find(type);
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
    const size_t comma = data.find(',');
    if (comma == std::string::npos) return {0, 0, 0};
    int x = 0, y = 0;
    const char* begin = data.data();
    const char* mid = begin + comma;
    const char* end = begin + data.size();
    auto rx = std::from_chars(begin, mid, x);
    auto ry = std::from_chars(mid + 1, end, y);
    if (rx.ec != std::errc{} || rx.ptr != mid || ry.ec != std::errc{} || ry.ptr != end) return {0, 0, 0};
    return {static_cast<float>(x), static_cast<float>(y), 0};
}

void ChritmasCampItem::InitData(const active::proto::Campitem* data) {
    if (!data) {
        engine::Log::error("the data is null !");
        return;
    }
    if (mBgImage) mBgImage->setTexturePath(data->IconBg);
    if (mFlagImage) mFlagImage->setTexturePath(data->FlagImage);
    if (mBarImage) mBarImage->setSpriteName(data->ProcessBar);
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
    const std::vector<HolidayCampBuff>* buffs = data.GetBuffListById(campType());
    if (!buffs) {
        engine::Log::error(std::string("the buff list is null which snowman id is :") + campTypeName(mCampType));
        return;
    }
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
        if (change->target != campType() || change->progress == 0) return;
        auto popup = core::Bundle::create();
        popup->setValue("value", event_rules::campValueSprites(change->progress));
        popup->setValue("position", transform().position());
        ui::PanelManager::Instance().ShowPopup(kValuePopup, popup);
        if (auto* audio = assets::AudioManager::Instance()) audio->PlayAudio(kValueSound);
        return;
    }
    // A prop was used: the camp it helped smiles, the camp it hurt frowns, for a few seconds.
    if (!bundle || !bundle->contains("selfCampId") || face_Lock) return;
    const int selfCamp = bundle->getValue<int>("selfCampId");
    const int type = bundle->getValue<int>("type");
    const bool mine = selfCamp == campType();
    if (mine && type == 1) {
        ChangeFace(FaceType::Happy);
    } else if (!mine && type == 2) {
        ChangeFace(FaceType::Unhappy);
    } else {
        return;
    }
    face_Lock = true;
    engine::Ref<ChritmasCampItem> self(this);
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
    engine::ComponentTypes::add<ChristmasPanel>("ChristmasPanel");
    engine::ComponentTypes::add<ChritmasCampItem>("ChritmasCampItem");
    // The activity page's props, buffs, state tip and rank lists.
    registerSnowmanPropComponents();
    registerActiveRankList();
}

}  // namespace features
