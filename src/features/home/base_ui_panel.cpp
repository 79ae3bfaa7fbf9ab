/*
 * Runs the home HUD, the bars with the player's name, money, stamina, level and power and the
 * buttons to the other screens, and the smaller money bar BaseTopPopup. One HUD is live at a time,
 * held in liveHud: awake takes the place and onDestroy gives it back. Control comes in two ways,
 * clicks wired in bindEvents and bus messages that pass through onMessage to the method that
 * redraws the matching part. The numbers are read from PlayerData at each redraw, so a message
 * only says that something changed. Both classes share fillMoneyLabels and registerEnergyTimer.
 */
#include "features/home/base_ui_panel.h"
#include "features/home/layer_services.h"

#include "features/tasks/task_icon.h"

#include <algorithm>
#include <cmath>

#include "app/app_state.h"
#include "app/player_data.h"
#include "app/session_handlers.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/qm_time.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "app/hero_data/hero_exp_config.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "gui/panel_depth.h"
#include "gui/sprite.h"
#include "script/tweeners.h"
#include "ui/framework/dialogs/attr_change.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "features/home/home_least_forms.h"
#include "features/home/jump_to_module.h"
#include "features/home/red_dot_manager.h"
#include "ui/widgets/ui_sprites.h"
#include "ui/widgets/ui_widget_polygon_clip.h"

namespace features::home {

namespace {

// The tutorial's "diamond_chouka_available" trigger.
constexpr int kDiamondDrawTrigger = 31;

// A function-local static, made on first use, so it can be reached from any start-up code without
// depending on the order of global objects.
engine::Ref<BaseUIPanel>& liveHud() {
    static engine::Ref<BaseUIPanel> hud;
    return hud;
}

void guideNext() {
    core::MsgManager::Instance().SendMsg(core::MsgID::GUIDE_NEXT);
}

}  // namespace

void BaseUIBottomButton::start() {
    // The default applies only to a button nobody has set up yet; a status given before start,
    // with mInited set, is kept.
    if (!mInited) mStatus = Status::Inactived;
}

void BaseUIBottomButton::describe(engine::Fields& f) {
    f.value("mStatus", &BaseUIBottomButton::mStatus);
    f.value("mInited", &BaseUIBottomButton::mInited);
}

// Null while no HUD is live, so callers must test the result.
BaseUIPanel* BaseUIPanel::Instance() {
    return liveHud().get();
}

// The ids bindEvents subscribes to. A new case in onMessage is reached only if its id is listed
// here too; a listed id without a case falls to the default and does nothing.
const std::vector<int32_t>& BaseUIPanel::messageIds() {
    static const std::vector<int32_t> ids = {10, 11, 12, 13, 15, 16, 17, 18, 30, 33,
                                             14, 22, 20, 1381, 1382, 10105, 29, 10030, 25, 60,
                                             10031, 13000, 64, 65, 12101, 12102, 19301, 19304, 13018};
    return ids;
}

BaseUIPanel::BaseUIPanel() {
    // The HUD is no screen of the stack: the back key is the screens'.
    handleBackKey = false;
}

void BaseUIPanel::awake() {
    // A newer HUD replaces an older one at once.
    if (BaseUIPanel* old = liveHud().get(); old && old != this) engine::destroyNow(old->gameObject());
    // Set after the older HUD is gone. Its onDestroy still finds itself in the reference and
    // empties it, and the new HUD is then written into the empty place.
    liveHud() = this;
    // Placed by the panel manager (as a scene panel or a popup), the HUD is handed its bundle and
    // started as every screen is.
    if (placedByPanelManager()) return;
    // Made under the UI root rather than by the panel manager, the HUD hands itself its (empty)
    // bundle and opens its gates now: the screens that make it post their show messages in the
    // same frame, before its start.
    setBundle(nullptr);
    ui::PanelBase::start();
}

// True only when the direct parent is the manager's scene root or popup root. A HUD deeper in the
// tree, or without a parent, counts as not placed and starts itself in awake.
bool BaseUIPanel::placedByPanelManager() const {
    const engine::Transform* parent = transform().parent();
    const ui::PanelManager& panels = ui::PanelManager::Instance();
    return parent != nullptr && (parent == panels.sceneRoot() || parent == panels.popupRoot());
}

void BaseUIPanel::onDestroy() {
    // Only the HUD that holds the place clears it. One that was already replaced must not wipe out
    // its successor.
    if (liveHud().get() == this) liveHud() = nullptr;
}

void BaseUIPanel::bindEvents() {
    for (int32_t id : messageIds()) {
        // Each id is its own function registration, so a failing handler loses only its id,
        // and only for that call's message.
        subscribe(id, [this](int32_t msg, const core::BundlePtr& b) { onMessage(msg, b); });
    }
    onClick(playerInfoTouchArea.get(), [] { openPopup("panels/PlayerInfoPopup"); });
    // Turns an unassigned button into a null object instead of reading through it.
    auto go = [](BaseUIBottomButton* b) { return b ? b->gameObject() : nullptr; };
    onClick(go(buttonTeam.get()), [] {
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("teamPos", 0);
        openPopup("panels/HeroTeamPopup", bundle);
    });
    onClick(go(buttonBag.get()), [] { openPopup("panels/PackPopup"); });
    onClick(go(buttonShop.get()), [] { JumpToModuleClass::OnClickShop(nullptr); });
    onClick(go(buttonArena.get()), [] {
        changePanel("panels/PvpPanel");
        guideNext();
    });
    onClick(go(buttonActivity.get()), [] { JumpToModuleClass::onClickPalace(nullptr); });
    onClick(go(buttonDrawCard.get()), [] {
        // The tutorial step moves on before the panel changes here, while the arena button above
        // changes the panel first. Keep the order of each, since GUIDE_NEXT listeners see a
        // different screen in the two cases.
        guideNext();
        changePanel("panels/ActiveBattlePanel");
    });
    onClick(bottomTaskIcon ? bottomTaskIcon->gameObject() : nullptr,
            [] { JumpToModuleClass::JumpTo("MODULE_TASK", nullptr); });
    onClick(buttonVip.get(), [] { JumpToModuleClass::onEnterVip(nullptr); });
    onClick(buttonCat.get(), [] { JumpToModuleClass::onEnterCat(nullptr); });
    onClick(buttonEnergy.get(), [] {
        // run returns false when no entry of that name took the call; the click then leaves only a
        // warning in the log.
        if (!ModuleEntries::run("energy.add", nullptr))
            engine::Log::warning("navigation: the module is not available (the entry 'energy.add' "
                                 "is not in this build)");
    });
    onClick(buttonCharge.get(), [] { JumpToModuleClass::onFirstCharge(nullptr); });
    onPress(buttonNextTili.get(), [this](bool pressed) { onPressTili(pressed); });
}

void BaseUIPanel::refresh() {
    refreshShopDot();
    // A HUD made after the login has missed the role base's refresh: it draws the player now.
    if (app::appState().g_isLogin == app::EMLoginStatus::LoginOn) updateRoleBaseInfo();
}

// The shop dot has no tag in SetDotState. It is calculated afresh here, at refresh and on each
// ACTIVE_DATA_REFRESH, instead of being carried by a message.
void BaseUIPanel::refreshShopDot() {
    if (engine::GameObject* dot = m_dotShop.get())
        dot->setActive(RedDotManager::Instance().calcShopDotStatus());
}

// Switches both bars and the scene camera at once, without a slide. Showing also snaps the offsets
// home, because an earlier exit slide leaves them moved off by the bar's height and an active bar
// would still be out of place. Hiding leaves the offsets as they are.
void BaseUIPanel::SetAllState(bool bShow) {
    if (top) top->setActive(bShow);
    if (bottom) bottom->setActive(bShow);
    if (bShow) {
        snap(topOffset.get());
        snap(bottomOffset.get());
    }
    if (m_SceneCamera) m_SceneCamera->gameObject()->setActive(bShow);
}

// The main camera is refused because SetAllState(false) switches off the object of the camera kept
// here, and that would take the main view with it. Null is accepted and clears the camera.
void BaseUIPanel::SetSceneCamera(engine::Camera* cam) {
    if (cam && cam == engine::Camera::main()) return;
    m_SceneCamera = cam;
}

// The dots are found by their path in the template, unlike the fields in describe, so renaming or
// moving a node there must be followed here.
void BaseUIPanel::bindWidgets() {
    m_dotTeam = bindObject("Bottom/Offset/ButtonTeam/Dot");
    m_dotBag = bindObject("Bottom/Offset/ButtonBag/Dot");
    m_dotShop = bindObject("Bottom/Offset/ButtonShop/Dot");
    m_dotArena = bindObject("Bottom/Offset/ButtonArena/Dot");
    m_dotActivity = bindObject("Bottom/Offset/ButtonActivity/Dot");
    m_dotDrawCard = bindObject("Bottom/Offset/ButtonDrawCard/Dot");
}

// Returns the dot on the button, not the button itself. The tags do not follow the widget names:
// "active" is the dot of the draw-card button, and "palace" is the dot of the activity button. An
// unknown tag gives null, which SetDotState ignores and dotState reports as false.
engine::GameObject* BaseUIPanel::bottomButtonOf(const std::string& tag) const {
    if (tag == "pvp") return m_dotArena.get();
    if (tag == "bag") return m_dotBag.get();
    if (tag == "active") return m_dotDrawCard.get();
    if (tag == "team") return m_dotTeam.get();
    if (tag == "palace") return m_dotActivity.get();
    return nullptr;
}

void BaseUIPanel::SetDotState(const std::string& tag, bool visible) {
    if (engine::GameObject* dot = bottomButtonOf(tag)) dot->setActive(visible);
}

bool BaseUIPanel::dotState(const std::string& tag) const {
    engine::GameObject* dot = bottomButtonOf(tag);
    // Reads the dot's own flag, so a lit dot counts as lit even while its bar is hidden.
    return dot && dot->activeSelf();
}

// Puts an offset back to its resting place through a tween of zero length, the same tweener slide
// uses.
void BaseUIPanel::snap(engine::GameObject* offset) {
    if (offset) script::TweenerPosition::To(*offset, 0, {0, 0, 0});
}

// Moves one bar in or out over 0.2 seconds. The offset child is what moves, while the bar itself
// is only switched on or off. The top bar leaves upwards and the bottom bar downwards: a topHeight
// of 100 gives the target (0, 100, 0), a bottomHeight of 100 gives (0, -100, 0). Without bar or
// offset nothing happens.
void BaseUIPanel::slide(bool topBar, bool enter) {
    engine::GameObject* bar = topBar ? top.get() : bottom.get();
    engine::GameObject* offset = topBar ? topOffset.get() : bottomOffset.get();
    if (!bar || !offset) return;
    const float distance = topBar ? topHeight : -bottomHeight;
    const engine::Vec3 away{0, distance, 0};
    if (enter) {
        // Only a hidden bar is first moved to its outer place. One still visible, such as a bar
        // halfway through its exit, turns round from where it stands and does not jump.
        if (!bar->activeSelf()) {
            offset->transform().setLocalPosition(away);
            bar->setActive(true);
        }
        script::TweenerPosition* tween = script::TweenerPosition::To(*offset, 0.2f, {0, 0, 0});
        // Drops callbacks left on the tween. If an exit was still running, its callback would
        // otherwise hide the bar at the end of this entry.
        tween->onFinish().clear();
    } else {
        // A hidden bar has nothing to slide out.
        if (!bar->activeSelf()) return;
        script::TweenerPosition* tween = script::TweenerPosition::To(*offset, 0.2f, away);
        tween->onFinish().clear();
        // The callback runs later, when the bar may be gone with its HUD, so it holds a Ref it can
        // test and not the raw pointer.
        engine::Ref<engine::GameObject> target(bar);
        tween->onFinish().push_back([target](script::TweenerBase&) {
            // The bar is hidden only at the end of the slide, so that the movement can be seen.
            if (target) target->setActive(false);
        });
    }
}

// Maps the progress within the level to the part of the sprite between expStart and expEnd. With
// roleExp 1000, upgradeExp 1500 and exp 1250, part is 0.5 and the fill lies midway between the
// two. The amounts are subtracted as 64-bit integers before the cast, so large totals do not lose
// the difference to float rounding.
float BaseUIPanel::expFill(std::int64_t exp, std::int64_t roleExp, std::int64_t upgradeExp) {
    // A level whose next step begins where it begins (the last level) shows a full bar.
    if (upgradeExp <= roleExp) return expEnd;
    const float part = static_cast<float>(exp - roleExp) / static_cast<float>(upgradeExp - roleExp);
    // The clamp keeps the bar within its ends when exp lies outside the level's range, for
    // instance when the level and the experience do not match for a moment.
    return expStart + (expEnd - expStart) * std::clamp(part, 0.0f, 1.0f);
}

// One sprite name per character, in reading order: "205" without vip gives txt_power_2,
// txt_power_0, txt_power_5. The text should hold digits only, as any other character goes into a
// name just the same.
std::vector<std::string> BaseUIPanel::getNames(const std::string& text, bool vip) {
    std::vector<std::string> names;
    for (char c : text) names.push_back(std::string(vip ? "txt_vip_" : "txt_power_") + c);
    return names;
}

// Each label is optional, so a screen that lacks one can pass null.
void fillMoneyLabels(gui::UILabel* silver, gui::UILabel* gold, gui::UILabel* tili) {
    const app::PlayerData& p = app::PlayerData::Instance();
    if (silver) silver->setText(core::LanguageUtil::CompressNumber(p.silver));
    if (gold) gold->setText(core::LanguageUtil::CompressNumber(p.gold));
    if (tili) {
        tili->setText(core::LanguageUtil::Get(
            "Common_Num1OfNum2", {std::to_string(p.energy), std::to_string(p.energyMax)}));
    }
}

void registerEnergyTimer(engine::GameObject* go) {
    const app::PlayerData& p = app::PlayerData::Instance();
    const std::int64_t refresh = p.energyRefreshTime;
    // Stamina at or above its cap gains no point, and the server then names no next point: the
    // time kept from below the cap lies in the past, and asking at it would be answered by a
    // notice that registers the same past moment again, an ask at every frame.
    if (refresh <= 0 || p.energy >= p.energyMax) return;
    // The ask goes out 1000 after the kept time, so that it falls behind the moment of the next
    // point and not right on it. The HUD and BaseTopPopup use the same timer name, each with its
    // own object as the last argument.
    core::QMTime::RegisterEndTime("RefreshEnergy", refresh + 1000,
                                  [] { app::PlayerEnergyRefreshTime(); }, go);
}

// Redraws everything that comes from the role base; each widget is tested first, so a template may
// leave some out. Called by the message and, for a HUD made after login, by refresh.
void BaseUIPanel::updateRoleBaseInfo() {
    const app::PlayerData& p = app::PlayerData::Instance();
    if (textPlayerName) textPlayerName->setText(p.roleName);
    fillMoneyLabels(textSilver.get(), textGold.get(), textPlayerTili.get());
    updatePower();
    if (buttonVip) buttonVip->setActive(p.isVipOpen);
    if (m_SpritesVipLevel) m_SpritesVipLevel->setSpriteNames(getNames(std::to_string(p.vipLevel), true));
    updateVipPoint();
    // Registered again at each redraw, since a new role base may bring a new refresh time.
    registerEnergyTimer(gameObject());
    if (spriteExp) {
        auto table = config::ProtoManager::Instance().getProto<app::hero_data::HeroExpConfig>();
        auto record = table ? table->getRecord(p.level) : nullptr;
        // The level's start comes from the config table and its end from the player data. Without
        // a table or a record for the level the bar is empty, whereas the last level shows it
        // full.
        spriteExp->setFillAmount(record ? expFill(p.exp, record->roleexp(), p.upgradeExp) : 0.0f);
    }
    if (textPlayerLevel)
        textPlayerLevel->setText(core::LanguageUtil::Get("HeroLevel", {std::to_string(p.level)}));
    // The role base posts no portrait message here: a portrait still empty is drawn now.
    if (heroImage && mResId < 0 && !m_photoTex) updateRoleAvatar();
}

void BaseUIPanel::updatePower() {
    if (spritesPower) {
        spritesPower->setSpriteNames(
            getNames(std::to_string(app::PlayerData::Instance().power), false));
    }
}

// Shows a float with the change in power since the last known value. An old value of 0 or less
// means none is known yet, so the first power is stored silently. After that 1200 to 1500 shows
// +300 and 1500 to 1400 shows -100, while an equal value ends at once. The last value lives in
// PlayerData, so a replaced HUD does not lose it.
void BaseUIPanel::onSetAttrPower(int power) {
    app::PlayerData& p = app::PlayerData::Instance();
    const int old = p.mAttrPower;
    if (old > 0 && power == old) return;
    if (old > 0) {
        engine::GameObject* parent = nullptr;
        // Asked before Instance() is used. Without a panel manager or its alert root the parent
        // stays null, and the float is made without one.
        if (ui::PanelManager::isInstance()) {
            if (engine::Transform* root = ui::PanelManager::Instance().alertRoot())
                parent = root->gameObject();
        }
        engine::GameObject* go = engine::Templates::instantiate("panels/AttrChangeCommon", parent);
        auto* item = go ? go->getComponent<ui::AttrChangeCommon>() : nullptr;
        if (!item) {
            // The float is left out and the HUD keeps every registration; the old value stays.
            engine::Log::error("cannot find AttrPrefab prefab");
            // The template may exist without the expected component; its object is removed so that
            // it does not stay on screen.
            if (go) engine::destroy(go);
            // Leaves before mAttrPower is written, so the next power message is compared with the
            // old value again and its float covers the whole difference.
            return;
        }
        // Lifts all panels of the float to their depth before the toast manager gets it to show.
        gui::setPanelTreeDepth(*go, attr_depth);
        item->InitData(ui::AttrData(power - old, power > old ? 1.2f : 0.8f));
        ui::ToastManager::Instance().ShowAttrChange(item);
    }
    p.mAttrPower = power;
}

// Shows the text of a team-join or resonance notice as a float. It is built like the power float
// but keeps no state, so the same text sent twice is shown twice. Empty text, which is also what a
// message without a bundle gives, shows nothing.
void BaseUIPanel::onSetJoinAndResonate(const std::string& content) {
    if (content.empty()) return;
    engine::GameObject* parent = nullptr;
    if (ui::PanelManager::isInstance()) {
        if (engine::Transform* root = ui::PanelManager::Instance().alertRoot())
            parent = root->gameObject();
    }
    engine::GameObject* go = engine::Templates::instantiate("panels/JoinAndResonateCommon", parent);
    auto* item = go ? go->getComponent<ui::JoinAndResonateCommon>() : nullptr;
    if (!item) {
        engine::Log::error("cannot find JoinAndResonate prefab");
        if (go) engine::destroy(go);
        return;
    }
    gui::setPanelTreeDepth(*go, Join_depth);
    item->InitData(ui::JoinAndResonateData(content, 2.4f));
    ui::ToastManager::Instance().ShowJoinAndResonate(item);
}

void BaseUIPanel::onMessage(int32_t msgID, const core::BundlePtr& bundle) {
    // A message without a bundle counts as not active, so it switches the dot off.
    auto active = [&bundle] { return bundle && bundle->getValue<bool>("active"); };
    switch (msgID) {
        case core::MsgID::SHOW_BASE_UI_TOP:
            if (top) top->setActive(true);
            // The bar may have left by a slide with its offset still moved away; switching it on
            // alone would leave it out of sight.
            snap(topOffset.get());
            break;
        case core::MsgID::HIDE_BASE_UI_TOP:
            if (top) top->setActive(false);
            break;
        case core::MsgID::SHOW_BASE_UI_BOTTOM:
            if (bottom) bottom->setActive(true);
            snap(bottomOffset.get());
            break;
        case core::MsgID::HIDE_BASE_UI_BOTTOM:
            if (bottom) bottom->setActive(false);
            break;
        case core::MsgID::BASE_UI_TOP_ENTER: slide(true, true); break;
        case core::MsgID::BASE_UI_TOP_EXIT: slide(true, false); break;
        case core::MsgID::BASE_UI_BOTTOM_ENTER: slide(false, true); break;
        case core::MsgID::BASE_UI_BOTTOM_EXIT: slide(false, false); break;
        case core::MsgID::UPDATE_ROLE_BASE_INFO: updateRoleBaseInfo(); break;
        // A team change only redraws the number. The float with the difference comes from
        // UPDATE_PLAYER_POWER alone, so a change that sends both messages is not floated twice.
        case core::MsgID::UPDATE_HERO_TEAM: updatePower(); break;
        case core::MsgID::UPDATE_PLAYER_POWER:
            updatePower();
            onSetAttrPower(app::PlayerData::Instance().power);
            break;
        case core::MsgID::BASE_UI_ACTIVE_DOT: SetDotState("active", active()); break;
        case core::MsgID::BASE_UI_PVP_DOT: SetDotState("pvp", active()); break;
        case core::MsgID::BASE_UI_BAG_DOT: SetDotState("bag", active()); break;
        case core::MsgID::BASE_UI_TEAM_DOT: SetDotState("team", active()); break;
        case core::MsgID::PALACE_SHOW_RED_DOT: SetDotState("palace", active()); break;
        case core::MsgID::BASE_GET_MONERY: pulseSilver(textSilver.get()); break;
        case core::MsgID::VIP_NOTIFY: updateVipPoint(); break;
        case core::MsgID::VIP_CONTROL: updateVipControl(); break;
        // Four different messages share one answer, because the portrait is drawn afresh whatever
        // part of it changed.
        case core::MsgID::PHOTOCHANGE_NOTIFY:
        case core::MsgID::LOCALPHOTO_CHANGE:
        case core::MsgID::Fashion_Change:
        case core::MsgID::Fashion_Synchronize:
            updateRoleAvatar();
            break;
        case 64:  // TEAM_JOIN_NOTIFY
        case 65:  // EQUIP_RESONATE_NOTIFY
            onSetJoinAndResonate(bundle ? bundle->getValue<std::string>("content") : std::string());
            break;
        case core::MsgID::TASK_ICON_REFRESH:
            if (bottomTaskIcon) bottomTaskIcon->RefreshTaskIcon();
            break;
        case 13000:  // ACTIVE_DATA_REFRESH
            refreshShopDot();
            // The first call fetches the function in the service slot, the second runs it.
            if (mMonthCard) mMonthCard->setActive(monthCardUsed()());
            // Sent at every activity refresh while the draw is available, not just the first time,
            // so the receiver must cope with repeats.
            if (RedDotManager::Instance().diamondDrawAvailable()) {
                core::BundlePtr trigger = core::Bundle::create();
                trigger->setValue("trigger", kDiamondDrawTrigger);
                core::MsgManager::Instance().SendMsg(core::MsgID::GUIDE_TRIGGER, trigger);
            }
            break;
        default: break;
    }
}

// The strings are the keys under which the template stores the fields, so a member may be renamed
// freely but a key may not. The base class describes its own fields first. The dots are missing
// here because bindWidgets finds them, and the scene camera because SetSceneCamera hands it over.
void BaseUIPanel::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
    f.ref("top", &BaseUIPanel::top);
    f.ref("bottom", &BaseUIPanel::bottom);
    f.ref("topOffset", &BaseUIPanel::topOffset);
    f.ref("bottomOffset", &BaseUIPanel::bottomOffset);
    f.value("topHeight", &BaseUIPanel::topHeight);
    f.value("bottomHeight", &BaseUIPanel::bottomHeight);
    f.ref("playerInfoTouchArea", &BaseUIPanel::playerInfoTouchArea);
    f.ref("heroImage", &BaseUIPanel::heroImage);
    f.ref("textPlayerName", &BaseUIPanel::textPlayerName);
    f.ref("textPlayerLevel", &BaseUIPanel::textPlayerLevel);
    f.ref("spriteExp", &BaseUIPanel::spriteExp);
    f.ref("m_SpritesVipLevel", &BaseUIPanel::m_SpritesVipLevel);
    f.ref("spritesPower", &BaseUIPanel::spritesPower);
    f.ref("buttonVip", &BaseUIPanel::buttonVip);
    f.ref("vipPoint", &BaseUIPanel::vipPoint);
    f.ref("mMonthCard", &BaseUIPanel::mMonthCard);
    f.ref("textPlayerTili", &BaseUIPanel::textPlayerTili);
    f.ref("buttonNextTili", &BaseUIPanel::buttonNextTili);
    f.ref("mTiliTip", &BaseUIPanel::mTiliTip);
    f.ref("textNextTili", &BaseUIPanel::textNextTili);
    f.ref("buttonEnergy", &BaseUIPanel::buttonEnergy);
    f.ref("textSilver", &BaseUIPanel::textSilver);
    f.ref("buttonCat", &BaseUIPanel::buttonCat);
    f.ref("textGold", &BaseUIPanel::textGold);
    f.ref("buttonCharge", &BaseUIPanel::buttonCharge);
    f.ref("buttonTeam", &BaseUIPanel::buttonTeam);
    f.ref("buttonBag", &BaseUIPanel::buttonBag);
    f.ref("buttonShop", &BaseUIPanel::buttonShop);
    f.ref("buttonArena", &BaseUIPanel::buttonArena);
    f.ref("buttonActivity", &BaseUIPanel::buttonActivity);
    f.ref("buttonDrawCard", &BaseUIPanel::buttonDrawCard);
    f.ref("bottomTaskIcon", &BaseUIPanel::bottomTaskIcon);
}

// Subscribes to the bus, wires the buttons and draws once at the end, so that the bar is right
// before the first message comes. The subscriptions are kept in m_subs and tied to this component.
void BaseTopPopup::start() {
    core::MsgManager& bus = core::MsgManager::Instance();
    for (int32_t id : {core::MsgID::UPDATE_ROLE_BASE_INFO, core::MsgID::UPDATE_HERO_TEAM,
                       core::MsgID::BASE_GET_MONERY}) {
        m_subs += bus.subscribe(
            id,
            [this](int32_t msg, const core::BundlePtr&) {
                if (msg == core::MsgID::UPDATE_ROLE_BASE_INFO) refresh();
                if (msg == core::MsgID::BASE_GET_MONERY) pulseSilver(textSilver.get());
            },
            this, "BaseTopPopup");
    }
    // Skips a button the template does not have. The function is moved into the handler, which
    // keeps it as long as the subscription lives.
    auto click = [this](engine::GameObject* go, std::function<void()> fn) {
        if (go) m_subs += gui::UIEventListener::Get(*go)->subscribeClick(
                [fn = std::move(fn)](engine::GameObject&) { fn(); }, this);
    };
    click(buttonCat.get(), [] { JumpToModuleClass::onEnterCat(nullptr); });
    click(buttonCharge.get(), [] { JumpToModuleClass::onFirstCharge(nullptr); });
    click(buttonBack.get(), [this] {
        // The screen that owns the bar decides what back means, and may leave the callback empty.
        // The tutorial moves on only after that call, and only while a guide is running.
        if (backClickCall) backClickCall();
        if (isGuiding()()) guideNext();
    });
    if (engine::GameObject* go = buttonNextTili.get()) {
        m_subs += gui::UIEventListener::Get(*go)->subscribePress(
            [this](engine::GameObject&, bool pressed) {
                pressTili(mTiliTip.get(), textNextTili.get(), pressed);
            },
            this);
    }
    refresh();
}

// Repeats the timer registration with each redraw, as the HUD does, so the stamina is also asked
// for while only this bar is shown.
void BaseTopPopup::refresh() {
    fillMoneyLabels(textSilver.get(), textGold.get(), textPlayerTili.get());
    registerEnergyTimer(gameObject());
}

void BaseTopPopup::describe(engine::Fields& f) {
    f.ref("textSilver", &BaseTopPopup::textSilver);
    f.ref("textGold", &BaseTopPopup::textGold);
    f.ref("textPlayerTili", &BaseTopPopup::textPlayerTili);
    f.ref("buttonCat", &BaseTopPopup::buttonCat);
    f.ref("buttonCharge", &BaseTopPopup::buttonCharge);
    f.ref("buttonBack", &BaseTopPopup::buttonBack);
    f.ref("buttonNextTili", &BaseTopPopup::buttonNextTili);
    f.ref("mTiliTip", &BaseTopPopup::mTiliTip);
    f.ref("textNextTili", &BaseTopPopup::textNextTili);
}

}  // namespace features::home

// Back to its default with the rest of the layer (features::home::services().reset()).
namespace {
// Runs at program start and hands the layer a reset step. The step only empties the reference and
// does not destroy the HUD object; Instance() then gives null until the next HUD awakes.
[[maybe_unused]] const bool kFiledBaseUIPanel0 = features::home::services().onReset(
    "ui::home::BaseUIPanel hud", [] { features::home::liveHud() = {}; });
}  // namespace
