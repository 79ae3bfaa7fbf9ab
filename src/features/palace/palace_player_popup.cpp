/*
 * Runs the palace screen, which shows either the player's own palaces or those of a target, with
 * bFlagFrom as the switch between the two views. Requests go out through PalaceGameRequest, their
 * results land in palaceModel(), and the messages subscribed in bindEvents() bring control back to
 * refresh(), which redraws from the model. EntryPanel() fills the view that bFlagFrom names, then
 * swaps the roots, the mini log, the plunder countdown and the cover. Searches pass through
 * m_search, and since showCover() reads that guard to enable the search buttons, the guard has to
 * be released before the cover is lowered.
 */
#include "features/palace/palace_player_popup.h"

#include "platform/plat_form_interface.h"

#include <cstdio>

#include "app/player_data.h"
#include "app/session_handlers.h"
#include "assets/audio_manager.h"
#include "config/module_unlock_config.h"
#include "config/proto_manager.h"
#include "config/db_configs.pb.h"
#include "core/call_if_set.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/time_util.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/activities/active_battle_list_config.h"
#include "features/activities/active_battle_request.h"
#include "features/activities/active_data.h"
#include "features/palace/palace_display.h"
#include "features/palace/palace_requests.h"
#include "features/palace/palace_rooms.h"
#include "features/social/title_manager.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "gui/tweens.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "protocol/module_props.pb.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/ui_effect_config.h"
#include "ui/widgets/ui_label_count_down.h"
#include "ui/widgets/ui_sprites.h"

namespace features::palace {

namespace {

namespace mp = module_palace;
using core::MsgID;

void toast(const std::string& key, bool medium = false) {
    const std::string text = core::LanguageUtil::Get(key);
    ui::PanelManager::Instance().ShowToast(medium ? ui::ToastData::ToastMedium(text)
                                                  : ui::ToastData(text, 1.0f));
}

}  // namespace

// The order of the checks decides which message the player sees when several apply: a shielded
// palace with nothing left to rob answers Shielded, not NothingToRob. A friend's palace skips the
// whole list, because the checks concern robbing.
TargetTapRefusal targetTapRefusal(const CPalace& palace, EPalaceTargetType from) {
    if (from == mp::E_PALACE_TARGET_TYPE_FRIEND) return TargetTapRefusal::None;
    const C_IdentityAndProduceInfoOfPalace& info = palace.IdentityAndProduceInfo();
    if (palace.m_bUseShield) return TargetTapRefusal::Shielded;
    if (info.m_iCurrCouldBeenRobXinjiValue < 1) return TargetTapRefusal::NothingToRob;
    if (palace.PalaceIfTnteractedByme().m_bIfRobedByMe) return TargetTapRefusal::AlreadyRobbed;
    if (info.m_ePalaceState == e_Opened || info.m_ePalaceState == e_CouldBeOpen)
        return TargetTapRefusal::NotProducing;
    return TargetTapRefusal::None;
}

void PalaceBuff::describe(engine::Fields& f) {
    f.ref("useStateSpt", &PalaceBuff::useStateSpt)
        .ref("resultLB", &PalaceBuff::resultLB)
        .ref("numLb", &PalaceBuff::numLb)
        .ref("addBtn", &PalaceBuff::addBtn);
}

// The click asks for the price and buys nothing yet. The answer arrives as PALACE_BUFF_BUY_INFO,
// showBuffPriceAlert() puts the question, and its OK button sends the purchase.
void PalaceBuff::start() {
    if (gui::UIButton* b = addBtn.get())
        m_subs += b->onClicked.subscribe([] { PalaceGameRequest::OnBuyPlunderBuffInfoReq(); }, this);
}

// Null leaves the old numbers standing, so a caller that wants them reset has to pass an empty
// message instead.
void PalaceBuff::setData(const mp::PBPalacePlunderBuffInfo* info) {
    if (info == nullptr) return;
    char percent[32];
    // The percentage comes in hundredths, and %g drops trailing zeros: 1500 prints as 15 and 1250
    // as 12.5.
    std::snprintf(percent, sizeof percent, "%g", info->percent() * 0.01);
    ui::setText(numLb, "[00ff0c]" + core::LanguageUtil::Get("Common_Percent_Buff", {percent}));
    ui::setText(resultLB, "[00ff0c]" + std::to_string(info->can_use_times()));
    ui::setShown(useStateSpt, info->can_use_times() > 0);
}

// Returns false and shows nothing unless both the price and the goods are present with at least
// one entry. That check also guards the props_list(0) reads below, which need a first element.
bool showBuffPriceAlert(const mp::PBMsgBuyPlunderBuffInfoRes& res) {
    if (!res.has_buy_plunderbuff_consume() || !res.has_plunderbuff_droplist() ||
        res.buy_plunderbuff_consume().props_list_size() == 0 || res.plunderbuff_droplist().props_list_size() == 0)
        return false;
    // Just the first entry of each list is put in the text; further entries would not be mentioned
    // to the player.
    auto alert = std::make_shared<ui::AlertData>(
        "", core::LanguageUtil::Get("Lable_PalaceBuffBuy_Tip",
                                    {std::to_string(res.buy_plunderbuff_consume().props_list(0).props_num()),
                                     std::to_string(res.plunderbuff_droplist().props_list(0).props_num())}),
        true);
    alert->labelOK = core::LanguageUtil::Get("Common_OK");
    alert->setOKHandler<int>([](int) { PalaceGameRequest::OnBuyPlunderBuffReq(); }, 0);
    ui::PanelManager::Instance().ShowAlert(alert);
    return true;
}

PanelPalacePlayerPopup::PanelPalacePlayerPopup()
    // Released by the target reply's refresh (the one that carries "From"), a refusal or the
    // network's wait time-out.
    : m_search({}, net::NetManager::waitTimeOut(), "palace search") {}

// The level gate comes first and covers all entry types, with the default unlock level standing in
// when the config is not loaded. After it, a help link or a friend's palace only sends a request
// from here, while the remaining types open the popup at once.
void PanelPalacePlayerPopup::EnterPalace(int type, core::BundlePtr bundle) {
    auto unlocks = config::ProtoManager::Instance().getProto<config::ModuleUnlockConfig>();
    const int open = unlocks ? unlocks->GetModuleUnlockLevel("Palace")
                             : config::ModuleUnlockConfig::DEFAULT_REQUIRE_LEVEL;
    if (app::PlayerData::Instance().level < open) {
        toast("Palace_PlayerLevelNotEnough", true);
        return;
    }
    // A link without "LinkData", or with a null one, ends here quietly. It does not fall through
    // to opening the player's own palace.
    if (type == mp::E_PALACE_TARGET_TYPE_HELP_LINEK) {
        if (bundle && bundle->contains("LinkData")) {
            const auto link = bundle->getValue<std::shared_ptr<const PalaceLinkData>>("LinkData");
            if (link) PalaceGameRequest::PalaceEnterLink(link->LinkGuid, link->OwnerId, link->LinkId);
        }
        return;
    }
    if (type == mp::E_PALACE_TARGET_TYPE_FRIEND) {
        if (bundle && bundle->contains("RoleId"))
            PalaceGameRequest::PalaceEnterFriend(bundle->getValue<int>("RoleId"));
        return;
    }
    // Neither the type nor the bundle is handed on, so initialize() gets no "From" out of this
    // call.
    ui::PanelManager::Instance().ShowPopup(kPath);
}

void PanelPalacePlayerPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    using P = PanelPalacePlayerPopup;
    f.ref("_btnClose", &P::_btnClose)
        .ref("_btnPlace1", &P::_btnPlace1)
        .ref("_btnPlace2", &P::_btnPlace2)
        .ref("_btnPlace3", &P::_btnPlace3)
        .ref("_btnPlace4", &P::_btnPlace4)
        .ref("_btnPlace5", &P::_btnPlace5)
        .ref("PanelChangeRoot", &P::PanelChangeRoot)
        .ref("HostPalaceTopRoot", &P::HostPalaceTopRoot)
        .ref("HostPalaceInfoRoot", &P::HostPalaceInfoRoot)
        .ref("HostPalaceBottomRoot", &P::HostPalaceBottomRoot)
        .ref("buttonLog", &P::buttonLog)
        .ref("buttonGoldStorage", &P::buttonGoldStorage)
        .ref("buttonShiqin", &P::buttonShiqin)
        .ref("HostMiniLogShow", &P::HostMiniLogShow)
        .ref("HostMiniLogContent", &P::HostMiniLogContent)
        .ref("HostPalaceInfo", &P::HostPalaceInfo)
        .ref("_btnSearchTarget", &P::_btnSearchTarget)
        .ref("buttonXinji", &P::buttonXinji)
        .ref("_btnSecret", &P::_btnSecret)
        .ref("TargetPalaceTopRoot", &P::TargetPalaceTopRoot)
        .ref("TargetPalaceInfoRoot", &P::TargetPalaceInfoRoot)
        .ref("TargetPalaceBottomRoot", &P::TargetPalaceBottomRoot)
        .ref("_labelAttackPlayerName", &P::_labelAttackPlayerName)
        .ref("_labelAttackPlayerGuildName", &P::_labelAttackPlayerGuildName)
        .ref("_labelAttackPlayerPower", &P::_labelAttackPlayerPower)
        .ref("_labelOperationNum", &P::_labelOperationNum)
        .ref("TargetPalaceInfo", &P::TargetPalaceInfo)
        .ref("_btnSearchNextTarget", &P::_btnSearchNextTarget)
        .ref("_btnReturnToOwnPalace", &P::_btnReturnToOwnPalace)
        .ref("_labelSearchNextConsume", &P::_labelSearchNextConsume)
        .ref("_labelRobTimer", &P::_labelRobTimer)
        .ref("_blessBuff", &P::_blessBuff)
        .ref("_moneyBar", &P::_moneyBar)
        .ref("_labelAttackPlayerVip", &P::_labelAttackPlayerVip)
        .ref("_labelAttackPlayerYueka", &P::_labelAttackPlayerYueka)
        .ref("HaremAnimRoot", &P::HaremAnimRoot)
        .ref("PanelChangeMask", &P::PanelChangeMask)
        .ref("_targetPlayerHeadImage", &P::_targetPlayerHeadImage)
        .ref("_targetTitle", &P::_targetTitle);
}

void PanelPalacePlayerPopup::bindEvents() {
    // The service hands back a function that redraws the bar it has made. Without a holder
    // m_redrawMoney stays empty, which redrawMoney() checks for.
    if (engine::GameObject* holder = _moneyBar.get())
        m_redrawMoney = palaceServices().makeMoneyBar(&holder->transform(), {8, 1, 2});
    onClick(_btnClose.get(), [this] { onBack(); });
    onClick(_btnReturnToOwnPalace.get(), [this] { onBack(); });
    onClick(_btnSearchTarget.get(), [this] { onSearch(); });
    onClick(_btnSearchNextTarget.get(), [this] { onSearchNext(); });
    onClick(buttonLog.get(), [] { ui::PanelManager::Instance().ShowPopup(kLogPopup); });
    onClick(buttonGoldStorage.get(), [] { PalaceGameRequest::PalaceSpecialNpcInfoReq(); });
    onClick(buttonXinji.get(), [this] { onXinji(); });
    onClick(_btnSecret.get(), [this] { onSecret(); });
    onClick(buttonShiqin.get(), [] { PalaceGameRequest::GetShiqinInfoReq(); });
    // The store-review servers show no attending: the gold storage takes its place.
    if (platform::PlatFormInterface::Instance().isAppStoreShielding()) {
        if (gui::UIButton* shiqin = buttonShiqin.get()) {
            if (gui::UIButton* gold = buttonGoldStorage.get())
                gold->gameObject()->transform().setLocalPosition(shiqin->gameObject()->transform().localPosition());
            shiqin->gameObject()->setActive(false);
        }
    }
    // Subscribed before the dot status is asked for further down, so that an answer sent during
    // that very call is not lost. A message without "active" turns the dot off.
    subscribe(MsgID::PALACE_SHIQIN_RED_DOT, [this](int32_t, const core::BundlePtr& bundle) {
        gui::UIButton* shiqin = buttonShiqin.get();
        engine::GameObject* dot = shiqin ? shiqin->gameObject()->findChild("shiqin_reddot") : nullptr;
        if (dot)
            dot->setActive(bundle && bundle->contains("active") &&
                           bundle->getValue<bool>("active"));
    });
    // The dot engine answers with PALACE_SHIQIN_RED_DOT.
    core::callIfSet(palaceServices().calcPalaceShiqinDotStatus);
    if (gui::UILabel* cd = _labelRobTimer.get()) {
        // The label doubles as a button: a tap asks for the price of clearing the wait, but only
        // while the overflow flag is set. The flag is read at the tap, not at binding time.
        onClick(cd->gameObject(), [] {
            if (palaceModel().HostPlayer().PlayerInfo().m_iRobOverFlow)
                PalaceGameRequest::PalaceGetClearCDConsume();
        });
    }
    const engine::Ref<gui::UIButton>* buttons[5] = {&_btnPlace1, &_btnPlace2, &_btnPlace3, &_btnPlace4,
                                                    &_btnPlace5};
    // The index is captured by value because the loop variable is gone by the time of a tap.
    // Palace ids start at 1, so buttons[0] reports palace 1.
    for (int i = 0; i < 5; ++i) onClick(buttons[i]->get(), [this, i] { onPalaceTap(i + 1); });
    subscribe(MsgID::PALACE_INNER_FLUSH_DATA, [this](int32_t, const core::BundlePtr& bundle) {
        if (bundle && bundle->contains("From")) {
            // "From" marks the reply as a target's data, so the view is switched before refresh()
            // reads bFlagFrom. The guard is released before refresh() too, since that ends in
            // showCover(false), which would leave the search buttons disabled if the search still
            // counted as pending. A message without "From" redraws the view that is already up.
            bFlagFrom = static_cast<EPalaceTargetType>(bundle->getValue<int>("From"));
            m_search.release();
        }
        refresh();
        redrawMoney();
    });
    subscribe(MsgID::UPDATE_ROLE_BASE_INFO, [this](int32_t, const core::BundlePtr&) {
        // The amounts wait with the rest while a rob's fight is still to be shown.
        if (!palaceModel().C_DelayRefresh) redrawMoney();
    });
    subscribe(MsgID::ON_SERVER_ERROR, [this](int32_t, const core::BundlePtr&) {
        // The message is not matched to a request, so whichever server error comes in ends a
        // pending search. Release goes first so that showCover() finds the guard free and enables
        // the buttons again.
        m_search.release();
        showCover(false);
    });
    subscribe(MsgID::PALACE_REFRESH_PLUNDER_CD, [this](int32_t, const core::BundlePtr&) { setPlunderCdInfo(); });
    // A notice can arrive before the log has been loaded. MiniLogShow() then requests it, and
    // PALACE_LOG_RES below leads back to the same method to draw it.
    subscribe(MsgID::PALACE_LOG_NOTIFY, [this](int32_t, const core::BundlePtr&) { MiniLogShow(); });
    subscribe(MsgID::PALACE_LOG_RES, [this](int32_t, const core::BundlePtr&) { MiniLogShow(); });
    subscribe(MsgID::PALACE_BUFF_INFO, [this](int32_t, const core::BundlePtr& bundle) {
        auto info = bundle && bundle->contains("plunderBuff")
                        ? bundle->getValue<std::shared_ptr<const mp::PBPalacePlunderBuffInfo>>("plunderBuff")
                        : nullptr;
        // An empty message replaces missing info, because setData() ignores null and would keep
        // showing the previous buff.
        const mp::PBPalacePlunderBuffInfo empty;
        if (PalaceBuff* buff = _blessBuff.get()) buff->setData(info ? info.get() : &empty);
    });
    subscribe(MsgID::PALACE_BUFF_BUY_INFO, [](int32_t, const core::BundlePtr& bundle) {
        auto res = bundle && bundle->contains("res")
                       ? bundle->getValue<std::shared_ptr<const mp::PBMsgBuyPlunderBuffInfoRes>>("res")
                       : nullptr;
        // Without a reply an empty message is passed, which has neither price nor goods, so no
        // alert appears.
        showBuffPriceAlert(res ? *res : mp::PBMsgBuyPlunderBuffInfoRes());
    });
    // The day's reset: the palaces' runs and counters start again.
    subscribe(MsgID::ACTIVE_DATA_REFRESH, [](int32_t, const core::BundlePtr& bundle) {
        if (features::activities::ActiveData::RefreshIdsContains(
                bundle, features::activities::ACTIVE_ALL_REFRESH_TIME))
            PalaceGameRequest::GetHostPlayerInfo();
    });
    // Only the count line is changed here; the palaces themselves are left as drawn until the next
    // refresh.
    subscribe(MsgID::PALACE_PLUNDERPLAYER_WIN, [this](int32_t, const core::BundlePtr&) {
        ui::setText(_labelOperationNum, core::LanguageUtil::Get("Palace_TargetPlayerInterLogRobZero"));
    });
}

// Without "From" in the bundle, bFlagFrom keeps the value it had. The greeting is spoken for the
// player's own palaces alone, but the host data is requested in the target views as well, since
// the mini log, the countdown and the search price are read from the host player.
void PanelPalacePlayerPopup::initialize(const core::BundlePtr& bundle) {
    makeTransitionAnimation();
    if (bundle && bundle->contains("From"))
        bFlagFrom = static_cast<EPalaceTargetType>(bundle->getValue<int>("From"));
    if (bFlagFrom == mp::E_PALACE_TARGET_TYPE_NONE) playTalk(CPalaceStruggleManager::AUDIO_PALACE_SELF);
    if (assets::AudioManager* audio = assets::AudioManager::Instance())
        audio->PlayMusic("audio/music/hougong");
    PalaceGameRequest::GetHostPlayerInfo();
}

void PanelPalacePlayerPopup::refresh() { EntryPanel(); }

void PanelPalacePlayerPopup::redrawMoney() {
    if (m_redrawMoney) m_redrawMoney();
}

void PanelPalacePlayerPopup::makeTransitionAnimation() {
    // Made at most once per panel: a live instance ends the call, and a failed attempt leaves the
    // reference empty so that a later call may try again. The instance is destroyed in
    // onDestroy().
    if (m_InstantiatedFaceAnim || !HaremAnimRoot) return;
    const auto& faceName = app::roleBaseServices().chatFaceName;
    const std::optional<std::string> name = faceName ? faceName(kTransitionFace) : std::nullopt;
    if (!name || name->empty()) return;  // the screen goes on without it
    engine::GameObject* anim = engine::Templates::instantiate("face_Ani/" + *name, HaremAnimRoot.get());
    if (anim == nullptr) return;
    anim->transform().setLocalPosition({0, 0, 0});
    anim->transform().setLocalScale({kTransitionScale, kTransitionScale, kTransitionScale});
    anim->setActive(true);
    m_InstantiatedFaceAnim = anim;
}

// Shows the button of one palace. Palace 1 has a second look and a gold effect for a special NPC's
// palace, so both are set on each call; otherwise the look of the last target would stay on the
// player's own palace.
void PanelPalacePlayerPopup::ActiveThePalaceButton(int palaceId, bool special) {
    gui::UIButton* b = button(palaceId);
    if (b == nullptr) return;
    engine::GameObject& go = *b->gameObject();
    go.setActive(true);
    if (palaceId != 1) return;
    // Just the first direct child that carries a sprite is changed. Putting another sprite child
    // before it in the button's hierarchy would move the swap to that one.
    for (int i = 0; i < go.transform().childCount(); ++i) {
        engine::Transform* child = go.transform().child(i);
        if (gui::UISprite* look = child ? child->gameObject()->getComponent<gui::UISprite>() : nullptr) {
            look->setSpriteName(special ? "frame_jianzhu_8" : "frame_jianzhu_1");
            break;
        }
    }
    // The effect is created on the first call for palace 1, even when it is not wanted yet, and is
    // reused afterwards. If the url or the template is missing, nothing is stored and the next
    // call tries again.
    if (!mEffectGoldPalace) {
        auto effects = config::ProtoManager::Instance().getProto<ui::UIEffectConfig>();
        const std::string url = effects ? effects->GetEffecetUrl(kGoldPalaceEffect) : std::string();
        if (!url.empty()) {
            if (engine::GameObject* effect = engine::Templates::instantiate(url, &go)) {
                effect->transform().setLocalPosition({0, 65, 0});
                effect->transform().setLocalScale({1, 1, 1});
                effect->transform().setLocalEulerAngles({0, 0, 0});
                mEffectGoldPalace = effect;
            }
        }
    }
    if (engine::GameObject* effect = mEffectGoldPalace.get()) effect->setActive(special);
}

// Redraws the whole screen for the current bFlagFrom. The data is filled in before the roots are
// switched, and the cover is lowered last, when everything beneath it is in place. Whoever changes
// the view has to set bFlagFrom before calling.
void PanelPalacePlayerPopup::EntryPanel() {
    const bool host = bFlagFrom == mp::E_PALACE_TARGET_TYPE_NONE;
    if (host) FillPalaceMainShowData();
    else FillTargetShowData();
    for (auto* go : {&HostPalaceTopRoot, &HostPalaceInfoRoot, &HostPalaceBottomRoot})
        ui::setShown(*go, host);
    for (auto* go : {&TargetPalaceTopRoot, &TargetPalaceInfoRoot, &TargetPalaceBottomRoot})
        ui::setShown(*go, !host);
    MiniLogShow();
    setPlunderCdInfo();
    showCover(false);
}

// Ids run from 1 to 5 and anything else gives null. The target view does not cap its palace count,
// so its loop relies on that null for ids beyond the last button.
gui::UIButton* PanelPalacePlayerPopup::button(int palaceId) const {
    switch (palaceId) {
        case 1: return _btnPlace1.get();
        case 2: return _btnPlace2.get();
        case 3: return _btnPlace3.get();
        case 4: return _btnPlace4.get();
        case 5: return _btnPlace5.get();
        default: return nullptr;
    }
}

// Both views share the same five buttons, so they are cleared before a refill. Otherwise a palace
// open in one view would keep its button in the other, where it may be locked.
void PanelPalacePlayerPopup::hideButtons() {
    for (int id = 1; id <= 5; ++id)
        if (gui::UIButton* b = button(id)) b->gameObject()->setActive(false);
    if (engine::GameObject* effect = mEffectGoldPalace.get()) effect->setActive(false);
}

void PanelPalacePlayerPopup::FillPalaceMainShowData() {
    C_PSHost& host = palaceModel().HostPlayer();
    // While no palaces have arrived the method leaves before hideButtons(), so the screen stays as
    // it was instead of going blank.
    if (host.DTotalPalaces().empty()) return;
    hideButtons();
    // The cast gives std::min two arguments of one type. A host with three palaces is drawn for
    // ids 1 to 3, and a longer list is cut at kHostPalacesShown.
    const int last = std::min(static_cast<int>(host.DTotalPalaces().size()), kHostPalacesShown);
    for (int id = 1; id <= last; ++id) {
        CPalace* palace = host.GetPalaceAccordingPalaceID(id);
        if (palace == nullptr) continue;
        gui::UIButton* b = button(id);
        // A locked palace keeps its button hidden, but its info widget is still made and filled
        // below. One that could be opened does get its button, because tapping it starts the harem
        // assignment.
        if (palace->IdentityAndProduceInfo().m_ePalaceState != e_Locked) ActiveThePalaceButton(id, false);
        // Indexing adds an empty reference for an id seen for the first time. The widget is then
        // cloned once and reused on later refreshes, so repeated refreshes do not stack copies.
        RoomInfo* room = HostPalaceInfoDic[id].get();
        if (room == nullptr && HostPalaceInfo && HostPalaceInfoRoot) {
            engine::GameObject* made = engine::instantiate(*HostPalaceInfo, HostPalaceInfoRoot.get());
            made->setName("HostPalaceInfo" + std::to_string(id));
            room = made->getComponent<RoomInfo>();
            HostPalaceInfoDic[id] = room;
        }
        if (room == nullptr) continue;
        // The button serves as the anchor for the widget. Its position is valid even while it is
        // hidden, which is what places the info of a locked palace.
        if (b) room->gameObject()->transform().setLocalPosition(b->gameObject()->transform().localPosition());
        room->gameObject()->setActive(true);
        room->setData(*palace);
    }
}

void PanelPalacePlayerPopup::FillTargetShowData() {
    C_PSTarget& target = palaceModel().TargetPlayer();
    if (target.DTotalPalaces().empty()) return;
    const C_PSPlayerInfo& info = target.PlayerInfo();
    if (TargetPlayerHead* head = _targetPlayerHeadImage.get()) {
        // The old card is removed before the head is filled for the new target. Destruction is
        // immediate and shrinks the child list, so the loop runs from the end; counting upwards
        // would skip children.
        if (engine::Transform* cards = head->gameObject()->transform().find("CardRoot"))
            for (int i = cards->childCount(); i-- > 0;) engine::destroyNow(cards->child(i)->gameObject());
        head->setData(info, 1.0f);
    }
    // Without a role display the names, buttons and rooms cannot be filled, and they stay as the
    // previous draw left them. The head has already been updated at this point.
    if (!info.m_RoleDisplay) return;
    const std::string name = safeName(info.m_RoleDisplay->role_name());
    const std::string level = std::to_string(info.m_iPlayerLevel);
    // An ordinary NPC has neither server number nor guild to show. A special NPC does not match
    // this test and takes the player's branch below.
    if (info.m_TargetType == mp::E_TARGET_TYPE_NPC) {
        ui::setText(_labelAttackPlayerName, core::LanguageUtil::Get("Palace_TargetPlayerNameAndLevel_None", {name, level}));
        ui::setText(_labelAttackPlayerGuildName, core::LanguageUtil::Get("Palace_GuildName_None"));
    } else {
        // One key per arity: the main screen names the server first.
        ui::setText(_labelAttackPlayerName,
                core::LanguageUtil::Get("Palace_TargetPlayerNameAndLevel",
                                        {std::to_string(info.m_RoleDisplay->erating_id()), name, level}));
        ui::setText(_labelAttackPlayerGuildName,
                info.m_GuilaName.empty()
                    ? core::LanguageUtil::Get("Palace_GuildName_None")
                    : core::LanguageUtil::Get("Palace_GuildName", {safeName(info.m_GuilaName)}));
    }
    ui::setShown(_labelAttackPlayerYueka, info.m_RoleDisplay->is_month_active() > 0);
    if (ui::UISprites* vip = _labelAttackPlayerVip.get())
        vip->setSpriteNames(vipSprites(info.m_RoleDisplay->vip_lvl()));
    showTargetTitle(mTargetTitle, _targetTitle.get(), _labelAttackPlayerVip.get(), *info.m_RoleDisplay);
    // The VIP row is not placed here: update() does that through step() over the following frames,
    // using the month mark, the name and the title set above.
    m_vipAnchor.mark();
    // The warning text needs the target to be strictly stronger: with 5000 on both sides the plain
    // text is used, and a target at 5001 gets the warning one.
    const std::int64_t mine = app::PlayerData::Instance().power;
    ui::setText(_labelAttackPlayerPower,
            core::LanguageUtil::Get(mine < info.m_iPlayerBattlePowerValue ? "Palace_TargetPowerComparisionWeixian"
                                                                          : "Palace_TargetPowerComparision",
                                    {std::to_string(info.m_iPlayerBattlePowerValue), std::to_string(mine)}));
    if (bFlagFrom == mp::E_PALACE_TARGET_TYPE_FRIEND) {
        ui::setText(_labelOperationNum, core::LanguageUtil::Get(target.OnePalaceHasBeenBlessed()
                                                                ? "Palace_TargetPlayerInterLogBlessZero"
                                                                : "Palace_TargetPlayerInterLogBless"));
    } else {
        ui::setText(_labelOperationNum, core::LanguageUtil::Get(target.OnePalaceHasBeenRobed()
                                                                ? "Palace_TargetPlayerInterLogRobZero"
                                                                : "Palace_TargetPlayerInterLogRob"));
    }
    // The notice popup is for revenge and help links, where the target is given rather than
    // searched for. It appears when producing, amount or shield rules out a rob and none of the
    // palaces has been robbed yet, so it does not follow the player's own successful rob.
    const bool robbable = target.CheckInProduce() && target.CheckRobNum() && target.CheckAvoid();
    if (!mIsShowPlunderPlayer && !target.OnePalaceHasBeenRobed() &&
        (bFlagFrom == mp::E_PALACE_TARGET_TYPE_REVENGE || bFlagFrom == mp::E_PALACE_TARGET_TYPE_HELP_LINEK) &&
        !robbable) {
        // Set before the popup opens, so that further refreshes of the same target do not open it
        // again. onSearchNext() and the return to the own palace clear it.
        mIsShowPlunderPlayer = true;
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("From", static_cast<int>(bFlagFrom));
        bundle->setValue("CD", mCd);
        ui::PanelManager::Instance().ShowPopup("panels/palace/PalacePlunderPlayerPopup", bundle);
    }
    hideButtons();
    const int count = static_cast<int>(target.DTotalPalaces().size());
    for (int id = 1; id <= count; ++id) {
        CPalace* palace = target.GetPalaceAccordingPalaceID(id);
        if (palace == nullptr) continue;
        const E_PALACE_STATE state = palace->IdentityAndProduceInfo().m_ePalaceState;
        gui::UIButton* b = button(id);
        // Unlike the host view, a palace that merely could be opened is hidden as well, since a
        // visitor can do nothing with it.
        if (state != e_Locked && state != e_CouldBeOpen)
            ActiveThePalaceButton(id, info.m_TargetType == mp::E_TARGET_TYPE_SPECIAL_NPC);
        TargetRoomInfo* room = TargetPalaceInfoDic[id].get();
        if (room == nullptr && TargetPalaceInfo && TargetPalaceInfoRoot) {
            engine::GameObject* made = engine::instantiate(*TargetPalaceInfo, TargetPalaceInfoRoot.get());
            made->setName("TargetPalaceInfo" + std::to_string(id));
            room = made->getComponent<TargetRoomInfo>();
            TargetPalaceInfoDic[id] = room;
        }
        if (room == nullptr) continue;
        if (b) room->gameObject()->transform().setLocalPosition(b->gameObject()->transform().localPosition());
        room->gameObject()->setActive(true);
        room->setData(*palace, bFlagFrom);
    }
    const auto& price = palaceModel().HostPlayer().SearchConsume;
    // The fixed number fills the label until a price is known. It is display text only:
    // onSearchNext() refuses to search while SearchConsume is empty.
    ui::setText(_labelSearchNextConsume, price ? std::to_string(price->props_num()) : "2500");
}

// Hides the box first and shows it again once there is something to draw, so the early returns
// leave no stale log on screen. Target views get no mini log.
void PanelPalacePlayerPopup::MiniLogShow() {
    ui::setShown(HostMiniLogShow, false);
    if (bFlagFrom != mp::E_PALACE_TARGET_TYPE_NONE) return;
    C_PSHost& host = palaceModel().HostPlayer();
    if (!host.PlayerLog) {
        // The log is fetched on first need. The reply calls this method again through
        // PALACE_LOG_RES, and by then PlayerLog is expected to be filled.
        PalaceGameRequest::SendPalaceGetLogReq();
        return;
    }
    ui::setShown(HostMiniLogShow, true);
    const auto& log = host.PlayerLog->opera_log();
    ui::setText(HostMiniLogContent,
            log.empty() ? core::LanguageUtil::Get("Palace_NoPalaceLog")
                        : operaLogSummary({log.begin(), log.end()}, "Palace_Mini", 2));
}

void PanelPalacePlayerPopup::setPlunderCdInfo() {
    gui::UILabel* label = _labelRobTimer.get();
    if (label == nullptr) return;
    // The whole line is switched through the label's parent, which takes any decoration around it
    // along. A label without a parent is switched by itself.
    engine::GameObject* parent = label->gameObject()->transform().parent()
                                     ? label->gameObject()->transform().parent()->gameObject()
                                     : label->gameObject();
    const C_PSPlayerInfo& info = palaceModel().HostPlayer().PlayerInfo();
    // m_iRobTimer is the end of the wait in seconds, while the clock gives milliseconds. With an
    // end of 1000500 and a clock of 1000200000 the remainder is 1000500 - 1000200 = 300, shown as
    // 00:05:00. Zero or less hides the line.
    const int left = static_cast<int>(info.m_iRobTimer - core::TimeUtil::getUTCTimeNow() / 1000);
    if (info.m_iRobTimer < 1 || left < 1) {
        parent->setActive(false);
        return;
    }
    parent->setActive(true);
    // The overflow flag is read anew for each text, so a change during the countdown shows at the
    // next tick. The lambda captures nothing, which lets its copy in onCountDown outlive this
    // call.
    auto textFor = [](int seconds) {
        const bool over = palaceModel().HostPlayer().PlayerInfo().m_iRobOverFlow;
        return core::LanguageUtil::Get(over ? "Palace_PlunderCDOver" : "Palace_PlunderCD",
                                       {core::LanguageUtil::FormatTime(seconds, "{hh}:{mm}:{ss}")});
    };
    label->setText(textFor(left));
    ui::UILabelCountDown* cd = ui::UILabelCountDown::Set(*label->gameObject(), left);
    // The label is held as a reference and checked on each tick, since the countdown may still
    // fire after the label has been destroyed.
    cd->onCountDown = [textFor, ref = engine::Ref<gui::UILabel>(label)](ui::UILabelCountDown& c) {
        if (gui::UILabel* l = ref.get()) l->setText(textFor(c.curSecs()));
    };
    // Reaching zero asks the server for the current state instead of declaring the wait over
    // locally. The line is redrawn when PALACE_REFRESH_PLUNDER_CD comes in.
    cd->onFinish = [](ui::UILabelCountDown&) { PalaceGameRequest::PalaceRefreshPlunderCd(); };
    mCd = cd;
}

// In the own view the palace's state picks the action, and a state without a case, such as locked,
// does nothing. In a target view targetTapRefusal() decides between a toast and the target popup.
void PanelPalacePlayerPopup::onPalaceTap(int palaceId) {
    if (bFlagFrom == mp::E_PALACE_TARGET_TYPE_NONE) {
        CPalace* palace = palaceModel().HostPlayer().GetPalaceAccordingPalaceID(palaceId);
        if (palace == nullptr) return;
        switch (palace->IdentityAndProduceInfo().m_ePalaceState) {
            case e_CouldBeOpen: C_PSHost::RequireWhichHaremCouldBeAssign(palaceId); break;
            case e_Opened:
            case e_InProduce:
            case e_ProduceCmp: {
                core::BundlePtr bundle = core::Bundle::create();
                // The player's own palace is both source and target here, so the same id goes
                // under both keys.
                bundle->setValue("SelfPalaceID", palaceId);
                bundle->setValue("TargetPalaceID", palaceId);
                ui::PanelManager::Instance().ShowPopup(kServePopup, bundle);
                break;
            }
            default: break;
        }
        return;
    }
    CPalace* palace = palaceModel().TargetPlayer().GetPalaceAccordingPalaceID(palaceId);
    if (palace == nullptr) return;
    switch (targetTapRefusal(*palace, bFlagFrom)) {
        case TargetTapRefusal::Shielded: toast("Palace_TargetAvoidTip"); return;
        case TargetTapRefusal::NothingToRob: toast("Palace_CantPlunder"); return;
        case TargetTapRefusal::AlreadyRobbed: toast("Palace_Plundered"); return;
        case TargetTapRefusal::NotProducing: toast("Palace_NotInProduce", true); return;
        case TargetTapRefusal::None: break;
    }
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("SelfPalaceID", palaceId);
    bundle->setValue("From", static_cast<int>(bFlagFrom));
    bundle->setValue("CD", mCd);
    ui::PanelManager::Instance().ShowPopup(kTargetPopup, bundle);
}

void PanelPalacePlayerPopup::showCover(bool on) {
    // The cover fades in over the screen while a search is on its way and fades out when the
    // screen has been filled; its root goes once the fade-out is over.
    engine::GameObject* root = PanelChangeRoot.get();
    engine::GameObject* mask = PanelChangeMask.get();
    if (on) {
        // Clearing the flag disarms a fade-out still running: its callback checks the flag and
        // then leaves the root active.
        m_coverFading = false;
        if (root) root->setActive(true);
        if (mask) {
            // Begin() reuses the tween already on the mask, which may still carry the fade-out's
            // callback, so the list is emptied before the fade-in can finish.
            if (gui::TweenAlpha* fade = gui::TweenAlpha::Begin(*mask, kCoverSeconds, kCoverAlpha))
                fade->onFinished.clear();
        }
    } else if (root && root->activeSelf() && !m_coverFading) {
        // This branch is entered once per fade-out. EntryPanel() lowers the cover on each refresh,
        // and without the m_coverFading test a quick series of refreshes would keep restarting the
        // fade.
        gui::TweenAlpha* fade = mask ? gui::TweenAlpha::Begin(*mask, kCoverSeconds, 0) : nullptr;
        if (fade) {
            m_coverFading = true;
            fade->onFinished.set([ref = engine::Ref<engine::GameObject>(root), this] {
                // A new search may have raised the cover again meanwhile.
                if (!m_coverFading) return;
                m_coverFading = false;
                if (ref) ref->setActive(false);
            }, true);
        } else {
            // With no mask to fade there is no callback to wait for, so the root is switched off
            // at once.
            root->setActive(false);
        }
    }
    // The search buttons stay off while a search is on its way.
    const bool free = !m_search.pending();
    if (gui::UIButton* b = _btnSearchTarget.get()) b->setIsEnabled(free);
    if (gui::UIButton* b = _btnSearchNextTarget.get()) b->setIsEnabled(free);
}

// Runs each frame. A search that times out sends no message, so this check is what lowers the
// cover, and the showCover() call is also what enables the two search buttons again.
void PanelPalacePlayerPopup::update() {
    gui::UILabel* name = _labelAttackPlayerName.get();
    m_vipAnchor.step(_labelAttackPlayerVip.get(), _labelAttackPlayerYueka.get(),
                     name ? name->gameObject() : nullptr, mTargetTitle.get());
    // A search whose reply never came: the guard has timed out, the cover goes.
    if (PanelChangeRoot && PanelChangeRoot->activeSelf() && !m_search.pending() && !m_coverFading)
        showCover(false);
}

void PanelPalacePlayerPopup::onSearch() {
    // The cover stays up and the button refuses until the target (or a refusal) arrives.
    if (!m_search.send([] { PalaceGameRequest::SendCurrentTargetReq(); })) return;
    playTalk(CPalaceStruggleManager::AUDIO_PALACE_GOTARGET);
    // Raised after the send, because showCover() sets the buttons from m_search.pending(): called
    // earlier, it would leave them enabled during the search.
    showCover(true);
}

void PanelPalacePlayerPopup::onSearchNext() {
    const auto& price = palaceModel().HostPlayer().SearchConsume;
    if (!price) return;
    // The amount is compared before anything is sent, and having exactly the price is enough: at a
    // price of 2500, 2499 silver gets the offer and 2500 goes on to search. No silver is deducted
    // here.
    if (app::PlayerData::Instance().silver < price->props_num()) {
        // The same offer as the server's own refusal for too little silver.
        net::NetGameReceive::ShowInsufficientSilver(net::NetManager::Instance());
        return;
    }
    if (!m_search.send([] { PalaceGameRequest::GetAttackTargetInfo(); })) return;
    // A new target may need the notice popup again. The flag is cleared only once the search was
    // accepted, so a refused tap does not bring the notice back for the current target.
    mIsShowPlunderPlayer = false;
    playTalk(CPalaceStruggleManager::AUDIO_PALACE_SEARCHNEXT);
    showCover(true);
}

void PanelPalacePlayerPopup::onXinji() {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("teamPos", 0);
    bundle->setValue("type", kTeamTypeToken);
    ui::PanelManager::Instance().ShowPopup("panels/HeroTeamPopup", bundle);
}

// Returns false without opening anything when the activity is not running or its battle is not in
// the config. The button ignores the result.
bool PanelPalacePlayerPopup::onSecret() {
    if (features::activities::ActiveData::Instance().getActive(kSecretActivity) == nullptr)
        return false;
    auto battles =
        config::ProtoManager::Instance().getProto<features::activities::ActiveBattleListConfig>();
    auto record = battles ? battles->getRecord(kSecretActivity) : nullptr;
    if (record == nullptr) return false;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("BattleType", kBattleTypeActivity);
    bundle->setValue("BattleId", record->battle1id());
    // One key item is passed to the popup as the price of the fight; nothing is spent at this
    // point.
    auto key = std::make_shared<module_props::PBPropsInfo>();
    key->set_props_id(kSecretKeyItem);
    key->set_props_num(1);
    bundle->setValue("BattleConsume", key);
    // The popup is given the action to run for the fight and passes the battle id back in. The
    // function captures nothing from this panel, so it still works if the panel closes first.
    bundle->setValue("fightCall",
                     std::make_shared<std::function<void(int32_t)>>([](int32_t battleId) {
                         features::activities::active_request::ActiveEnterBattle(battleId);
                     }));
    ui::PanelManager::Instance().ShowPopup("panels/GateInfoPopup", bundle);
    return true;
}

// A widget may already be gone with its parent, hence the check on each reference. Clearing the
// map makes FillTargetShowData() build new widgets for the next target instead of finding dead
// references.
void PanelPalacePlayerPopup::destroyTargetWidgets() {
    for (auto it = TargetPalaceInfoDic.rbegin(); it != TargetPalaceInfoDic.rend(); ++it)
        if (TargetRoomInfo* room = it->second.get()) engine::destroyNow(room->gameObject());
    TargetPalaceInfoDic.clear();
}

// Leaving an explored or revenge target returns to the own palaces within the same popup. The own
// view, a friend's palace and a help link close the screen instead.
void PanelPalacePlayerPopup::onBack() {
    if (bFlagFrom == mp::E_PALACE_TARGET_TYPE_EXPLORE || bFlagFrom == mp::E_PALACE_TARGET_TYPE_REVENGE) {
        mIsShowPlunderPlayer = false;
        // Revenge is started from the log, so the log is opened again on the way back. This has to
        // happen while bFlagFrom still holds the revenge type.
        if (bFlagFrom == mp::E_PALACE_TARGET_TYPE_REVENGE) ui::PanelManager::Instance().ShowPopup(kLogPopup);
        destroyTargetWidgets();
        // EntryPanel() chooses the view by this flag, so it is reset before the call; in the other
        // order the target would be drawn again.
        bFlagFrom = mp::E_PALACE_TARGET_TYPE_NONE;
        EntryPanel();
        return;
    }
    // The log can lie on top of this screen, so it is closed along with it and does not stay
    // behind on its own.
    ui::PanelManager::Instance().ClosePopup(kLogPopup);
    ui::PanelManager::Instance().ClosePopup(kPath);
    // The home's music only where the home screen is what shows under the palace.
    if (ui::PanelManager::Instance().GetCurrentScenePath() != "panels/MainMenuPanel") return;
    if (assets::AudioManager* audio = assets::AudioManager::Instance()) audio->PlayMusic("audio/music/ui");
}

void PanelPalacePlayerPopup::onDestroy() {
    // The animation and the host widgets were instantiated by this panel, so it destroys them
    // itself before the base class tears down. Unloading comes last because assets still in use at
    // that moment would be kept.
    if (engine::GameObject* anim = m_InstantiatedFaceAnim.get()) engine::destroyNow(anim);
    m_InstantiatedFaceAnim = nullptr;
    for (auto it = HostPalaceInfoDic.rbegin(); it != HostPalaceInfoDic.rend(); ++it)
        if (RoomInfo* room = it->second.get()) engine::destroyNow(room->gameObject());
    HostPalaceInfoDic.clear();
    PanelBase::onDestroy();
    // The palace's pictures, atlases and effects are dropped once nothing shows them.
    engine::Resources::unloadUnusedAssets();
}

// The key acts like the close button and is reported as handled. From an explored target the first
// press leads back to the own palaces and a second one closes the screen.
bool PanelPalacePlayerPopup::onBackKey() {
    onBack();
    return true;
}

}  // namespace features::palace
