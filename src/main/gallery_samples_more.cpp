#include "gallery_samples_more.h"

#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_talent_config.h"
#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/time_util.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "features/activities/active_battle_config.h"
#include "features/activities/active_data.h"
#include "features/activities/active_template_list.h"
#include "features/activities/award_config.h"
#include "features/activities/award_popup.h"
#include "features/activities/gift_info.h"
#include "features/activities/sign_in_info.h"
#include "features/battle/word_effect_popup.h"
#include "features/chat/chat_common.h"
#include "features/equipment/equip_team.h"
#include "features/events/lucky_cat.h"
#include "features/guide/story_config.h"
#include "features/heroes/hero_detail_views.h"
#include "features/heroes/hero_join_rows.h"
#include "features/heroes/partner_fragment_page.h"
#include "features/heroes/partner_hero_join.h"
#include "features/items/pack_data.h"
#include "features/palace/palace_model.h"
#include "features/palace/palace_target_popups.h"
#include "features/palace/qingan_widgets.h"
#include "features/social/player_name_info.h"
#include "features/team/team_card_widgets.h"
#include "features/team/team_view.h"
#include "gui/label.h"
#include "protocol/module_active.pb.h"
#include "protocol/module_arts_exam.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_palace.pb.h"
#include "protocol/module_shop.pb.h"
#include "protocol/module_task.pb.h"
#include "ui/framework/panel_base.h"

namespace client::gallery_samples {

namespace {

using module_props::DROP_TYPE_EQUIP;
using module_props::DROP_TYPE_HERO_SOUL;
using module_props::DROP_TYPE_JEWEL;

// The sample player's first heroine.
constexpr int kFirstHeroine = 1001;

using SignInAwards = std::vector<module_active::PBMsgSigninAward>;

// The talent a heroine's record names, or null.
app::hero_data::HeroTalentConfig::DataPtr talentOf(int heroId) {
    auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
    auto talents = config::ProtoManager::Instance().getProto<app::hero_data::HeroTalentConfig>();
    auto hero = heroes ? heroes->getHeroConfigData(heroId) : nullptr;
    return hero && talents ? talents->getHeroTalentData(hero->talentId) : nullptr;
}

// The level the upgrade-all raises the first heroine's four pieces to, from 1.
constexpr int kUpgradedLevel = 3;

// The bag as that upgrade-all leaves it: the four pieces at the raised level, the rest as it was.
void raiseSampleEquipment() {
    features::items::PackData& bag = features::items::PackData::Instance();
    google::protobuf::RepeatedPtrField<module_props::PBPropsGrid2> grids;
    for (int pos = 1; pos <= bag.PropsNum(); ++pos) {
        features::items::GridPtr grid = bag.GetPropByPos(pos);
        if (!grid) continue;
        module_props::PBPropsGrid2& copy = *grids.Add();
        copy.set_pos(pos);
        *copy.mutable_props() = grid->props();
        if (copy.props().props_info().props_type() == DROP_TYPE_EQUIP)
            copy.mutable_props()->mutable_props_info()->set_props_param1(kUpgradedLevel);
    }
    bag.InitPackData(&grids);
}

// The first heroine's four jewel slots filled, as the team's jewel view fills them: one jewel
// of the second level of each of the four colours, the sandbox's resonance sample.
void inlaySampleJewels() {
    app::PlayerData& player = app::PlayerData::Instance();
    features::equipment::EquipTeam* team = features::equipment::currentEquipTeam();
    int slot = 1;
    for (int jewelId : {70002, 70012, 70022, 70032}) {
        module_props::PBPropsGrid2 grid;
        grid.set_pos(slot);
        module_props::PBPropsInfo& info = *grid.mutable_props()->mutable_props_info();
        info = sampleProps(DROP_TYPE_JEWEL, jewelId, 1);
        info.set_props_param1(2);  // level
        player.jewelPackage[slot] = grid;
        module_hero::PBHeroPropsPos worn;
        worn.set_props_index(slot);
        worn.set_props_pos(slot);
        if (team) team->onSetJewel(0, worn);
        ++slot;
    }
}

// The bundle of a screen of the first team position.
core::BundlePtr firstTeamPos() {
    auto b = core::Bundle::create();
    b->setValue("teamPos", 0);
    return b;
}

// A page of the award hub as the hub gives it its award: the award table's row.
features::activities::AwardPopup::AwardClass awardClassOf(int awardId) {
    auto table = config::ProtoManager::Instance().getProto<features::activities::AwardConfig>();
    if (const features::activities::AwardConfig::AwardData* row =
            table ? table->getAwardData(awardId) : nullptr)
        return features::activities::AwardPopup::awardClassOf(awardId, *row);
    features::activities::AwardPopup::AwardClass c;
    c.awardId = awardId;
    return c;
}

// Gives an award page its award, as the hub does once the page is made.
void giveAward(engine::GameObject& part, int awardId) {
    if (auto* page = part.getComponent<features::activities::AwardTemplateBase>())
        page->setData(awardClassOf(awardId));
}

// One prize: silver (item 0) or a count of an item, as the sample world's tasks and gifts give it.
module_props::PBPropsInfo prize(int item, int count) {
    return item == 0 ? sampleProps(module_props::DROP_TYPE_NUMERICAL, module_props::NUMERICAL_SILVER, count)
                     : sampleProps(module_props::DROP_TYPE_PROPS, item, count);
}

// The level awards of a role of level 12, as the task list leaves them: the one of level 5 to
// claim, those of levels 40 and 45 under way (the sample world's rows).
void seatSampleLevelAwards() {
    features::activities::ActiveData::LevelTasks tasks;
    for (const auto& [id, need, item, count] : {std::tuple{3002, 5, 0, 1000}, {3004, 40, 40001, 2}, {3001, 45, 0, 4500}}) {
        module_task::PBTaskInfo& task = tasks.emplace_back();
        task.set_task_id(id);
        task.set_task_type(module_task::ACTIEVEMENT_2_TASK);
        task.set_need_value(need);
        task.set_cur_value(std::min(need, 12));
        task.set_task_statu(need <= 12 ? module_task::TASK_COMPLATE : module_task::TASK_ING);
        *task.mutable_reward()->add_props_list() = prize(item, count);
    }
    features::activities::ActiveData::Instance().InitLevelTaskActive(tasks);
}

// The month's sign-in as the sample world lists it: two days signed (the second with a VIP
// double still open), today's to sign, two later.
void seatSampleSignIn() {
    SignInAwards days;
    for (const auto& [flag, multiple, vip, count] :
         {std::tuple{3u, 1u, 0u, 2}, {4u, 3u, 2u, 3}, {2u, 2u, 2u, 5}, {1u, 3u, 4u, 1}, {1u, 1u, 0u, 1}}) {
        module_active::PBMsgSigninAward& day = days.emplace_back();
        day.set_signin_index(static_cast<uint32_t>(days.size()));
        day.set_signin_flag(flag);
        day.set_award_multiple(multiple);
        day.set_award_vip_limit(vip);
        *day.add_drop_info()->mutable_props_info() = prize(40001, count);
    }
    features::activities::SignInInfo::ReflashSignInGiftData(std::move(days));
}

// A palace as the sample world records it: its hero's production begun `elapsed` seconds ago
// (0: idle) with `left` of three runs left, the periods of a minute done so far counted in its
// gain (the palace table's first extern award, ten times) and its run's award of two souls.
module_palace::PBPalace samplePalace(int id, bool opened, int heroId, int64_t elapsed, int left) {
    module_palace::PBPalace p;
    p.set_palace_id(id);
    p.set_is_opened(opened);
    p.set_hero_id(heroId);
    p.set_left_produce_num(left);
    p.set_max_produce_num(3);
    if (heroId == 0) return p;
    const auto now = core::TimeUtil::getUTCTimeNow() / 1000;
    if (elapsed > 0) p.set_produce_begin_time(static_cast<int32_t>(now - elapsed));
    p.set_gain(static_cast<int32_t>(std::min<int64_t>(elapsed / 60, 5) * 10 * 10));
    *p.mutable_soul_award()->add_props_list() = prize(heroId - 1000 + 3000, 2);
    return p;
}

// The player's palaces as entering them gives them: the first opened with the first heroine in
// it, a run and a half done of its second run, the four others locked at level 12; the
// shield's, blessing's and search's prices.
void seatSamplePalaces() {
    module_palace::PBMsgEnterPalaceRes res;
    for (int id = 1; id <= 5; ++id)
        *res.mutable_palace_info()->add_palace_list() = samplePalace(id, id == 1, id == 1 ? kFirstHeroine : 0, 90, 2);
    *res.mutable_avoid_war_consume()->add_props_list() =
        sampleProps(module_props::DROP_TYPE_NUMERICAL, module_props::NUMERICAL_GOLD, 20);
    *res.mutable_bless_consume()->add_props_list() = prize(20850, 1);
    *res.mutable_explore_consume()->add_props_list() =
        sampleProps(module_props::DROP_TYPE_NUMERICAL, module_props::NUMERICAL_SILVER, 2500);
    features::palace::palaceModel().HostPlayer().CB_ReceivedPlayerInfo(res);
}

}  // namespace

const std::map<std::string, std::function<core::BundlePtr()>>& moreBundles() {
    static const std::map<std::string, std::function<core::BundlePtr()>> bundles = {
        {"panels/AttrChangePopup",
         [] {
             // The change values of a growth book that takes Lady Hua (1002) from level 11 to
             // 12, as its answer gives them: her fight values grown by one level's aptitude.
             auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
             auto row = heroes ? heroes->getHeroConfigData(1002) : nullptr;
             auto change = std::make_shared<module_hero::PBHeroAttrChange>();
             if (row) {
                 auto oneLevel = [&row](int base) {
                     const auto at = [&](int level) { return int64_t{base} * (100 + int64_t{row->aptitude} * (level - 1)) / 100; };
                     return static_cast<int32_t>(at(12) - at(11));
                 };
                 change->set_hp(oneLevel(row->hp));
                 change->set_atk(oneLevel(row->atk));
                 change->set_power(oneLevel(row->power));
             }
             auto b = core::Bundle::create();
             b->setValue("heroAttrChange", std::shared_ptr<const module_hero::PBHeroAttrChange>(change));
             return b;
         }},
        // The first heroine's resonances: she wears all four pieces, and the jewel popup's
        // state fills her four jewel slots.
        {"panels/EquipResonatePopup", firstTeamPos},
        {"panels/JewelResonatePopup", firstTeamPos},
        {"panels/EquipsUpPopup",
         [] {
             // The first heroine's four pieces, each up from level 1 (their levels before).
             auto b = core::Bundle::create();
             b->setValue("teamPos", 0).setValue("levels", std::vector<int>{1, 1, 1, 1});
             return b;
         }},
        {"panels/NpcTalkPopup",
         [] {
             // The first story of the talk table, as the story review opens it.
             auto talks = config::ProtoManager::Instance().getProto<features::guide::StoryConfig>();
             auto b = core::Bundle::create();
             if (auto talk = talks ? talks->GetTalkById(1) : nullptr) b->setValue("story", talk);
             return b;
         }},
        {"panels/WordEffectPopup",
         [] {
             // The story text of the first battle's entry, one page, as the battle raises it.
             auto b = core::Bundle::create();
             b->setValue("count", 1)
                 .setValue("fontSize", 34)
                 .setValue("key", std::string("FirstEnter_"))
                 .setValue("callback", features::battle::WordEffectPopup::FCallBack([] {}));
             return b;
         }},
        {"panels/palace/PalaceConfirmPopup",
         [] {
             // The shield's confirmation before a rob of the first palace of an explored player.
             auto b = core::Bundle::create();
             b->setValue("Type",
                         static_cast<int>(features::palace::PalaceConfirmPopup::AvoidingPlunder))
                 .setValue("From", static_cast<int>(module_palace::E_PALACE_TARGET_TYPE_EXPLORE))
                 .setValue("PalaceId", 1);
             return b;
         }},
        {"panels/question/QuestionPanel",
         [] {
             // The court quiz's first question as its answer gives it, at the start of its read
             // phase (3 s to read, then two answer phases of 5 s).
             auto res = std::make_shared<module_arts_exam::PBMsgCurQuestRes>();
             module_arts_exam::PBCurExamInfo& exam = *res->mutable_cur_exam_info();
             exam.set_cur_stage(2);
             exam.set_total_quest_num(2);
             exam.set_cur_quest_index(1);
             for (int seconds : {3, 5, 5}) exam.add_stage_time(seconds);
             exam.set_remain_time(13);
             res->mutable_player_exam_info();
             module_arts_exam::PBCurQuestInfo& quest = *res->mutable_cur_quest_info();
             quest.set_quest_id(301);
             quest.set_title_content("Which flower opens in the coldest month?");
             for (const char* option : {"Peony", "Plum blossom", "Lotus"}) quest.add_option_content(option);
             auto b = core::Bundle::create();
             b->setValue("QuestionData", std::shared_ptr<const module_arts_exam::PBMsgCurQuestRes>(res));
             return b;
         }},
        {"panels/palace/PalaceServePopup",
         [] {
             // The production of the player's first palace, as its room opens it.
             auto b = core::Bundle::create();
             b->setValue("SelfPalaceID", 1);
             return b;
         }},
        {"panels/palace/PalaceTargetPopup",
         [] {
             // The first palace of the searched player, as her palaces' screen opens it.
             auto b = core::Bundle::create();
             b->setValue("SelfPalaceID", 1).setValue("From", static_cast<int>(module_palace::E_PALACE_TARGET_TYPE_EXPLORE));
             return b;
         }},
    };
    return bundles;
}

const std::map<std::string, std::function<void()>>& moreStates() {
    static const std::map<std::string, std::function<void()>> states = {
        {"panels/AwardPopup",
         [] {
             // The hub over two open award activities: the sign-in (listed first) and the
             // level awards.
             seatSampleSignIn();
             seatSampleLevelAwards();
         }},
        {"panels/LuckyCatPanel",
         [] {
             // The cat's offer as its notice gives it: two of ten purchases made today, 20 gold
             // one, 200 ten, for 5000 silver each.
             module_shop::PBMsgMoneyGoodsInfoNotify offer;
             offer.mutable_consume()->add_props_list()->set_props_num(20);
             offer.mutable_multi_consume()->add_props_list()->set_props_num(200);
             offer.mutable_drop_list()->add_props_list()->set_props_num(5000);
             offer.set_buy_num(2);
             offer.set_buy_num_max(10);
             features::events::LuckyCatInfo::Instance().Refresh(offer);
         }},
        {"panels/BaseUIPanel",
         [] {
             // The home screen's asking for the HUD's two bars as it opens, arriving once the
             // HUD has started and listens.
             core::MsgManager& bus = core::MsgManager::Instance();
             bus.SendMsg(core::MsgID::SHOW_BASE_UI_TOP, nullptr, 0.0);
             bus.SendMsg(core::MsgID::SHOW_BASE_UI_BOTTOM, nullptr, 0.0);
             // The login's role base, which fills the top bar: the name, the VIP level on its
             // button and the portrait.
             bus.SendMsg(core::MsgID::UPDATE_ROLE_BASE_INFO, nullptr, 0.0);
         }},
        {"panels/EquipsUpPopup", [] { raiseSampleEquipment(); }},
        {"panels/JewelResonatePopup", [] { inlaySampleJewels(); }},
        {"panels/PromotionPopup",
         [] {
             // The adverts the role's base information names: both pages of the popup.
             module_core::PBRoleAdvert advert;
             advert.add_advert_id(1);
             advert.add_advert_id(3);
             app::PlayerData::Instance().AdvertData = advert;
         }},
        {"panels/award/AwardTemplateLevel", [] { seatSampleLevelAwards(); }},
        {"panels/award/ActiveNewHandGift",
         [] {
             // The new player's gifts of the first days: the first claimed, the second today's
             // with two packages to choose from, the third later.
             std::vector<module_active::PBLoginAward2Client> days;
             for (const auto& [flag, packages] : {std::pair{3u, 0}, {2u, 2}, {1u, 0}}) {
                 module_active::PBLoginAward2Client& day = days.emplace_back();
                 day.set_award_index(static_cast<uint32_t>(days.size()));
                 day.set_obtain_flag(flag);
                 *day.add_drop_info()->mutable_props_info() = prize(40001, static_cast<int>(days.size()));
                 for (int k = 0; k < packages; ++k) {
                     module_drop::PBMultiDrop& package = *day.mutable_multi_drop_list()->add_drop_list();
                     package.set_drop_index(k);
                     *package.mutable_drop_list()->add_props_list() = prize(40001, 10 * (k + 1));
                 }
             }
             features::activities::GiftInfo::Instance().ReflashNewHandGiftData(days);
         }},
        {"panels/award/AwardTimeLimitActive",
         [] {
             // The time-limited gift's three days: the first claimed, the second to claim, the
             // third later; the event ends at the next midnight.
             module_active::PBMsgConSigninEnterRes res;
             const auto now = static_cast<int32_t>(core::TimeUtil::getUTCTimeNow() / 1000);
             const int32_t end = now - now % 86400 + 86400;
             res.set_begin(end - 3 * 86400);
             res.set_end(end);
             for (const auto& [id, status] : {std::pair{1, 2}, {2, 1}, {3, 0}}) {
                 module_active::PBConSigninItem& item = *res.mutable_signin_list()->add_signin_item();
                 item.set_item_id(id);
                 item.set_status(status);
                 *item.mutable_drop_list()->add_props_list() = prize(40001, id * 2);
             }
             features::activities::GiftInfo::Instance().timelimitGift = res;
         }},
        {"panels/award/AwardSignInGift", [] { seatSampleSignIn(); }},
        {"panels/palace/PalaceServePopup", [] { seatSamplePalaces(); }},
        {"panels/palace/PalaceTargetPopup",
         [] {
             // The player's palaces, and the search's answer: the sample world's rival, Consort
             // Li of level 40, three of her palaces producing with two periods done.
             seatSamplePalaces();
             module_palace::PBMsgExploreRes res;
             module_define::PBRoleDisplay& role = *res.mutable_role_display();
             role.set_role_id(900101);
             role.set_role_name("Consort Li");
             role.set_role_lvl(40);
             role.set_main_hero_id(kFirstHeroine);
             role.set_vip_lvl(2);
             role.set_power(3200);
             res.set_target_type(module_palace::E_TARGET_TYPE_PLAYER);
             res.set_plundered_gain(50);
             for (int id = 1; id <= 5; ++id)
                 *res.mutable_palace_list()->add_palace_list() =
                     samplePalace(id, id <= 3, id <= 3 ? 1000 + id : 0, 2 * 60 + 10, 3);
             features::palace::palaceModel().TargetPlayer().CB_FillTargetPlayerInfo(
                 res, module_palace::E_PALACE_TARGET_TYPE_EXPLORE);
         }},
        {"panels/partner/PartnerFragmentPage",
         [] {
             // The souls of the heroes' bag: twelve of Shen Wanyi's twenty (she is owned) and all
             // forty of Consort Lin's (not owned yet, so she can be called).
             app::PlayerData& player = app::PlayerData::Instance();
             int pos = 1;
             for (const auto& [soul, count] : {std::pair{3001, 12}, {3003, 40}}) {
                 module_props::PBPropsGrid2 grid;
                 grid.set_pos(pos);
                 *grid.mutable_props()->mutable_props_info() = sampleProps(DROP_TYPE_HERO_SOUL, soul, count);
                 player.soulPackage.emplace(pos++, grid);
             }
         }},
    };
    return states;
}

const std::map<std::string, std::function<void(engine::GameObject&)>>& partFills() {
    static const std::map<std::string, std::function<void(engine::GameObject&)>> fills = {
        {"panels/activeBattle/ActiveTemplateList",
         [](engine::GameObject& part) {
             // The inner office's page as the activity-battles hub gives it: its row of the
             // activity table, whose three battles the page names and pictures.
             auto* page = part.getComponent<features::activities::ActiveTemplateList>();
             auto table = config::ProtoManager::Instance().getProto<features::activities::ActiveBattleConfig>();
             const auto* row = table ? table->getActiveBattleData(features::activities::ACTIVE_BATTLE_NEI_WU_FU) : nullptr;
             if (!page || !row) return;
             features::activities::ActiveClass active;
             active.ActiveBattleId = row->ActiveBattleId;
             active.activeType = row->activeType;
             active.ActiveBattleName = row->ActiveBattleName;
             active.ActiveBattleDetail = row->ActiveBattleDetail;
             page->setData(active);
         }},
        {"panels/award/AwardTemplateLevel", [](engine::GameObject& part) { giveAward(part, module_define::ACTIVE_LEVEL_AWARD); }},
        {"panels/award/ActiveNewHandGift", [](engine::GameObject& part) { giveAward(part, module_define::ACTIVE_LOGIN_AWARD); }},
        {"panels/award/AwardSignInGift", [](engine::GameObject& part) { giveAward(part, module_define::ACTIVE_SIGNIN_AWARD); }},
        {"panels/award/AwardTimeLimitActive", [](engine::GameObject& part) { giveAward(part, module_define::ACTIVE_CONTINUOUE_SIGNIN); }},
        {"panels/award/AwardTemplateCornucopia",
         [](engine::GameObject& part) {
             // The cornucopia before an investment and its enter answer, a frame later: the
             // three offers for gold or fortune, no fortune held.
             giveAward(part, module_define::ACTIVE_INVEST);
             auto res = std::make_shared<module_active::PBMsgInvestInfoRes>();
             res->set_has_invest(0);
             res->set_invest_money(0);
             for (const auto& [offer, money, cost] : {std::tuple{123, int{module_props::NUMERICAL_GOLD}, 100},
                                                      {456, int{module_props::NUMERICAL_INVEST_MONEY}, 50},
                                                      {789, int{module_props::NUMERICAL_GOLD}, 300}}) {
                 module_active::PBCInvestProps& props = *res->add_props_list();
                 props.set_props_id(offer);
                 *props.mutable_consume()->add_props_list() = sampleProps(module_props::DROP_TYPE_NUMERICAL, money, cost);
             }
             auto b = core::Bundle::create();
             b->setValue("res", std::shared_ptr<const module_active::PBMsgInvestInfoRes>(res));
             // The page listens from its start, the frame after it is made.
             core::MsgManager::Instance().SendMsg(core::MsgID::ENTER_CORNUCOPIA, b, 0.0);
         }},
        {"panels/award/AwardTemplateCornucopiaPreview",
         [](engine::GameObject& part) {
             // The first offer's seven days, as the cornucopia opens its preview with the preview
             // answer: day d gives twelve times d of soul 3000 + d.
             auto drop = std::make_shared<module_drop::PBDropList>();
             for (int day = 1; day <= 7; ++day) {
                 *drop->add_props_list() = sampleProps(module_props::DROP_TYPE_PROPS, 3000 + day, 12 * day);
             }
             auto b = core::Bundle::create();
             b->setValue("awardPreview", std::shared_ptr<const module_drop::PBDropList>(drop));
             if (auto* popup = part.getComponent<ui::PanelBase>()) popup->setBundle(b);
         }},
        {"panels/award/AwardTemplateHalfSoulExchange",
         [](engine::GameObject& part) {
             // The half-soul exchange and its enter answer: the silk thread for 30 soul points,
             // two exchanges left, and a pearl for 80, none left.
             giveAward(part, module_define::ACTIVE_SOUL_ADD_DIAMOND);
             auto res = std::make_shared<module_active::PBMsgSoulAddDiamondEnterRes>();
             for (const auto& [goods, item, price, left] : {std::tuple{501, 40001, 30, 2}, {502, 40002, 80, 0}}) {
                 module_active::PBSoulAddDiamond& row = *res->mutable_soul_add_diamond()->add_card_list();
                 row.set_exchange(left);
                 row.mutable_goods_info()->set_goods_id(goods);
                 *row.mutable_goods_info()->mutable_goods_props() = prize(item, 1);
                 *row.mutable_goods_info()->mutable_goods_consume()->add_props_list() =
                     sampleProps(module_props::DROP_TYPE_NUMERICAL, module_props::NUMERICAL_HERO_SOUL_X, price);
             }
             auto b = core::Bundle::create();
             b->setValue("Res", std::shared_ptr<const module_active::PBMsgSoulAddDiamondEnterRes>(res));
             core::MsgManager::Instance().SendMsg(core::MsgID::AWARD_SOUL_EXCHANGE_ENTER, b);
         }},
        {"panels/award/AwardTemplateList",
         [](engine::GameObject& part) {
             // The spending awards and their enter answer: 240 diamonds spent, the award of 100
             // claimed, that of 200 to claim, that of 500 not reached.
             giveAward(part, module_define::ACTIVE_TIME_LIMIT_CONSUME);
             auto list = std::make_shared<google::protobuf::RepeatedPtrField<module_active::PBAwardItem>>();
             for (const auto& [id, need, flag] : {std::tuple{1, 100, 3}, {2, 200, 2}, {3, 500, 1}}) {
                 module_active::PBAwardItem& award = *list->Add();
                 award.set_award_id(id);
                 award.set_condition_num(need);
                 award.set_obtain_flag(flag);
                 *award.mutable_drop_info()->add_props_list() = prize(40001, id);
             }
             auto ext = core::Bundle::create();
             ext->setValue("Has", 240);
             auto b = core::Bundle::create();
             b->setValue("TaskInfo", std::shared_ptr<const google::protobuf::RepeatedPtrField<module_active::PBAwardItem>>(list))
                 .setValue("Ext", ext)
                 .setValue("AwardId", static_cast<int>(module_define::ACTIVE_TIME_LIMIT_CONSUME));
             core::MsgManager::Instance().SendMsg(core::MsgID::AWARD_LIST_DATA, b);
         }},
        {"panels/frame_tpl/TpTeamTopHeros",
         [](engine::GameObject& part) {
             // The team strip of the growth screens, on the first heroine.
             if (auto* strip = part.getComponent<features::team::TpTeamTopHeros>())
                 strip->OnChangeIndex(0);
         }},
        {"panels/joins/HeroJoinCard",
         [](engine::GameObject& part) {
             // A bond's card of Lady Hua, in colour: the bond is active.
             if (auto* card = part.getComponent<features::heroes::HeroJoinCard>()) {
                 card->SetHeroData(1002);
                 card->SetValidStatus(true);
             }
         }},
        {"panels/joins/SupportCard",
         [](engine::GameObject& part) {
             // The first support slot of the team screen, still locked at the player's level.
             if (auto* card = part.getComponent<features::team::SupportCard>()) card->Index(0);
         }},
        {"panels/joins/TpDetailInfosBar",
         [](engine::GameObject& part) {
             // The first heroine's talent, open, as the team detail lists it.
             auto talent = talentOf(kFirstHeroine);
             auto* bar = part.getComponent<features::team::TpDetailInfosBar>();
             if (!talent || !bar) return;
             bar->InitInfoBar(
                 talent->talentName,
                 std::string(features::team::TpDetailInfoTalent::kOpenColour) +
                     core::LanguageUtil::Get("HeroDetail_Talent_Lock", {talent->desc, "0"}));
         }},
        {"panels/joins/TpTeamTalentBar",
         [](engine::GameObject& part) {
             // The first heroine's talent, open, as her detail's talent tab lists it.
             auto talent = talentOf(kFirstHeroine);
             if (auto* bar = part.getComponent<features::heroes::TpTeamTalentBar>(); bar && talent)
                 bar->InitInfoBar(talent->talentName, talent->desc, -1);
         }},
        {"panels/palace/qingan/QingAnSpecialBox",
         [](engine::GameObject& part) {
             // The special gifts the bag holds (its pearls and silk thread), for the second
             // recipient, whose hoped-for gift the silk thread is.
             auto* box = part.getComponent<features::palace::QingAnSpecialBox>();
             if (!box) return;
             for (int item : {40002, 40001}) {
                 if (features::items::GridPtr grid =
                         features::items::PackData::Instance().GetPropById(item))
                     box->mSpecialGiftData.push_back(*grid);
             }
             box->setSpecialGiftData(2);
         }},
        {"panels/palace/qingan/QingAnSpecialHopeBox",
         [](engine::GameObject& part) {
             // The gifts the second recipient hopes for.
             if (auto* box = part.getComponent<features::palace::QingAnSpecialHopeBox>())
                 box->setSpecialHopeData(2);
         }},
        {"panels/partner/PartnerFragmentPage",
         [](engine::GameObject& part) {
             // The partner screen's souls page, chosen: the souls of the sample state.
             if (auto* page = part.getComponent<features::heroes::PartnerFragmentPage>())
                 page->SetVisiable(true);
         }},
        {"panels/partner/PartnerHeroJoin",
         [](engine::GameObject& part) {
             // The partner screen's bonds page, chosen: the team's heroines and their bonds.
             if (auto* page = part.getComponent<features::heroes::PartnerHeroJoin>())
                 page->SetVisiable(true);
         }},
        {"panels/ChatTab",
         [](engine::GameObject& part) {
             // The chat screen's tab of the public channel.
             if (auto* label = part.getComponentInChildren<gui::UILabel>())
                 label->setText(features::chat::ChatCommon::getChannelName(features::chat::ChatCommon::PublicChannel));
         }},
        {"panels/ChatFaceItem",
         [](engine::GameObject& part) {
             // The face picker's first face of its first page: the face and its words.
             if (engine::GameObject* face = engine::Templates::instantiate("face_Ani/face_hh_1", &part)) {
                 face->transform().setLocalPosition({0, 0, 0});
                 face->transform().setLocalScale({0.5f, 0.5f, 1});
             }
             if (engine::GameObject* label = part.findChild("Label"))
                 if (auto* text = label->getComponent<gui::UILabel>())
                     text->setText(core::LanguageUtil::Get("Face_Desc_hh_1"));
         }},
        {"panels/title/PlayerName",
         [](engine::GameObject& part) {
             // The name plate of a player of the sample guild at VIP level 3, as the friends
             // list shows it.
             module_define::PBRoleDisplay role = sampleRoleAt(1);
             role.set_vip_lvl(3);
             if (auto* plate = part.getComponent<features::social::PlayerNameInfo>())
                 plate->setData(&role, -5, 15, 3, false);
         }},
    };
    return fills;
}

}  // namespace client::gallery_samples
