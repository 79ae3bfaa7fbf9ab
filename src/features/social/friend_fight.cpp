/*
 * Connects the server's friend battle reply to the battle flow and shows the result of a won
 * fight. The reply handler packs the finished report into a bundle and posts FIGHT_START, and the
 * end route later looks for the same "res" key in the bundle of its context to choose the win or
 * lose screen. The win popup fills two role rows from that report but takes its star grade from
 * the shared FightData. Its mask click posts FIGHT_END, and installFriendFight has to run before
 * either the reply or the end route can take effect.
 */
#include "features/social/friend_fight.h"

#include <memory>

#include "app/hero_data/hero_config.h"
#include "app/player_data.h"
#include "assets/audio_manager.h"
#include "battle/logic/report_provider.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "features/battle/fight_data.h"
#include "features/battle/result_heading.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/sprite.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_friend.pb.h"
#include "ui/framework/panel_manager.h"

namespace features::social {

namespace mf = module_friend;
constexpr const char* kRoleCardPath = "panels/friends/RoleCardInfoPopup";
using FightRes = std::shared_ptr<const mf::PBMsgS2CFriendFightRes>;

std::string friendFightTitleSprite(int star) { return battle::winStarSprite(star); }

namespace {

// Null when there is no bundle or no "res" key, so callers test the pointer before reading the
// report.
FightRes fightResOf(const core::BundlePtr& bundle) {
    return bundle && bundle->contains("res") ? bundle->getValue<FightRes>("res") : nullptr;
}

void onFriendFightRes(protocol::MessageId, std::shared_ptr<mf::PBMsgS2CFriendFightRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    auto bundle = core::Bundle::create();
    // The conversion to the const pointer stores the value under the type that fightResOf names in
    // getValue.
    bundle->setValue("res", FightRes(res));
    bundle->setValue("isReplay", false);
    // The provider is stored as a pointer to the interface, so a reader asks for
    // IFightReportProvider and not for the replay class.
    bundle->setValue("report",
                     std::shared_ptr<::battle::IFightReportProvider>(
                         std::make_shared<::battle::FightReportReplayProvider>(res->end_report())));
    bundle->setValue("fightType", static_cast<int>(battle::FightData::Friend));
    ui::PanelManager& panels = ui::PanelManager::Instance();
    if (panels.CheckPanelBase(kRoleCardPath)) panels.ClosePopup(kRoleCardPath);
    core::MsgManager::Instance().SendMsg(core::MsgID::FIGHT_START, bundle);
}

}  // namespace

void FriendFightRoleInfo::SetData(const module_define::PBRoleDisplay& role, bool isWinner) {
    winner = isWinner;
    shownName = role.role_name();
    // The label gets the escaped name so that markup characters typed by a player show as text,
    // while shownName keeps the raw one.
    if (m_name) m_name->setText(gui::escapeMarkup(role.role_name()));
    if (m_level) m_level->setText(core::LanguageUtil::Get("Plunder_RoleLevel", {std::to_string(role.role_lvl())}));
    if (m_power) m_power->setText(std::to_string(role.power()));
}

void FriendFightRoleInfo::describe(engine::Fields& f) {
    f.ref("m_name", &FriendFightRoleInfo::m_name)
        .ref("m_level", &FriendFightRoleInfo::m_level)
        .ref("m_power", &FriendFightRoleInfo::m_power);
}

void FriendFrightResultPopup::bindEvents() {
    onClick(m_mask.get(), [this] { onClose(); });
    if (auto* audio = assets::AudioManager::Instance()) audio->PlayOneShortSound(kWinSound);
}

// Without a reply in the bundle the role rows stay as they were; the title is still set because it
// needs only FightData.
void FriendFrightResultPopup::initialize(const core::BundlePtr& bundle) {
    if (FightRes res = fightResOf(bundle)) setRoleinfo(res->end_report());
    SetTitle();
}

// The report's own result is not read here, since the end route opens this popup only for a won
// battle. The player's side therefore counts as the winner: role_display1 when src_client is the
// player, otherwise role_display2.
void FriendFrightResultPopup::setRoleinfo(const module_fight::PBFightEndReport& report) {
    const auto& src = report.src_client();
    auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
    // The name alone does not decide it: the face id must also be a known hero. With no hero table
    // loaded the test is false and role_display2 fills the winner's row.
    const bool mine = src.name() == app::PlayerData::Instance().roleName && heroes &&
                      heroes->getHeroConfigData(src.face_id()) != nullptr;
    const auto& winner = mine ? report.role_display1() : report.role_display2();
    const auto& loser = mine ? report.role_display2() : report.role_display1();
    if (RoleInfo1) RoleInfo1->SetData(winner, true);
    if (RoleInfo2) RoleInfo2->SetData(loser, false);
}

// The children are found by their path in the prefab, so renaming one there silently drops the
// glow or the star picture. Star must still hold this battle's grade when the popup opens.
void FriendFrightResultPopup::SetTitle() {
    if (!WinTitle) return;
    if (engine::Transform* glow = WinTitle->transform().find("Glow")) battle::spinGlow(glow->gameObject());
    engine::Transform* label = WinTitle->transform().find("Center/WinLabel/Sprite");
    if (auto* sprite = label ? label->gameObject()->getComponent<gui::UISprite>() : nullptr) {
        sprite->setSpriteName(friendFightTitleSprite(battle::FightData::Instance().Star));
    }
}

void FriendFrightResultPopup::onClose() {
    auto bundle = core::Bundle::create();
    // A fixed true suffices because a lost battle goes to the other screen.
    bundle->setValue("win", true);
    core::MsgManager::Instance().SendMsg(core::MsgID::FIGHT_END, bundle);
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

// Does not call onClose, so in this class the mask click is what posts FIGHT_END.
bool FriendFrightResultPopup::onBackKey() { return true; }

void FriendFrightResultPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("RoleInfo1", &FriendFrightResultPopup::RoleInfo1)
        .ref("RoleInfo2", &FriendFrightResultPopup::RoleInfo2)
        .ref("m_mask", &FriendFrightResultPopup::m_mask)
        .ref("WinTitle", &FriendFrightResultPopup::WinTitle);
}

void installFriendFight() {
    net::NetGameReceive::installHandlers(net::ReplyOwner::Social, [](net::NetManager& m) {
        m.Register<mf::PBMsgS2CFriendFightRes>(mf::ID_S2C_FRIENDS_FIGHT_RES, onFriendFightRes);
    });
    battle::FightData::Instance().setEndRoute(
        battle::FightData::Friend, [](const battle::FightData::EndContext& ctx) {
            FightRes res = fightResOf(ctx.bundle);
            ui::PanelManager& panels = ui::PanelManager::Instance();
            // A missing reply is handled like a lost battle, as is a result other than 1.
            if (res && res->end_report().fight_result() == 1) {
                panels.ShowPopup(FriendFrightResultPopup::kPath, ctx.bundle);
                return;
            }
            panels.ShowPopup("panels/BattleLosePopup", nullptr, 1.0);
        });
}

}  // namespace features::social
