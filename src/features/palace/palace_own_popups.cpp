/*
 * Draws the popups for the player's own palaces: choosing the hero to place in one, running its
 * production, and listing the operations other players carried out there. The popups keep little
 * state of their own: they read the host player's data from the palace model, send requests, and
 * redraw when a message reports new data. The assignment popup clones one card per hero offered
 * and remembers the chosen hero id until it is confirmed. The production popup looks its palace up
 * again for each action and also redraws on a one-second timer. The log popup asks for the log
 * when it opens and rebuilds its rows from the model, newest first.
 */
#include "features/palace/palace_own_popups.h"

#include <algorithm>

#include "app/hero_data/hero_config.h"
#include "config/db_configs.pb.h"
#include "app/player_data.h"
#include "assets/audio_manager.h"
#include "config/npc_config.h"
#include "config/npc_hero_config.h"
#include "core/const_define.h"
#include "features/items/item_config.h"
#include "features/items/pack_data.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_props.pb.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/time_util.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/particles.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/items/guide_triggers.h"
#include "features/palace/naughty_config.h"
#include "features/palace/palace_display.h"
#include "features/palace/palace_requests.h"
#include "features/palace/palace_rooms.h"
#include "features/palace/palace_services.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/toggle.h"
#include "net/net_manager.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "protocol/module_define.pb.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/card_creater.h"
#include "ui/widgets/ui_rich_label.h"
#include "ui/widgets/ui_sprites.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::palace {

namespace {

namespace mp = module_palace;
using core::MsgID;

// Takes a language key, not finished text; the lookup happens here.
void toastMedium(const std::string& key) {
    ui::PanelManager::Instance().ShowToast(ui::ToastData::ToastMedium(core::LanguageUtil::Get(key)));
}
// Accepts null, so callers can pass a widget the template does not have without checking it first.
void show(engine::GameObject* go, bool on) {
    if (go) go->setActive(on);
}

// The "Type" value onHarvest puts in the confirm popup's bundle to ask about ending a run early.
constexpr int kConfirmHarvest = 4;

}  // namespace

// ---------------------------------------------------------------- harem assignment

float haremCardX(int count, int index) {
    // Every layout is centred on x = 180. Two cards stand wider apart, at 60 and 300, while three
    // stand at 0, 180 and 360. From four on the spacing stays 180 and the row grows both ways:
    // four cards give -90, 90, 270 and 450. The index counts from 0.
    switch (count) {
        case 1: return 180;
        case 2: return index == 0 ? 60.f : 300.f;
        case 3: return 180.f * index;
        default: return 180.f + (index - (count - 1) / 2.f) * 180.f;
    }
}

void HaremPopup::describe(engine::Fields& f) {
    f.ref("_name", &HaremPopup::_name)
        .ref("_select", &HaremPopup::_select)
        .ref("_haremPict", &HaremPopup::_haremPict)
        .ref("_background", &HaremPopup::_background);
}

// Can be called again on the same card: the picture is reloaded only for a different hero, and the
// guide effect is created once. A hero missing from the configuration shows its id as the name.
// The card ends up unselected, so the selection has to be applied afterwards.
void HaremPopup::setData(int heroId, int index) {
    m_iHaremID = heroId;
    m_index = index;
    auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
    auto hero = heroes ? heroes->getHeroConfigData(heroId) : nullptr;
    ui::setText(_name, hero ? hero->heroName : std::to_string(heroId));
    // m_pictureOf changes only when the picture was really shown, so a failed load is tried again
    // on the next call with the same hero.
    if (m_pictureOf != heroId && showHeroPicture(_haremPict.get(), heroId, true)) m_pictureOf = heroId;
    showTexture(_background.get(), kBackground);
    // The effect exists only on cards filled while the guide runs. On other cards m_effect stays
    // empty, and the methods below treat that as having nothing to show.
    if (!m_effect && palaceServices().isGuiding()) {
        if (engine::GameObject* effect = engine::Templates::instantiate(kEffectPath, gameObject())) {
            effect->transform().setLocalPosition({0, 37, 0});
            effect->transform().setLocalScale({1, 1, 1});
            effect->transform().setLocalEulerAngles({0, 0, 0});
            m_effect = effect;
        }
    }
    // Hides the selection frame and a freshly made effect together, so that nothing looks chosen
    // before a click.
    EffectActive(false);
}

void HaremPopup::EffectActive(bool on) {
    show(_select.get(), on);
    show(m_effect.get(), on);
}

// Asks for activity in the hierarchy, so an effect that is switched on under a hidden parent
// counts as inactive.
bool HaremPopup::effectActive() const {
    const engine::GameObject* effect = m_effect.get();
    return effect && effect->activeInHierarchy();
}

// Drives only the particle systems under the effect's child named "frame". Without an effect, or
// without that child, it does nothing. It does not change visibility; EffectActive does that.
void HaremPopup::EffectPlay(bool play) {
    engine::GameObject* effect = m_effect.get();
    engine::GameObject* frame = effect ? effect->findChild("frame") : nullptr;
    if (frame == nullptr) return;
    for (engine::ParticleSystem* particles : frame->getComponentsInChildren<engine::ParticleSystem>(true)) {
        if (play) particles->play(false);
        else particles->stop(false);
    }
}

void PanelAssignHaremPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("_cardRoot", &PanelAssignHaremPopup::_cardRoot)
        .ref("_cardTemplate", &PanelAssignHaremPopup::_cardTemplate)
        .ref("_btnConfirm", &PanelAssignHaremPopup::_btnConfirm)
        .ref("_btnClose", &PanelAssignHaremPopup::_btnClose);
}

void PanelAssignHaremPopup::bindEvents() {
    onClick(_btnConfirm.get(), [this] { onConfirm(); });
    onClick(_btnClose.get(), [] { ui::PanelManager::Instance().ClosePopup(kPath); });
}

// Builds the cards once from the bundle's "HeroList". An absent or empty list leaves the popup
// without cards, and an absent "PalaceId" leaves m_palaceId as it was, which onConfirm turns down
// while it is 0.
void PanelAssignHaremPopup::initialize(const core::BundlePtr& bundle) {
    if (bundle && bundle->contains("PalaceId")) m_palaceId = bundle->getValue<int>("PalaceId");
    if (bundle && bundle->contains("HeroList")) m_heroes = bundle->getValue<std::vector<int>>("HeroList");
    engine::GameObject* tpl = _cardTemplate.get();
    if (tpl == nullptr || !_cardRoot) return;
    const int count = static_cast<int>(m_heroes.size());
    for (int i = 0; i < count; ++i) {
        engine::GameObject* go = engine::instantiate(*tpl, _cardRoot.get());
        go->setName("haremInfo_" + std::to_string(i + 1));
        go->transform().setLocalPosition({haremCardX(count, i), 0, 0});
        // Switches the clone on explicitly, so the template itself can stay hidden in the panel.
        go->setActive(true);
        HaremPopup* card = go->getComponent<HaremPopup>();
        if (card == nullptr) continue;
        card->setData(m_heroes[i], i);
        m_cards.emplace_back(card);
        // The click carries the position in the hero list, which OnHaremClick uses as an index
        // into m_cards. The two agree because all clones come from one template and so have the
        // card component alike.
        onClick(go, [this, i] { OnHaremClick(i); });
    }
    PlayEffectAnimation();
}

// During the guide, with at least three cards, the second card is chosen in advance; with two
// cards nothing happens. The choice goes through OnHaremClick, so it sends the same guide message
// as a real click. It must come before EffectPlay, because the refresh inside it is what makes the
// effect visible.
void PanelAssignHaremPopup::PlayEffectAnimation() {
    if (!palaceServices().isGuiding() || m_cards.size() <= 2 || !m_cards[1]) return;
    OnHaremClick(1);
    m_cards[1]->EffectPlay(true);
}

// Derives the highlight from m_chosen alone, so choosing another card clears the previous one
// without remembering which it was. The id 0 means no choice and highlights nothing, even on a
// card whose own id is 0.
void PanelAssignHaremPopup::refresh() {
    for (auto& card : m_cards)
        if (HaremPopup* c = card.get()) c->EffectActive(c->heroId() == m_chosen && m_chosen != 0);
}

// Stores the hero id rather than the index, since onConfirm sends the id. m_chosen must be set
// before refresh, which reads it.
void PanelAssignHaremPopup::OnHaremClick(int index) {
    if (index < 0 || index >= static_cast<int>(m_cards.size()) || !m_cards[index]) return;
    m_chosen = m_cards[index]->heroId();
    core::MsgManager::Instance().SendMsg(MsgID::GUIDE_COMPLETE_HOUGONG);
    refresh();
}

// A missing palace or choice only shows a toast and keeps the popup open. Otherwise the request
// goes out, the popup closes without waiting for an answer, and the guide trigger is sent last.
void PanelAssignHaremPopup::onConfirm() {
    if (m_palaceId == 0 || m_chosen == 0) {
        toastMedium("Palace_AddHaremTip");
        return;
    }
    C_PSHost::OpenOnePalace(m_palaceId, m_chosen);
    ui::PanelManager::Instance().ClosePopup(kPath);
    features::items::sendGuideTrigger(kPlaceSelectTrigger);
}

bool PanelAssignHaremPopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(kPath);
    return true;
}

// ---------------------------------------------------------------- production popup

PalaceServePopup::PalaceServePopup()
    : m_guard({MsgID::PALACE_INNER_FLUSH_DATA}, net::NetManager::waitTimeOut(), "palace production") {}

void PalaceServePopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    using P = PalaceServePopup;
    f.ref("_title", &P::_title)
        .ref("_startPart", &P::_startPart)
        .ref("_producePart", &P::_producePart)
        .ref("_btnStart", &P::_btnStart)
        .ref("_shieldToggle", &P::_shieldToggle)
        .ref("_leftTimes", &P::_leftTimes)
        .ref("_btnHarvest", &P::_btnHarvest)
        .ref("_harvestLabel", &P::_harvestLabel)
        .ref("_btnFinishNow", &P::_btnFinishNow)
        .ref("_gain", &P::_gain)
        .ref("_room", &P::_room)
        .ref("_logText", &P::_logText)
        .ref("_btnClose", &P::_btnClose)
        .ref("_heroTex", &P::_heroTex)
        .ref("_labelHaramDialog", &P::_labelHaramDialog)
        .ref("_labelShieldLeftNum", &P::_labelShieldLeftNum)
        .ref("_labelCouldProduceTip", &P::_labelCouldProduceTip)
        .ref("_labelNoticeContent", &P::_labelNoticeContent)
        .ref("_avoidItem", &P::_avoidItem)
        .ref("_btnPurchaseShield", &P::_btnPurchaseShield)
        .ref("_UseShieldRoot", &P::_UseShieldRoot)
        .ref("ShowProduceCondition", &P::ShowProduceCondition);
}

// Counts finished runs. A run under way has already been taken from the runs left, so it is
// subtracted again: with max 10 and left 7 the result is 3 when idle and 2 while producing. The
// check on done keeps the subtraction from turning 0 into -1.
int PalaceServePopup::doneRuns(int max, int left, bool producing) {
    int done = max - left;
    if (producing && done > 0) --done;
    return done;
}

// Looks the palace up on every call instead of keeping a pointer, so a change in the model is
// picked up. The result can be null, and callers must check it before use.
CPalace* PalaceServePopup::palace() const {
    return palaceModel().HostPlayer().GetPalaceAccordingPalaceID(m_palaceId);
}

void PalaceServePopup::bindEvents() {
    // The shield choice starts off; the template lays the toggle itself beside its label.
    if (gui::UIToggle* shield = _shieldToggle.get()) shield->setValue(false);
    onClick(_btnStart.get(), [this] { onStart(); });
    onClick(_btnHarvest.get(), [this] { onHarvest(); });
    onClick(_btnFinishNow.get(), [this] { PalaceGameRequest::SendAskSpeedupHarvestInfo(m_palaceId); });
    onClick(_btnClose.get(), [] { ui::PanelManager::Instance().ClosePopup(kPath); });
    // The shield item is read at the moment of the click; while the model holds none, the button
    // does nothing.
    onClick(_btnPurchaseShield.get(), [] {
        if (const auto& shield = palaceModel().HostPlayer().AvoidConsume)
            PalaceGameRequest::SendGetGoodsConsume(shield->props_info_id());
    });
    if (gui::UITexture* hero = _heroTex.get()) onClick(hero->gameObject(), [this] { onHeroTap(); });
    // This is also the message m_guard is constructed with, so the answer that concerns a pending
    // start or harvest redraws the popup too.
    subscribe(MsgID::PALACE_INNER_FLUSH_DATA, [this](int32_t, const core::BundlePtr&) { refresh(); });
    // A change in the bag affects only the shield count, so the rest of the popup is left alone.
    subscribe(MsgID::PACK_UPDATE, [this](int32_t, const core::BundlePtr&) { drawShieldCount(); });
}

// The hero speaks only while a production run is in process; at other times the tap is ignored.
void PalaceServePopup::onHeroTap() {
    CPalace* p = palace();
    if (p == nullptr || !p->IdentityAndProduceInfo().m_bInProduceProcess) return;
    if (assets::AudioManager* audio = assets::AudioManager::Instance())
        audio->PlayTalkSound(CPalaceStruggleManager::AUDIO_PALACE_CLICKHAREM);
}

// Shows the shield item's icon and how many the bag holds. Until the model knows the shield item,
// both widgets keep what they showed before.
void PalaceServePopup::drawShieldCount() {
    const auto& shield = palaceModel().HostPlayer().AvoidConsume;
    if (!shield) return;
    if (gui::UISprite* icon = _avoidItem.get())
        icon->setSpriteName(features::items::itemSmallIcon(shield->props_info_id()));
    ui::setText(_labelShieldLeftNum,
                core::LanguageUtil::Get(
                    "Palace_LeftShieldNum",
                    {std::to_string(features::items::PackData::Instance().GetPropNumById(
                        shield->props_info_id(), true))}));
}

// Describes only the first item of the award. With no award, an empty one, or an item unknown to
// the configuration, the label keeps its previous text.
void PalaceServePopup::drawAwardTip(const C_IdentityAndProduceInfoOfPalace& info) {
    if (!info.m_iProduceAward || info.m_iProduceAward->props_list_size() == 0) return;
    const module_props::PBPropsInfo& first = info.m_iProduceAward->props_list(0);
    auto items = config::ProtoManager::Instance().getProto<features::items::ItemConfig>();
    auto item = items ? items->getItemConfigData(first.props_info_id()) : nullptr;
    if (item == nullptr) return;
    // The tip shows finished runs, not runs left: a palace with 7 of 10 left and one in process
    // reads 2 of 10.
    const int done = doneRuns(info.m_iProduceMaxNum, info.m_iTotalXinjiStoneNum, info.m_bInProduceProcess);
    ui::setText(_labelCouldProduceTip,
            core::LanguageUtil::Get("Palace_LeftProduceTip",
                                    {std::to_string(done), std::to_string(info.m_iProduceMaxNum),
                                     std::string(core::ConstDefine::GetColorString(item->ItemColor)),
                                     item->ItemName, std::to_string(first.props_num())}));
}

// A palace id the model does not know closes the popup at once with a warning. The id is stored
// first because palace() searches by it.
void PalaceServePopup::initialize(const core::BundlePtr& bundle) {
    if (bundle && bundle->contains("SelfPalaceID")) m_palaceId = bundle->getValue<int>("SelfPalaceID");
    if (palace() == nullptr) {
        engine::Log::warning("palace production popup for an unknown palace " + std::to_string(m_palaceId));
        ui::PanelManager::Instance().ClosePopup(kPath);
    }
}

// Redraws about once a second, so that figures which move with time stay current between messages.
// The timer restarts from 0 and drops the excess: frames of 0.3 s refresh on the fourth, at 1.2 s,
// and the next wait is again a full second.
void PalaceServePopup::update() {
    m_timer += gameObject()->world().time().deltaTime();
    if (m_timer < 1) return;
    m_timer = 0;
    refresh();
}

// Redraws everything from the model and must stay cheap and repeatable, since it runs every second
// as well as on messages. An opened palace shows the start part, a running or completed one the
// production part, and any other state hides both.
void PalaceServePopup::refresh() {
    CPalace* p = palace();
    if (p == nullptr) return;
    const C_IdentityAndProduceInfoOfPalace& info = p->IdentityAndProduceInfo();
    ui::setText(_title, info.m_sPalaceName);
    const E_PALACE_STATE state = info.m_ePalaceState;
    const bool producing = state == e_InProduce || state == e_ProduceCmp;
    drawShieldCount();
    ui::setText(_labelHaramDialog, core::LanguageUtil::Get("Palace_StartProduceHaremDialog"));
    drawAwardTip(info);
    // Shown from the first full production period on, the same limit below which onHarvest refuses
    // to end a run.
    show(ShowProduceCondition.get(), info.m_iCurrProducePeriodNum >= 1);
    ui::setText(_gain, core::LanguageUtil::Get("Palace_ServeGainValue", {std::to_string(info.m_iCurrentProducedXinjiValue)}));
    ui::setText(_labelNoticeContent, core::LanguageUtil::Get("Palace_ServeStartNoticeContent"));
    show(_startPart.get(), state == e_Opened);
    show(_producePart.get(), producing);
    // Before a run the shield mark is hidden; during and after it, the mark follows the palace's
    // own flag rather than the toggle. In other states its visibility is left as it was.
    if (state == e_Opened) show(_UseShieldRoot.get(), false);
    else if (producing) show(_UseShieldRoot.get(), p->m_bUseShield);
    // At 0 runs left the text comes from the separate "Red" key.
    ui::setText(_leftTimes, core::LanguageUtil::Get(info.m_iTotalXinjiStoneNum > 0 ? "Palace_LeftProduceTimes"
                                                                               : "Palace_LeftProduceTimesRed",
                                                {std::to_string(info.m_iTotalXinjiStoneNum),
                                                 std::to_string(info.m_iProduceMaxNum)}));
    if (RoomInfo* room = _room.get()) room->setData(*p);
    // The picture is loaded only when the placed hero changes, not on every tick. A failed load
    // leaves m_pictureOf alone, so the next refresh tries again.
    if (m_pictureOf != info.m_iHaremID && showHeroPicture(_heroTex.get(), info.m_iHaremID))
        m_pictureOf = info.m_iHaremID;
    if (producing) {
        // Finishing at once makes sense only during a run. When the run is complete this button
        // disappears and the harvest button moves from kHarvestX to x = 0; only x is changed, so
        // the template's height is kept.
        if (gui::UIButton* finish = _btnFinishNow.get()) finish->gameObject()->setActive(state == e_InProduce);
        if (gui::UIButton* harvest = _btnHarvest.get()) {
            engine::Vec3 at = harvest->gameObject()->transform().localPosition();
            at.x = state == e_InProduce ? kHarvestX : 0;
            harvest->gameObject()->transform().setLocalPosition(at);
        }
        // The same button has two meanings, matching the branches of onHarvest: ending a run
        // early, or collecting a completed one.
        ui::setText(_harvestLabel, core::LanguageUtil::Get(state == e_InProduce ? "Palace_EndProduceProcess"
                                                                            : "Palace_CmpHarvest"));
    }
    const auto& log = p->m_PalaceOperaLog;
    ui::setText(_logText, log && !log->empty() ? operaLogSummary(*log, "Palace_Server", 3)
                                           : core::LanguageUtil::Get("Palace_NoServerPalaceLog"));
}

// Needs at least one run left; with 0 it shows a toast and sends nothing. A template without the
// toggle counts as no shield.
void PalaceServePopup::onStart() {
    CPalace* p = palace();
    if (p == nullptr) return;
    if (p->IdentityAndProduceInfo().m_iTotalXinjiStoneNum < 1) {
        toastMedium("Palace_NouEnoughSeedTimes");
        return;
    }
    const bool shield = _shieldToggle && _shieldToggle->value();
    const int id = m_palaceId;
    // The palace id and shield choice are captured by value, so the request uses what was chosen
    // at the click and does not reach back into the popup.
    m_guard.send([id, shield] { CPalace::SeedXinjiStone(id, shield); });
}

// Acts on the state at the moment of the click. A running production needs at least one full
// period and then goes to the confirm popup; a completed one is harvested directly; any other
// state is ignored.
void PalaceServePopup::onHarvest() {
    CPalace* p = palace();
    if (p == nullptr) return;
    const C_IdentityAndProduceInfoOfPalace& info = p->IdentityAndProduceInfo();
    if (info.m_ePalaceState == e_InProduce) {
        if (info.m_iCurrProducePeriodNum < 1) {
            toastMedium("Palace_TimeNotReachOnePeriod");
            return;
        }
        // Ending a run early sends nothing from here. The confirm popup gets the palace and the
        // kind of question in its bundle and takes over from there.
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("Type", kConfirmHarvest);
        bundle->setValue("PalaceId", m_palaceId);
        bundle->setValue("From", static_cast<int>(mp::E_PALACE_TARGET_TYPE_NONE));
        ui::PanelManager::Instance().ShowPopup(kConfirmPopup, bundle);
        return;
    }
    if (info.m_ePalaceState != e_ProduceCmp) return;
    // Nothing changes here before the server answers: the harvest reply and the palace
    // information it asks for bring the new state.
    const int id = m_palaceId;
    // Both requests form one guarded action, and the harvest goes first so that the player
    // information is asked for after it.
    m_guard.send([id] {
        CPalace::HavestXinjiValue(id);
        PalaceGameRequest::GetHostPlayerInfo();
    });
}

bool PalaceServePopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(kPath);
    return true;
}

// ---------------------------------------------------------------- operation log

void LogRankItem::describe(engine::Fields& f) {
    f.ref("_text", &LogRankItem::_text)
        .ref("_LabelName", &LogRankItem::_LabelName)
        .ref("_LabelLevel", &LogRankItem::_LabelLevel)
        .ref("_iconRoot", &LogRankItem::_iconRoot)
        .ref("_naughty", &LogRankItem::_naughty)
        .ref("_time", &LogRankItem::_time)
        .ref("_btnRevenge", &LogRankItem::_btnRevenge)
        .ref("_btnShare", &LogRankItem::_btnShare)
        .ref("_vipLevel", &LogRankItem::_vipLevel)
        .ref("_month", &LogRankItem::_month);
}

// Whole units are rounded down: 3599 s is "just now", 3600 s is 1 hour, 86399 s is 23 hours, and
// 172799 s is still 1 day. A negative age, as when the local clock is behind, also falls into the
// first case.
std::string LogRankItem::ageText(std::int64_t seconds) {
    if (seconds < 3600) return core::LanguageUtil::Get("Palace_LogItem_Just");
    if (seconds < 86400) return core::LanguageUtil::Get("Palace_LogItem_Hour", {std::to_string(seconds / 3600)});
    return core::LanguageUtil::Get("Palace_LogItem_Day", {std::to_string(seconds / 86400)});
}

// The sign of the gain is dropped, so -50 and 50 both read as 50. An unsuccessful operation has
// its own text without an amount.
std::string LogRankItem::rowText(const module_palace::PBPalaceOperaLog& data) {
    // What the player lost, whatever the kind of the entry.
    return data.success() ? core::LanguageUtil::Get("Palace_LogItem_LossXinji", {std::to_string(std::abs(data.gain()))})
                          : core::LanguageUtil::Get("Palace_LogItem_Lose");
}

// Returns null when any lookup on the way from the face id to the team and its leader fails;
// InitInfo logs that and ends the row there.
ui::CardBase* LogRankItem::makeCard(const module_define::PBRoleDisplay& role) {
    if (!role.is_npc()) return ui::CardCreater::CreateHeroFace(role, false);
    // A non-player actor shows the leader of the NPC team its face id names.
    config::ProtoManager& protos = config::ProtoManager::Instance();
    auto npcs = protos.getProto<config::NPCConfig>();
    auto team = npcs ? npcs->getNPCConfigData(role.face_id()) : nullptr;
    auto heroes = protos.getProto<config::NPCHeroConfig>();
    auto leader = team && heroes ? heroes->getNPCHeroConfigData(team->leader) : nullptr;
    return leader ? ui::CardCreater::CreateHeroCard(leader->npcHeroId, true) : nullptr;
}

// Fills the row in an order that matters, because it can stop early in two places: at an unknown
// curse, and when no card can be made. What has been set by then stays, and what follows keeps its
// earlier content.
void LogRankItem::InitInfo(int num, const module_palace::PBPalaceOperaLog& data) {
    (void)num;
    const module_define::PBRoleDisplay& role = data.role_display();
    ui::UIRichLabel* naughty = _naughty.get();
    // The curse line is switched both ways, so it disappears again when the row is refilled with
    // an entry that has no curse.
    if (naughty) naughty->gameObject()->setActive(data.curse_debuff_id() > 0);
    if (data.curse_debuff_id() > 0) {
        auto curses = config::ProtoManager::Instance().getProto<features::palace::NaughtyConfig>();
        auto curse = curses ? curses->getNaughtyConfig(data.curse_debuff_id()) : nullptr;
        if (curse == nullptr) return;  // the rest of the row stays as the template has it
        if (naughty)
            naughty->setText(core::LanguageUtil::Get(
                "Palace_Log_NaughtyType",
                {inlineItemIcon(curse->naughtyitem()), curse->normaltitle()}));
    }
    ui::setText(_text, rowText(data));
    m_linkId = data.link_id();
    show(_month.get(), role.is_month_active() > 0);
    if (ui::UISprites* vip = _vipLevel.get()) vip->setSpriteNames(vipSprites(role.vip_lvl()));
    // The previous card is destroyed before a new one is made, so filling the row twice does not
    // stack two cards under the icon root.
    if (ui::CardBase* old = m_card.get()) engine::destroyNow(old->gameObject());
    m_card = nullptr;
    // Both buttons are hidden before the card is attempted, so a row that ends at the failed card
    // offers neither revenge nor sharing.
    if (gui::UIButton* b = _btnRevenge.get()) b->gameObject()->setActive(false);
    if (gui::UIButton* b = _btnShare.get()) b->gameObject()->setActive(false);
    ui::CardBase* card = _iconRoot ? makeCard(role) : nullptr;
    if (card == nullptr) {
        engine::Log::error("Create role icon error roleId : " + std::to_string(role.role_id()));
        return;
    }
    // The card gets its base depth here so that it is drawn at the row's chosen level instead of
    // the one it was created with.
    ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), kCardDepth);
    engine::Transform& t = card->gameObject()->transform();
    t.setParent(&_iconRoot->transform(), false);
    t.setLocalPosition({0, 0, 0});
    t.setLocalScale({1, 1, 1});
    m_card = card;
    if (gui::UILabel* name = _LabelName.get()) {
        name->setText(safeName(role.role_name()));
        // The name takes its colour from the card, which is why it is set only after the card
        // exists.
        name->setColor(core::ConstDefine::GetColor(card->CardColor()));
    }
    ui::setText(_LabelLevel, core::LanguageUtil::Get("Palace_Log_RoleLevel", {std::to_string(role.role_lvl())}));
    // Revenge is offered for an operation that succeeded and has not been avenged yet; the share
    // button follows the same condition.
    const bool revenge = !data.has_revenged() && data.success();
    if (gui::UIButton* b = _btnRevenge.get()) b->gameObject()->setActive(revenge);
    if (gui::UIButton* b = _btnShare.get()) b->gameObject()->setActive(revenge);
    // The clock gives milliseconds and the entry's time is in seconds, hence the division. An
    // entry 7200 s old shows as 2 hours.
    ui::setText(_time, ageText(core::TimeUtil::getUTCTimeNow() / 1000 - data.time()));
    m_vipAnchor.mark();
    // Drops the handlers of an earlier fill; without this a refilled row would send its request
    // once for each time it was filled.
    m_subs.reset();
    const std::int64_t link = m_linkId;
    if (gui::UIButton* b = _btnRevenge.get()) {
        // The link id is copied into the handler, which therefore does not touch the row. That
        // matters because revenge closes the log popup the row belongs to, while sharing leaves it
        // open.
        m_subs += b->onClicked.subscribe([link] {
            PalaceGameRequest::SendPalaceRevengeReq(link);
            ui::PanelManager::Instance().ClosePopup(PanelLogPopup::kPath);
        });
    }
    if (gui::UIButton* b = _btnShare.get())
        m_subs += b->onClicked.subscribe([link] { PalaceGameRequest::Palaceshare(link); });
}

// Steps the anchor that InitInfo marked, giving it the VIP sprites, the month mark and the name
// label; a missing label is passed as null.
void LogRankItem::update() {
    gui::UILabel* text = _LabelName.get();
    m_vipAnchor.step(_vipLevel.get(), _month.get(), text ? text->gameObject() : nullptr);
}

void PanelLogPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("_rowRoot", &PanelLogPopup::_rowRoot)
        .ref("_rowTemplate", &PanelLogPopup::_rowTemplate)
        .ref("_empty", &PanelLogPopup::_empty)
        .ref("_btnClose", &PanelLogPopup::_btnClose);
}

void PanelLogPopup::bindEvents() {
    onClick(_btnClose.get(), [] { ui::PanelManager::Instance().ClosePopup(kPath); });
    subscribe(MsgID::PALACE_LOG_RES, [this](int32_t, const core::BundlePtr&) { refresh(); });
}

// Only asks for the log. The rows are drawn when PALACE_LOG_RES arrives, and a refresh before that
// shows whatever log the model already holds.
void PanelLogPopup::initialize(const core::BundlePtr&) { PalaceGameRequest::SendPalaceGetLogReq(); }

// Rebuilds the whole list rather than updating rows. The old row objects are destroyed before
// m_rows is cleared, since the list is what leads to them; a row that is already gone is skipped.
void PanelLogPopup::refresh() {
    for (auto it = m_rows.rbegin(); it != m_rows.rend(); ++it)
        if (LogRankItem* row = it->get()) engine::destroyNow(row->gameObject());
    m_rows.clear();
    const auto& log = palaceModel().HostPlayer().PlayerLog;
    // A log that has not arrived and one without entries look the same: the empty label shows and
    // no rows are made.
    const bool empty = !log || log->opera_log_size() == 0;
    if (gui::UILabel* l = _empty.get()) l->gameObject()->setActive(empty);
    if (empty || !_rowTemplate || !_rowRoot) return;
    // Sorts a copy, so the model's log keeps its own order.
    std::vector<module_palace::PBPalaceOperaLog> entries(log->opera_log().begin(), log->opera_log().end());
    // Newest first. The sort is stable, so entries with equal times stay in the order they came:
    // times 100, 300a, 300b become 300a, 300b, 100.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.time() > b.time(); });
    for (size_t i = 0; i < entries.size(); ++i) {
        engine::GameObject* go = engine::instantiate(*_rowTemplate, _rowRoot.get());
        go->setName("Row" + std::to_string(i));
        // Rows are laid downwards 100 units apart: the first at y = 0, the fourth at -300.
        go->transform().setLocalPosition({0, -100.f * static_cast<float>(i), 0});
        go->setActive(true);
        if (LogRankItem* row = go->getComponent<LogRankItem>()) {
            row->InitInfo(static_cast<int>(i), entries[i]);
            m_rows.emplace_back(row);
        }
    }
}

bool PanelLogPopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(kPath);
    return true;
}

}  // namespace features::palace
