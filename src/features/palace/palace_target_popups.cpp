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
#include "features/palace/palace_display.h"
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

void PalaceConfirmPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("_tip", &PalaceConfirmPopup::_tip)
        .ref("_okLabel", &PalaceConfirmPopup::_okLabel)
        .ref("_btnOk", &PalaceConfirmPopup::_btnOk)
        .ref("_btnCancel", &PalaceConfirmPopup::_btnCancel);
}

void PalaceConfirmPopup::close() { ui::PanelManager::Instance().ClosePopup(kPath); }

void PalaceConfirmPopup::bindEvents() {
    onClick(_btnOk.get(), [this] { onOk(); });
    onClick(_btnCancel.get(), [this] { close(); });
}

void PalaceConfirmPopup::initialize(const core::BundlePtr& bundle) {
    if (!bundle) return close();
    if (bundle->contains("Type")) m_type = static_cast<ConfirmType>(bundle->getValue<int>("Type"));
    if (bundle->contains("From")) m_from = static_cast<EPalaceTargetType>(bundle->getValue<int>("From"));
    if (bundle->contains("PalaceId")) m_palaceId = bundle->getValue<int>("PalaceId");
    if (bundle->contains("NaughtyId")) m_naughtyId = bundle->getValue<int>("NaughtyId");
    // A price the server did not send: nothing to confirm.
    if ((m_type == Speedup || m_type == ClearCD) &&
        !(bundle->contains("Consume") &&
          bundle->getValue<std::shared_ptr<const module_drop::PBConsume>>("Consume"))) {
        engine::Log::warning("palace confirmation without its price; closed");
        close();
    }
}

void PalaceConfirmPopup::refresh() {
    const C_PSPlayerInfo& target = palaceModel().TargetPlayer().PlayerInfo();
    const std::string name = target.m_RoleDisplay ? safeName(target.m_RoleDisplay->role_name()) : std::string();
    std::string tip, ok;
    switch (m_type) {
        case Bless: tip = core::LanguageUtil::Get("Palace_Bless_Cfm_Tip", {"", name}); ok = "Palace_Bless_Cfm_BtnOk"; break;
        case AvoidingPlunder: tip = text("Palace_Plunder_Cfm_Tip"); ok = "Palace_Plunder_Cfm_BtnOk"; break;
        case Naughty: tip = core::LanguageUtil::Get("Palace_Naughty_Cfm_Tip", {"", name}); ok = "Common_OK"; break;
        case Harvest: tip = text("Palace_Harvest_Cfm_Tip"); ok = "Palace_Harvest_Cfm_BtnOk"; break;
        case Speedup: tip = text("Palace_Speedup_Cfm_Tip"); ok = "Palace_Speedup_Cfm_BtnOk"; break;
        case ClearCD: tip = text("Palace_PlunderCDClear_Cfm_Tip"); ok = "Palace_PlunderCDClear_Cfm_BtnOk"; break;
        case None: break;
    }
    setText(_tip, tip);
    setText(_okLabel, ok.empty() ? std::string() : text(ok));
}

void PalaceConfirmPopup::onOk() {
    C_PSTarget& target = palaceModel().TargetPlayer();
    switch (m_type) {
        case Bless: target.GiveBless(m_palaceId, m_from); break;
        case AvoidingPlunder:
            // The shields are the server's to lift: its palace information tells the new state.
            target.GiveStruggle(m_palaceId, m_from);
            PalaceGameRequest::GetHostPlayerInfo();
            ui::PanelManager::Instance().ClosePopup(PanelTargetPopup::kPath);
            break;
        case Naughty:
            if (m_palaceId < 0) target.GiveCursePlayer(m_from, m_naughtyId);
            else target.GiveCurse(m_palaceId, m_from, m_naughtyId);
            ui::PanelManager::Instance().ClosePopup("panels/palace/PalaceNaughtyPopup");
            break;
        case Harvest:
            CPalace::HavestXinjiValue(m_palaceId);
            PalaceGameRequest::GetHostPlayerInfo();
            break;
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
    f.ref("_star", &PalaceAttackRltPopup::_star)
        .ref("_winner", &PalaceAttackRltPopup::_winner)
        .ref("_loser", &PalaceAttackRltPopup::_loser)
        .ref("_dropRoot", &PalaceAttackRltPopup::_dropRoot)
        .ref("_dropTemplate", &PalaceAttackRltPopup::_dropTemplate)
        .ref("_btnClose", &PalaceAttackRltPopup::_btnClose);
}

void PalaceAttackRltPopup::bindEvents() { onClick(_btnClose.get(), [this] { close(); }); }

void PalaceAttackRltPopup::initialize(const core::BundlePtr& bundle) {
    if (gui::UISprite* s = _star.get()) s->setSpriteName(starSprite(battle::FightData::Instance().Star));
    setText(_winner, safeName(app::PlayerData::Instance().roleName));
    const C_PSPlayerInfo& target = palaceModel().TargetPlayer().PlayerInfo();
    setText(_loser, target.m_RoleDisplay ? safeName(target.m_RoleDisplay->role_name()) : std::string());
    auto drop = bundle && bundle->contains("Drop")
                    ? bundle->getValue<std::shared_ptr<const module_drop::PBDropList>>("Drop")
                    : nullptr;
    engine::GameObject* tpl = _dropTemplate.get();
    if (!drop || tpl == nullptr || !_dropRoot) return;
    const int count = drop->props_list_size();
    const float width = 120;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* go = engine::instantiate(*tpl, _dropRoot.get());
        go->setName("Drop" + std::to_string(i));
        go->transform().setLocalPosition({dropX(count, i, width), 0, 0});
        go->setActive(true);
        if (auto* label = go->getComponent<gui::UILabel>())
            label->setText(std::to_string(drop->props_list(i).props_num()));
    }
    m_drops = count;
}

void PalaceAttackRltPopup::close() {
    // The battle ends now; the popup goes with the return to the palace.
    core::MsgManager::Instance().SendMsg(MsgID::FIGHT_END);
    ui::PanelManager::Instance().ClosePopup(kPath);
}

bool PalaceAttackRltPopup::onBackKey() {
    close();
    return true;
}

}  // namespace QM_PalaceStruggle
