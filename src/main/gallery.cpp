#include "gallery.h"
#include "back_key_probe.h"
#include "gallery_samples_more.h"
#include "screen_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <set>

#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_team.h"
#include "app/player_data.h"
#include "assets/scenes/scene_manager.h"
#include "assets/textures/texture_loader.h"
#include "core/back_key_manager.h"
#include "core/bundle.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "core/md5.h"
#include "core/time_util.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/levels.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/flat_stand_in.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/safe_call.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/growth/growth_screens.h"
#include "features/activities/active_data.h"
#include "features/activities/gift_info.h"
#include "features/activities/sign_in_info.h"
#include "features/challenges/active_tower_manager.h"
#include "features/equipment/equip_team.h"
#include "features/home/main_menu_panel.h"
#include "features/home/red_dot_manager.h"
#include "features/items/amount_data.h"
#include "features/items/pack_data.h"
#include "features/items/pack_detail_popup.h"
#include "features/palace/palace_model.h"
#include "features/pvp/gsa/gsa_manager.h"
#include "features/guild/guild_cache.h"
#include "features/shop/shops/shop_type.h"
#include "gui/button.h"
#include "gui/draw_call.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "gui/rasterizer.h"
#include "gui/ui_camera.h"
#include "net/net_manager.h"
#include "protocol/module_active.pb.h"
#include "protocol/module_arena.pb.h"
#include "protocol/module_battle.pb.h"
#include "protocol/module_boss.pb.h"
#include "protocol/module_card_luck.pb.h"
#include "protocol/module_chat.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_guild.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_plunder.pb.h"
#include "protocol/module_kungfuexam.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_red_packet.pb.h"
#include "protocol/module_shiqin.pb.h"
#include "protocol/module_shop.pb.h"
#include "protocol/module_tower.pb.h"
#include "protocol/module_xinji.pb.h"
#include "protocol/pb_gsa.pb.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/game_masks.h"
#include "ui/framework/panel_base.h"
#include "ui/framework/panel_manager.h"

namespace client {

namespace fs = std::filesystem;

namespace {

// Enough frames for a screen to set itself up and for the usual entry animations to end.
constexpr int kSettleFrames = 20;
// Frames a level load may take before the gallery goes on without it.
constexpr int kLevelLoadFrames = 30;
// What lies behind a screen that does not cover the whole picture: a neutral grey, so that
// where a template draws nothing reads apart from where it draws black.
const engine::Color kBackdrop{0.5f, 0.5f, 0.5f, 1.0f};

std::string escapeHtml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void step(engine::World& world, double dt, int frames) {
    for (int i = 0; i < frames; ++i) world.step(dt);
}

// The file name of a template's picture: its path with the folders joined by "_".
std::string pictureOf(const std::string& templatePath) {
    std::string name = templatePath.substr(std::string("panels/").size());
    std::replace(name.begin(), name.end(), '/', '_');
    return name + ".png";
}

module_props::PBPropsInfo props(int type, int id, int count, int infoId = 0) {
    module_props::PBPropsInfo info;
    info.set_props_type(type);
    info.set_props_id(id);
    info.set_props_num(count);
    info.set_props_info_id(infoId != 0 ? infoId : id);
    return info;
}

// The sample player the screens of the player's own heroes read: a role of level 12 whose
// team is the sample tables' first two heroines (1001 at pack position 1, 1002 at 2), each at
// level 12 with her fight values grown from the hero table as the server grows them. Laid anew
// before every screen, so that what one screen changed (or the login screen's clearing) does
// not reach the next.
constexpr int kSampleLevel = 12;
constexpr int kSampleHeroes[] = {1001, 1002};

module_hero::PBHero sampleHero(int packPos, int heroId) {
    module_hero::PBHero hero;
    hero.set_pack_pos(packPos);
    hero.mutable_base_info()->set_hero_id(heroId);
    hero.mutable_base_info()->set_hero_level(kSampleLevel);
    auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
    if (auto row = heroes ? heroes->getHeroConfigData(heroId) : nullptr) {
        // The level-1 values grown by the aptitude per level, in percent.
        const int64_t growth = 100 + int64_t{row->aptitude} * (kSampleLevel - 1);
        auto grown = [growth](int base) { return static_cast<int32_t>(base * growth / 100); };
        module_hero::PBHeroFightInfo& fight = *hero.mutable_fight_info();
        fight.set_hp(grown(row->hp));
        fight.set_atk(grown(row->atk));
        fight.set_wuli_def(grown(row->wuliDef));
        fight.set_fashu_def(grown(row->fashuDef));
        fight.set_power(grown(row->power));
    }
    // Awakening at its first star with none of its four materials worn, and training begun.
    module_hero::PBClientHeroWakenInfo& waken = *hero.mutable_hero_waken();
    waken.set_waken_star(1);
    waken.set_waken_level(1);
    for (int i = 1; i <= 4; ++i) {
        module_hero::PBHeroWakenPos& pos = *waken.mutable_waken_pos_list()->add_waken_pos();
        pos.set_index(i);
        pos.set_is_wear(0);
    }
    auto train = [](module_hero::PBHeroTrainAttr& attr, int life, int atk, int wuli, int fashu) {
        attr.set_life_max(life);
        attr.set_atk(atk);
        attr.set_wuli_def(wuli);
        attr.set_fashu_def(fashu);
    };
    train(*hero.mutable_hero_train()->mutable_attr(), 120, 24, 16, 16);
    train(*hero.mutable_hero_train()->mutable_tmp_attr(), 0, 0, 0, 0);
    train(*hero.mutable_hero_train()->mutable_attr_max_limit(), 600, 120, 80, 80);
    // Her starting schemes, one in each of the four slots, as the server gives every heroine.
    for (int slot = 1; slot <= 4; ++slot) {
        module_xinji::PBClientXinji& scheme = *hero.mutable_xinji()->add_xinji();
        scheme.set_xinji_pos(slot);
        scheme.set_xinji_id(25000 + slot);
        scheme.set_xinji_lvl(1);
    }
    return hero;
}

// Players of the sample guild, the sample player first: role id, name, level, position.
struct SampleRole {
    int roleId;
    const char* name;
    int level;
    int position;
};
constexpr SampleRole kSampleRoles[] = {
    {10001, "Consort Mei", kSampleLevel, features::guild::E_GUILD_MEMBER_LEADER},
    {10002, "Lady Shu", 10, features::guild::E_GUILD_MEMBER_ELDER},
    {10003, "Noble Lady Yan", 8, features::guild::E_GUILD_MEMBER_COMMON}};

module_define::PBRoleDisplay sampleRole(const SampleRole& role) {
    module_define::PBRoleDisplay display;
    display.set_role_id(role.roleId);
    display.set_role_lvl(role.level);
    display.set_role_name(role.name);
    display.set_main_hero_id(kSampleHeroes[0]);
    display.set_face_id(kSampleHeroes[0]);
    display.set_power(1000 * role.level);
    return display;
}

// The sample guild's brief record: the sample player leads it.
module_guild::PBGuildBriefInfo sampleGuildBrief() {
    module_guild::PBGuildBriefInfo brief;
    brief.set_guild_id(1);
    brief.set_guild_name("Plum Blossom Court");
    brief.set_member_num(static_cast<int>(std::size(kSampleRoles)));
    brief.set_guild_level(1);
    brief.set_cur_guild_exp(400);
    brief.set_total_contribution(1200);
    brief.set_guild_brief("Tea in the plum garden at dusk.");
    brief.set_leader_name(kSampleRoles[0].name);
    brief.set_leader_id(kSampleRoles[0].roleId);
    brief.set_guild_power(30000);
    *brief.mutable_role_display() = sampleRole(kSampleRoles[0]);
    return brief;
}

std::shared_ptr<module_guild::PBGuildMember> sampleGuildMember(const SampleRole& role) {
    auto member = std::make_shared<module_guild::PBGuildMember>();
    member->set_contribution(100 * role.level);
    member->set_guild_position(role.position);
    member->set_leader_id(kSampleHeroes[0]);
    *member->mutable_role_display() = sampleRole(role);
    return member;
}

// The sample player's bag: position, kind, item, count, and where the first heroine wears it
// (0: not worn).
struct SampleGrid {
    int pos;
    int type;
    int itemId;
    int count;
    int wornAt;
};
constexpr SampleGrid kSampleBag[] = {
    {1, module_props::DROP_TYPE_PROPS, 40002, 3, 0},   // pearls
    {2, module_props::DROP_TYPE_PROPS, 50001, 3, 0},   // jade hairpin fragments
    {3, module_props::DROP_TYPE_PROPS, 40001, 5, 0},   // silk thread
    {4, module_props::DROP_TYPE_PROPS, 20820, 3, 0},   // lacquered boxes
    {5, module_props::DROP_TYPE_PROPS, 20821, 2, 0},   // their keys
    {6, module_props::DROP_TYPE_PROPS, 21501, 60, 0},  // training items
    {7, module_props::DROP_TYPE_PROPS, 21502, 20, 0},
    {8, module_props::DROP_TYPE_EQUIP, 61001, 1, 1},   // the phoenix hairpin
    {9, module_props::DROP_TYPE_EQUIP, 61002, 1, 2},   // the brocade robe
    {10, module_props::DROP_TYPE_EQUIP, 61003, 1, 3},  // the pearl necklace
    {11, module_props::DROP_TYPE_EQUIP, 61004, 1, 4},  // the embroidered shoes
    {12, module_props::DROP_TYPE_KEEPSAKE, 80001, 1, 1},  // the jade keepsake
};

void seatSamplePlayer() {
    app::PlayerData& player = app::PlayerData::Instance();
    player.roleId = kSampleRoles[0].roleId;
    player.roleName = kSampleRoles[0].name;
    player.level = kSampleLevel;
    // Part of the way through the level, as the experience table's rows of levels 12 and 13
    // (8640 and 10140 in all) place a player of that level.
    player.exp = 9000;
    player.upgradeExp = 10140;
    player.levelUpData.reset();
    // No adverts, no souls and no inlaid jewels but what a screen's own sample lays.
    player.AdvertData.reset();
    player.soulPackage.clear();
    player.jewelPackage.clear();
    // No level awards and no welfare gifts but what a screen's own sample lays.
    features::activities::ActiveData::Instance().clearLevelTaskInfo();
    features::activities::GiftInfo::clearInstance();
    features::activities::SignInInfo::clearInstance();
    features::activities::ActiveData::Instance().RemoveActive(module_define::ACTIVE_SIGNIN_AWARD);
    // No palaces but what a screen's own sample lays.
    features::palace::CPalaceStruggleManager::clearInstance();
    // No holiday open but what a screen's own sample opens.
    features::activities::ActiveData::Instance().RemoveActive(module_define::ACTIVE_SNOWMAN);
    // No cross-server arena state but what a screen's own sample lays.
    features::pvp::GSAManager::Clear();
    // The guild the player leads, as entering it gives it.
    features::guild::CachedGuildData& guild = features::guild::CachedGuildData::Instance();
    guild.Clear();
    auto detail = std::make_shared<module_guild::PBGuildDetailInfo>();
    *detail->mutable_brief_info() = sampleGuildBrief();
    for (const SampleRole& role : kSampleRoles)
        *detail->mutable_member_list()->add_memeber_list() = *sampleGuildMember(role);
    guild.InitGuildData(detail);
    player.heroPackage.clear();
    module_hero::PBHeroTeamList team;
    int packPos = 1;
    for (int heroId : kSampleHeroes) {
        player.heroPackage.emplace(packPos, sampleHero(packPos, heroId));
        module_hero::PBHeroTeam& seat = *team.add_hero_team();
        seat.set_team_pos(packPos - 1);
        seat.set_pack_pos(packPos);
        seat.set_square_pos(packPos - 1);
        seat.mutable_join_list();  // no bond active
        ++packPos;
    }
    // The bag, and what the first heroine wears of it: the four pieces of the equipment sample
    // and the jade keepsake.
    google::protobuf::RepeatedPtrField<module_props::PBPropsGrid2> bag;
    module_hero::PBHeroTeam& front = *team.mutable_hero_team(0);
    for (const SampleGrid& grid : kSampleBag) {
        module_props::PBPropsGrid2& entry = *bag.Add();
        entry.set_pos(grid.pos);
        module_props::PBPropsInfo& info = *entry.mutable_props()->mutable_props_info();
        info = props(grid.type, grid.itemId, grid.count);
        if (grid.type == module_props::DROP_TYPE_EQUIP) {
            info.set_props_param1(1);  // level
            entry.mutable_props()->mutable_props_extend()->mutable_equip()->set_max_refine_degree(100);
            module_hero::PBHeroPropsPos& worn = *front.mutable_equip_list()->add_props_list();
            worn.set_props_index(grid.wornAt);
            worn.set_props_pos(grid.pos);
        } else if (grid.type == module_props::DROP_TYPE_KEEPSAKE) {
            info.set_props_param1(1);  // level
            module_hero::PBHeroPropsPos& worn = *front.mutable_keepsake_list()->add_props_list();
            worn.set_props_index(grid.wornAt);
            worn.set_props_pos(grid.pos);
        }
    }
    features::items::PackData::Instance().InitPackData(&bag);
    features::equipment::setCurrentEquipTeam(
        std::make_unique<features::equipment::EquipTeam>(team));
    player.heroTeam = std::make_unique<app::hero_data::HeroTeam>(team, &player.heroPackage);
    player.calcRolePower();
    // The team's notice dots, which the equipment screens read their parts from.
    features::home::RedDotManager::Instance().onRefreshEquip();
}

// The sample keepsake of the plunder and its four fragments.
constexpr int kSampleTreasure = 60101;
constexpr int kSampleFragments[] = {50101, 50102, 50103, 50104};

// Offers of the goods shop: the jasmine tea for gold, the silk thread for silver.
std::vector<module_shop::PBShopGoodsInfo> sampleOffers() {
    std::vector<module_shop::PBShopGoodsInfo> offers;
    const int stock[][4] = {{1, 20001, module_props::NUMERICAL_GOLD, 50}, {2, 40001, module_props::NUMERICAL_SILVER, 1000}};
    for (const auto& [goods, item, price, amount] : stock) {
        module_shop::PBShopGoodsInfo& offer = offers.emplace_back();
        offer.set_goods_id(goods);
        *offer.mutable_goods_consume()->add_props_list() = props(module_props::DROP_TYPE_NUMERICAL, price, amount);
        *offer.mutable_goods_props() = props(module_props::DROP_TYPE_PROPS, item, 1);
        offer.set_goods_num_limit(5);
    }
    return offers;
}

// What the screens that show nothing without one are opened with, as the client opens them:
// items and a battle of the sample tables (the demo's pearl, silk thread, jade hairpin fragment
// and silver; the awakening item 60003; the first battle of the first chapter; heroine 1001;
// the comic of the first story), and the least answers of the screens that open on a reply.
const std::map<std::string, std::function<core::BundlePtr()>>& sampleBundles() {
    using module_props::DROP_TYPE_HERO;
    using module_props::DROP_TYPE_NUMERICAL;
    using module_props::DROP_TYPE_PROPS;
    static const std::map<std::string, std::function<core::BundlePtr()>> bundles = {
        {"panels/CheckDetailPopup",
         [] {
             auto b = core::Bundle::create();
             b->setValue("itemId", 40002).setValue("type", int{DROP_TYPE_PROPS}).setValue("number", 3);
             return b;
         }},
        {"panels/ItemCollectPopup",
         [] {
             auto b = core::Bundle::create();
             b->setValue("item_id", 50001).setValue("max", 10);
             return b;
         }},
        {"panels/GateInfoPopup",
         [] {
             auto battle = std::make_shared<module_battle::PBBattleInfo>();
             battle->set_id(10101);
             battle->set_star(2);
             battle->set_basic_num(3);
             battle->set_left_num(3);
             auto b = core::Bundle::create();
             b->setValue("battle", battle);
             return b;
         }},
        {"panels/AwakeCombinePopup",
         [] {
             // The awakening item made of the first equipment and two materials.
             auto b = core::Bundle::create();
             b->setValue("masteId", 60003);
             return b;
         }},
        {"panels/ExchangItemPopup",
         [] {
             auto b = core::Bundle::create();
             b->setValue("props", props(DROP_TYPE_PROPS, 40002, 1)).setValue("MaxNum", 5);
             return b;
         }},
        {"panels/GainPropPopup",
         [] {
             auto drop = std::make_shared<module_drop::PBDropList>();
             *drop->add_props_list() = props(DROP_TYPE_PROPS, 40002, 3);
             *drop->add_props_list() = props(DROP_TYPE_PROPS, 40001, 5);
             *drop->add_props_list() = props(DROP_TYPE_NUMERICAL, 10001, 1200);
             auto b = core::Bundle::create();
             b->setValue("props", drop);
             return b;
         }},
        {"panels/StoryComicPopup",
         [] {
             // The story of the first battle: the sample comic's first trigger.
             auto b = core::Bundle::create();
             b->setValue("triggerId", 1);
             return b;
         }},
        {"panels/guild/GuildStudyPopup",
         [] {
             // The guild's study before any research: an answer with no study in it.
             auto b = core::Bundle::create();
             b->setValue("res", std::shared_ptr<const module_guild::PBMsgEnterGuildStudyRes>(
                                    std::make_shared<module_guild::PBMsgEnterGuildStudyRes>()));
             return b;
         }},
        {"panels/HeroDetailInfoPopup",
         [] {
             // The sample player's first heroine.
             auto b = core::Bundle::create();
             b->setValue("heroId", -1).setValue("packpos", 1);
             return b;
         }},
        {"panels/HeroAwakeFinishPopup",
         [] {
             // The first heroine before and after her second awakening star.
             auto before = std::make_shared<module_hero::PBHero>(sampleHero(1, kSampleHeroes[0]));
             auto after = std::make_shared<module_hero::PBHero>(*before);
             after->mutable_hero_waken()->set_waken_star(2);
             auto b = core::Bundle::create();
             b->setValue("hero1", std::shared_ptr<const module_hero::PBHero>(before))
                 .setValue("hero2", std::shared_ptr<const module_hero::PBHero>(after));
             return b;
         }},
        {"panels/HeroEvoFinishPopup",
         [] {
             // Lady Hua (1002) evolved into her next form (1012).
             auto data = [](int heroId, int evo) {
                 const module_hero::PBHeroFightInfo fight = sampleHero(1, heroId).fight_info();
                 auto d = std::make_shared<features::growth::HeroDatas>();
                 d->mHeroId = heroId;
                 d->mHeroEvo = evo;
                 d->mHeroAtc = fight.atk();
                 d->mHeroHp = fight.hp();
                 d->mHerowDef = fight.wuli_def();
                 d->mHerofDef = fight.fashu_def();
                 d->mHeroPower = fight.power();
                 return std::shared_ptr<const features::growth::HeroDatas>(d);
             };
             auto b = core::Bundle::create();
             b->setValue("data1", data(1002, 0)).setValue("data2", data(1012, 1));
             return b;
         }},
        {"panels/UserTeamPopup",
         [] {
             // Another player's team as the hero detail answer gives it: the sample heroines.
             auto res = std::make_shared<module_core::PBMsgHeroDetailInfoRes>();
             int packPos = 1;
             for (int heroId : kSampleHeroes) {
                 const module_hero::PBHero hero = sampleHero(packPos++, heroId);
                 module_hero::PBHeroDetailInfo& detail = *res->mutable_hero_detail()->add_detail_info();
                 detail.mutable_simple_info()->set_hero_id(heroId);
                 detail.mutable_simple_info()->set_hero_level(kSampleLevel);
                 *detail.mutable_fight_info() = hero.fight_info();
                 *detail.mutable_waken_info() = hero.hero_waken();
                 detail.mutable_join_list();
             }
             res->set_leader_id(kSampleHeroes[0]);
             module_define::PBRoleDisplay& role = *res->mutable_role_display();
             role.set_role_id(10002);
             role.set_role_lvl(kSampleLevel);
             role.set_role_name("Consort Mei");
             role.set_main_hero_id(kSampleHeroes[0]);
             role.set_face_id(kSampleHeroes[0]);
             auto b = core::Bundle::create();
             b->setValue("res", std::shared_ptr<const module_core::PBMsgHeroDetailInfoRes>(res));
             return b;
         }},
        {"panels/ShopPopup",
         [] {
             // The goods answer: the common stock (the jasmine tea for gold, the silk thread for
             // silver), one mystical offer, the draws' prices; no showcase, so the shop's own shows.
             auto res = std::make_shared<module_shop::PBMsgShopGoodsRes>();
             res->set_shop_type(module_shop::SHOP_TYPE_COMMON);
             res->set_refresh_num_limit(5);
             *res->mutable_refresh_consume()->add_props_list() = props(DROP_TYPE_NUMERICAL, module_props::NUMERICAL_GOLD, 20);
             for (const module_shop::PBShopGoodsInfo& offer : sampleOffers())
                 *res->mutable_common_goods()->add_shop_goods() = offer;
             *res->mutable_mystical_goods()->add_shop_goods() = sampleOffers().back();
             module_shop::PBMsgShopCardsInfoRes& cards = *res->mutable_shop_card_info();
             cards.set_common_free_times_less(1);
             cards.set_common_free_times_all(5);
             *cards.mutable_common_one_consume()->add_props_list() = props(DROP_TYPE_NUMERICAL, module_props::NUMERICAL_SILVER, 10000);
             *cards.mutable_common_ten_consume()->add_props_list() = props(DROP_TYPE_NUMERICAL, module_props::NUMERICAL_SILVER, 90000);
             *cards.mutable_diamond_one_consume()->add_props_list() = props(DROP_TYPE_NUMERICAL, module_props::NUMERICAL_GOLD, 280);
             *cards.mutable_diamond_ten_consume()->add_props_list() = props(DROP_TYPE_NUMERICAL, module_props::NUMERICAL_GOLD, 2520);
             auto b = core::Bundle::create();
             b->setValue("Info", std::shared_ptr<const module_shop::PBMsgShopGoodsRes>(res));
             return b;
         }},
        {"panels/ShopBuyItemPopup",
         [] {
             auto b = core::Bundle::create();
             b->setValue("Info", std::make_shared<const module_shop::PBShopGoodsInfo>(
                                     sampleOffers().front()))
                 .setValue("type", features::shop::ShopType::Normal)
                 .setValue("MaxNum", 5);
             return b;
         }},
        {"panels/guild/GuildBossAwardPopup",
         [] {
             // The boxes of the first boss: one opened by a member, two still closed.
             auto res = std::make_shared<module_guild::PBMsgGuildBossBoxListRes>();
             res->set_boss_id(1);
             res->set_left_open_box_num(2);
             for (int box = 1; box <= 3; ++box) {
                 module_guild::PBGuildBossBox& entry = *res->mutable_box_list()->add_boss_box();
                 entry.set_box_id(box);
                 if (box == 1) {
                     entry.set_turn_back(1);
                     entry.set_role_name(kSampleRoles[1].name);
                     *entry.mutable_drop_list()->add_props_list() = props(DROP_TYPE_PROPS, 40002, 2);
                 }
             }
             auto b = core::Bundle::create();
             b->setValue("res", std::shared_ptr<const module_guild::PBMsgGuildBossBoxListRes>(res));
             return b;
         }},
        {"panels/guild/GuildBossRankPopup",
         [] {
             auto res = std::make_shared<module_guild::PBMsgGuildDamageRankRes>();
             int64_t damage = 90000;
             for (const SampleRole& role : kSampleRoles) {
                 module_guild::PBGuildDamageRank& rank = *res->add_rank_list();
                 rank.set_damage(damage);
                 *rank.mutable_role_display() = sampleRole(role);
                 damage -= 25000;
             }
             auto b = core::Bundle::create();
             b->setValue("list", std::shared_ptr<const module_guild::PBMsgGuildDamageRankRes>(res));
             return b;
         }},
        {"panels/guild/GuildBuildPopup",
         [] {
             // The building's two offers: silver and gold.
             auto res = std::make_shared<module_guild::PBMsgEnterGuildBuildRes>();
             res->set_cur_build_num(1);
             res->set_total_build_num(3);
             const int offers[][4] = {{module_define::E_GUILD_BUILD_SILVER, 20000, 10, 20},
                                      {module_define::E_GUILD_BUILD_GOLD, 50, 30, 60}};
             for (const auto& [type, money, contribution, exp] : offers) {
                 module_guild::PBGuildBuild& offer = *res->mutable_build_list()->add_build_list();
                 offer.set_build_type(type);
                 offer.set_need_money(money);
                 offer.set_role_get_contribution(contribution);
                 offer.set_guild_get_exp(exp);
                 offer.set_guild_get_materials(static_cast<uint32_t>(exp / 2));
             }
             auto b = core::Bundle::create();
             b->setValue("res", std::shared_ptr<const module_guild::PBMsgEnterGuildBuildRes>(res));
             return b;
         }},
        {"panels/guild/GuildInfoCardPopup",
         [] {
             auto res = std::make_shared<module_guild::PBMsgGuildBriefInfoCardRes>();
             *res->mutable_guild_card() = sampleGuildBrief();
             res->set_guild_title(1);
             auto b = core::Bundle::create();
             b->setValue("res", std::shared_ptr<const module_guild::PBMsgGuildBriefInfoCardRes>(res));
             return b;
         }},
        {"panels/guild/GuildMemberInfoPopup",
         [] {
             auto b = core::Bundle::create();
             b->setValue("member", features::guild::CachedGuildData::MemberPtr(
                                       sampleGuildMember(kSampleRoles[1])));
             return b;
         }},
        {"panels/PlunderPopup",
         [] {
             // The plunder's entry: the sample keepsake 60101, one of its four fragments held.
             auto res = std::make_shared<module_plunder::PBPlunderEnterRes>();
             module_plunder::PBPlunderFragListInfo& treasure = *res->mutable_props_list()->add_props_list();
             treasure.set_props_id(kSampleTreasure);
             treasure.set_compound_props_id(kSampleTreasure);
             for (int frag : kSampleFragments) {
                 module_plunder::PBPlunderFragInfo& info = *treasure.add_frag_list();
                 info.set_plunder_frag_id(frag);
                 info.set_plunder_frag_num(frag == kSampleFragments[0] ? 1 : 0);
             }
             res->set_props_id(kSampleTreasure);
             res->set_plunder_token_limit(5);
             auto b = core::Bundle::create();
             b->setValue("Res", std::shared_ptr<const module_plunder::PBPlunderEnterRes>(res));
             return b;
         }},
        {"panels/PlunderTargetSelectPopup",
         [] {
             // Two players of the sample guild who hold the second fragment.
             auto res = std::make_shared<module_plunder::PBPlunderGetChallengeListRes>();
             res->set_plunder_frag_id(kSampleFragments[1]);
             res->set_continuous(1);
             for (const SampleRole& role : {kSampleRoles[1], kSampleRoles[2]}) {
                 module_plunder::PBPlunderRoleInfo& target = *res->add_roles_info();
                 target.set_target_type(module_plunder::EM_ROLE);
                 target.set_probability(role.roleId == kSampleRoles[1].roleId ? module_plunder::EM_HIGH
                                                                              : module_plunder::EM_LOW);
                 for (int heroId : kSampleHeroes) target.add_heros_info()->set_hero_id(heroId);
                 *target.mutable_role_display() = sampleRole(role);
             }
             auto b = core::Bundle::create();
             b->setValue("Res", std::shared_ptr<const module_plunder::PBPlunderGetChallengeListRes>(res));
             return b;
         }},
        {"panels/PlunderResultPopup",
         [] {
             // A won challenge of the first sample target that took the second fragment.
             auto res = std::make_shared<module_plunder::PBPlunderChallengeResultRes>();
             res->set_plunder_frag_id(kSampleFragments[1]);
             res->set_role_id(kSampleRoles[1].roleId);
             res->set_role_name(kSampleRoles[1].name);
             res->set_target_type(module_plunder::EM_ROLE);
             res->set_plunder_result(module_plunder::EM_SUCCESS);
             *res->mutable_challenge_award()->add_props_list() = props(DROP_TYPE_NUMERICAL, module_props::NUMERICAL_SILVER, 500);
             module_fight::PBFightEndReport& report = *res->mutable_end_report();
             report.set_fight_result(1);
             *report.mutable_role_display1() = sampleRole(kSampleRoles[0]);
             *report.mutable_role_display2() = sampleRole(kSampleRoles[1]);
             auto b = core::Bundle::create();
             b->setValue("FightData", std::shared_ptr<const module_plunder::PBPlunderChallengeResultRes>(res));
             return b;
         }},
        {"panels/PlunderMultiResultPopup",
         [] {
             // Five challenges at once: the third took the fragment.
             auto res = std::make_shared<module_plunder::PBPlunderChallengeX5Res>();
             res->set_plunder_frag_id(kSampleFragments[1]);
             for (int i = 0; i < 5; ++i) {
                 module_plunder::PBPlunderX5Result& result = *res->add_results();
                 result.set_plunder_result(i == 2 ? module_plunder::EM_SUCCESS : module_plunder::EM_FAILED);
                 *result.mutable_challenge_award()->add_props_list() = props(DROP_TYPE_NUMERICAL, module_props::NUMERICAL_SILVER, 500);
                 if (i == 2) *result.mutable_challenge_award()->add_props_list() = props(DROP_TYPE_PROPS, kSampleFragments[1], 1);
             }
             auto b = core::Bundle::create();
             b->setValue("Res", std::shared_ptr<const module_plunder::PBPlunderChallengeX5Res>(res));
             return b;
         }},
        {"panels/ArenaResultPopup",
         [] {
             // A won arena fight against a player of the sample guild: rank 20 to 15.
             auto res = std::make_shared<module_arena::PBMsgArenaFightRes>();
             res->set_fight_result(1);
             res->set_cur_rank(15);
             module_fight::PBFightEndReport& report = *res->mutable_fight_report()->mutable_report();
             report.set_fight_result(1);
             *report.mutable_role_display1() = sampleRole(kSampleRoles[0]);
             *report.mutable_role_display2() = sampleRole(kSampleRoles[1]);
             module_arena::PBArenaDrop& drop = *res->mutable_fight_drop()->add_arena_drop();
             *drop.mutable_drop()->add_props_list() = props(DROP_TYPE_NUMERICAL, module_props::NUMERICAL_SILVER, 800);
             auto b = core::Bundle::create();
             b->setValue("res", std::shared_ptr<const module_arena::PBMsgArenaFightRes>(res)).setValue("playRank", 20);
             return b;
         }},
        {"panels/DrawCardSpecilPanel",
         [] {
             // The secret soul box: five souls of the sample heroines, its prices in gold.
             auto res = std::make_shared<module_active::PBMsgEnterSecretSoulBoxRes>();
             res->set_remain_time_s(600);
             res->set_roll_one_cosume(300);
             res->set_roll_ten_cosume(2700);
             res->set_refresh_consume(50);
             for (const auto& [type, heroId] : {std::pair{2, 1009}, {1, 1010}, {3, 1007}, {2, 1008}, {2, 1006}}) {
                 module_active::PBSecretBoxGoodsInfo& goods = *res->mutable_goods_list()->add_goods_info();
                 goods.set_goods_type(type);
                 goods.set_goods_id(heroId);
             }
             auto b = core::Bundle::create();
             b->setValue("res", std::shared_ptr<const module_active::PBMsgEnterSecretSoulBoxRes>(res));
             return b;
         }},
        {"panels/PackDetailPopup",
         [] {
             // Three pearls of the bag's first grid, for sale.
             features::items::PackDetailPopup::DetailData data;
             data.infoId = data.id = 40002;
             data.type = DROP_TYPE_PROPS;
             data.num = 3;
             data.itemType = features::items::ItemType::Item;
             data.pos = 1;
             data.price = 300;
             data.priceType = module_props::NUMERICAL_SILVER;
             auto b = core::Bundle::create();
             b->setValue("DetailData", data);
             return b;
         }},
        {"panels/QinpuJumpPopup",
         [] {
             // The silk thread, the first note's material, leads to the music scores.
             auto b = core::Bundle::create();
             b->setValue("itemId", 40001);
             return b;
         }},
        {"panels/friends/RoleCardInfoPopup",
         [] {
             // The card of a player of the sample guild, a friend.
             auto res = std::make_shared<module_chat::PBMsgChatRoleInfoRes>();
             const module_guild::PBGuildBriefInfo guild = sampleGuildBrief();
             res->set_guild_id(guild.guild_id());
             res->set_guild_level(guild.guild_level());
             res->set_guild_name(guild.guild_name());
             *res->mutable_role_display() = sampleRole(kSampleRoles[1]);
             res->set_is_friend(true);
             auto b = core::Bundle::create();
             b->setValue("RoleCardData", std::shared_ptr<const module_chat::PBMsgChatRoleInfoRes>(res));
             return b;
         }},
        {"panels/SelectAmountPopup",
         [] {
             // Opening three lacquered boxes with the two box keys held.
             features::items::AmountData data;
             data.realNum = data.propNum = 3;
             data.propId = 20820;
             data.propType = DROP_TYPE_PROPS;
             data.relatedId = 20821;
             data.relatedType = DROP_TYPE_PROPS;
             data.relatedNum = 2;
             data.maxMax = 10;
             data.btnTitle = core::LanguageUtil::Get("Select_Amount_Use");
             data.tip = core::LanguageUtil::Get("Select_Amount_Tip_Use", {"Lacquered box"});
             data.selected = [](int) {};
             auto b = core::Bundle::create();
             b->setValue("UseData", std::move(data));
             return b;
         }},
        {"panels/WorldBossPanel",
         [] {
             // The world boss under way at 63 % of its life, two inspirations left, the
             // sample guild's players on its damage ranking (the player second).
             auto res = std::make_shared<module_boss::PBMsgEnterWorldBossRes>();
             res->set_status(1);
             res->set_version(1);
             res->mutable_boss_info()->set_boss_id(1);
             res->mutable_boss_info()->set_cur_hp(63000);
             res->mutable_boss_info()->set_max_hp(100000);
             module_boss::PBCurrPlayerInfo& player = *res->mutable_player_info();
             player.set_clear_cd_cost(10);
             player.set_gold_inspire_max_num(2);
             *player.mutable_gold_consume()->add_props_list() = props(DROP_TYPE_NUMERICAL, module_props::NUMERICAL_GOLD, 20);
             module_boss::PBWorldBossDamageRank& rank = *res->mutable_damage_info();
             rank.set_rank(2);
             rank.set_damage(12000);
             int64_t damage = 15000;
             for (const SampleRole& role : {kSampleRoles[1], kSampleRoles[0], kSampleRoles[2]}) {
                 module_boss::PBBossDamage& entry = *rank.mutable_damage_list()->add_boss_damage();
                 entry.set_damage(damage);
                 *entry.mutable_role_display() = sampleRole(role);
                 damage -= 3000;
             }
             auto b = core::Bundle::create();
             b->setValue("WorldBossRes", res);
             return b;
         }},
        {"panels/WorldBossInspirePopup",
         [] {
             // The prompt before a gold inspiration, as the world boss screen raises it.
             auto data = std::make_shared<ui::AlertData>(
                 "", core::LanguageUtil::Get("World_Boss_Inspire_Tips", {"20"}), true);
             data->labelOK = core::LanguageUtil::Get("World_Boss_Inspire_Label");
             auto b = core::Bundle::create();
             b->setValue("alert", data);
             return b;
         }},
        {"panels/partner/EquipFragmentComposePopup",
         [] {
             // Three jade hairpin fragments of the bag's first grid, ten make the hairpin.
             auto b = core::Bundle::create();
             b->setValue("infofragment", props(DROP_TYPE_PROPS, 50001, 3)).setValue("fragmentPos", 1);
             return b;
         }},
        {"panels/palace/PalaceShiQinPopup",
         [] {
             // Attending before it starts: the first customer (the default) and three
             // servants of the sample series to choose from, its prices.
             auto res = std::make_shared<module_shiqin::PBShiqinInfo>();
             res->set_customer_id(1);
             res->set_default_customer_id(1);
             *res->mutable_consume_select_customer()->add_props_list() = props(DROP_TYPE_NUMERICAL, module_props::NUMERICAL_SILVER, 200);
             *res->mutable_consume_rand_servant()->add_props_list() = props(DROP_TYPE_NUMERICAL, module_props::NUMERICAL_SILVER, 100);
             *res->mutable_consume_shiqin()->add_props_list() = props(DROP_TYPE_PROPS, 40002, 1);
             for (const auto& [series, type] : {std::pair{2, 1}, {3, 2}, {4, 3}}) {
                 module_shiqin::PBServant& servant = *res->add_servants();
                 servant.set_servant_id(series);
                 servant.set_service_type(type);
             }
             auto b = core::Bundle::create();
             b->setValue("res", std::shared_ptr<const module_shiqin::PBShiqinInfo>(res));
             return b;
         }},
        {"panels/palace/ShiqinPartnerPopup",
         [] {
             // The customer's choice among the sample player's heroines, the first the default.
             auto b = core::Bundle::create();
             b->setValue("default", 1).setValue("current", 1);
             return b;
         }},
        {"panels/activeBattle/ActiveTemplateTowerVeinPopup",
         [] {
             // The first chapter's vein held by a player of the sample guild, one attack of
             // three spent, an attack's price in gold.
             auto res = std::make_shared<module_tower::PBMsgTowerVeinInfoRes>();
             module_tower::PBCVeinInfo& info = *res->mutable_vein_info();
             info.mutable_vein()->set_vein_id(1);
             *info.mutable_vein()->mutable_role_display() = sampleRole(kSampleRoles[1]);
             info.mutable_vein()->set_occupy_time(600);
             *info.mutable_drop_list()->add_props_list() = props(DROP_TYPE_PROPS, 40001, 5);
             info.set_occupy_times(1);
             info.set_max_occupy_times(3);
             *info.mutable_consume()->add_props_list() = props(DROP_TYPE_NUMERICAL, module_props::NUMERICAL_GOLD, 20);
             auto b = core::Bundle::create();
             b->setValue("Res", res);
             return b;
         }},
        {"panels/activeBattle/ActiveTemplateTowerResultPopup",
         [] {
             // The player took the first vein from a player of the sample guild.
             auto report = std::make_shared<module_fight::PBFightEndReport>();
             report->set_fight_result(1);
             *report->mutable_role_display1() = sampleRole(kSampleRoles[0]);
             *report->mutable_role_display2() = sampleRole(kSampleRoles[1]);
             for (module_fight::PBClientSquare* side : {report->mutable_src_client(), report->mutable_dec_client()}) {
                 int index = 0;
                 for (int heroId : kSampleHeroes) {
                     module_fight::PBClientHeroInfo& hero = *side->add_herolist();
                     hero.set_heroid(heroId);
                     hero.set_herolevel(kSampleLevel);
                     hero.set_heroindex(index++);
                 }
             }
             report->mutable_src_client()->set_name(kSampleRoles[0].name);
             report->mutable_dec_client()->set_name(kSampleRoles[1].name);
             auto b = core::Bundle::create();
             b->setValue("endReport", std::shared_ptr<const module_fight::PBFightEndReport>(report))
                 .setValue("VeinId", 1);
             return b;
         }},
        {"panels/MilitaryPanel",
         [] {
             // The exam's first fight: the sample heroines at full strength against the first
             // examiner's team.
             auto info = std::make_shared<module_kungfuexam::PBKungfuInfo>();
             info->set_cur_battle_num(1);
             auto squares = std::make_shared<module_kungfuexam::PBKungfuSquareList>();
             int index = 0;
             for (int heroId : kSampleHeroes) {
                 module_kungfuexam::PBKungfuHeroInfo& hero = *info->mutable_player()->mutable_hero_list()->add_hero_list();
                 hero.mutable_simple_info()->set_hero_id(heroId);
                 hero.mutable_simple_info()->set_hero_level(kSampleLevel);
                 hero.set_hero_index(index);
                 hero.set_hp(1000);
                 hero.set_max_hp(1000);
                 module_kungfuexam::PBKungfuSquare& square = *squares->add_square_list();
                 square.set_hero_index(index);
                 square.set_square_index(index);
                 square.set_pack_pos(index + 1);
                 ++index;
             }
             *info->mutable_player()->mutable_role_display() = sampleRole(kSampleRoles[0]);
             module_kungfuexam::PBKungfuRoleInfo& enemy = *info->mutable_enemy();
             enemy.set_owner_id(3001);
             enemy.mutable_role_display()->set_is_npc(true);
             enemy.mutable_role_display()->set_face_id(3001);
             enemy.mutable_role_display()->set_role_name("Examiner 1");
             module_kungfuexam::PBKungfuHeroInfo& examiner = *enemy.mutable_hero_list()->add_hero_list();
             examiner.mutable_simple_info()->set_hero_id(1002001);
             examiner.mutable_simple_info()->set_hero_level(1);
             examiner.set_hp(300);
             examiner.set_max_hp(300);
             auto b = core::Bundle::create();
             b->setValue("info", info).setValue("list", squares);
             return b;
         }},
        {"panels/ShiqinResultShowPopup",
         [] {
             // The attending picture of the first two heroines, to be shared on the first way.
             auto b = core::Bundle::create();
             b->setValue("bg_path", std::string("textures/shiqin/pair_big")).setValue("ShareId", 1);
             return b;
         }},
        {"panels/PetDetailPopup",
         [] {
             // The sample tables' first pet, the White Cat, as its information shows it.
             auto b = core::Bundle::create();
             b->setValue("petId", 1).setValue("isJinJie", false);
             return b;
         }},
        {"panels/EquipDetailPopup",
         [] {
             // The first heroine's hairpin, on its upgrade page.
             auto b = core::Bundle::create();
             b->setValue("teamPos", 0).setValue("index", 1).setValue("type", 1);
             return b;
         }},
        {"panels/TokenPopup",
         [] {
             // The first heroine's jade keepsake.
             auto b = core::Bundle::create();
             b->setValue("TeamPos", 0).setValue("TokenIndex", 1).setValue("TabIndex", 1);
             return b;
         }},
        {"panels/XinjiPopup",
         [] {
             // The first heroine's first heart-skill slot.
             auto b = core::Bundle::create();
             b->setValue("HeroPos", 1).setValue("XinjiIndex", 1);
             return b;
         }},
        {"panels/HeroTrainPopup",
         [] {
             auto b = core::Bundle::create();
             // The training answer: three methods of the training items, three counts.
             auto methods = std::make_shared<std::vector<module_hero::PBHeroTrainMethod>>();
             const int items[][2] = {{1, 0}, {2, 1}, {3, 2}};
             for (int type = 0; type < 3; ++type) {
                 module_hero::PBHeroTrainMethod& method = methods->emplace_back();
                 method.set_train_type(type);
                 *method.mutable_consume()->add_props_list() = props(DROP_TYPE_PROPS, 21501, items[type][0]);
                 if (items[type][1] > 0)
                     *method.mutable_consume()->add_props_list() = props(DROP_TYPE_PROPS, 21502, items[type][1]);
             }
             auto times = std::make_shared<std::vector<module_hero::PBHeroTrainTimes>>();
             for (const auto& [count, vip] : {std::pair{1, 0}, std::pair{5, 2}, std::pair{10, 3}}) {
                 times->emplace_back().set_times(count);
                 times->back().set_vip_lvl(vip);
             }
             b->setValue("teamIndex", 0)
                 .setValue("method", std::shared_ptr<const std::vector<module_hero::PBHeroTrainMethod>>(methods))
                 .setValue("times", std::shared_ptr<const std::vector<module_hero::PBHeroTrainTimes>>(times));
             return b;
         }},
        {"panels/palace/PalaceGoldStoragePopup",
         [] {
             // The treasury's ladder before its first step.
             auto b = core::Bundle::create();
             b->setValue("index", 0);
             return b;
         }},
        {"panels/partner/AwardHeroPopup",
         [] {
             module_drop::PBDropList drop;
             *drop.add_props_list() = props(DROP_TYPE_HERO, 1001, 1, 1001);
             auto b = core::Bundle::create();
             b->setValue("list", drop).setValue("reallist", drop);
             return b;
         }},
    };
    return bundles;
}

// The cross-server arena as its answers leave it: the player signed up in the lower stage with
// three opponents to fight, the stage at the given phase, and that phase's groups (a group of
// two sample players each, the player in the first).
void seatSampleArena(pb_gsa::EGSAFightType phase, int groups) {
    features::pvp::GSAManager::Clear();
    features::pvp::GSAManager& arena = features::pvp::GSAManager::Instance();
    pb_gsa::PBCGSAStat stat;
    pb_gsa::PBCStageStat& lower = *stat.add_stage_stat();
    lower.set_stage(pb_gsa::E_STAGE_LOWER);
    lower.set_cur_status(pb_gsa::E_STAT_PREPARE_NOW);
    lower.set_cur_fight_type(phase);
    lower.set_time_param(0);
    auto signUp = std::make_shared<pb_gsa::PBMsgS2CSignUpInfoRes>();
    signUp->set_is_sign_up(true);
    signUp->set_role_stage(pb_gsa::E_STAGE_LOWER);
    *signUp->mutable_gsa_stat() = stat;
    pb_gsa::PBRoleInfo& role = *signUp->mutable_role_info();
    role.set_win_times(2);
    role.set_own_score(120);
    role.set_left_fight_times(5);
    role.set_refresh_oppo_cost(10);
    role.set_buy_fight_times_cost(20);
    int score = 30;
    for (const SampleRole& other : {kSampleRoles[1], kSampleRoles[2]}) {
        pb_gsa::PBOppoData& oppo = *role.add_oppo_data();
        *oppo.mutable_player_info() = sampleRole(other);
        for (int heroId : kSampleHeroes) {
            module_hero::PBHeroSimpleInfo& hero = *oppo.mutable_player_hero()->add_hero_list();
            hero.set_hero_id(heroId);
            hero.set_hero_level(other.level);
        }
        oppo.set_win_score(score);
        score -= 10;
    }
    // No arena screen is open: the answer is kept without a change of screen.
    arena.SignUpInfo(signUp);
    arena.Stage = pb_gsa::E_STAGE_LOWER;
    arena.GroupList.clear();
    for (int i = 0; i < groups; ++i) {
        pb_gsa::PBMatchGroupInfo& group = arena.GroupList.emplace_back();
        group.set_group_index(i + 1);
        group.set_defense_rank(2 * i + 1);
        group.set_attack_rank(2 * i + 2);
        *group.mutable_defense_role() = sampleRole(kSampleRoles[i == 0 ? 0 : 1]);
        *group.mutable_attack_role() = sampleRole(kSampleRoles[2]);
        group.mutable_attack_role()->set_role_id(20000 + i);
        group.mutable_defense_role()->set_role_id(i == 0 ? kSampleRoles[0].roleId : 30000 + i);
    }
    arena.hasGroupList = true;
}

// The state a screen reads from its feature's manager rather than from its bundle, laid before
// it opens (and gone with the next screen's).
const std::map<std::string, std::function<void()>>& sampleStates() {
    static const std::map<std::string, std::function<void()>> kStates = {
        {"panels/LevelUpResultPopup",
         [] {
             // The notice of the role's level-up from 11 to 12.
             module_core::PBMsgRoleLevelUpNotify notice;
             auto values = [](module_core::PBRoleLevelUpValue& v, int level) {
                 v.set_level(level);
                 v.set_energy(60 + level);
                 v.set_energy_limit(60 + level);
                 v.set_square_num(level >= kSampleLevel ? 5 : 4);
                 v.set_power(1000 * level);
             };
             values(*notice.mutable_old_value(), kSampleLevel - 1);
             values(*notice.mutable_cur_value(), kSampleLevel);
             app::PlayerData::Instance().levelUpData = notice;
         }},
        {"panels/christmas/ChristmasPanel",
         [] {
             // The snowman holiday open this week, as the server's activity list says.
             module_core::PBMsgActiveListNotify list;
             module_core::PBActiveOpen& open = *list.add_active_list();
             const auto now = static_cast<int32_t>(core::TimeUtil::getUTCTimeNow() / 1000);
             open.set_active_id(module_define::ACTIVE_SNOWMAN);
             open.set_start_time(now - 24 * 3600);
             open.set_end_time(now + 6 * 24 * 3600);
             open.set_open(1);
             features::activities::ActiveData::Instance().RefreshData(list);
         }},
        {"panels/activeBattle/ActiveTemplateTowerVeinPopup",
         [] {
             // The player's own climb: up to the first chapter, holding the second vein, not the
             // first (whose popup shows the attack on its holder). Only the tower's screens,
             // which come before this one, read it.
             module_tower::PBCSelfTowerInfo self;
             self.set_history_highest_chapter_id(1);
             self.set_cur_highest_chapter_id(1);
             self.set_vein_id(2);
             features::challenges::ActiveTowerManager::Instance().SetSelfInfo(&self, false);
         }},
        {"panels/global_single_arena/GSABuyTokenPopup",
         [] { seatSampleArena(pb_gsa::E_FIGHT_TYPE_SCORE, 0); }},
        {"panels/global_single_arena/GSAFightPopup",
         [] { seatSampleArena(pb_gsa::E_FIGHT_TYPE_SCORE, 0); }},
        {"panels/global_single_arena/GSAScorePanel",
         [] { seatSampleArena(pb_gsa::E_FIGHT_TYPE_SCORE, 0); }},
        {"panels/global_single_arena/GSATop32Panel",
         [] { seatSampleArena(pb_gsa::E_FIGHT_TYPE_32_TO_16, 16); }},
        {"panels/global_single_arena/GSATop8Panel",
         [] { seatSampleArena(pb_gsa::E_FIGHT_TYPE_8_TO_4, 4); }},
    };
    return kStates;
}

// The alerts over the screens (children of the alert canvas other than the tips' parent): the
// gallery runs without a server, so a screen that sends a request raises the disconnection
// alert, which would hide the screen's own picture. The template of the alert itself is shown
// on the popup layer, like every other part.
std::vector<engine::GameObject*> alertsShown() {
    std::vector<engine::GameObject*> alerts;
    if (engine::GameObject* canvas = engine::GameObject::find("UIRoot/AlertCanvas")) {
        for (engine::GameObject* child : canvas->children())
            if (child->name() != "TipsParent") alerts.push_back(child);
    }
    return alerts;
}

// More screens that draw nothing without their data: the results and prompts that only an
// answer or another screen opens, laid out of the sample player's own state.
const std::map<std::string, std::function<core::BundlePtr()>>& sampleResultBundles() {
    using module_props::DROP_TYPE_NUMERICAL;
    static const std::map<std::string, std::function<core::BundlePtr()>> bundles = {
        {"panels/CreateJoinFinishPopup",
         [] {
             // The first heroine's new bond with Lady Hua's series (2), an attack bonus.
             auto hero = std::make_shared<module_hero::PBHero>(sampleHero(1, kSampleHeroes[0]));
             module_card_luck::PBCardLuck& luck = *hero->mutable_luck_info()->add_card_luck();
             luck.set_index(1);
             luck.set_hero_series_id(2);
             luck.set_luck_name("Twin blossoms");
             luck.set_attr_type(2);
             luck.set_attr_value(40);
             luck.set_attr_max_value(120);
             luck.set_is_activate(true);
             auto b = core::Bundle::create();
             b->setValue("hero", std::shared_ptr<const module_hero::PBHero>(hero)).setValue("seriesId", 2);
             return b;
         }},
        {"panels/RedPacketPopup",
         [] {
             // A red packet of gold for twenty players, to hand out in the world channel.
             auto packet = std::make_shared<module_red_packet::PBRedPacket>();
             packet->set_from(1);
             packet->set_vip_lvl(3);
             *packet->mutable_drop_list()->add_props_list() =
                 props(DROP_TYPE_NUMERICAL, module_props::NUMERICAL_GOLD, 20);
             packet->set_position(0);
             auto b = core::Bundle::create();
             b->setValue("redpacket", std::shared_ptr<const module_red_packet::PBRedPacket>(packet));
             return b;
         }},
        {"panels/ShareShowPopup",
         [] {
             // A screenshot to share on the first way: a small picture of the evening sky.
             auto shot = std::make_shared<engine::Texture2D>(64, 96);
             std::vector<engine::Color> pixels;
             for (int y = 0; y < 96; ++y) {
                 const float t = static_cast<float>(y) / 95.0f;
                 for (int x = 0; x < 64; ++x) pixels.push_back({0.9f - 0.5f * t, 0.5f - 0.2f * t, 0.3f + 0.4f * t, 1.0f});
             }
             shot->setPixels(pixels);
             shot->apply();
             auto b = core::Bundle::create();
             b->setValue("ShareId", 1).setValue("Path", std::string("screenshot.png")).setValue("Texture", shot);
             return b;
         }},
    };
    return bundles;
}

core::BundlePtr sampleBundleOf(const std::string& path) {
    for (const auto* bundles : {&sampleBundles(), &sampleResultBundles(), &gallery_samples::moreBundles()}) {
        if (const auto it = bundles->find(path); it != bundles->end()) return it->second();
    }
    return nullptr;
}

// The screens a player meets before the home screen exists (the login, the first heroine's
// choice), the home screen and its HUD themselves, and the UI root's own parts: opened alone.
bool opensBeforeHome(const std::string& path) {
    static const std::set<std::string> alone = {
        "panels/LoginPanel",         "panels/LoginNoticePopup",     "panels/ChooseServerPopup",
        "panels/LawStatePopup",      "panels/WP8UserLoginPopup",    "panels/WP8UserProtocolPopup",
        "panels/ChooseDefaultHeroPanel", "panels/MainMenuPanel",    "panels/BaseUIPanel",
        "panels/UIRoot",             "panels/GameMasks"};
    return alone.count(path) > 0;
}

// Opens the home screen as the login leaves it, with its HUD and bars, and lets it settle.
void openHome(engine::World& world, double dt) {
    ui::PanelManager& panels = ui::PanelManager::Instance();
    const std::string home = features::home::MainMenuPanel::kPath;
    panels.ChangePanel(home, sampleBundleOf(home));
    for (int i = 0; i < 4 * kLevelLoadFrames; ++i) {
        world.step(dt);
        engine::GameObject* scene = panels.currentScene();
        auto* panel = scene ? scene->getComponent<features::home::MainMenuPanel>() : nullptr;
        if (panel && panel->initCount() <= 0 && panels.pendingChangeCount() == 0) break;
    }
    step(world, dt, kSettleFrames);
}

// Opens one template as the client would show it; the object it made (for parts), or null.
engine::GameObject* open(const std::string& path, engine::GameObject*& holder) {
    ui::PanelManager& panels = ui::PanelManager::Instance();
    const std::string name = path.substr(path.rfind('/') + 1);
    if (endsWith(name, "Popup")) {
        panels.ShowPopup(path, sampleBundleOf(path));
        return nullptr;
    }
    if (endsWith(name, "Panel")) {
        panels.ChangePanel(path, sampleBundleOf(path));
        return nullptr;
    }
    // A part of screens (an item card, a frame, a bar): alone on a panel of its own in the
    // popup layer, which the emptying of the UI root takes with it.
    engine::GameObject* canvas = engine::GameObject::find("UIRoot/PopupCanvas");
    holder = engine::GameObject::create("GalleryPart", canvas);
    holder->setLayer(5);
    holder->addComponent<gui::UIPanel>()->setDepth(100);
    engine::GameObject* part = engine::Templates::instantiate(path, holder);
    // What the screen around the part gives it once it is made.
    const auto& fills = gallery_samples::partFills();
    if (const auto fill = fills.find(path); part != nullptr && fill != fills.end()) fill->second(*part);
    return part;
}

char level(float v) {
    return static_cast<char>(static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)));
}

// The digest of a picture's pixels as its PNG holds them (8-bit channels), with its size: two
// pictures with the same digest show the same.
std::string pixelDigest(const engine::Texture2D& image) {
    const engine::PixelStore& store = image.store();
    const int width = store.width(), height = store.height();
    std::string bytes = fmt::format("{}x{}:", width, height);
    bytes.reserve(bytes.size() + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const engine::Color c = store.get(x, y);
            bytes += level(c.r);
            bytes += level(c.g);
            bytes += level(c.b);
            bytes += level(c.a);
        }
    }
    return core::md5LowerHex(bytes);
}

// The share of the picture's pixels that are black.
double blackShareOf(const engine::Texture2D& image) {
    const engine::PixelStore& store = image.store();
    const int width = store.width(), height = store.height();
    if (width <= 0 || height <= 0) return 0;
    int64_t black = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const engine::Color c = store.get(x, y);
            if (c.r < kBlackLevel && c.g < kBlackLevel && c.b < kBlackLevel) ++black;
        }
    }
    return static_cast<double>(black) / (static_cast<double>(width) * height);
}

// The digest of a picture of the backdrop alone: what a template that draws nothing gives.
std::string backdropDigest(int width, int height) {
    std::string bytes = fmt::format("{}x{}:", width, height);
    const std::string pixel{level(kBackdrop.r), level(kBackdrop.g), level(kBackdrop.b), level(kBackdrop.a)};
    for (int i = 0; i < width * height; ++i) bytes += pixel;
    return core::md5LowerHex(bytes);
}

// A picture file as read, or null when it does not read as a picture.
std::shared_ptr<engine::Texture2D> readPicture(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto image = std::make_shared<engine::Texture2D>(2, 2);
    if (bytes.empty() || !image->loadImage(bytes)) return nullptr;
    return image;
}

// Marks each entry whose picture has the same pixels as an earlier entry's as identical to it,
// and each whose picture is the backdrop alone as drawing nothing (not as identical to the
// first that drew nothing: that one has no picture to compare with either).
void markIdentical(std::vector<GalleryEntry*> entries, const std::vector<std::string>& digests,
                   const std::set<std::string>& nothing) {
    std::map<std::string, std::string> first;  // digest -> the entry that showed it first
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i]->picture.empty() || digests[i].empty()) continue;
        if (nothing.count(digests[i]) > 0 && entries[i]->name != features::home::MainMenuPanel::kPath) {
            entries[i]->drawsNothing = true;
            continue;
        }
        auto [it, fresh] = first.try_emplace(digests[i], entries[i]->name);
        if (!fresh) entries[i]->identicalTo = it->second;
    }
}

// What the picture of an empty UI root still shows: widgets drawn and 3D stand-ins, by path.
std::vector<std::string> drawnLeftovers() {
    std::set<std::string> paths;
    for (const auto& call : gui::UIDrawCall::activeList()) {
        gui::UIPanel* panel = call->panel();
        if (!call->isActive() || !panel || !panel->isActiveAndEnabled()) continue;
        for (gui::UIWidget* widget : call->widgets()) {
            if (widget->isVisible() && widget->hasVertices()) paths.insert(shownPath(*widget->gameObject()));
        }
    }
    for (engine::FlatStandIn* standIn : engine::findObjectsOfType<engine::FlatStandIn>()) {
        if (standIn->isActiveAndEnabled()) paths.insert(standIn->gameObject()->path());
    }
    return {paths.begin(), paths.end()};
}

// Brings the UI root back to the state the gallery found it in, with no screen open: every
// screen closed at once (no exit animations), every cover lifted, whatever the screens put
// under the UI root and its layers destroyed (the HUD, parts, alerts, toasts), the 3D scene
// emptied by a level load, and the textures and draw calls nobody uses released.
class FreshRoot {
public:
    explicit FreshRoot(engine::World& world, double dt) : m_world(world), m_dt(dt) {}

    // Clears, then takes what is left as what the root is made of.
    void start() {
        clear();
        m_kept.clear();
        for (engine::GameObject* holder : holders()) {
            m_kept.insert(holder->instanceId());
            for (engine::GameObject* child : holder->children()) m_kept.insert(child->instanceId());
        }
        m_started = true;
    }

    void clear() {
        // The gallery has no server: the client is left without a game server's address (the
        // login screen chooses one from the server list whenever it opens), so a request a
        // screen sends waits in the queue instead of opening a connection that is refused, a
        // network failure that is no fault of the screen's.
        net::NetManager::Instance().chooseIP.clear();
        closeScreensNow();
        for (const std::string& key : ui::GameMasks::GetCloseKeys()) ui::GameMasks::OpenScreen(key, 0);
        for (const std::string& key : ui::GameMasks::GetLoadKeys()) ui::GameMasks::EndLoading(key, 0);
        ui::GameMasks::LoadingNet(false);
        sweep();
        // The 3D scene a screen placed goes with every other object that is not kept across
        // level loads.
        std::shared_ptr<engine::LevelLoad> load =
            m_world.loadLevelAsync(assets::SceneManager::kEmptyLevel);
        for (int i = 0; i < kLevelLoadFrames && !load->isDone(); ++i) m_world.step(m_dt);
        step(m_world, m_dt, 2);
        // Again: what those frames raised (the alert of a request no server answers) goes too.
        sweep();
        step(m_world, m_dt, 1);
        gui::UIDrawCall::releaseInactive();
        engine::Resources::unloadUnusedAssets();
        assets::TextureLoader::ClearUselessCache();
    }

private:
    // What the root was made of when the gallery took it over stays (its camera, masks, the
    // toasts' and banners' parents); the first clear, which learns that, sweeps nothing.
    void sweep() {
        if (!m_started) return;
        std::vector<engine::Ref<engine::GameObject>> made;
        for (engine::GameObject* holder : holders()) {
            for (engine::GameObject* child : holder->children())
                if (m_kept.count(child->instanceId()) == 0) made.emplace_back(child);
        }
        // One object's end may take another with it.
        for (const engine::Ref<engine::GameObject>& go : made)
            if (go) engine::destroyNow(go.get());
    }

    // Every screen the panel manager holds ends in the call: each is told it goes as a closing
    // tells it, and what would have gone in a later frame (the exit animations, the deferred
    // destroys) goes now. Queued alerts come up and go in turn. A scene change under way would
    // bring its panel in over the next screen, so it is let run to its end first.
    void closeScreensNow() {
        ui::PanelManager& panels = ui::PanelManager::Instance();
        for (int i = 0; i < kLevelLoadFrames && panels.pendingChangeCount() > 0; ++i) m_world.step(m_dt);
        std::vector<engine::Ref<engine::GameObject>> popups;
        for (size_t i = panels.panelDatas().size(); i-- > 1;) {
            if (engine::GameObject* go = panels.panelDatas()[i] ? panels.panelDatas()[i]->gameObject() : nullptr)
                popups.emplace_back(go);
        }
        panels.CloseAllPopups();
        for (const engine::Ref<engine::GameObject>& go : popups)
            if (go) engine::destroyNow(go.get());
        for (size_t i = 0; panels.AlertExist() && i <= panels.alertQueueSize() + 1; ++i) {
            engine::Ref<engine::GameObject> alert(panels.currentAlert());
            panels.CloseAlert(alert.get());
            if (alert) engine::destroyNow(alert.get());
        }
        if (engine::GameObject* scene = panels.currentScene()) {
            engine::broadcast(*scene, engine::Message::readyToDestroy());
            engine::Ref<engine::GameObject> sceneRef(scene);
            if (auto* panel = scene->getComponent<ui::PanelBase>()) panel->PreDestroy();
            // With its object gone the manager has no scene panel, so the next one opens at
            // once, without the cover a change between two panels raises.
            if (sceneRef) engine::destroyNow(sceneRef.get());
        }
    }

    // The UI root and its three layers.
    static std::vector<engine::GameObject*> holders() {
        std::vector<engine::GameObject*> out;
        ui::PanelManager& panels = ui::PanelManager::Instance();
        engine::Transform* scene = panels.sceneRoot();
        if (!scene) return out;
        if (engine::Transform* root = scene->parent()) out.push_back(root->gameObject());
        for (engine::Transform* layer : {scene, panels.popupRoot(), panels.alertRoot()})
            if (layer) out.push_back(layer->gameObject());
        return out;
    }

    engine::World& m_world;
    double m_dt;
    std::set<int32_t> m_kept;
    bool m_started = false;
};

}  // namespace

namespace gallery_samples {

module_props::PBPropsInfo sampleProps(int type, int id, int count, int infoId) {
    return props(type, id, count, infoId);
}

module_define::PBRoleDisplay sampleRoleAt(int index) { return sampleRole(kSampleRoles[index]); }

}  // namespace gallery_samples

std::vector<std::string> galleryTemplates(const fs::path& resources) {
    std::vector<std::string> paths;
    const fs::path root = resources / "panels";
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        fs::path relative = fs::relative(it->path(), resources, ec);
        relative.replace_extension();
        paths.push_back(relative.generic_string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

namespace {

// "1 overlap", "2 overlaps": the summaries are read by people, not parsed.
std::string counted(size_t n, std::string_view one, std::string_view many) {
    return fmt::format("{} {}", n, n == 1 ? one : many);
}

// The faults of the screens by kind, in the kinds' order, each with how many of them the
// written list holds: a listed fault counts under its own kind.
struct FaultCounts {
    struct Kind {
        std::string name;  // as the check words it, before the colon
        size_t found = 0, listed = 0;
    };
    std::vector<Kind> kinds = {{"covered"}, {"tap-through"}, {"overlap"}, {"unclipped"}, {"back-key"}, {"blank"}, {"illegible"}, {"text"}};
    size_t open = 0;

    void add(const GalleryEntry& e) {
        for (size_t i = 0; i < e.faults.size(); ++i) {
            const std::string& fault = e.faults[i];
            const std::string name = fault.substr(0, fault.find(':'));
            auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const Kind& k) { return k.name == name; });
            if (kind == kinds.end()) kind = kinds.insert(kinds.end(), Kind{name});
            ++kind->found;
            if (i < e.listed.size() && e.listed[i]) ++kind->listed;
            if (i < e.open.size() && e.open[i]) ++open;
        }
    }
    std::string text() const {
        std::string out;
        for (const Kind& k : kinds) {
            if (!out.empty()) out += ", ";
            if (k.name == "covered") out += counted(k.found, "covered button", "covered buttons");
            else if (k.name == "tap-through") out += counted(k.found, "tap through popups", "taps through popups");
            else if (k.name == "overlap") out += counted(k.found, "overlap", "overlaps");
            else if (k.name == "unclipped") out += counted(k.found, "unclipped list item", "unclipped list items");
            else if (k.name == "back-key") out += counted(k.found, "back key asking to leave", "back keys asking to leave");
            else if (k.name == "blank") out += counted(k.found, "blank control", "blank controls");
            else if (k.name == "illegible") out += counted(k.found, "illegible text", "illegible texts");
            else if (k.name == "text") out += counted(k.found, "faulty text", "faulty texts");
            else out += fmt::format("{} {}", k.found, k.name);
            if (k.listed > 0) out += fmt::format(" ({} listed with their reason)", k.listed);
        }
        return out + fmt::format(", {} known open", open);
    }
};

std::string trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace

bool readScreenExceptions(const fs::path& file, std::vector<ScreenException>& out,
                          std::string& problem) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problem = fmt::format("{}: cannot be read", file.string());
        return false;
    }
    std::vector<ScreenException> read;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string whole = trimmed(line);
        if (whole.empty() || whole[0] == '#') continue;
        const size_t first = whole.find(" | ");
        const size_t second = first == std::string::npos ? first : whole.find(" | ", first + 3);
        ScreenException entry;
        if (second != std::string::npos) {
            entry.screen = trimmed(std::string_view(whole).substr(0, first));
            entry.fault = trimmed(std::string_view(whole).substr(first + 3, second - first - 3));
            entry.reason = trimmed(std::string_view(whole).substr(second + 3));
            if (entry.reason.starts_with(kInPlayReason)) {
                entry.inPlay = true;
                if (trimmed(std::string_view(entry.reason).substr(kInPlayReason.size())).empty())
                    entry.reason.clear();
            }
        }
        if (entry.screen.empty() || entry.fault.empty() || entry.reason.empty()) {
            problem = fmt::format("{}:{}: not \"<template> | <fault> | <reason>\"", file.string(), number);
            return false;
        }
        read.push_back(std::move(entry));
    }
    out = std::move(read);
    return true;
}

std::string galleryIndex(const std::vector<GalleryEntry>& screens,
                         const std::vector<GalleryEntry>& roads) {
    size_t pictures = 0, distinct = 0, empty = 0;
    FaultCounts faults;
    for (const auto* entries : {&screens, &roads}) {
        for (const GalleryEntry& e : *entries) {
            faults.add(e);
            if (e.picture.empty()) continue;
            ++pictures;
            if (e.drawsNothing) ++empty;
            else if (e.identicalTo.empty()) ++distinct;
        }
    }
    std::string html =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Vermilion screens</title>\n"
        "<style>body{font-family:sans-serif;background:#222;color:#eee}"
        "figure{display:inline-block;margin:8px;vertical-align:top;width:240px}"
        "img{width:240px;border:1px solid #555}figcaption{font-size:13px}"
        "a{color:#9cf}.error{color:#f88;font-size:12px;white-space:pre-wrap}"
        ".identical{color:#fc6;font-size:12px}.overlap{color:#f9c;font-size:12px}"
        ".listed{color:#aaa;font-size:12px}</style></head><body>\n";
    html += fmt::format("<p class=\"summary\">{}, {} distinct, {} of nothing, {}</p>\n",
                        counted(pictures, "picture", "pictures"), distinct, empty,
                        escapeHtml(faults.text()));
    auto section = [&html](const char* title, const std::vector<GalleryEntry>& entries) {
        if (entries.empty()) return;
        html += fmt::format("<h1>{}</h1>\n", title);
        for (const GalleryEntry& e : entries) {
            html += fmt::format("<figure id=\"{}\">", escapeHtml(e.name));
            if (!e.picture.empty())
                html += fmt::format("<a href=\"{0}\"><img src=\"{0}\" alt=\"{1}\" title=\"{1}\"></a>",
                                    escapeHtml(e.picture), escapeHtml(e.name));
            html += fmt::format("<figcaption>{}</figcaption>", escapeHtml(e.name));
            if (e.drawsNothing) html += "<div class=\"identical\">draws nothing</div>";
            if (e.blackShare > kMostlyBlack)
                html += fmt::format("<div class=\"identical\">{} % black</div>", std::lround(e.blackShare * 100));
            if (!e.identicalTo.empty())
                html += fmt::format("<div class=\"identical\">identical to <a href=\"#{0}\">{0}</a></div>",
                                    escapeHtml(e.identicalTo));
            for (size_t i = 0; i < e.faults.size(); ++i) {
                const bool listed = i < e.listed.size() && e.listed[i];
                const bool open = i < e.open.size() && e.open[i];
                html += fmt::format("<div class=\"{}\">{}{}</div>", listed ? "listed" : "overlap",
                                    escapeHtml(e.faults[i]), listed ? " (listed)" : open ? " (open)" : "");
            }
            for (const std::string& error : e.errors)
                html += fmt::format("<div class=\"error\">{}</div>", escapeHtml(error));
            html += "</figure>\n";
        }
    };
    section("Screens after the login", roads);
    section("Every screen template", screens);
    html += "</body></html>\n";
    return html;
}

namespace {

// The object of the screen a template opened, as the player meets it: the popup made from it,
// the scene panel, or the part; null when it did not open (or something else took its place).
engine::GameObject* shownScreen(const std::string& path, engine::GameObject* part, bool& popup) {
    ui::PanelManager& panels = ui::PanelManager::Instance();
    popup = false;
    if (part) return part;
    for (const auto& entry : panels.panelDatas()) {
        if (entry && entry != panels.sceneEntry() && entry->path() == path && entry->gameObject()) {
            popup = true;
            return entry->gameObject();
        }
    }
    if (panels.GetCurrentScenePath() == path) return panels.currentScene();
    return nullptr;
}

// Whether the screens take a press of the back key: the press handed to the topmost taker that
// shows, as the back-key stack hands it, with the stack's lock passed over.
bool backKeyTaken() {
    const std::vector<core::IBackKeyHandler*> takers = core::BackKeyManager::Instance().handlers();
    for (auto it = takers.rbegin(); it != takers.rend(); ++it) {
        engine::GameObject* go = (*it)->backKeyGameObject();
        if (!go || go->activeSelf()) return (*it)->onBackKey();
    }
    return !takers.empty();
}

}  // namespace

int runGallery(engine::World& world, const fs::path& resources, const fs::path& folder,
               double dt, const GalleryOptions& options) {
    // The meant faults and those found and not yet mended; empty paths: none.
    auto readList = [](const fs::path& file, const char* option, std::vector<ScreenException>& out) {
        std::string problem;
        if (file.empty() || readScreenExceptions(file, out, problem)) return true;
        fmt::print(stderr, "vermilion: {}: {}\n", option, problem);
        return false;
    };
    std::vector<ScreenException> exceptions, openFaults;
    if (!readList(options.exceptions, "--screen-exceptions", exceptions) ||
        !readList(options.open, "--screen-faults-open", openFaults))
        return 2;
    std::vector<bool> exceptionSeen(exceptions.size(), false);
    // The home screen opens under nearly every screen: what a run prints of it once is not
    // printed again for each.
    features::home::MainMenuPanel::onInitialized() = nullptr;
    std::error_code ec;
    if (options.pictures) {
        fs::create_directories(folder, ec);
        if (ec) {
            fmt::print(stderr, "vermilion: --gallery: cannot make '{}': {}\n", folder.string(),
                       ec.message());
            return 2;
        }
    }
    // The client starts as it does for a player: the configuration loads and the login screen
    // opens. Then the UI root is emptied, and each template opens in it as the player meets it
    // (over the home screen and its bars, unless the player meets it before the home screen
    // exists) and goes with everything it brought before the next one opens.
    step(world, dt, 60);
    FreshRoot root(world, dt);
    root.start();
    for (const std::string& path : drawnLeftovers())
        fmt::print("leftover: the started client: {}\n", path);
    // The home screen alone, as the screens opened over it find it.
    std::string homeDigest;
    if (options.pictures) {
        seatSamplePlayer();
        openHome(world, dt);
        if (const auto image = gui::UIRasterizer::render(world.screenWidth(), world.screenHeight(), kBackdrop))
            homeDigest = pixelDigest(*image);
        root.clear();
    }

    std::vector<GalleryEntry> screens;
    std::vector<std::string> digests;
    int unwritten = 0;
    size_t unlisted = 0;
    FaultCounts counts;
    std::set<std::string> inRun;
    const std::vector<std::string> templates = galleryTemplates(resources);
    for (size_t index = 0; index < templates.size(); ++index) {
        const std::string& path = templates[index];
        if (!options.only.empty() && path.find(options.only) == std::string::npos) continue;
        if (options.shards > 1 && static_cast<int>(index % static_cast<size_t>(options.shards)) != options.shard)
            continue;
        inRun.insert(path);
        const auto started = std::chrono::steady_clock::now();
        GalleryEntry entry;
        entry.name = path;
        std::string digest;
        engine::GameObject* part = nullptr;
        engine::Ref<engine::GameObject> partAlive;
        {
            engine::LogCapture log;
            seatSamplePlayer();
            // A part (an item card, a page of a hub) is shown alone: the screen around it gives
            // it its place.
            const std::string name = path.substr(path.rfind('/') + 1);
            const bool overHome = !opensBeforeHome(path) && (endsWith(name, "Popup") || endsWith(name, "Panel"));
            if (overHome) openHome(world, dt);
            for (const auto* states : {&sampleStates(), &gallery_samples::moreStates()})
                if (auto state = states->find(path); state != states->end()) state->second();
            engine::GameObject* holder = nullptr;
            // A screen that throws while it opens has the error among its own, and the gallery
            // goes on with the next one.
            const bool opened = engine::safeCall("the gallery's opening of " + path,
                                                 [&] { part = open(path, holder); });
            partAlive = engine::Ref<engine::GameObject>(part);
            step(world, dt, kSettleFrames);
            if (!opened || (holder != nullptr && part == nullptr))
                entry.errors.push_back("the template could not be opened");
            for (const engine::LogLine& line : log.lines()) {
                if (line.level >= engine::LogLevel::Error) entry.errors.push_back(line.text);
            }
        }
        // Hidden for the picture and the check; they go with the rest of the screen after it.
        const std::vector<engine::GameObject*> alerts = alertsShown();
        for (engine::GameObject* alert : alerts) alert->setActive(false);
        auto addFault = [&](std::string text) {
            bool listed = false;
            for (size_t i = 0; i < exceptions.size(); ++i) {
                if (exceptions[i].screen == path && exceptions[i].fault == text) {
                    listed = true;
                    exceptionSeen[i] = true;
                }
            }
            const bool known = !listed && std::any_of(openFaults.begin(), openFaults.end(), [&](const ScreenException& e) {
                return e.screen == path && e.fault == text;
            });
            if (!listed && !known) ++unlisted;
            entry.faults.push_back(std::move(text));
            entry.listed.push_back(listed);
            entry.open.push_back(known);
        };
        bool popup = false;
        // A part may have gone during the frames it was given (one that removes itself).
        engine::Ref<engine::GameObject> shownAlive;
        if (engine::GameObject* shown = shownScreen(path, partAlive ? partAlive.get() : nullptr, popup);
            shown && (part == nullptr || partAlive)) {
            shownAlive = engine::Ref<engine::GameObject>(shown);
            for (const ScreenFault& fault : checkScreen(world, *shown, popup))
                addFault(fmt::format("{}: {}", kindName(fault.kind), fault.text));
        }
        if (options.pictures) {
            const std::string picture = pictureOf(path);
            const std::shared_ptr<engine::Texture2D> image =
                gui::UIRasterizer::render(world.screenWidth(), world.screenHeight(), kBackdrop);
            if (image && image->writePng(folder / picture)) {
                entry.picture = picture;
                digest = pixelDigest(*image);
                entry.blackShare = blackShareOf(*image);
            } else {
                entry.errors.push_back("the picture could not be written");
                ++unwritten;
            }
        }
        // Last, as it may close the screen or change it (so the pictures do without it): the
        // back key on a screen (a popup or a scene panel) that no taker answers falls through to
        // the question whether to leave the game. The
        // lock is passed over: the waiting alert of a request no server answers holds it, and
        // would hide what the screen itself answers.
        if (options.check && !options.pictures && shownAlive && shownAlive->getComponent<ui::PanelBase>() &&
            !backKeyTaken())
            addFault(kBackKeyAsksToLeave);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - started);
        fmt::print("gallery: {} ({} errors, {} faults, {} ms{})\n", path, entry.errors.size(),
                   entry.faults.size(), took.count(),
                   alerts.empty() ? "" : fmt::format(", {} alerts hidden", alerts.size()));
        for (size_t i = 0; i < entry.faults.size(); ++i)
            fmt::print("{}: {}: {}\n", entry.listed[i] ? "listed" : entry.open[i] ? "open" : "fault", path,
                       entry.faults[i]);
        std::fflush(stdout);  // the progress stays readable in a log cut short
        counts.add(entry);
        root.clear();
        for (const std::string& left : drawnLeftovers()) fmt::print("leftover: {}: {}\n", path, left);
        screens.push_back(std::move(entry));
        digests.push_back(std::move(digest));
    }

    size_t stale = 0;
    for (size_t i = 0; i < exceptions.size(); ++i) {
        // A fault only a road's state shows is the roads' to meet.
        if (exceptionSeen[i] || exceptions[i].inPlay || inRun.count(exceptions[i].screen) == 0) continue;
        ++stale;
        fmt::print("stale: {}: {} (listed, but the screen no longer shows it)\n",
                   exceptions[i].screen, exceptions[i].fault);
    }
    if (!options.pictures) {
        fmt::print("screen check: {}, {}; {} not listed, {}\n",
                   counted(screens.size(), "screen", "screens"), counts.text(),
                   counted(unlisted, "fault", "faults"), counted(stale, "stale entry", "stale entries"));
        return options.check && (unlisted > 0 || stale > 0) ? 1 : 0;
    }


    std::vector<GalleryEntry> roads;
    const fs::path roadFolder = folder / "roads";
    for (auto it = fs::directory_iterator(roadFolder, ec); !ec && it != fs::end(it); it.increment(ec)) {
        if (it->path().extension() != ".png") continue;
        GalleryEntry road;
        road.name = it->path().stem().string();
        road.picture = "roads/" + it->path().filename().string();
        roads.push_back(std::move(road));
    }
    std::sort(roads.begin(), roads.end(),
              [](const GalleryEntry& a, const GalleryEntry& b) { return a.name < b.name; });

    // Identical pictures: the road pictures first (they come first on the page), then the
    // templates in their order; each repeated picture names the first that showed it.
    std::vector<GalleryEntry*> all;
    std::vector<std::string> allDigests;
    for (GalleryEntry& road : roads) {
        all.push_back(&road);
        const std::shared_ptr<engine::Texture2D> image = readPicture(folder / road.picture);
        allDigests.push_back(image ? pixelDigest(*image) : std::string());
        if (image) road.blackShare = blackShareOf(*image);
    }
    for (size_t i = 0; i < screens.size(); ++i) {
        all.push_back(&screens[i]);
        allDigests.push_back(digests[i]);
    }
    // A template that draws nothing shows what lies behind it: the backdrop, or the home screen
    // it was opened over.
    markIdentical(all, allDigests, {backdropDigest(world.screenWidth(), world.screenHeight()), homeDigest});
    // Pictures more than half black, the road pictures among them.
    size_t mostlyBlack = 0;
    for (const GalleryEntry* e : all) {
        if (e->picture.empty() || e->blackShare <= kMostlyBlack) continue;
        ++mostlyBlack;
        fmt::print("black: {}: {} %\n", e->name, std::lround(e->blackShare * 100));
    }
    size_t distinct = 0, empty = 0;
    for (const GalleryEntry& e : screens) {
        if (e.drawsNothing) ++empty;
        else if (!e.picture.empty() && e.identicalTo.empty()) ++distinct;
        if (e.drawsNothing) fmt::print("empty: {}\n", e.name);
        if (!e.identicalTo.empty()) fmt::print("identical: {}: {}\n", e.name, e.identicalTo);
    }

    std::ofstream index(folder / "index.html", std::ios::binary | std::ios::trunc);
    index << galleryIndex(screens, roads);
    if (!index) {
        fmt::print(stderr, "vermilion: --gallery: cannot write '{}'\n",
                   (folder / "index.html").string());
        return 2;
    }
    fmt::print("gallery: {}, {}, {}, {} of nothing, {}, {} more than half black, index at {}\n",
               counted(screens.size(), "screen", "screens"),
               counted(roads.size(), "road picture", "road pictures"),
               counted(distinct, "distinct screen picture", "distinct screen pictures"), empty,
               counts.text(), counted(mostlyBlack, "picture", "pictures"), (folder / "index.html").string());
    if (options.check && (unlisted > 0 || stale > 0)) return 1;
    return unwritten == 0 ? 0 : 1;
}

}  // namespace client
