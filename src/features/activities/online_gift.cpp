/*
 * Runs the gift for time spent online: the home icon, the popup with its award rows, and the
 * server messages behind them. An award list reply either opens the popup or is broadcast to an
 * open one, which rebuilds its rows; a claim goes from a row's button through the popup to
 * TakeOnlineGift(), and its reply brings the gained items and a new list. Icon and popup each run
 * a countdown from getCDTime(), which reads the shared ActiveData, and start it again when that
 * activity is refreshed. installOnlineGiftHandlers() has to run before the replies can arrive
 * here.
 */
#include "features/activities/online_gift.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "core/bundle.h"
#include "core/language_util.h"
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
#include "features/activities/online_gift_request.h"
#include "features/items/gain_prop_popup.h"
#include "features/items/item_controls.h"
#include "gui/button.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "ui/framework/dialogs/frame_tpl.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/ui_label_count_down.h"

namespace features::activities {

namespace {
constexpr const char* kClockFormat = "{hh}:{mm}:{ss}";
constexpr float kItemStep = 85;
constexpr float kItemScale = 0.7f;

// Sort rank by claim state: 1 (the button can be pressed) comes first, 0 (still waiting) next, and
// 2 or anything else last.
int groupOf(int32_t obtained) {
    if (obtained == 1) return 0;
    if (obtained == 0) return 1;
    return 2;
}

std::string clock(int32_t seconds) { return core::LanguageUtil::FormatTime(seconds, kClockFormat); }
}  // namespace

// ---- rules ----

int32_t OnlineGiftRules::getCDTime() {
    // Gives the seconds until the next gift, zero or negative once it is due. Without the activity
    // or its parameter the result is 0, which callers also show as due.
    const ActiveData::ActiveCell* cell = ActiveData::Instance().getActive(ACTIVE_ONLINE_AWARD);
    if (!cell || cell->ActiveOpenData.param_size() == 0) return 0;
    // Widened before multiplying, because a present-day time in seconds times 1000 does not fit in
    // 32 bits.
    const int64_t unlockMs = static_cast<int64_t>(cell->ActiveOpenData.param(0)) * 1000;
    const int64_t leftMs = unlockMs - core::TimeUtil::getUTCTimeNow();
    // Rounds to the nearest second: 1500 ms left gives 2, 1499 gives 1, and 400 gives 0, so the
    // gift counts as due slightly early.
    return static_cast<int32_t>(std::llround(static_cast<double>(leftMs) / 1000.0));
}

// The id breaks ties, which gives a fixed order although std::sort is not stable. Awards 3 (state
// 0), 5 (state 1), 1 (state 2) and 2 (state 1) come out as 2, 5, 3, 1.
void OnlineGiftRules::SortDataByObtained(std::vector<module_active::PBOnlineAward>& list) {
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        const int ga = groupOf(a.obtained());
        const int gb = groupOf(b.obtained());
        if (ga != gb) return ga < gb;
        return a.award_id() < b.award_id();
    });
}

// ---- the home icon ----

void OnLineGiftIcon::describe(engine::Fields& f) {
    f.ref("notify", &OnLineGiftIcon::notify).ref("labelTime", &OnLineGiftIcon::labelTime);
}

void OnLineGiftIcon::start() {
    engine::Ref<OnLineGiftIcon> self(this);
    m_subs += core::MsgManager::Instance().subscribe(
        core::MsgID::ACTIVE_DATA_REFRESH,
        [self](int32_t, const core::BundlePtr& bundle) {
            // The message can concern other activities, so the icon reacts only when its own id is
            // in the list.
            if (self && ActiveData::RefreshIdsContains(bundle, OnlineGiftRules::ACTIVE_ONLINE_AWARD))
                self->refreshIcon();
        },
        gameObject(), "OnLineGiftIcon");
    // Shows what ActiveData holds already, since a refresh sent before the subscription is not
    // seen.
    refreshIcon();
}

// With no such activity in ActiveData the icon keeps its present dot and text.
void OnLineGiftIcon::refreshIcon() {
    const ActiveData::ActiveCell* cell = ActiveData::Instance().getActive(OnlineGiftRules::ACTIVE_ONLINE_AWARD);
    if (!cell) return;
    ui::setShown(notify, cell->getRedPoint() > 0);
    startCountDown();
}

// Runs again at each refresh, so it has to handle a countdown left from the last call: it is
// either stopped or set to the new time.
void OnLineGiftIcon::startCountDown() {
    const int32_t left = OnlineGiftRules::getCDTime();
    // At exactly 0 the gift is due: a countdown from 0 would never pass zero.
    if (left <= 0) {
        // Stopped before the text is set, or its next tick would write a clock over it.
        if (ui::UILabelCountDown* running = gameObject()->getComponent<ui::UILabelCountDown>()) running->stop();
        if (labelTime) labelTime->setText(core::LanguageUtil::Get("Online_Gift_CanGet"));
        return;
    }
    ui::UILabelCountDown* countDown = ui::UILabelCountDown::Set(*gameObject(), left);
    engine::Ref<OnLineGiftIcon> self(this);
    countDown->onCountDown = [self](ui::UILabelCountDown& c) {
        if (self && self->labelTime) self->labelTime->setText(clock(c.curSecs()));
    };
    // Besides changing the text, asks for the activity anew. The answer comes back as
    // ACTIVE_DATA_REFRESH, and refreshIcon() then updates the dot and starts the next countdown.
    countDown->onFinish = [self](ui::UILabelCountDown&) {
        if (!self) return;
        if (self->labelTime) self->labelTime->setText(core::LanguageUtil::Get("Online_Gift_CanGet"));
        active_request::RefreshActive(OnlineGiftRules::ACTIVE_ONLINE_AWARD);
    };
    countDown->begin();
    // Writes the starting value at once, so the label does not depend on when the first tick
    // comes.
    if (labelTime) labelTime->setText(clock(left));
}

// ---- a row ----

void OnLineGiftItem::describe(engine::Fields& f) {
    f.ref("btGet", &OnLineGiftItem::btGet)
        .ref("spriteHaveGet", &OnLineGiftItem::spriteHaveGet)
        .ref("labelTime", &OnLineGiftItem::labelTime)
        .ref("ItemTemplate", &OnLineGiftItem::ItemTemplate)
        .ref("ItemRoot", &OnLineGiftItem::ItemRoot);
}

// Despite its name, this takes the minutes of online time that the award needs, not the row's
// position.
void OnLineGiftItem::setIndex(int32_t minutes) {
    m_index = minutes;
    if (labelTime) labelTime->setText(core::LanguageUtil::Get("Online_Time_Gift", {std::to_string(minutes)}));
}

// 0 shows the button disabled, 1 shows it enabled, and 2 hides it in favour of the taken mark. Any
// other value is ignored and the row stays as it was.
void OnLineGiftItem::setStatus(int32_t status) {
    if (status < 0 || status > 2) return;
    m_status = status;
    if (btGet) {
        ui::setShown(btGet, status != 2);
        btGet->setIsEnabled(status == 1);
    }
    ui::setShown(spriteHaveGet, status == 2);
    // The button is bound on the first accepted status, so a row has to get one before its button
    // works; later calls find m_subs filled and do not bind again.
    if (m_subs.empty() && btGet) {
        engine::Ref<OnLineGiftItem> self(this);
        m_subs += btGet->onClicked.subscribe([self] {
            if (self) self->OnGetClick();
        });
    }
}

// Reports the award id, which the row's creator must have put into ItemId, and leaves the request
// to the popup.
void OnLineGiftItem::OnGetClick() {
    if (onGet) onGet(ItemId);
}

// Adds items without removing earlier ones, so it is meant for a fresh row: a second call would
// lay its items over the first set.
void OnLineGiftItem::CreatDropItem(const module_drop::PBDropList& drop) {
    if (!ItemTemplate || !ItemRoot) return;
    ui::setShown(ItemTemplate, false);
    for (int i = 0; i < drop.props_list_size(); ++i) {
        const module_props::PBPropsInfo& props = drop.props_list(i);
        engine::GameObject* go = engine::instantiate(*ItemTemplate, ItemRoot.get());
        go->setName("Item" + std::to_string(i));
        // Items stand side by side from the root's origin: item 2 is at x = 170 with a step of 85.
        go->transform().setLocalPosition({kItemStep * static_cast<float>(i), 0, 0});
        go->transform().setLocalScale({kItemScale, kItemScale, kItemScale});
        go->setActive(true);
        if (items::ItemCtrlBase* item = go->getComponent<items::ItemCtrlBase>()) {
            item->_isShowBundle = true;
            item->setType(props.props_type());
            item->setItemId(props.props_info_id());
            item->setItemNum(props.props_num());
        }
    }
}

// ---- the popup ----

void OnLineGiftPopup::describe(engine::Fields& f) { ui::PanelBase::describe(f); }

void OnLineGiftPopup::bindWidgets() {
    labelTime = bind<gui::UILabel>("Center/LabelTime");
    mInfo = bind<gui::UILabel>("Center/Info");
    // The row template lives inside the grid that also receives its clones; bindEvents() hides it.
    mOnlineItem = bindObject("Center/Scroll/Grid/Item");
    mTransform = bindObject("Center/Scroll/Grid");
}

void OnLineGiftPopup::start() {
    ui::PanelBase::start();
    engine::GameObject* center = bindObject("Center");
    // The frame hangs under Center, or under the popup itself if there is no such child.
    mScrollFrame = engine::Ref(ui::ScrollFrame::Create(center ? &center->transform() : &transform()));
    if (mScrollFrame) {
        engine::Ref<OnLineGiftPopup> self(this);
        mScrollFrame->OnButtonCloseClick([self](engine::GameObject&) {
            if (self) self->close();
        });
        mScrollFrame->SetTitleKey("Online_award");
    }
}

void OnLineGiftPopup::bindEvents() {
    ui::setShown(mOnlineItem, false);
    if (mInfo) mInfo->setText(core::LanguageUtil::Get("Online_Info"));
    subscribe(core::MsgID::ONLINE_GIFT_REFRESH, [this](int32_t, const core::BundlePtr& bundle) {
        if (!bundle || !bundle->contains("OnlineGift")) return;
        // Keeping the shared pointer holds the reply alive after the message is over. The rows are
        // built from a copy of its list, because the reply is const and the list gets sorted.
        mRes = bundle->getValue<std::shared_ptr<const module_active::PBMsgOnlineAwardInfoRes>>("OnlineGift");
        if (mRes) CreatItemList({mRes->online_award().begin(), mRes->online_award().end()});
    });
    subscribe(core::MsgID::ONLINE_GIFT_OBTAIN, [this](int32_t, const core::BundlePtr& bundle) {
        if (!bundle || !bundle->contains("OnlineGiftRefresh")) return;
        auto list = bundle->getValue<std::vector<module_active::PBOnlineAward>>("OnlineGiftRefresh");
        // An empty list leaves the rows as they are.
        if (!list.empty()) CreatItemList(std::move(list));
    });
    // New activity data moves the unlock time and may change what can be claimed, so both the
    // countdown and the list are renewed.
    subscribe(core::MsgID::ACTIVE_DATA_REFRESH, [this](int32_t, const core::BundlePtr& bundle) {
        if (!ActiveData::RefreshIdsContains(bundle, OnlineGiftRules::ACTIVE_ONLINE_AWARD)) return;
        startCountDown();
        // The 1 matches the rule in onOnlineGiftRefresh(): a non-zero parameter refreshes the open
        // popup, while 0 would show it again.
        active_request::ReqOnlineGiftInfo(1);
    });
    startCountDown();
}

// Without a list in the bundle no rows are made here; they come with the next list message.
void OnLineGiftPopup::initialize(const core::BundlePtr& bundle) {
    if (!bundle || !bundle->contains("OnlineGift")) return;
    mRes = bundle->getValue<std::shared_ptr<const module_active::PBMsgOnlineAwardInfoRes>>("OnlineGift");
    if (mRes) CreatItemList({mRes->online_award().begin(), mRes->online_award().end()});
}

void OnLineGiftPopup::startCountDown() {
    const int32_t left = OnlineGiftRules::getCDTime();
    // At exactly 0 the gift is due: a countdown from 0 would never pass zero.
    if (left <= 0) {
        if (ui::UILabelCountDown* running = gameObject()->getComponent<ui::UILabelCountDown>()) running->stop();
        if (labelTime) labelTime->setText(core::LanguageUtil::Get("Online_Gift_CanGet1"));
        return;
    }
    // Captures nothing and is copied into the tick handler, so it stays valid after this method
    // returns.
    auto text = [](int32_t secs) { return core::LanguageUtil::Get("Online_Time", {clock(secs)}); };
    ui::UILabelCountDown* countDown = ui::UILabelCountDown::Set(*gameObject(), left);
    engine::Ref<OnLineGiftPopup> self(this);
    countDown->onCountDown = [self, text](ui::UILabelCountDown& c) {
        if (self && self->labelTime) self->labelTime->setText(text(c.curSecs()));
    };
    // At zero the list is asked for as well as the activity, since the row whose time has come
    // needs its new state from the server.
    countDown->onFinish = [self](ui::UILabelCountDown&) {
        if (!self) return;
        if (self->labelTime) self->labelTime->setText(core::LanguageUtil::Get("Online_Gift_CanGet"));
        active_request::ReqOnlineGiftInfo(1);
        active_request::RefreshActive(OnlineGiftRules::ACTIVE_ONLINE_AWARD);
    };
    countDown->begin();
    if (labelTime) labelTime->setText(text(left));
}

// Destroys the rows at once rather than hiding them, so old and new rows never share the grid.
void OnLineGiftPopup::clearRows() {
    for (auto& row : mOnlineGiftItemList)
        if (row) engine::destroyNow(row->gameObject());
    mOnlineGiftItemList.clear();
}

// Rebuilds all rows instead of reusing them. The list is taken by value because sorting reorders
// it.
void OnLineGiftPopup::CreatItemList(std::vector<module_active::PBOnlineAward> list) {
    clearRows();
    if (!mOnlineItem || !mTransform) return;
    OnlineGiftRules::SortDataByObtained(list);
    engine::Ref<OnLineGiftPopup> self(this);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const module_active::PBOnlineAward& gift = list[i];
        engine::GameObject* go = engine::instantiate(*mOnlineItem, mTransform.get());
        OnLineGiftItem* row = go->getComponent<OnLineGiftItem>();
        if (!row) {
            // The clones share one template, so if the first lacks the component the others would
            // too: the stray clone is removed and the build ends.
            engine::Log::error("OnLineGiftPopup: the row template has no OnLineGiftItem");
            engine::destroyNow(go);
            return;
        }
        go->setName("Gift" + std::to_string(gift.award_id()));
        // The position follows the sorted order, while the object's name carries the award id, so
        // a claimed gift may move but keeps its name.
        go->transform().setLocalPosition({0, kRowStride * static_cast<float>(i), 0});
        go->transform().setLocalScale({1, 1, 1});
        go->setActive(true);
        row->ItemId = gift.award_id();
        // Whole minutes only, by integer division: 600 seconds gives 10, and so does 659.
        row->setIndex(gift.time() / 60);
        row->setStatus(gift.obtained());
        // The row knows nothing of the popup; it hands back its id, and the Ref makes a late click
        // harmless when the popup is gone.
        row->onGet = [self](int32_t id) {
            if (self) self->claim(id);
        };
        if (gift.has_drop_info()) row->CreatDropItem(gift.drop_info());
        mOnlineGiftItemList.emplace_back(row);
    }
}

void OnLineGiftPopup::claim(int32_t awardId) {
    // The id is captured by value, so the request does not depend on the row, which a new list may
    // destroy.
    m_claimGuard.send([awardId] { active_request::TakeOnlineGift(awardId); });
}

void OnLineGiftPopup::close() { ui::PanelManager::Instance().ClosePopup(kPath); }

bool OnLineGiftPopup::onBackKey() {
    close();
    return true;
}

// ---- the detail popup ----

void HappyRollAwardDetilPopup::start() {
    engine::GameObject* center = bindObject("Center");
    mScrollFrame = engine::Ref(ui::ScrollFrame::Create(center ? &center->transform() : &transform()));
    if (mScrollFrame) {
        mScrollFrame->SetTitleKey("Online_award");
        engine::Ref<HappyRollAwardDetilPopup> self(this);
        mScrollFrame->OnButtonCloseClick([self](engine::GameObject&) {
            // The frame's button takes the same path as the back key, so both close the popup
            // alike.
            if (self) self->onBackKey();
        });
    }
    ui::PanelBase::start();
}

bool HappyRollAwardDetilPopup::onBackKey() {
    // This popup closes itself, whichever popup opened it.
    ui::PanelManager::Instance().ClosePopup(gameObject());
    return true;
}

// ---- requests and replies ----

namespace active_request {
// The result is that of sending alone. Whether the award was granted shows only in the reply,
// handled by onOnlineGiftTake().
bool TakeOnlineGift(int32_t awardId) {
    module_active::PBMsgOnlineAwardObtainReq message;
    message.set_award_id(awardId);
    return net::NetManager::Instance().SendPbNetMessage(module_active::ID_C2S_ONLINE_AWARD_OBTAIN_REQ, message);
}
}  // namespace active_request

namespace {

// 11274: parameter 0 opens the popup with the list, any other refreshes an open one.
void onOnlineGiftRefresh(protocol::MessageId, std::shared_ptr<module_active::PBMsgOnlineAwardInfoRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    auto bundle = core::Bundle::create();
    // Stored as a pointer to const because the popup reads it back under exactly that type.
    bundle->setValue("OnlineGift", std::shared_ptr<const module_active::PBMsgOnlineAwardInfoRes>(res));
    if (res->client_param() != 0)
        core::MsgManager::Instance().SendMsg(core::MsgID::ONLINE_GIFT_REFRESH, bundle);
    else
        ui::PanelManager::Instance().ShowPopup(OnLineGiftPopup::kPath, bundle);
}

// 11276: the gained items, then the popup's rows from the new list.
void onOnlineGiftTake(protocol::MessageId, std::shared_ptr<module_active::PBMsgOnlineAwardObtainRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    auto bundle = core::Bundle::create();
    // One bundle serves two receivers: the gain popup gets the items under "props", and the gift
    // popup reads the new list under "OnlineGiftRefresh". Both are copies, so neither depends on
    // the reply staying alive.
    bundle->setValue("props", std::vector<module_props::PBPropsInfo>(res->drop_info().props_list().begin(),
                                                                     res->drop_info().props_list().end()));
    bundle->setValue("OnlineGiftRefresh",
                     std::vector<module_active::PBOnlineAward>(res->online_award().begin(), res->online_award().end()));
    ui::PanelManager::Instance().ShowPopup(items::GainPropPopup::kPath, bundle);
    core::MsgManager::Instance().SendMsg(core::MsgID::ONLINE_GIFT_OBTAIN, bundle);
}

}  // namespace

void installOnlineGiftHandlers() {
    net::NetGameReceive::installHandlers(net::ReplyOwner::Activities, [](net::NetManager& manager) {
        manager.Register<module_active::PBMsgOnlineAwardInfoRes>(module_active::ID_S2C_ONLINE_AWARD_INFO_RES,
                                                                 &onOnlineGiftRefresh);
        manager.Register<module_active::PBMsgOnlineAwardObtainRes>(module_active::ID_S2C_ONLINE_AWARD_OBTAIN_RES,
                                                                   &onOnlineGiftTake);
    });
}

void registerOnlineGiftComponents() {
    engine::ComponentTypes::add<OnLineGiftIcon>("OnLineGiftIcon");
    engine::ComponentTypes::add<OnLineGiftItem>("OnLineGiftItem");
    engine::ComponentTypes::add<OnLineGiftPopup>("OnLineGiftPopup");
    engine::ComponentTypes::add<HappyRollAwardDetilPopup>("HappyRollAwardDetilPopup");
}

}  // namespace features::activities
