/*
 * Keeps the home screen's top icons and notice column in step with the game data, and runs the
 * chat icon at the bottom. Messages drive the top part: start subscribes, HandleMessage refreshes
 * what a message concerns, and two layout passes close the gaps left by hidden items. The icon
 * rows stay empty until MENU_TOP_INI arrives, because initalizeData fills them. A suggestion of
 * something to wear is stored as team, bag and equip positions, which the tip card and the wear
 * request then read. Values owned by other features come through the function slots of
 * menuIconSources, which answer with defaults until assigned.
 */
#include "features/home/menu_top_icons.h"

#include "features/activities/matrix_list.h"
#include "core/slots.h"
#include "features/home/layer_services.h"

#include "app/game_status.h"
#include "app/player_data.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/equipment/equipment_net.h"
#include "features/activities/active_data.h"
#include "features/activities/online_gift_request.h"
#include "features/campaign/campaign_net.h"
#include "features/campaign/player_fb_data.h"
#include "features/activities/active_proto.h"
#include "features/events/holiday_data.h"
#include "features/events/holiday_requests.h"
#include "features/items/item_card.h"
#include "features/items/pack_data.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_jewel.pb.h"
#include "features/home/jump_to_module.h"
#include "features/home/red_dot_manager.h"
#include "features/home/ui_effect_place.h"
#include "ui/widgets/button_base.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::home {

namespace {

constexpr const char* kStageAwardKey = "mainmenu_unGetStageAwardNotify";
// Vertical distance between two notices, subtracted per visible item, so the column grows
// downward.
constexpr float kNoticeStep = 42;
// Sent as "type" when the equipment notice opens the hero team popup.
constexpr int kHeroTeamEquipTab = 2;

// Accepts null, so callers can pass unassigned refs or a failed findPath directly. An object
// already in the wanted state is not touched.
void setActive(engine::GameObject* go, bool active) {
    if (go && go->activeSelf() != active) go->setActive(active);
}

void setText(gui::UILabel* label, const char* key) {
    if (label) label->setText(core::LanguageUtil::Get(key));
}

// Overwrites the whole local position: any z an icon had in the template becomes 0.
void placeAt(engine::GameObject& go, float x, float y) {
    go.transform().setLocalPosition({x, y, 0});
}

}  // namespace

// A function-local static is built on the first call, so code that runs during static
// initialisation can already assign slots here.
MenuIconSources& menuIconSources() {
    static MenuIconSources sources;
    return sources;
}

// Shared by all instances and kept when the home panel is destroyed and rebuilt; the reset hook at
// the end of the file sets it back to false.
bool& MenuTopIcons::awardOpened() {
    static bool opened = false;
    return opened;
}

// start subscribes to exactly these ids, so a new message needs both an entry here and a case in
// HandleMessage. An id without a case falls to the default there and changes nothing.
const std::vector<int32_t>& MenuTopIcons::messageIds() {
    using M = core::MsgID;
    static const std::vector<int32_t> ids = {
        M::TASK_ICON_REFRESH,         M::FIRST_CHARGE_REFRESH,
        M::NEW_HAND_GIFT_REFRESH,     M::ONLINE_GIFT_REFRESH,
        M::ACTIVE_DATA_REFRESH,       M::GUILD_MATCH_BID_REMIND,
        M::GUILD_GLOBAL_MATCH_BID_REMIND, M::SINGLE_GLOBAL_ARENA_REMIND,
        M::MENU_TOP_INI,              M::MAINMENU_EQUIPNOTIFY,
        M::MAINMENU_UNGETSTAGEAWARDNOTIFY, M::MAINMENU_TOKENNOTIFY,
        M::MAINMENU_JEWELNOTIFY};
    return ids;
}

// Builds the stage award notice by cloning the notice template, which itself stays hidden. It must
// run before start, which copies the clone into the notice list. Without a template the ref stays
// null, and the later code skips it.
void MenuTopIcons::awake() {
    if (!_noticeItem) return;
    _noticeItem->setActive(false);
    engine::GameObject* parent = _noticeItem->transform().parent()
                                     ? _noticeItem->transform().parent()->gameObject()
                                     : nullptr;
    engine::GameObject* clone = engine::instantiate(*_noticeItem, parent);
    if (!clone) return;
    // Scale and rotation are set outright so that the clone does not depend on what the template
    // carried.
    clone->transform().setLocalScale({1, 1, 1});
    clone->transform().setLocalEulerAngles({0, 0, 0});
    ui::ButtonBase::Creat(clone, kStageAwardKey);
    if (engine::GameObject* text = clone->findPath("Text"))
        setText(text->getComponent<gui::UILabel>(), "MainMenu_Top_UnGetAward");
    _unGetStageAwardItem = clone;
}

void MenuTopIcons::start() {
    // The order here is the order in the column, from the top down: task, suggested item, stage
    // award.
    noticeItems = {_whatIdo, _equipNotify, _unGetStageAwardItem};
    // Sets the icon from isChargeOpen alone; refreshFirstCharge later narrows it by
    // isShowFirstChargeBtn, and does so just while charging is open.
    setActive(_firstCharge.get(), app::PlayerData::Instance().isChargeOpen);
    bindClicks();
    firstChargeTextShow();
    core::MsgManager& bus = core::MsgManager::Instance();
    for (int32_t id : messageIds()) m_subs += bus.subscribe(id, this);
    // Sent after the subscriptions so that this object is among the receivers. Its handler fills
    // the award dot, the online gift, the first-charge label and the activity icon.
    bus.SendMsg(core::MsgID::ACTIVE_DATA_REFRESH);
}

void MenuTopIcons::onDestroy() {
    m_subs.reset();
    if (mEquipEffect) engine::destroy(mEquipEffect.get());
}

// Wires the clicks and keeps their subscriptions in m_subs, so onDestroy drops them together with
// the message subscriptions. Unassigned objects are passed over.
void MenuTopIcons::bindClicks() {
    auto bind = [this](engine::GameObject* go, std::function<void()> fn) {
        if (go) m_subs += gui::UIEventListener::Get(*go)->subscribeClick(
                [fn = std::move(fn)](engine::GameObject&) { fn(); }, this);
    };
    bind(_levelAward.get(), [this] { onClickLevelAward(); });
    bind(_sevenDay.get(), [] { openPopup("panels/SevenDayPopup"); });
    // The reply opens the online-gift screen: 0 asks for it to be opened.
    bind(_onlineGift.get(), [] { features::activities::active_request::ReqOnlineGiftInfo(0); });
    bind(_ranks.get(), [] { JumpToModuleClass::JumpTo("MODULE_RANK", nullptr); });
    bind(_whatIdo.get(), [] { JumpToModuleClass::JumpTo("MODULE_TASK", nullptr); });
    // The flag is read at click time, so the same icon changes its target whenever
    // firstChargeTextShow finds the first-charge activity present or gone.
    bind(_firstCharge.get(), [this] {
        if (mFirstChargeOpensAward) onClickLevelAward();
        else onFirstCharge();
    });
    bind(_equipNotify.get(), [this] {
        // A negative team position means there is no suggestion to act on, so the click just hides
        // the notice.
        if (mJumpTeamPos < 0) {
            setActive(_equipNotify.get(), false);
            return;
        }
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("teamPos", mJumpTeamPos);
        bundle->setValue("type", kHeroTeamEquipTab);
        openPopup("panels/HeroTeamPopup", bundle);
    });
    bind(_unGetStageAwardItem.get(), [] {
        // The stage id is read when clicked, not when bound; 0 or less means nothing is waiting
        // and no request goes out.
        const int stage = features::campaign::playerFbData().unGetAwardStageId;
        if (stage > 0) features::campaign::campaign_request::GetStagesInfo({stage}, true);
    });
    bind(_btnChangeEquip.get(), [this] { onChangeEquip(); });
    // The open event layout says which holiday event the icon stands for.
    bind(_snoman.get(), [] {
        // Snow is tested first and wins if both events are active; with neither active the click
        // does nothing.
        if (activities::active::proto::ActiveConfigs::IsSnowActive())
            features::events::event_request::GetSnowInfoReq();
        else if (activities::active::proto::ActiveConfigs::isDumplingActive())
            features::events::event_request::GetDumplingInfoReq();
    });
}

// Cases that end in break go on to lay out the icons and notices again, since a refresh may have
// shown or hidden some. Cases that return have done their own layout or, as in the default,
// changed nothing.
void MenuTopIcons::HandleMessage(int32_t msgID, const core::BundlePtr& bundle) {
    using M = core::MsgID;
    switch (msgID) {
    case M::TASK_ICON_REFRESH:
        refreshSevenDay();
        refreshTaskNotice();
        break;
    case M::FIRST_CHARGE_REFRESH: refreshFirstCharge(); break;
    // Nothing to refresh here, but the break still leads to the layout pass.
    case M::NEW_HAND_GIFT_REFRESH: break;
    case M::ONLINE_GIFT_REFRESH: refreshOnlineGift(); break;
    case M::ACTIVE_DATA_REFRESH:
        refreshAwardDot();
        refreshOnlineGift();
        firstChargeTextShow();
        // The slot receives the root as it is, null included when the field is unassigned; the
        // default function ignores it.
        menuIconSources().createActivityIcon(_worldBossIconRoot.get());
        break;
    case M::GUILD_MATCH_BID_REMIND:
    case M::GUILD_GLOBAL_MATCH_BID_REMIND:
    case M::SINGLE_GLOBAL_ARENA_REMIND:
        menuIconSources().createActivityIcon(_worldBossIconRoot.get());
        break;
    case M::MENU_TOP_INI: initalizeData(); return;
    case M::MAINMENU_EQUIPNOTIFY:
    case M::MAINMENU_TOKENNOTIFY:
    case M::MAINMENU_JEWELNOTIFY: onSuggestion(msgID, bundle); return;
    case M::MAINMENU_UNGETSTAGEAWARDNOTIFY: refreshStageAward(); break;
    default: return;
    }
    updateIconsPos();
    updateNoticeItemsPos();
}

// Assigns the lists afresh instead of appending, so a repeated MENU_TOP_INI does not duplicate
// icons. Visibility is refreshed before each layout pass, because the passes skip hidden items.
void MenuTopIcons::initalizeData() {
    mIcons = {_firstCharge, _levelAward, _sevenDay};
    const bool ranks = app::GameStatus::RankListOpen();
    setActive(_ranks.get(), ranks);
    // Pushed between the seven-day icon and the online gift, as list order decides the place in
    // the row. With the rank list closed the icon is hidden and left out.
    if (ranks) mIcons.push_back(_ranks);
    mIcons.push_back(_onlineGift);
    mSecondIcons = {_snoman};
    refreshAwardDot();
    refreshSevenDay();
    refreshOnlineGift();
    refreshFirstCharge();
    menuIconSources().createActivityIcon(_worldBossIconRoot.get());
    updateIconsPos();
    refreshTaskNotice();
    refreshStageAward();
    RedDotManager::Instance().onEquipChangeRefresh(false);
    updateNoticeItemsPos();
}

// Counts visible icons only, so hidden ones leave no gap. With the default numbers three visible
// icons stand at x 570, 475 and 380; if the second is hidden, the third moves up to 475.
void MenuTopIcons::updateIconsPos() {
    auto layRow = [this](const std::vector<engine::Ref<engine::GameObject>>& row, float y) {
        int k = 0;
        for (const auto& icon : row) {
            // Tests the whole parent chain: while a parent is inactive the icons keep their old
            // positions, and a later pass has to place them.
            if (!icon || !icon->activeInHierarchy()) continue;
            placeAt(*icon, ICON_POS_START_X + static_cast<float>(k) * ICON_POS_OFFSET_X, y);
            ++k;
        }
    };
    layRow(mIcons, ICON_POS_OFFSET_Y);
    layRow(mSecondIcons, SECONDICON_POS_OFFSET_Y);
}

// Tests activeSelf, unlike the icon rows, so notices are placed even while a parent is hidden.
// With the defaults the first visible one sits at y -175, the second at -217, the third at -259.
void MenuTopIcons::updateNoticeItemsPos() {
    int k = 0;
    for (const auto& item : noticeItems) {
        if (!item || !item->activeSelf()) continue;
        placeAt(*item, _noticeItemOffsetX, _noticeItemOffsetY - kNoticeStep * static_cast<float>(k));
        ++k;
    }
}

// If the icon carries the SevenDayMainIcon component, that component is told about the dot;
// otherwise the child named "Dot" is switched directly.
void MenuTopIcons::refreshSevenDay() {
    setActive(_sevenDay.get(), menuIconSources().sevenDayOpen());
    if (!_sevenDay) return;
    if (auto* icon = _sevenDay->getComponent<features::activities::SevenDayMainIcon>())
        icon->showTakeNofify(menuIconSources().sevenDayDot());
    else
        setActive(_sevenDay->findPath("Dot"), menuIconSources().sevenDayDot());
}

// Shown when the activity exists and its first parameter is non-zero. The size test comes first
// because param(0) may not be read on an empty list.
void MenuTopIcons::refreshOnlineGift() {
    const features::activities::ActiveData::ActiveCell* cell =
        features::activities::ActiveData::Instance().getActive(ACTIVE_ONLINE_AWARD);
    setActive(_onlineGift.get(), cell && cell->ActiveOpenData.param_size() > 0 &&
                                     cell->ActiveOpenData.param(0) != 0);
}

// While charging is closed this leaves the icon alone, so it stays as start set it.
void MenuTopIcons::refreshFirstCharge() {
    const app::PlayerData& player = app::PlayerData::Instance();
    if (player.isChargeOpen) setActive(_firstCharge.get(), player.isShowFirstChargeBtn);
}

void MenuTopIcons::refreshAwardDot() {
    if (_levelAward) setActive(_levelAward->findPath("Dot"), menuIconSources().awardRedPoints() > 0);
}

// hasDailyTask is compared as a count: above 0 shows the notice, 0 hides it.
void MenuTopIcons::refreshTaskNotice() {
    if (_whatIdo) setActive(_whatIdo.get(), app::PlayerData::Instance().hasDailyTask > 0);
}

// Uses the same test as the click handler, so the notice is visible exactly when a click would
// have a stage to request, as of the last refresh.
void MenuTopIcons::refreshStageAward() {
    setActive(_unGetStageAwardItem.get(), features::campaign::playerFbData().unGetAwardStageId > 0);
}

// Switches the first-charge icon between two states. With the activity present it gets the
// first-charge label and effect, and a click leads to the award hub; without it the label changes,
// the effect is removed and a click opens the award popup.
void MenuTopIcons::firstChargeTextShow() {
    const bool present =
        features::activities::ActiveData::Instance().getActive(ACTIVE_FIRST_CHARGE_GIFT) != nullptr;
    mFirstChargeOpensAward = present;
    if (!present) {
        setText(fristChargeLb.get(), "Alert_Chongzhi");
        if (mFirstChargeEffect) engine::destroy(mFirstChargeEffect.get());
        // Cleared so that the effect can be made again if the activity returns.
        mFirstChargeEffect = nullptr;
        return;
    }
    setText(fristChargeLb.get(), "Charge_First_Charge");
    // Runs on each ACTIVE_DATA_REFRESH, so the test for an existing effect prevents stacking a
    // second one. Once the award hub has been opened, no new effect is made.
    if (!mFirstChargeEffect && !awardOpened() && _firstCharge) {
        mFirstChargeEffect = placeUIEffect(kFirstChargeEffect, _firstCharge.get());
        setActive(mFirstChargeEffect.get(), true);
    }
}

// Reached from the award icon, and from the first-charge icon while its activity is present.
// Setting the flag keeps firstChargeTextShow from bringing the effect back at the next data
// refresh.
void MenuTopIcons::onClickLevelAward() {
    if (!awardOpened() && mFirstChargeEffect) {
        engine::destroyNow(mFirstChargeEffect.get());
        mFirstChargeEffect = nullptr;
    }
    awardOpened() = true;
    JumpToModuleClass::JumpTo("MODULE_LEVELAWARD", nullptr);
    core::MsgManager::Instance().SendMsg(core::MsgID::GUIDE_NEXT);
}

void MenuTopIcons::onFirstCharge() {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("AwardId", 39);
    openPopup("panels/AwardPopup", bundle);
}

// Takes one suggestion for equipment, token or jewel. The kinds form a chain: a negative teamPos
// for equipment clears its flag and starts the token check, and a negative one for tokens clears
// that flag and starts the jewel check. The two flags later tell onChangeEquip which request to
// send.
void MenuTopIcons::onSuggestion(int32_t msgID, const core::BundlePtr& bundle) {
    // Without a team position the message is dropped and the previous suggestion stays in force.
    if (!bundle || !bundle->contains("teamPos")) return;
    using M = core::MsgID;
    RedDotManager& dots = RedDotManager::Instance();
    mJumpTeamPos = bundle->getValue<int>("teamPos");
    setActive(_equipNotify.get(), mJumpTeamPos >= 0);
    // The defaults differ on purpose of use: bag position 0 lies below the valid start of 1 and so
    // means no item, while equip position 1 is usable as it stands.
    mPackPos = bundle->contains("packPos") ? bundle->getValue<int>("packPos") : 0;
    mEquipPos = bundle->contains("equipPos") ? bundle->getValue<int>("equipPos") : 1;
    if (msgID == M::MAINMENU_EQUIPNOTIFY) {
        if (mJumpTeamPos < 0) {
            dots.setEquipNotify(false);
            dots.onBagChangeRefershToken();
        } else {
            setText(_labelWearTip.get(), "MianMenu_Bottom_BtnChangeEquip");
            dots.setEquipNotify(true);
            updataNoticeEquipTip();
            // Equipment suggestions alone fire this guide trigger; tokens and jewels do not.
            core::BundlePtr trigger = core::Bundle::create();
            trigger->setValue("trigger", special_equip_enable);
            trigger->setValue("teamPos", mJumpTeamPos);
            core::MsgManager::Instance().SendMsg(M::GUIDE_TRIGGER, trigger);
        }
    } else if (msgID == M::MAINMENU_TOKENNOTIFY) {
        if (mJumpTeamPos < 0) {
            dots.setTokenNotify(false);
            dots.onBagChangeRefreshJewel();
        } else {
            setText(_labelWearTip.get(), "MianMenu_Bottom_BtnChangeToken");
            dots.setTokenNotify(true);
            updataNoticeEquipTip();
        }
    } else {
        // Jewels are the end of the chain, so a negative teamPos starts no further check: the
        // notice was hidden above and the tip below hides its root.
        setText(_labelWearTip.get(), "MianMenu_Bottom_BtnChangeJewel");
        updataNoticeEquipTip();
    }
    // Needed here because HandleMessage returns right after this method and skips its own layout
    // pass.
    updateIconsPos();
    updateNoticeItemsPos();
}

// Shows the suggested bag item as a small card in the notice. The item is looked up only for a bag
// position of at least 1, a team position of at least 0 and an existing PackData; if any of these
// fails, or the slot is empty, the card's root is hidden.
void MenuTopIcons::updataNoticeEquipTip() {
    features::items::GridPtr grid =
        mPackPos >= 1 && mJumpTeamPos >= 0 && features::items::PackData::isInstance()
            ? features::items::PackData::Instance().GetPropByPos(mPackPos)
            : nullptr;
    if (!grid) {
        setActive(_equipNotiRoot.get(), false);
        return;
    }
    setActive(_equipNotiRoot.get(), true);
    if (!_equipNotiRoot) return;
    // Card and effect are made once and kept while the root is hidden. Each has its own test, so
    // if one could not be created it is tried again at the next suggestion without duplicating the
    // other.
    if (!mItemCard || !mEquipEffect) {
        if (!mEquipEffect) {
            mEquipEffect = placeUIEffect(kWearEffect, _equipNotiRoot.get());
            setActive(mEquipEffect.get(), true);
        }
        if (!mItemCard) {
            mItemCard = features::items::ItemCard::createItemCard(
                features::items::ItemCard::CardSize::Small);
            if (mItemCard) {
                engine::GameObject* card = mItemCard->gameObject();
                // Parent first, then position and scale, so that both values count relative to the
                // notice root.
                card->transform().setParent(&_equipNotiRoot->transform(), false);
                card->transform().setLocalPosition({0, 0, 0});
                card->transform().setLocalScale({1, 1, 1});
                ui::UIWidgetDepthFixer::setBaseDepth(*card, 5);
            }
        }
    }
    // Runs for each valid suggestion, since the kept card may still show the previous item.
    if (mItemCard) mItemCard->setItemId(grid->props().props_info().props_info_id());
}

// Sends the wear request for the suggestion stored by onSuggestion: equipment if its flag is set,
// else token, else jewel. For team position 2, bag position 7 and equip position 3, the equipment
// entry has index 3 and pos 7 and goes out for team position 2. Nothing is changed locally, so the
// notice stays until a later message updates it.
void MenuTopIcons::onChangeEquip() {
    // These bounds match the ones for showing the tip card; -1 and 0, the initial values, stop
    // here.
    if (mJumpTeamPos < 0 || mPackPos < 1) return;
    RedDotManager& dots = RedDotManager::Instance();
    NavigationActions& net = navigationActions();
    if (dots.equipNotify()) {
        module_hero::PBHeroPropsPos entry;
        entry.set_props_index(mEquipPos);
        entry.set_props_pos(mPackPos);
        net.sendRequest(module_hero::ID_WEAR_EQUIP_REQ,
                        features::equipment::EquipRequests::makeWearEquip(mJumpTeamPos, {entry}));
    } else if (dots.tokenNotify()) {
        module_hero::PBMsgWearKeepsakeReq request;
        request.set_team_pos(mJumpTeamPos);
        request.set_keepsake_index(mEquipPos);
        request.set_keepsake_pos(mPackPos);
        net.sendRequest(module_hero::ID_WEAR_KEEPSAKE_REQ, request);
    } else {
        module_jewel::PBMsgInlayJewelReq request;
        request.set_jewel_index(mEquipPos);
        request.set_team_pos(mJumpTeamPos);
        request.set_jewel_pos(mPackPos);
        net.sendRequest(module_jewel::ID_INLAY_JEWEL_REQ, request);
    }
}

// Hides the icon but still wires its click and dot, so both are in place when it is shown.
void MenuBottomIcons::start() {
    setActive(_chatIcon.get(), false);
    core::MsgManager& bus = core::MsgManager::Instance();
    m_subs += bus.subscribe(core::MsgID::CHAT_UNREAD_REFRESH, this);
    m_subs += bus.subscribe(core::MsgID::CHAT_REDPACKET_DOT, this);
    if (engine::GameObject* chat = _chatIcon.get()) {
        m_subs += gui::UIEventListener::Get(*chat)->subscribeClick(
            [this](engine::GameObject&) { onChat(); }, this);
    }
    RefreshRedPacketDot();
}

void MenuBottomIcons::HandleMessage(int32_t msgID, const core::BundlePtr&) {
    if (msgID == core::MsgID::CHAT_REDPACKET_DOT) RefreshRedPacketDot();
}

// The answer comes from the redPacketDot slot. installModuleEntries sets it to whether
// GrabRedPacketData has entries; before that it is false and the dot stays off.
void MenuBottomIcons::RefreshRedPacketDot() {
    if (_chatIcon) setActive(_chatIcon->findPath("Dot"), menuIconSources().redPacketDot());
}

void MenuBottomIcons::onChat() {
    JumpToModuleClass::JumpTo("MODULE_CHAT", nullptr);
}

void MenuBottomIcons::describe(engine::Fields& f) {
    f.ref("_chatIcon", &MenuBottomIcons::_chatIcon);
}

// Lists names by actual visibility, parents included, so a notice that was laid out under a hidden
// parent does not appear. An empty group prints "-", as both icon rows do before initalizeData has
// run.
std::string describeTopIcons(const MenuTopIcons& icons) {
    auto shown = [](const std::vector<engine::Ref<engine::GameObject>>& list) {
        std::string names;
        for (const auto& go : list)
            if (go && go->activeInHierarchy()) names += (names.empty() ? "" : " ") + go->name();
        return names.empty() ? std::string("-") : names;
    };
    return "home: top icons " + shown(icons.icons()) + " | " + shown(icons.secondIcons()) +
           " | notices " + shown(icons.notices());
}

// Pairs names with members, with odd spellings such as "fristChargeLb" kept alike on both sides.
// Objects made at run time, such as the stage award clone and the effects, are not listed.
void MenuTopIcons::describe(engine::Fields& f) {
    f.ref("_levelAward", &MenuTopIcons::_levelAward);
    f.ref("_sevenDay", &MenuTopIcons::_sevenDay);
    f.ref("_onlineGift", &MenuTopIcons::_onlineGift);
    f.ref("_firstCharge", &MenuTopIcons::_firstCharge);
    f.ref("fristChargeLb", &MenuTopIcons::fristChargeLb);
    f.ref("_ranks", &MenuTopIcons::_ranks);
    f.ref("_snoman", &MenuTopIcons::_snoman);
    f.ref("_whatIdo", &MenuTopIcons::_whatIdo);
    f.ref("_equipNotify", &MenuTopIcons::_equipNotify);
    f.ref("_labelWearTip", &MenuTopIcons::_labelWearTip);
    f.ref("_equipNotiRoot", &MenuTopIcons::_equipNotiRoot);
    f.ref("_btnChangeEquip", &MenuTopIcons::_btnChangeEquip);
    f.ref("_noticeItem", &MenuTopIcons::_noticeItem);
    f.ref("_worldBossIconRoot", &MenuTopIcons::_worldBossIconRoot);
    f.value("ICON_POS_START_X", &MenuTopIcons::ICON_POS_START_X);
    f.value("ICON_POS_OFFSET_X", &MenuTopIcons::ICON_POS_OFFSET_X);
    f.value("ICON_POS_OFFSET_Y", &MenuTopIcons::ICON_POS_OFFSET_Y);
    f.value("SECONDICON_POS_OFFSET_Y", &MenuTopIcons::SECONDICON_POS_OFFSET_Y);
    f.value("_noticeItemOffsetX", &MenuTopIcons::_noticeItemOffsetX);
    f.value("_noticeItemOffsetY", &MenuTopIcons::_noticeItemOffsetY);
}

}  // namespace features::home

// Back to their defaults with the rest of the layer (features::home::services().reset()).
namespace {
// The constant exists so that the hook is registered during static initialisation. Assigning {}
// restores the header's default functions, so slots filled by installModuleEntries have to be
// installed again after a reset.
[[maybe_unused]] const bool kFiledMenuTopIcons0 = features::home::services().onReset(
    "ui::home::MenuIconSources", [] { features::home::menuIconSources() = {}; });
// Without this hook the first-charge effect would stay suppressed after a reset, because the flag
// outlives the icons.
[[maybe_unused]] const bool kFiledMenuTopIcons1 =
    features::home::services().onReset("ui::home::MenuTopIcons award opened",
                                       [] { features::home::MenuTopIcons::awardOpened() = false; });
}  // namespace

// The slots of this file's struct, each with the module that installs it.
namespace {
// Names each slot of MenuIconSources together with the module that fills it. A member added to the
// struct needs its own entry here to be declared.
[[maybe_unused]] const bool kMenuIconSourcesDeclared = core::declareAtFirstUse([] {
    // Takes the accessor function, not the object, so the table can reach the sources through the
    // same first-use static as the other code.
    core::SlotTable<features::home::MenuIconSources>("ui::home::MenuIconSources",
                                                     &features::home::menuIconSources)
        .slot("sevenDayOpen", "features/activities (the seven-day award)",
              &features::home::MenuIconSources::sevenDayOpen)
        .slot("sevenDayDot", "features/activities (the seven-day award)",
              &features::home::MenuIconSources::sevenDayDot)
        .slot("awardRedPoints", "features/activities (the award activities)",
              &features::home::MenuIconSources::awardRedPoints)
        .slot("createActivityIcon", "features/activities (the timed activities)",
              &features::home::MenuIconSources::createActivityIcon)
        .slot("redPacketDot", "features/chat (red packets)",
              &features::home::MenuIconSources::redPacketDot)
        .declare();
});
}  // namespace
