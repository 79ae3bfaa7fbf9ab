#include "features/palace/palace_target_popups.h"

#include "app/hero_data/hero_config.h"
#include "config/db_configs.pb.h"
#include "app/hero_data/hero_res_config.h"
#include "app/player_data.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/time_util.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "features/battle/fight_data.h"
#include "features/items/pack_data.h"
#include "features/items/pack_popup.h"
#include "features/items/items_services.h"
#include "features/battle/result_role_view.h"
#include "assets/audio_manager.h"
#include "core/call_if_set.h"
#include "engine/physics.h"
#include "gui/tweens.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_define.pb.h"
#include "features/palace/palace_display.h"
#include "features/palace/naughty_config.h"
#include "features/palace/palace_more_popups.h"
#include "features/items/item_config.h"
#include "config/npc_config.h"
#include "config/npc_hero_config.h"
#include "core/const_define.h"
#include "features/palace/palace_requests.h"
#include "features/palace/palace_rooms.h"
#include "features/social/title_manager.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "net/net_manager.h"
#include "protocol/module_drop.pb.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/ui_sprites.h"

namespace QM_PalaceStruggle {

namespace {

namespace mp = module_palace;
using core::MsgID;

void setText(const engine::Ref<gui::UILabel>& label, const std::string& text) {
    if (gui::UILabel* l = label.get()) l->setText(text);
}
std::string text(const std::string& key) { return core::LanguageUtil::Get(key); }
void toast(const std::string& key) {
    ui::PanelManager::Instance().ShowToast(ui::ToastData(text(key), 1.0f));
}
bool visitByRival(EPalaceTargetType from) {
    return from == mp::E_PALACE_TARGET_TYPE_EXPLORE || from == mp::E_PALACE_TARGET_TYPE_REVENGE ||
           from == mp::E_PALACE_TARGET_TYPE_HELP_LINEK;
}

}  // namespace

TargetSections targetSections(EPalaceTargetType from, const C_PSTarget& target, const CPalace& palace) {
    TargetSections s;
    const C_PSPalaceInteractionWithMe& mine = palace.PalaceIfTnteractedByme();
    const bool gold = target.PlayerInfo().m_TargetType == mp::E_TARGET_TYPE_SPECIAL_NPC;
    if (from == mp::E_PALACE_TARGET_TYPE_FRIEND && !gold) {
        s.bless.shown = true;
        if (mine.m_bIfBlessedByMe) s.bless.key = "Palace_HasBlessed";
        else if (target.OnePalaceHasBeenBlessed()) s.bless.key = "Palace_RobNotTime";
        else {
            s.bless.key = "Palace_Bless";
            s.bless.enabled = true;
        }
    }
    if (!visitByRival(from)) return s;
    s.curse.shown = true;
    if (mine.m_bCursedId > 0) {
        s.curse.key = "Palace_Curse";  // a second curse replaces the first
        s.curse.enabled = true;
    } else if (target.OnePalaceHasBeenCursed()) {
        s.curse.key = "Palace_RobNotTime";
    } else {
        s.curse.key = "Palace_Curse";
        s.curse.enabled = true;
    }
    s.rob.shown = true;
    if (mine.m_bIfRobedByMe) s.rob.key = "Palace_HasRobed";
    else if (target.OnePalaceHasBeenRobed()) s.rob.key = "Palace_RobNotTime";
    else if (palace.m_bUseShield) s.rob.key = "Palace_CanNotRob";
    else if (gold && !palace.IdentityAndProduceInfo().m_goldPalaceDrop) s.rob.key = "Palace_CanNotRob";
    else {
        s.rob.key = "Palace_Plunder";
        s.rob.enabled = true;
    }
    return s;
}

RobStep robStep(EPalaceTargetType from, const C_PSHost& host, const CPalace& palace) {
    const C_PSPlayerInfo& info = host.PlayerInfo();
    const int64_t left = info.m_iRobTimer - core::TimeUtil::getUTCTimeNow() / 1000;
    if (from != mp::E_PALACE_TARGET_TYPE_REVENGE && info.m_iRobOverFlow && left >= 1)
        return RobStep::AskClearPrice;
    if (palace.IdentityAndProduceInfo().m_iCurrProducePeriodNum < 1) return RobStep::NotYet;
    for (const auto& [id, own] : host.DTotalPalaces())
        if (own.m_bUseShield) return RobStep::ConfirmShield;
    return RobStep::Rob;
}

// ---------------------------------------------------------------- target popup

PanelTargetPopup::PanelTargetPopup()
    : m_guard({MsgID::FIGHT_START}, net::NetManager::waitTimeOut(), "palace rob") {}

void PanelTargetPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    using P = PanelTargetPopup;
    f.ref("_title", &P::_title)
        .ref("_blessLine", &P::_blessLine)
        .ref("_curseLine", &P::_curseLine)
        .ref("_robLine", &P::_robLine)
        .ref("_btnBless", &P::_btnBless)
        .ref("_btnCurse", &P::_btnCurse)
        .ref("_btnRob", &P::_btnRob)
        .ref("_consume", &P::_consume)
        .ref("_btnClose", &P::_btnClose)
        .ref("_labelAttackPlayerVip", &P::_labelAttackPlayerVip)
        .ref("_labelAttackPlayerYueka", &P::_labelAttackPlayerYueka)
        .ref("HaremAnimRoot", &P::HaremAnimRoot)
        .ref("_targetPlayerHeadImage", &P::_targetPlayerHeadImage)
        .ref("_targetTitle", &P::_targetTitle);
}

CPalace* PanelTargetPopup::palace() const {
    return palaceModel().TargetPlayer().GetPalaceAccordingPalaceID(m_palaceId);
}

void PanelTargetPopup::close() { ui::PanelManager::Instance().ClosePopup(kPath); }

void PanelTargetPopup::bindEvents() {
    onClick(_btnBless.get(), [this] { onBlessClick(); });
    onClick(_btnCurse.get(), [this] { OnCurseTarget(); });
    onClick(_btnRob.get(), [this] { onStruggleClick(); });
    onClick(_btnClose.get(), [this] { close(); });
    subscribe(MsgID::PALACE_INNER_FLUSH_DATA, [this](int32_t, const core::BundlePtr&) { refresh(); });
    subscribe(MsgID::PALACE_SHOWNAUGHTY_ROB, [this](int32_t, const core::BundlePtr&) { onStruggleClick(); });
}

void PanelTargetPopup::initialize(const core::BundlePtr& bundle) {
    if (bundle && bundle->contains("SelfPalaceID")) m_palaceId = bundle->getValue<int>("SelfPalaceID");
    if (bundle && bundle->contains("From"))
        m_from = static_cast<EPalaceTargetType>(bundle->getValue<int>("From"));
    if (palace() == nullptr) {
        engine::Log::warning("target palace popup for an unknown palace " + std::to_string(m_palaceId));
        close();
    }
}

void PanelTargetPopup::refresh() {
    CPalace* p = palace();
    if (p == nullptr) return;
    setText(_title, p->IdentityAndProduceInfo().m_sPalaceName);
    const C_PSPlayerInfo& info = palaceModel().TargetPlayer().PlayerInfo();
    if (TargetPlayerHead* head = _targetPlayerHeadImage.get()) head->setData(info, 0.8f);
    if (const auto& role = info.m_RoleDisplay) {
        if (engine::GameObject* month = _labelAttackPlayerYueka.get())
            month->setActive(role->is_month_active() > 0);
        if (ui::UISprites* vip = _labelAttackPlayerVip.get())
            vip->setSpriteNames(vipSprites(role->vip_lvl()));
        showTargetTitle(mTargetTitle, _targetTitle.get(), _labelAttackPlayerVip.get(), *role);
        m_vipAnchor.mark();
    }
    showHaremPicture(*p);
    const TargetSections s = targetSections(m_from, palaceModel().TargetPlayer(), *p);
    auto draw = [](const TargetSection& section, const engine::Ref<gui::UILabel>& line,
                   const engine::Ref<gui::UIButton>& button) {
        if (gui::UILabel* l = line.get()) {
            l->gameObject()->setActive(section.shown);
            l->setText(section.key.empty() ? std::string() : text(section.key));
        }
        if (gui::UIButton* b = button.get()) {
            b->gameObject()->setActive(section.shown);
            b->setIsEnabled(section.enabled);
        }
    };
    draw(s.bless, _blessLine, _btnBless);
    draw(s.curse, _curseLine, _btnCurse);
    draw(s.rob, _robLine, _btnRob);
    const auto& price = palaceModel().HostPlayer().BlessConsume;
    setText(_consume, price ? core::LanguageUtil::Get("Palace_Consume", {std::to_string(price->props_num())})
                            : std::string());
}

void PanelTargetPopup::update() {
    gui::UILabel* title = _title.get();
    m_vipAnchor.step(_labelAttackPlayerVip.get(), _labelAttackPlayerYueka.get(),
                     title ? title->gameObject() : nullptr, mTargetTitle.get());
}

void PanelTargetPopup::showHaremPicture(const CPalace& palace) {
    // Once per popup: a missing record ends the attempt.
    if (m_pictureTried) return;
    m_pictureTried = true;
    showHeroPicture(HaremAnimRoot.get(), palace.IdentityAndProduceInfo().m_iHaremID);
}

void PanelTargetPopup::onBlessClick() {
    CPalace* p = palace();
    if (p == nullptr || !targetSections(m_from, palaceModel().TargetPlayer(), *p).bless.enabled) return;
    const auto& price = palaceModel().HostPlayer().BlessConsume;
    if (!price) return;
    // A blessing paid with an item the bag lacks enough of goes to the palace shop's offer
    // (worn items count, as for every palace price).
    if (price->props_type() == module_props::DROP_TYPE_PROPS &&
        features::PackData::Instance().GetPropNumById(price->props_info_id(), true) < price->props_num()) {
        PalaceGameRequest::SendGetGoodsConsume(price->props_info_id());
        return;
    }
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("Type", static_cast<int>(PalaceConfirmPopup::Bless));
    bundle->setValue("From", static_cast<int>(m_from));
    bundle->setValue("PalaceId", m_palaceId);
    ui::PanelManager::Instance().ShowPopup(PalaceConfirmPopup::kPath, bundle);
}

void PanelTargetPopup::OnCurseTarget() {
    CPalace* p = palace();
    if (p == nullptr || !targetSections(m_from, palaceModel().TargetPlayer(), *p).curse.enabled) return;
    PalaceGameRequest::PalaceGetNaughtyMethod(m_palaceId, m_from);
}

void PanelTargetPopup::onStruggleClick() {
    CPalace* p = palace();
    if (p == nullptr || !targetSections(m_from, palaceModel().TargetPlayer(), *p).rob.enabled) return;
    switch (robStep(m_from, palaceModel().HostPlayer(), *p)) {
        case RobStep::AskClearPrice: PalaceGameRequest::PalaceGetClearCDConsume(); return;
        case RobStep::NotYet: toast("Palace_TimeNotReachRobTime"); return;
        case RobStep::ConfirmShield: {
            core::BundlePtr bundle = core::Bundle::create();
            bundle->setValue("Type", static_cast<int>(PalaceConfirmPopup::AvoidingPlunder));
            bundle->setValue("From", static_cast<int>(m_from));
            bundle->setValue("PalaceId", m_palaceId);
            ui::PanelManager::Instance().ShowPopup(PalaceConfirmPopup::kPath, bundle);
            return;
        }
        case RobStep::Rob: break;
    }
    const int id = m_palaceId;
    const EPalaceTargetType from = m_from;
    if (!m_guard.send([id, from] {
            palaceModel().TargetPlayer().GiveStruggle(id, from);
            PalaceGameRequest::GetHostPlayerInfo();
        }))
        return;
    close();
}

bool PanelTargetPopup::onBackKey() {
    close();
    return true;
}

// ---------------------------------------------------------------- confirmation

std::optional<int> targetQuality(const C_PSPlayerInfo& target) {
    const auto& role = target.m_RoleDisplay;
    if (!role) return std::nullopt;
    auto& protos = config::ProtoManager::Instance();
    if (target.m_TargetType == mp::E_TARGET_TYPE_NPC || target.m_TargetType == mp::E_TARGET_TYPE_SPECIAL_NPC) {
        auto npcs = protos.getProto<config::NPCConfig>();
        auto npc = npcs ? npcs->getNPCConfigData(role->role_id()) : nullptr;
        auto npcHeroes = protos.getProto<config::NPCHeroConfig>();
        auto hero = npc && npcHeroes ? npcHeroes->getNPCHeroConfigData(npc->leader) : nullptr;
        if (!hero) return std::nullopt;
        return hero->color;
    }
    auto heroes = protos.getProto<features::HeroConfig>();
    auto hero = heroes ? heroes->getHeroConfigData(role->main_hero_id()) : nullptr;
    if (!hero) return std::nullopt;
    return hero->color;
}

namespace {

const module_props::PBPropsInfo* first(const module_drop::PBConsume* list) {
    return list && list->props_list_size() > 0 ? &list->props_list(0) : nullptr;
}
const module_props::PBPropsInfo* first(const module_drop::PBDropList* list) {
    return list && list->props_list_size() > 0 ? &list->props_list(0) : nullptr;
}
std::string icon(int itemId) { return features::itemSmallIcon(itemId); }
std::string count(int64_t n) { return std::to_string(n); }
std::shared_ptr<const db_configs::naughty_config> curseRecord(int id) {
    auto curses = config::ProtoManager::Instance().getProto<features::NaughtyConfig>();
    return curses ? curses->getNaughtyConfig(id) : nullptr;
}
// The visited player's colour tag and escaped name; nothing without a display.
std::optional<std::pair<std::string, std::string>> targetNameParts() {
    const C_PSPlayerInfo& target = palaceModel().TargetPlayer().PlayerInfo();
    if (!target.m_RoleDisplay) return std::nullopt;
    const std::optional<int> quality = targetQuality(target);
    return std::pair{quality ? std::string(core::ConstDefine::GetColorString(*quality)) : std::string(),
                     safeName(target.m_RoleDisplay->role_name())};
}

}  // namespace

ConfirmContent PalaceConfirmPopup::content(ConfirmType type, int palaceId, int naughtyId,
                                           const module_drop::PBConsume* consume,
                                           const module_drop::PBDropList* drop) {
    ConfirmContent c;
    using core::LanguageUtil;
    C_PSTarget& target = palaceModel().TargetPlayer();
    switch (type) {
        case Bless: {
            c.ok = text("Palace_Bless_Cfm_BtnOk");
            c.left = LanguageUtil::Get("Palace_Cfm_LeftTime", {target.OnePalaceHasBeenBlessed() ? "0" : "1"});
            const auto& price = palaceModel().HostPlayer().BlessConsume;
            if (!price) {
                c.close = true;
                return c;
            }
            c.right = LanguageUtil::Get("Palace_Cfm_Consume", {icon(price->props_info_id()), count(price->props_num())});
            if (auto name = targetNameParts()) c.tip = LanguageUtil::Get("Palace_Bless_Cfm_Tip", {name->first, name->second});
            return c;
        }
        case AvoidingPlunder:
            c.hideLeft = c.hideRight = true;
            c.tip = text("Palace_Plunder_Cfm_Tip");
            c.ok = text("Palace_Plunder_Cfm_BtnOk");
            return c;
        case Naughty: {
            c.hideLeft = true;
            auto chosen = curseRecord(naughtyId);
            const module_props::PBPropsInfo* price = first(consume);
            if (!chosen || !price) {
                c.close = true;
                return c;
            }
            c.ok = chosen->normaltitle();
            c.right = LanguageUtil::Get("Palace_Cfm_Consume", {icon(price->props_info_id()), count(price->props_num())});
            int current = 0;
            if (palaceId < 0) {
                current = target.NaughtyId;
            } else if (const CPalace* p = target.GetPalaceAccordingPalaceID(palaceId)) {
                current = p->PalaceIfTnteractedByme().m_bCursedId;
            } else {
                return c;
            }
            if (current < 1) {
                if (auto name = targetNameParts())
                    c.tip = LanguageUtil::Get("Palace_Naughty_Cfm_Tip", {name->first, name->second, chosen->normaltitle(),
                                                                        chosen->naughtydes()});
                return c;
            }
            auto laid = curseRecord(current);
            if (!laid) {
                c.close = true;
                return c;
            }
            if (auto name = targetNameParts())
                c.tip = LanguageUtil::Get("Palace_Naughty_Cfm_TipAlready",
                                          {name->first, name->second, laid->normaltitle(), chosen->normaltitle(),
                                           laid->naughtydes(), chosen->naughtydes()});
            return c;
        }
        case Harvest: {
            c.hideLeft = c.hideRight = true;
            const CPalace* own = palaceModel().HostPlayer().GetPalaceAccordingPalaceID(palaceId);
            const int gain = own ? own->IdentityAndProduceInfo().m_iCurrentProducedXinjiValue : 0;
            c.tip = LanguageUtil::Get("Palace_Harvest_Cfm_Tip", {icon(module_props::NUMERICAL_XINJI_EXP), count(gain)});
            c.ok = text("Palace_Harvest_Cfm_BtnOk");
            return c;
        }
        case Speedup: {
            c.hideLeft = c.hideRight = true;
            const module_props::PBPropsInfo* price = first(consume);
            const module_props::PBPropsInfo* gain = first(drop);
            if (!price || !gain) {
                c.close = true;
                return c;
            }
            c.tip = LanguageUtil::Get("Palace_Speedup_Cfm_Tip",
                                      {icon(price->props_info_id()), count(price->props_num()),
                                       icon(gain->props_info_id()), count(gain->props_num())});
            c.ok = text("Palace_Speedup_Cfm_BtnOk");
            return c;
        }
        case ClearCD: {
            c.hideLeft = c.hideRight = true;
            const module_props::PBPropsInfo* price = first(consume);
            if (!price) {
                c.close = true;
                return c;
            }
            c.tip = LanguageUtil::Get("Palace_PlunderCDClear_Cfm_Tip",
                                      {icon(price->props_info_id()), count(price->props_num())});
            c.ok = text("Palace_PlunderCDClear_Cfm_BtnOk");
            return c;
        }
        case None: break;
    }
    return c;
}

void PalaceConfirmPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    using P = PalaceConfirmPopup;
    f.ref("_tip", &P::_tip)
        .ref("_laftTip", &P::_laftTip)
        .ref("_rightTip", &P::_rightTip)
        .ref("_btnOkLabel", &P::_btnOkLabel)
        .ref("_btnOk", &P::_btnOk)
        .ref("_btnCancel", &P::_btnCancel)
        .ref("_btnBack", &P::_btnBack);
}

void PalaceConfirmPopup::close() { ui::PanelManager::Instance().ClosePopup(kPath); }

void PalaceConfirmPopup::bindEvents() {
    onClick(_btnOk.get(), [this] { onOk(); });
    onClick(_btnCancel.get(), [this] { close(); });
    onClick(_btnBack.get(), [this] { close(); });
}

void PalaceConfirmPopup::initialize(const core::BundlePtr& bundle) {
    if (!bundle) return close();
    if (bundle->contains("Type")) m_type = static_cast<ConfirmType>(bundle->getValue<int>("Type"));
    if (bundle->contains("From")) m_from = static_cast<EPalaceTargetType>(bundle->getValue<int>("From"));
    if (bundle->contains("PalaceId")) m_palaceId = bundle->getValue<int>("PalaceId");
    if (m_type == Naughty && bundle->contains("NaughtyId")) m_naughtyId = bundle->getValue<int>("NaughtyId");
    if ((m_type == Naughty || m_type == Speedup || m_type == ClearCD) && bundle->contains("Consume"))
        m_consume = bundle->getValue<std::shared_ptr<const module_drop::PBConsume>>("Consume");
    if (m_type == Speedup && bundle->contains("Drop"))
        m_drop = bundle->getValue<std::shared_ptr<const module_drop::PBDropList>>("Drop");
}

void PalaceConfirmPopup::refresh() {
    const ConfirmContent c = content(m_type, m_palaceId, m_naughtyId, m_consume.get(), m_drop.get());
    if (c.close) {
        engine::Log::warning("palace confirmation without its price or curse; closed");
        close();
        return;
    }
    auto holder = [](const engine::Ref<gui::UILabel>& label) -> engine::GameObject* {
        gui::UILabel* l = label.get();
        engine::Transform* parent = l ? l->transform().parent() : nullptr;
        return parent ? parent->gameObject() : nullptr;
    };
    if (c.hideLeft)
        if (engine::GameObject* go = holder(_laftTip)) go->setActive(false);
    if (c.hideRight)
        if (engine::GameObject* go = holder(_rightTip)) go->setActive(false);
    if (c.tip) setText(_tip, *c.tip);
    if (c.ok) setText(_btnOkLabel, *c.ok);
    if (c.left) setText(_laftTip, *c.left);
    if (c.right) setText(_rightTip, *c.right);
}

void PalaceConfirmPopup::onOk() {
    C_PSTarget& target = palaceModel().TargetPlayer();
    switch (m_type) {
        case Bless: target.GiveBless(m_palaceId, m_from); break;
        case AvoidingPlunder: {
            // Robbing gives up the shields of one's own palaces.
            C_PSHost& host = palaceModel().HostPlayer();
            const int own = static_cast<int>(host.DTotalPalaces().size());
            for (int id = 1; id <= own; ++id)
                if (CPalace* p = host.GetPalaceAccordingPalaceID(id)) p->m_bUseShield = false;
            target.GiveStruggle(m_palaceId, m_from);
            PalaceGameRequest::GetHostPlayerInfo();
            break;
        }
        case Naughty:
            if (m_palaceId < 0) target.GiveCursePlayer(m_from, m_naughtyId);
            else target.GiveCurse(m_palaceId, m_from, m_naughtyId);
            ui::PanelManager::Instance().ClosePopup(PalaceNaughtyPopup::kPath);
            break;
        case Harvest: CPalace::HavestXinjiValue(m_palaceId); break;
        case Speedup: CPalace::SpeedUpHavest(m_palaceId); break;
        case ClearCD: PalaceGameRequest::PalaceClearCD(); break;
        case None: break;
    }
    close();
}

bool PalaceConfirmPopup::onBackKey() {
    close();
    return true;
}

// ---------------------------------------------------------------- victory

std::string PalaceAttackRltPopup::starSprite(int star) {
    if (star == 1) return "txt_xiansheng";
    if (star == 3) return "txt_wansheng";
    return "txt_shengli";
}

float PalaceAttackRltPopup::dropX(int count, int index, float width) {
    return (index - (count - 1) / 2.f) * width;
}

void PalaceAttackRltPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    using P = PalaceAttackRltPopup;
    f.ref("RoleInfo1", &P::RoleInfo1)
        .ref("RoleInfo2", &P::RoleInfo2)
        .ref("WinTitle", &P::WinTitle)
        .ref("_title", &P::_title)
        .ref("_mask", &P::_mask)
        .ref("_root", &P::_root)
        .ref("_DropItem", &P::_DropItem);
}

void PalaceAttackRltPopup::bindWidgets() {
    if (engine::GameObject* drop = _DropItem.get())
        if (auto* box = drop->getComponent<engine::BoxCollider>()) mSize = {box->size().x, box->size().y};
    assets::AudioManager::Instance()->PlayMusic(std::string("stop"));
    assets::AudioManager::Instance()->PlayOneShortSound(std::string("audio/sound/zd_shengli"));
    if (engine::GameObject* title = _title.get()) {
        title->setActive(true);
        engine::Vec3 at = title->transform().localPosition();
        at.x = 0;
        title->transform().setLocalPosition(at);
    }
}

void PalaceAttackRltPopup::bindEvents() {
    if (engine::GameObject* mask = _mask.get()) onClick(mask, [this] { close(); });
}

void PalaceAttackRltPopup::initialize(const core::BundlePtr& bundle) {
    core::callIfSet(features::itemsServices().checkLevelUp, 0.f, 0.f);
    auto report = bundle && bundle->contains("Report")
                      ? bundle->getValue<std::shared_ptr<const module_fight::PBFightEndReport>>("Report")
                      : nullptr;
    auto drop = bundle && bundle->contains("Drop")
                    ? bundle->getValue<std::shared_ptr<const module_drop::PBDropList>>("Drop")
                    : nullptr;
    assets::AudioManager::Instance()->PlayTalkSound(CPalaceStruggleManager::AUDIO_PALACE_WIN);
    mIsWin = report && report->fight_result() == 1;
    if (mIsWin) {
        auto show = [](const engine::Ref<engine::GameObject>& holder, const module_define::PBRoleDisplay& role,
                       bool winner) {
            engine::GameObject* go = holder.get();
            if (auto* view = go ? go->getComponent<battle::IResultRoleView>() : nullptr) view->SetData(role, winner);
        };
        show(RoleInfo1, report->role_display1(), true);
        show(RoleInfo2, report->role_display2(), false);
        engine::GameObject* win = WinTitle.get();
        if (engine::GameObject* glow = win ? win->findInChildren("Glow", true) : nullptr) {
            if (auto* spin = gui::TweenRotation::Begin(*glow, 10.0, {0, 0, 360}))
                spin->setStyle(gui::TweenStyle::Loop);
        }
        if (engine::GameObject* label = gameObject()->findPath("Offset/WinLabel/Sprite"))
            if (auto* sprite = label->getComponent<gui::UISprite>())
                sprite->setSpriteName(starSprite(battle::FightData::Instance().Star));
    }
    engine::GameObject* tpl = _DropItem.get();
    if (drop && tpl && _root) {
        const int n = drop->props_list_size();
        for (int i = 0; i < n; ++i) {
            engine::GameObject* go = engine::instantiate(*tpl, _root.get());
            go->setName("Drop" + std::to_string(i));
            go->transform().setLocalPosition({dropX(n, i, mSize.x), 0, 0});
            go->transform().setLocalScale({1, 1, 1});
            go->setActive(true);
            const module_props::PBPropsInfo& entry = drop->props_list(i);
            if (auto* item = go->getComponent<features::PackItemBase>())
                item->setItem(entry.props_info_id(), entry.props_info_id(), entry.props_type(), entry.props_num(), 0);
        }
        m_drops = n;
    }
    if (tpl) tpl->setActive(false);
}

void PalaceAttackRltPopup::close() {
    // The battle ends now; the popup goes a moment later, with the return to the palace.
    core::MsgManager::Instance().SendMsg(MsgID::FIGHT_END);
    ui::PanelManager::Instance().ClosePopup(kPath, 0.2f);
}

bool PalaceAttackRltPopup::onBackKey() {
    close();
    return true;
}

}  // namespace QM_PalaceStruggle
