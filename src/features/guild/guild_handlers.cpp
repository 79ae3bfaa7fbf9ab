/*
 * Connects guild replies arriving from the network to the screens that show them.
 * installGuildHandlers binds reply ids to one of two generic routes, a local message or a popup,
 * and to GuildReceive methods where the payload must first be checked, cached or reshaped. The
 * handlers start with DataNullChecker and drop the reply when it returns false, so nothing is
 * posted or opened for it. Whole replies travel in the bundle as a shared pointer to a const
 * message, and receivers read them back under that same type.
 */
#include "features/guild/guild_handlers.h"

#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "features/guild/guild_cache.h"
#include "features/guild/guild_paths.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "protocol/module_guild.pb.h"
#include "ui/framework/panel_manager.h"

namespace features::guild {

namespace {

// A reply that only travels on: posted under `msgId` with the reply under "res".
template <typename Reply>
void postAs(net::NetManager& manager, protocol::MessageId id, int32_t msgId) {
    // The message id is captured by value because the lambda runs after postAs has returned.
    manager.Register<Reply>(id, [msgId](protocol::MessageId, std::shared_ptr<Reply> res) {
        if (!net::NetGameReceive::DataNullChecker(res)) return;
        core::BundlePtr bundle = core::Bundle::create();
        // The explicit conversion to a const pointer fixes the type stored in the bundle. Readers
        // such as the member popup ask for shared_ptr<const Reply>, so storing the plain pointer
        // would change what they have to request.
        bundle->setValue(guild::kRes, std::shared_ptr<const Reply>(res));
        core::MsgManager::Instance().SendMsg(msgId, bundle);
    });
}

// A reply that opens its popup with the reply under "res".
template <typename Reply>
void openWith(net::NetManager& manager, protocol::MessageId id, const char* path) {
    // The lambda keeps the path pointer and not a copy of the text, so the path must outlive the
    // registration. The callers pass constants from guild_paths; a temporary string's c_str()
    // would dangle by the time a reply arrives.
    manager.Register<Reply>(id, [path](protocol::MessageId, std::shared_ptr<Reply> res) {
        if (!net::NetGameReceive::DataNullChecker(res)) return;
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue(guild::kRes, std::shared_ptr<const Reply>(res));
        ui::PanelManager::Instance().ShowPopup(path, bundle);
    });
}

}  // namespace

void installGuildHandlers() {
    using namespace module_guild;
    using core::MsgID;
    net::NetGameReceive::installHandlers(net::ReplyOwner::Guild, [](net::NetManager& manager) {
        // Posted without a bundle, so listeners learn that the reply came but get none of its
        // fields.
        manager.Register<PBMsgCreateGuildRes>(
            ID_CREATE_GUILD_RES, [](protocol::MessageId, std::shared_ptr<PBMsgCreateGuildRes> res) {
                if (!net::NetGameReceive::DataNullChecker(res)) return;
                core::MsgManager::Instance().SendMsg(MsgID::GUILD_SEEK_CREATE);
            });
        postAs<PBMsgGetJoinGuildListRes>(manager, ID_GET_JOIN_GUILD_LIST_RES,
                                         MsgID::GUILD_SEEK_JOIN_LIST);
        postAs<PBMsgJoinGuildRes>(manager, ID_JOIN_GUILD_RES, MsgID::GUILD_SEEK_JOIN);
        manager.Register<PBMsgEnterGuildRes>(ID_ENTER_GUILD_RES, &GuildReceive::OnEnterGuildRes);
        postAs<PBMsgGuildMemberManageRes>(manager, ID_GUILD_MEMBER_MANAGE_RES,
                                          MsgID::GUILD_MEMBER_MANAGE_RES);
        postAs<PBMsgModifyGuildBriefRes>(manager, ID_MODIFY_GUILD_BRIEF_RES,
                                         MsgID::GUILD_MODIFY_BRIEF_RES);
        openWith<PBMsgGetGuildLogRes>(manager, ID_GET_GUILD_LOG_RES, guild::kLogPopup);
        postAs<PBMsgSearchGuildRes>(manager, ID_SEARCH_GUILD_RES, MsgID::GUILD_SEEK_SEARCH);
        manager.Register<PBMsgSetGuildTitleRes>(ID_SET_GUILD_TITLE_RES,
                                                &GuildReceive::OnGuildSetTitleRes);
        postAs<PBMsgGuildBroadcastNotify>(manager, ID_GUILD_BROADCAST_NOTIFY,
                                          MsgID::GUILD_MEMBER_MODIFY_NOTIFY);
        openWith<PBMsgGuildBriefInfoCardRes>(manager, ID_GUILD_BRIEF_INFO_CARD_RES,
                                             guild::kInfoCardPopup);
        postAs<PBMsgClearJoinGuildCdRes>(manager, ID_CLEAR_JOIN_GUILD_CD_RES,
                                         MsgID::GUILD_SEEK_JOIN_CD_REFRESH);
        postAs<PBMsgJoinGuildCdInfoRes>(manager, ID_JOIN_GUILD_CD_INFO_RES,
                                        MsgID::GUILD_SEEK_JOIN_CD_INFO);
        manager.Register<PBMsgImpeachGuildLeaderRes>(ID_IMPEACH_GUILD_LEADER_RES,
                                                     &GuildReceive::OnImpeachGuildLeaderRes);

        // Applications, the join rule and appointments.
        postAs<PBMsgHandleGuildApplicationRes>(manager, ID_HANDLE_GUILD_APPLICATION_RES,
                                               MsgID::GUILD_APPLICANT_MANAGE_RES);
        // The apply-limit popup waits for this message before it updates the cached guild record
        // and closes.
        postAs<PBMsgGuildApplyLevelLimitRes>(manager, ID_GUILD_APPLY_LEVEL_LIMIT_RES,
                                             MsgID::GUILD_APPLY_LIMIT_RES);
        // The member popup answers this one by replacing its whole cached application list,
        // whereas GUILD_APPLICANT_MANAGE_RES makes it drop a single applicant.
        postAs<PBMsgGetGuildApplicationRes>(manager, ID_GET_GUILD_APPLICATION_RES,
                                            MsgID::GUILD_APPLICANT_MANAGE_INIT);
        postAs<PBMsgAppointGuildPositionRes>(manager, ID_APPOINT_GUILD_POSITION_RES,
                                             MsgID::GUILD_APPOINT_RES);

        // Building and study. The study popup opens from its enter reply, and the collect reply
        // reaches it, so a screen that sends the enter request finds it working.
        openWith<PBMsgEnterGuildBuildRes>(manager, ID_ENTER_GUILD_BUILD_RES, guild::kBuildPopup);
        postAs<PBMsgGuildBuildRes>(manager, ID_GUILD_BUILD_RES, MsgID::GUILD_BUILD_RES);
        openWith<PBMsgEnterGuildStudyRes>(manager, ID_ENTER_GUILD_STUDY_RES, guild::kStudyPopup);
        postAs<PBMsgGuildStudyRes>(manager, ID_GUILD_STUDY_RES, MsgID::GUILD_STUDY_RES);
        postAs<PBMsgGetStudyAwardRes>(manager, ID_GET_STUDY_AWARD_RES,
                                      MsgID::GUILD_GET_STUDY_AWARD_RES);

        // The guild boss, its boxes and the damage ranking.
        openWith<PBMsgEnterGuildBossRes>(manager, ID_ENTER_GUILD_BOSS_RES, guild::kBossPopup);
        postAs<PBMsgGuildFightRes>(manager, ID_GUILD_FIGHT_RES, MsgID::GUILD_BOSS_FIGHT_RESULT);
        postAs<PBMsgGuildBossSetRes>(manager, ID_SET_GUILD_BOSS_RES, MsgID::GUILD_BOSS_SET);
        postAs<PBMsgBuyGuildBossFightNumRes>(manager, ID_BUY_GUILD_BOSS_FIGHT_NUM_RES,
                                             MsgID::GUILD_BOSS_BUY_NUM);
        openWith<PBMsgGuildBossBoxListRes>(manager, ID_GUILD_BOSS_BOX_LIST_RES, guild::kBossAwardPopup);
        postAs<PBMsgGetBossBoxAwardRes>(manager, ID_GET_GUILD_BOSS_BOX_AWARD_RES,
                                        MsgID::GUILD_BOSS_AWARD_BOX_OPEN);
        manager.Register<PBMsgGuildDamageRankRes>(ID_GUILD_DAMAGE_RANK_RES,
                                                  &GuildReceive::OnGuildDamageRankRes);
        postAs<PBMsgGuildBossAwardRes>(manager, ID_GUILD_BOSS_AWARD_RES, MsgID::GUILD_BOSS_AWARD);
    });
}

void GuildReceive::OnEnterGuildRes(protocol::MessageId, std::shared_ptr<module_guild::PBMsgEnterGuildRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // Tested before the mutable accessor below, which would otherwise create an empty detail
    // record and hide that the server sent none.
    if (!res->has_guild_detail_info()) {
        engine::Log::error("guildDetailInfo is null");
        return;
    }
    // An aliasing shared pointer: it points at the detail record inside the reply but shares
    // ownership of the whole reply. The cache can hold it without a copy, and the record stays
    // valid for as long as the cache keeps the pointer.
    std::shared_ptr<module_guild::PBGuildDetailInfo> detail(res, res->mutable_guild_detail_info());
    // The cache is filled before the panel changes, so the guild panel finds the new data in place
    // when it opens.
    CachedGuildData::Instance().InitGuildData(detail);
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue(guild::kRes, std::shared_ptr<const module_guild::PBMsgEnterGuildRes>(res));
    ui::PanelManager::Instance().ChangePanel(guild::kGuildPanel, bundle);
}

void GuildReceive::OnGuildSetTitleRes(protocol::MessageId,
                                      std::shared_ptr<module_guild::PBMsgSetGuildTitleRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::BundlePtr bundle = core::Bundle::create();
    // Both values are cast to int so that the bundle holds a fixed type, whatever integer type the
    // protocol fields have. A listener has to read them back as int.
    bundle->setValue("roleid", static_cast<int>(res->role_id()));
    bundle->setValue("guildtitle", static_cast<int>(res->guild_title()));
    core::MsgManager::Instance().SendMsg(core::MsgID::GUILD_MEMBER_ITEM_RES, bundle);
}

void GuildReceive::OnImpeachGuildLeaderRes(
    protocol::MessageId, std::shared_ptr<module_guild::PBMsgImpeachGuildLeaderRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::BundlePtr bundle = core::Bundle::create();
    // Another aliasing pointer, so the card keeps its reply alive while a listener holds it. If
    // the reply carries no card, protobuf returns its default instance, and listeners then see an
    // empty card and not a null pointer.
    bundle->setValue(guild::kRes, std::shared_ptr<const module_guild::PBGuildBriefInfo>(
                                      res, &res->guild_card()));
    core::MsgManager::Instance().SendMsg(core::MsgID::GUILD_BRIEF_REFRESH, bundle);
}

void GuildReceive::OnGuildDamageRankRes(protocol::MessageId,
                                        std::shared_ptr<module_guild::PBMsgGuildDamageRankRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // An empty ranking is logged and ends here, so the popup can count on at least one entry.
    if (res->rank_list_size() == 0) {
        engine::Log::error(" the Damage Show is Error");
        return;
    }
    core::BundlePtr bundle = core::Bundle::create();
    // Stored under "list" and not guild::kRes, and the value is the whole reply, not its repeated
    // field. The ranking popup has to use this key.
    bundle->setValue("list", std::shared_ptr<const module_guild::PBMsgGuildDamageRankRes>(res));
    ui::PanelManager::Instance().ShowPopup(guild::kBossRankPopup, bundle);
}

}  // namespace features::guild
