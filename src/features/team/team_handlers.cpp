/*
 * Connects the server's bond messages to the player's team data and to notices on screen. The bond
 * notice first updates the main team's lists, then its entries are turned into tip texts, and
 * those texts are posted one after another with growing delays. The two replies about a
 * player-defined bond store nothing and pass a position and a series id on through the message
 * manager. The hero data is read from the shared player data, so a hero must already be in the
 * pack for its notice to be worded.
 */
#include "features/team/team_handlers.h"

#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_join_config.h"
#include "app/hero_data/hero_team.h"
#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "features/heroes/hero_join_widgets.h"
#include "features/items/hero_picture.h"
#include "features/team/equip_join_config.h"
#include "features/team/user_team_popup.h"
#include "gui/markup_escape.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "protocol/module_card_luck.pb.h"
#include "protocol/module_hero.pb.h"

namespace features::team {

namespace {

constexpr int kTeamJoinNotify = 64;  // TEAM_JOIN_NOTIFY, shown by the home screen
constexpr const char* kJoinTip = "JoinAndResonate_JoinTip";

std::string joinTip(const std::string& name, const std::string& bond, const std::string& desc) {
    return core::LanguageUtil::Get(kJoinTip, {name, bond, desc});
}

}  // namespace

// The registration is handed over as a callback under ReplyOwner::Team, and the three handlers are
// tied to their message ids when it runs with a network manager. The user team handler is
// installed separately, outside that callback.
void installTeamHandlers() {
    net::NetGameReceive::installHandlers(net::ReplyOwner::Team, [](net::NetManager& manager) {
        manager.Register<module_hero::PBMsgJoinNotify>(module_hero::ID_JOIN_NOTIFY,
                                                       &TeamReceive::onHeroJoinNotify);
        manager.Register<module_card_luck::PBMsgLuckCreateRes>(
            module_card_luck::ID_S2C_LUCK_CREATE_RES, &TeamReceive::onCreateJoinComplete);
        manager.Register<module_card_luck::PBMsgLuckReplaceRes>(
            module_card_luck::ID_S2C_LUCK_REPLACE_RES, &TeamReceive::onReplaceJoinComplete);
    });
    installUserTeamHandler();
}

void TeamReceive::onHeroJoinNotify(protocol::MessageId,
                                   std::shared_ptr<module_hero::PBMsgJoinNotify> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    app::PlayerData& player = app::PlayerData::Instance();
    if (player.heroTeam) {
        // The lists are edited in a local value and handed back in one call after the loop, so the
        // team is set once however many entries the message has.
        app::hero_data::HeroTeam::JoinLists lists = player.heroTeam->JoinList();
        for (const module_hero::PBJoinNotifyInfo& entry : res->join_notify()) {
            const int slot = entry.team_pos();
            // An entry for slot 6 of six lists, or for slot -1, changes no list. It can still
            // produce a notice, because the texts are built from the whole message below.
            if (slot < 0 || slot >= static_cast<int>(lists.size())) continue;
            lists[slot] = std::make_shared<const module_hero::PBJoinList>(entry.join_list());
        }
        player.heroTeam->setJoinList(std::move(lists));
    } else {
        engine::Log::warning("bond notice without a main team; only its notices are shown");
    }
    // No local message: the lists read the slots on their next fill.
    onShowActiveJoins(onJoinNotifyShow(res->join_notify()));
}

std::vector<std::string> TeamReceive::onJoinNotifyShow(
    const google::protobuf::RepeatedPtrField<module_hero::PBJoinNotifyInfo>& list) {
    std::vector<std::string> texts;
    app::PlayerData& player = app::PlayerData::Instance();
    auto bonds = config::ProtoManager::Instance().getProto<app::hero_data::HeroJoinSeriesConfig>();
    auto equips = config::ProtoManager::Instance().getProto<EquipJoinConfig>();
    for (const module_hero::PBJoinNotifyInfo& entry : list) {
        // Without a positive pack position there is no hero to name, and without show_join there
        // is nothing new to announce.
        if (entry.hero_pos() <= 0 || !entry.has_show_join()) continue;
        const module_hero::PBHero* hero = player.getHeroPkgInfoAt(entry.hero_pos());
        if (hero == nullptr) {
            engine::Log::error(" hero is null, heroPos is Error ,heroPos :  " +
                               std::to_string(entry.hero_pos()));
            continue;
        }
        const int heroId = hero->base_info().hero_id();
        app::hero_data::HeroConfig::DataPtr record = app::hero_data::heroRecord(heroId);
        if (!record) {
            engine::Log::error("can not find heroId , heroId : " + std::to_string(heroId));
            continue;
        }
        // The role name comes from the server: drawn as plain text inside the quality colour.
        const std::string plain =
            entry.hero_pos() == 1 ? gui::escapeMarkup(player.roleName) : record->heroName;
        // Pack position 1 is shown under the player's role name, other positions under the hero's
        // name from the table. The escaping has to come before the colouring, or the colour markup
        // itself would be escaped and shown as text.
        const std::string name = core::ConstDefine::GetColoredString(plain, record->color);
        for (const module_hero::PBJoin& join : entry.show_join().join_list()) {
            switch (join.join_type()) {
                case module_hero::E_HERO_JOIN:
                    if (bonds) {
                        auto bond = bonds->GetHeroJoinSeriesData(join.join_series_id());
                        texts.push_back(joinTip(name, bond->joinname(), bond->totaldesc()));
                    }
                    break;
                case module_hero::E_EQUIP_JOIN:
                // Equipment and keepsake bonds share one table. A missing table or row drops the
                // text of that one bond and the loop goes on.
                case module_hero::E_KEEPSAKE_JOIN:
                    if (auto equip = equips ? equips->getEquipJoinConfigData(join.join_series_id())
                                            : nullptr) {
                        texts.push_back(joinTip(name, equip->name(), equip->joindesc()));
                    }
                    break;
                // A join type not listed here gives no text.
                default:
                    break;
            }
        }
        for (const module_card_luck::PBCardLuck& luck : entry.show_join().luck_list()) {
            // The bond's name arrives as free text in the message, so it is escaped before it goes
            // into the tip. Its description is worded from the attribute type and value, as these
            // bonds have no table row here.
            texts.push_back(joinTip(name, gui::escapeMarkup(luck.luck_name()),
                                    heroes::getPropertyDes(luck.attr_type(), luck.attr_value())));
        }
    }
    return texts;
}

namespace {

// Both replies end in the same message, so a listener cannot tell a creation from a replacement by
// the bundle.
void postDefineJoin(int pos, int seriesId) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("pos", pos);
    bundle->setValue("seriesId", seriesId);
    core::MsgManager::Instance().SendMsg(core::MsgID::HERODEFINEJOINNOTIFY, bundle);
}

}  // namespace

void TeamReceive::onCreateJoinComplete(protocol::MessageId,
                                       std::shared_ptr<module_card_luck::PBMsgLuckCreateRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    postDefineJoin(res->main_card_pos(), res->deputy_series_id());
}

void TeamReceive::onReplaceJoinComplete(protocol::MessageId,
                                        std::shared_ptr<module_card_luck::PBMsgLuckReplaceRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    postDefineJoin(res->main_card_pos(), res->deputy_series_id());
}

void TeamReceive::onShowActiveJoins(const std::vector<std::string>& texts) {
    // The delays count from this call: three texts go out after 0, 1.2 and 2.4 seconds. A second
    // call starts again at 0, so its notices can fall between those of the first.
    double delay = 0;
    for (const std::string& text : texts) {
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("content", text);
        core::MsgManager::Instance().SendMsg(kTeamJoinNotify, bundle, delay);
        delay += kNoticeSpacing;
    }
}

}  // namespace features::team
