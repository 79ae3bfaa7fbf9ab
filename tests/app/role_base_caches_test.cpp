// The caches the role base fills at login, each in its owner's module, installed as the client
// installs them: the music scores, the seven-day event, the tasks, the pets, the chat faces and
// mini chat, the story and guide records, the equipment team, the user switches and the fashion
// countdown; logout drops them again. Also the player state's table lookups and the stamina
// refill offer.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "app/player_energy_data.h"
#include "app/role_base_install.h"
#include "app_fixture.h"
#include "assets/switch_mnager.h"
#include "config/db_configs.pb.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/subscription.h"
#include "features/activities/seven_day_info.h"
#include "features/charge/player_energy_install.h"
#include "features/chat/chat_face_config.h"
#include "features/chat/chat_mini_manager.h"
#include "features/chat/chat_role_base.h"
#include "features/equipment/equip_team.h"
#include "features/growth/qinpu_data.h"
#include "app/hero_data/hero_config.h"
#include "features/items/item_handlers.h"
#include "features/items/pack_data.h"
#include "features/tasks/task_icon.h"
#include "features/tasks/task_list.h"
#include "app/fashion_data/fashion_manager.h"
#include "core/time_util.h"
#include "core/qm_time.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "features/wardrobe/pets.h"
#include "features/guide/guide_config.h"
#include "features/guide/guide_records.h"
#include "net/net_services.h"
#include "protocol/module_shop.pb.h"
#include "tests/ui/framework/framework_config.h"

namespace apptest {
namespace {

using module_task::PBTaskInfo;

// The role base's dress expires 900 s from the first time this is asked.
int kDressDeadline() {
    // Computed once and kept, because the role base and the later expectation must agree to the
    // second. The clock gives milliseconds: 1700000000500 / 1000 + 900 is 1700000900.
    static const int deadline = static_cast<int>(core::TimeUtil::getUTCTimeNow() / 1000) + 900;
    return deadline;
}

// Drops what a login or a table load leaves in the singletons and shared slots, so that a test
// begins without them. A new cache that outlives a test belongs in this list too.
void dropCaches() {
    features::growth::QinpuData::clearInstance();
    features::activities::SevenDayInfo::clearInstance();
    features::tasks::CachedTaskData::clearInstance();
    features::wardrobe::playerPets().reset();
    features::equipment::setCurrentEquipTeam(nullptr);
    features::chat::ChatMiniManager::Destroy();
    features::items::PackData::clearInstance();
    // The countdown is stopped before the object holding its timer is destroyed below.
    app::fashion_data::FashionManager::StopCountDown();
    // The fashion timer's holder object belongs to this test; later tests make their own.
    if (engine::GameObject* holder = engine::GameObject::find(core::QMTime::kHolderName))
        engine::destroyNow(holder);
    features::guide::GuideManager::clearInstance();
    features::guide::StoryManager::clearInstance();
    assets::SwitchMnager::clearInstance();
    app::PlayerEnergyData::clearInstance();
    // Puts back the replaceable functions of the stamina offer, which a test may have pointed at
    // its own local variables.
    app::resetPlayerEnergyServices();
}

// Row cannot be deduced and is named at the call; the type of the filling lambda is deduced. The
// filled row is then added to the builder under the given table.
template <typename Row, typename Fill>
void addRow(config::ConfigPackageBuilder& builder, config::ConfigFile table, Fill fill) {
    Row row;
    fill(row);
    builder.add(table, row);
}

// A small configuration package with the rows these caches read, and their loaders.
class TablesTest : public AppTest {
protected:
    // The order matters: first the rows are collected in the builder, then the package is loaded,
    // then the loaders are registered, and last the caches made on the way are dropped.
    TablesTest() {
        using config::ConfigFile;
        config::ConfigPackageBuilder& rows = package.builder;
        addRow<db_configs::chat_face_config>(rows, ConfigFile::chat_face_config, [](auto& r) {
            r.set_faceitemid(1);
            r.set_faceprefabname("faces/smile");
        });
        // Valid for levels 1 and 2, so a level 1 role that has already triggered it still has it
        // pending.
        addRow<db_configs::DBGuideTrigger>(rows, ConfigFile::guide_config, [](auto& r) {
            r.set_guideid(1);
            r.set_minlevel(1);
            r.set_maxlevel(2);
        });
        addRow<db_configs::DBGuideTrigger>(rows, ConfigFile::guide_config, [](auto& r) {
            r.set_guideid(2);  // forces the stage picker at game entry
            r.set_minlevel(1);
            r.set_maxlevel(20);
            r.set_forcetopanel(1);
            r.set_forcetoparam("10101");
        });
        // Heroes 1001 to 1004 use their own id as resource id. The lead 300001 gets 3100 instead,
        // so a test can tell whether the table was read or the id was passed through.
        for (auto [hero, res] : {std::pair{1001, 1001}, {1002, 1002}, {1003, 1003},
                                 {1004, 1004}, {300001, 3100}}) {
            addRow<db_configs::hero_config>(rows, ConfigFile::hero_config, [&](auto& r) {
                r.set_heroid(hero);
                r.set_resid(res);
            });
        }
        // Resource 5100 belongs to no hero row, so seeing it proves that the fashion was chosen.
        addRow<db_configs::fashion_config>(rows, ConfigFile::fashion_config, [](auto& r) {
            r.set_fashionid(1);
            r.set_resid(5100);
        });
        // Tiers above 2 have no row, which gives the badge lookup a case where it finds nothing.
        for (int tier : {1, 2}) {
            addRow<db_configs::vip_config>(rows, ConfigFile::vip_config, [&](auto& r) {
                r.set_id(tier);
                r.set_pic("icons/vip_" + std::to_string(tier));
            });
        }
        package.load(world);
        config::ProtoManager& protos = config::ProtoManager::Instance();
        protos.setProto(std::make_shared<app::hero_data::HeroConfig>(), true);
        protos.setProto(std::make_shared<features::chat::ChatFaceConfig>(), true);
        protos.setProto(std::make_shared<features::guide::GuideConfig>(), true);
        // Loading the tables can make caches; they go, the tables stay.
        dropCaches();
    }
    // A member, so the package lives as long as the fixture. It is built before the constructor
    // body that fills it.
    uitest::FrameworkConfig package;
};

// Adds the owners' installers and a full login reply to the tables. The installers run in the
// constructor, before a connection exists, so their handlers are in place when the role base
// arrives.
class RoleBaseCachesTest : public TablesTest {
protected:
    RoleBaseCachesTest() {
        app::installSessionHandlers();
        features::items::installItemHandlers();
        app::installAppSlots();
        features::growth::installQinpuData();
        features::activities::installSevenDayInfo();
        features::tasks::installTaskList();
        features::wardrobe::installPets();
        features::chat::installChatRoleBase();
        features::equipment::installEquipTeam();
        features::guide::installGuideRecords();
    }

    // Appends without looking for an existing id, which lets the login reply carry the same task
    // twice.
    static void addTask(module_task::PBRoleTaskList& list, int id, module_task::eTaskType type,
                        module_task::eTaskStatu status = module_task::TASK_ING) {
        PBTaskInfo* task = list.add_task_info();
        task->set_task_id(id);
        task->set_task_type(type);
        task->set_task_statu(status);
    }

    // Builds a login reply whose parts refer to each other by position: team to hero, equipment to
    // bag, jewel slot to jewel list, pet slot to pet list. When changing a position, change both
    // ends.
    module_core::PBMsgRoleBaseInfoRes roleBase() {
        module_core::PBMsgRoleBaseInfoRes res;
        res.set_rolename("Consort Lin");
        res.set_roleid(4242);
        res.set_erating_id(3001);
        res.mutable_numerical()->set_level(1);
        res.mutable_numerical()->set_fashion_id(1);
        res.set_is_show_vip_lvl(1);
        res.set_is_show_title(0);
        module_hero::PBMsgAllHeroInfo* heroes = res.mutable_all_hero_info();
        module_hero::PBHero* hero = heroes->mutable_hero_list()->add_hero();
        // The same pack position 1 is named by the team member below; this is how the member finds
        // its hero.
        hero->set_pack_pos(1);
        hero->mutable_base_info()->set_hero_id(1001);
        module_hero::PBHeroTeam* member = heroes->mutable_hero_team_list()->add_hero_team();
        member->set_team_pos(0);
        member->set_pack_pos(1);
        // The four pieces point to bag positions 11 to 14, which the bag further down fills.
        for (int index = 1; index <= 4; ++index) {
            module_hero::PBHeroPropsPos* equip = member->mutable_equip_list()->add_props_list();
            equip->set_props_index(index);
            equip->set_props_pos(10 + index);
        }
        member->mutable_jewel_list()->add_props_list()->set_props_pos(6);
        member->mutable_team_pet_info()->set_pet_pack_pos(3);
        module_props::PBPropsGrid2* jewel = heroes->mutable_jewel_list()->add_jewel();
        // Matches the jewel position worn by the team member.
        jewel->set_pos(6);
        // Bag: the four worn pieces at levels 5, 3, 8 and 4.
        int level[] = {5, 3, 8, 4};
        for (int index = 0; index < 4; ++index) {
            module_props::PBPropsGrid2* grid =
                res.mutable_props_pack()->mutable_player_pack_()->add_grid_list();
            // Counts from 0 here and from 1 above, so 11 + index meets 10 + index on the same four
            // positions.
            grid->set_pos(11 + index);
            grid->mutable_props()->mutable_props_info()->set_props_info_id(5000 + index);
            // The first parameter carries the piece's level; the lowest of the four, 3, is what
            // the resonance check must find.
            grid->mutable_props()->mutable_props_info()->set_props_param1(level[index]);
        }
        // Music scores: poem 7 twice (the first is kept) and poem 8.
        for (auto [poem, level] : {std::pair{7, 1}, {8, 0}, {7, 9}}) {
            module_guqin::PBPoem* p = res.mutable_guqin_info()->add_poems();
            p->set_poem_id(poem);
            // One paragraph per poem, with differing levels, so that the two entries for poem 7
            // can be told apart: 1 in the first, 9 in the second.
            p->add_paragraphs()->set_paragraph_level(level);
        }
        res.set_login_day(3);
        res.set_seven_remain_time(5000);
        res.set_seven_begin_time(100);
        res.set_seven_end_time(900);
        module_task::PBRoleTaskList* tasks = res.mutable_task_list();
        tasks->set_is_cover(0);  // the login's list is a full picture whatever it says
        addTask(*tasks, 1, module_task::DAILY_TASK);
        addTask(*tasks, 2, module_task::DAILY_TASK);
        addTask(*tasks, 3, module_task::COMMON_TASK);
        addTask(*tasks, 4, module_task::ACTIEVEMENT_2_TASK, module_task::TASK_END);
        addTask(*tasks, 5, module_task::ACTIEVEMENT_2_TASK);
        addTask(*tasks, 6, module_task::TUJIAN_ARCHIVE_TASK);
        addTask(*tasks, 7, module_task::GUIDE_TASK);
        addTask(*tasks, 8, module_task::ACTIEVEMENT_1_TASK);
        // Id 1 a second time, now complete. Together with the eight tasks above this makes nine
        // entries but eight tasks.
        addTask(*tasks, 1, module_task::DAILY_TASK, module_task::TASK_COMPLATE);
        res.mutable_government_salary()->set_is_get(1);
        module_pet::PBRolePetInfo* pets = res.mutable_pet_list();
        pets->set_choose_pet_pos(3);
        pets->add_pet_list()->mutable_hero()->set_pack_pos(3);
        pets->mutable_consume()->add_props_list()->set_props_num(25);
        res.mutable_chat_expression()->add_expression_list(1);
        // The table has a row for face 1 and none for 99, which must be logged and skipped without
        // losing the first.
        res.mutable_chat_expression()->add_expression_list(99);
        res.mutable_client_data()->add_guide_trigger(1);    // MaxLevel 2: still pending
        res.mutable_client_data()->add_guide_trigger(555);  // no such guide
        res.mutable_client_data()->mutable_story_record()->add_story_list(12);
        module_fashion::PBFashionInfo* dress = res.mutable_fashion()->add_fashion_info();
        dress->set_fashion_id(1);
        // 900 s from now: within the countdown's window.
        dress->set_deadline(kDressDeadline());
        dress->set_valid_time(3600);
        return res;
    }

    // The reply is queued on the server before the client connects, and the frames then run until
    // the role id is set. The reply must therefore carry a role id other than 0. The function
    // returns void because ASSERT_TRUE requires it.
    void loginWith(const module_core::PBMsgRoleBaseInfoRes& res) {
        server.awaitConnection().send(module_core::ID_ROLE_BASE_RES, res);
        connect();
        ASSERT_TRUE(updateUntil([] { return app::PlayerData::Instance().roleId != 0; }));
    }
};

TEST_F(RoleBaseCachesTest, TheRoleBaseFillsEveryOwnersCache) {
    loginWith(roleBase());

    const auto& poems = features::growth::QinpuData::Instance().poems();
    // An assertion rather than an expectation, since at(7) below would throw on a missing poem.
    ASSERT_EQ(poems.size(), 2u);
    EXPECT_EQ(poems.at(7).paragraphs(0).paragraph_level(), 1) << "the first poem 7 is kept";
    EXPECT_TRUE(log.contains("From server data has the same key : 7"));

    const features::activities::SevenDayInfo& seven =
        features::activities::SevenDayInfo::Instance();
    EXPECT_EQ((std::vector<int>{seven.CurDay, seven.leftTime, seven.beginTime, seven.endTime}),
              (std::vector<int>{3, 5000, 100, 900}));

    const features::tasks::CachedTaskData& tasks = features::tasks::CachedTaskData::Instance();
    // Task 8 is counted here although its type is ignored when the tasks are sorted into lists.
    EXPECT_EQ(tasks.size(), 8u);
    // Daily and common tasks share this list: 1 and 2 are daily, 3 is common.
    EXPECT_EQ(tasks.roleTasks(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(tasks.levelAwards(), std::vector<int>{5}) << "a finished level award is left out";
    EXPECT_EQ(tasks.archiveTasks(), std::vector<int>{6});
    EXPECT_EQ(tasks.sevenDayTasks(), std::vector<int>{7});
    EXPECT_EQ(tasks.GetTaskInfo(1)->task_statu(), module_task::TASK_COMPLATE)
        << "a repeated id takes only the later status";
    // Counts the daily tasks 1 and 2 once each, although id 1 was sent twice and ended up
    // complete.
    EXPECT_EQ(app::PlayerData::Instance().hasDailyTask, 2);
    // The first call returns the check and the second runs it.
    EXPECT_TRUE(features::tasks::TaskIcon::hasCompleteTask()())
        << "daily task 1 waits to be claimed";
    ASSERT_TRUE(tasks.governmentClassSalary.has_value());
    EXPECT_EQ(tasks.governmentClassSalary->is_get(), 1);
    EXPECT_TRUE(log.contains("Ignore current task type : ACTIEVEMENT_1_TASK"));

    const features::wardrobe::Pets* pets = features::wardrobe::playerPets().get();
    ASSERT_NE(pets, nullptr);
    EXPECT_EQ(pets->SelectIndex(), 3);
    EXPECT_NE(pets->getPetHero(3), nullptr);
    EXPECT_EQ(pets->PerCostXinji(), 25);
    // Asked by team slot, answered with the pet's pack position: slot 0 has the pet at 3, and slot
    // 1 has none, hence -1.
    EXPECT_EQ(pets->GetPetPackPos(0), 3);
    EXPECT_EQ(pets->GetPetPackPos(1), -1);

    // The cache holds the prefab name from the table, not the face id the server sent.
    EXPECT_EQ(app::PlayerData::Instance().chatFaces, std::vector<std::string>{"faces/smile"});
    EXPECT_TRUE(log.contains("can not find this chat_face_id : 99"));
    ASSERT_NE(features::chat::ChatMiniManager::Instance(), nullptr);
    EXPECT_TRUE(features::chat::ChatMiniManager::Instance()->IsVisible());

    const features::guide::GuideManager& guides = features::guide::GuideManager::Instance();
    // The unknown guide is dropped; the game-entry trigger the role base posts queues guide 2.
    EXPECT_EQ(guides.triggerRecord(), (std::vector<int>{1, 2}));
    // Guide 1 comes from the server's record and guide 2 from the entry trigger, so their order in
    // the queue shows which was handled first.
    ASSERT_EQ(guides.triggerList().size(), 2u);
    EXPECT_EQ(guides.triggerList()[0]->guideId, 1);
    EXPECT_TRUE(app::PlayerData::Instance().clientData->has_guide_record())
        << "an empty guide record is stored into the client data";
    EXPECT_EQ(features::guide::StoryManager::Instance().storyRecord().story_list_size(), 1);
    // The request travels over the connection, so the server may see it a little later; the test
    // waits for the frame instead of checking at once.
    EXPECT_TRUE(server.waitUntil([&] {
        for (const auto& frame : server.frames())
            if (frame.id == module_shop::ID_CARDS_SHOP_REQ) return true;
        return false;
    })) << "the guide asks for the card-draw information";

    const features::equipment::EquipTeam* team = features::equipment::currentEquipTeam();
    ASSERT_NE(team, nullptr);
    // Bag position 13 is worn by the member in team slot 0; 99 is worn by nobody and gives -1.
    EXPECT_EQ(team->getEquipTeamPosAtPackPos(13), 0);
    EXPECT_EQ(team->getEquipTeamPosAtPackPos(99), -1);
    EXPECT_EQ(team->getJewelTeamPosAtPackPos(6), 0);
    EXPECT_EQ(team->getAlreadyEquipedNum(), 4);
    // The four worn pieces have levels 5, 3, 8 and 4, and the set counts as its weakest piece.
    EXPECT_EQ(team->equipResonateInput(0), 3) << "the lowest level of the full set";
    EXPECT_EQ(team->equipResonateInput(1), 0) << "other slots have no set";
    EXPECT_EQ(team->resonateLevels().size(), 6u) << "the login check records every slot";
    // A single jewel is worn, which is not enough to raise any of the six slots above 0.
    EXPECT_EQ(team->jewelResonateLevels(), (std::vector<int>{0, 0, 0, 0, 0, 0}));

    EXPECT_TRUE(assets::SwitchMnager::Instance().IsShowVIP());
    EXPECT_FALSE(assets::SwitchMnager::Instance().IsShowTitle());
    // Asserted first because the next lines read through the optional.
    ASSERT_TRUE(app::fashion_data::FashionManager::CountDown().has_value());
    EXPECT_EQ(app::fashion_data::FashionManager::CountDown()->id, 1);
    EXPECT_EQ(app::fashion_data::FashionManager::CountDown()->time, kDressDeadline());

    // Logout drops or clears each of them.
    app::PlayerData::Instance().ClearData();
    // isInstance() asks without creating anything; Instance() could make a new cache and hide that
    // the old one was dropped.
    EXPECT_FALSE(features::growth::QinpuData::isInstance());
    EXPECT_FALSE(features::activities::SevenDayInfo::isInstance());
    EXPECT_FALSE(features::tasks::CachedTaskData::isInstance());
    EXPECT_EQ(features::wardrobe::playerPets(), nullptr);
    EXPECT_EQ(features::equipment::currentEquipTeam(), nullptr);
    EXPECT_FALSE(features::guide::StoryManager::isInstance());
    EXPECT_FALSE(app::fashion_data::FashionManager::CountDown().has_value());
    // The mini chat differs from the other caches: its manager survives logout, hidden because
    // "chat_init" is held again. It has to be released before the chat can show.
    EXPECT_FALSE(features::chat::ChatMiniManager::Instance()->IsVisible());
    EXPECT_TRUE(features::chat::ChatMiniManager::Instance()->isHeld("chat_init"));
}

// A task notice after login merges its tasks, writes the seven-day values and refreshes the task
// list before the task badge.
TEST_F(RoleBaseCachesTest, ATaskNoticeMergesAndRefreshesTheListThenTheBadge) {
    std::vector<int32_t> posted;
    // Declared after the list the callbacks write to, so it is destroyed first and no callback can
    // reach a dead vector.
    engine::Subscriptions subs;
    // Subscribed before connecting; the messages posted during login would be missed otherwise.
    for (int32_t id : {core::MsgID::TASK_LIST_REFRESH, core::MsgID::MONTH_CARD_REFRESH,
                       core::MsgID::TASK_ICON_REFRESH, core::MsgID::COLLECT_CARD_REFRESH}) {
        subs += core::MsgManager::Instance().subscribe(
            id, [&posted](int32_t msg, const core::BundlePtr&) { posted.push_back(msg); });
    }
    module_core::PBMsgRoleBaseInfoRes res = roleBase();
    // Leaves a single unfinished task, so the completed one seen at the end can have come from
    // nothing but the notice.
    res.mutable_task_list()->clear_task_info();
    addTask(*res.mutable_task_list(), 3, module_task::COMMON_TASK);
    module_task::PBMsgTaskInfoNotify notice;
    addTask(*notice.mutable_task_list(), 3, module_task::COMMON_TASK, module_task::TASK_COMPLATE);
    notice.set_login_day(4);
    // Touching the month card makes it present even though it is empty, and its presence is what
    // brings MONTH_CARD_REFRESH.
    notice.mutable_month_card();
    // Sent in this order so that the notice finds the cache filled: it has to merge into task 3,
    // not add it.
    server.awaitConnection()
        .send(module_core::ID_ROLE_BASE_RES, res)
        .send(module_task::ID_TASK_INFO_NOTIFY, notice);
    connect();
    // COLLECT_CARD_REFRESH is the last message of the expected sequence, so once it has arrived
    // the others have been posted.
    ASSERT_TRUE(updateUntil([&] {
        return std::count(posted.begin(), posted.end(), core::MsgID::COLLECT_CARD_REFRESH) > 0;
    }));
    EXPECT_EQ(features::tasks::CachedTaskData::Instance().GetTaskInfo(3)->task_statu(),
              module_task::TASK_COMPLATE);
    EXPECT_TRUE(features::tasks::TaskIcon::hasCompleteTask()());
    EXPECT_EQ(features::activities::SevenDayInfo::Instance().CurDay, 4);
    EXPECT_EQ(features::activities::SevenDayInfo::Instance().leftTime, 5000)
        << "a field the notice leaves out keeps the role base's value";
    // The role base's own badge refresh comes first.
    EXPECT_EQ(posted, (std::vector<int32_t>{core::MsgID::TASK_ICON_REFRESH,
                                            core::MsgID::TASK_LIST_REFRESH,
                                            core::MsgID::MONTH_CARD_REFRESH,
                                            core::MsgID::TASK_ICON_REFRESH,
                                            core::MsgID::COLLECT_CARD_REFRESH}));
}

TEST_F(RoleBaseCachesTest, LaterTaskListsMergeAndMissingPartsFallBack) {
    module_task::PBRoleTaskList login;
    // Marks the list as the full picture; the update below leaves the flag unset and is therefore
    // merged.
    login.set_is_cover(1);
    addTask(login, 1, module_task::DAILY_TASK);
    features::tasks::CachedTaskData& tasks = features::tasks::CachedTaskData::Instance();
    tasks.RefreshRoleTaskList(&login);

    module_task::PBRoleTaskList update;
    addTask(update, 1, module_task::COMMON_TASK, module_task::TASK_COMPLATE);
    // The progress is taken over and the needed amount is not: 4 arrives, while need_value stays
    // at the 0 of the first list.
    update.mutable_task_info(0)->set_cur_value(4);
    update.mutable_task_info(0)->set_need_value(99);
    // The same type and status that the full list at login leaves out of the level awards; a merge
    // does file it.
    addTask(update, 4, module_task::ACTIEVEMENT_2_TASK, module_task::TASK_END);
    tasks.RefreshRoleTaskList(&update);
    const PBTaskInfo* first = tasks.GetTaskInfo(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->task_statu(), module_task::TASK_COMPLATE);
    EXPECT_EQ(first->cur_value(), 4);
    EXPECT_EQ(first->need_value(), 0) << "the need stays as first received";
    EXPECT_EQ(tasks.levelAwards(), std::vector<int>{4}) << "a merge files level awards whatever "
                                                           "their status";
    // A null list stands for a message without a task part, and both tasks must survive it.
    tasks.RefreshRoleTaskList(nullptr);
    EXPECT_EQ(tasks.size(), 2u) << "no list changes nothing";
    EXPECT_EQ(tasks.GetTaskInfo(77), nullptr);
    EXPECT_TRUE(log.contains("Can not find the task id : 77"));

    // A role base with no pet part at all: nothing is selected, which is -1, and the feeding cost
    // falls back to its default.
    module_core::PBMsgRoleBaseInfoRes bare;
    features::wardrobe::Pets pets(bare);
    EXPECT_EQ(pets.SelectIndex(), -1);
    EXPECT_EQ(pets.PerCostXinji(), features::wardrobe::Pets::kDefaultFeedCost);

    // A missing music part gives an empty score list.
    features::growth::QinpuData::Instance().SetGuqinData(nullptr);
    EXPECT_TRUE(features::growth::QinpuData::Instance().poems().empty());

    std::vector<module_fashion::PBFashionInfo> owned(2);
    owned[0].set_fashion_id(19001);  // permanent
    owned[1].set_fashion_id(5);
    owned[1].set_valid_time(60);
    // Deadlines are in seconds and the clock in milliseconds, hence the division before the minute
    // is added.
    const int inAMinute = static_cast<int>(core::TimeUtil::getUTCTimeNow() / 1000) + 60;
    owned[1].set_deadline(inAMinute);
    // Three calls that must start nothing: a dress without a time limit, fashion id 0, and no list
    // of owned dresses.
    app::fashion_data::FashionManager::CreateFashionTime(19001, &owned);
    app::fashion_data::FashionManager::CreateFashionTime(0, &owned);
    app::fashion_data::FashionManager::CreateFashionTime(5, nullptr);
    EXPECT_FALSE(app::fashion_data::FashionManager::CountDown().has_value());
    app::fashion_data::FashionManager::CreateFashionTime(5, &owned);
    ASSERT_TRUE(app::fashion_data::FashionManager::CountDown().has_value());
    EXPECT_EQ(app::fashion_data::FashionManager::CountDown()->time, inAMinute);
}

TEST(ChatMiniTest, ShowsOnlyWhileNoKeyIsHeld) {
    features::chat::ChatMiniManager mini;
    // Releasing a key that was never held is allowed, and with nothing held the chat becomes
    // visible.
    mini.ShowChatMini("chat_init");
    EXPECT_TRUE(mini.IsVisible());
    // Two callers hide it independently. Each key must be released by name, so one panel closing
    // cannot show the chat while another is still open.
    mini.CloseChatMini("Share");
    mini.CloseChatMini("Bag");
    EXPECT_FALSE(mini.IsVisible());
    mini.ShowChatMini("Share");
    EXPECT_FALSE(mini.IsVisible()) << "Bag still holds it";
    mini.ShowChatMini("Bag");
    EXPECT_TRUE(mini.IsVisible());
    mini.CloseChatMini("Bag");
    // Clear forgets the held keys but also hides the chat, so having no key held does not by
    // itself mean visible.
    mini.Clear();
    EXPECT_FALSE(mini.IsVisible());
    EXPECT_FALSE(mini.isHeld("Bag"));
}

TEST_F(TablesTest, PlayerStateLooksUpBadgesResourcesAndPhotos) {
    using app::PlayerData;
    // The VIP value is first turned into a tier and the tier looked up in the table: 0 gives tier
    // 1 and 7 gives tier 2.
    EXPECT_EQ(PlayerData::getVipIconName(0), "icons/vip_1");
    EXPECT_EQ(PlayerData::getVipIconName(7), "icons/vip_2");
    EXPECT_EQ(PlayerData::getVipIconName(61), std::nullopt) << "tier 10 has no row";

    EXPECT_EQ(PlayerData::getTargetResId(300001, 1), 5100) << "a lead wears the fashion";
    EXPECT_EQ(PlayerData::getTargetResId(300001, 77), 3100) << "no fashion row";
    EXPECT_EQ(PlayerData::getTargetResId(1002, 1), 1002) << "not a lead: the fashion is ignored";
    EXPECT_EQ(PlayerData::getTargetResId(300002, 1), -1) << "no hero row";
    // The optional third argument is a face, which is itself looked up as a hero. It goes before
    // the fashion when it differs from the hero and has a row.
    EXPECT_EQ(PlayerData::getTargetResId(1001, 1, 1003), 1003) << "a differing face wins";
    EXPECT_EQ(PlayerData::getTargetResId(1001, 1, 1001), 5100) << "the same face: the fashion";
    // Face 5 has no hero row and fashion 77 no fashion row, so what remains is the hero's own
    // resource.
    EXPECT_EQ(PlayerData::getTargetResId(1002, 77, 5), 1002) << "no face, no fashion row";
    // The hero's row is required first: without it the result is -1, even though face 1003 has
    // one.
    EXPECT_EQ(PlayerData::getTargetResId(9, 1, 1003), -1);

    PlayerData& p = PlayerData::Instance();
    EXPECT_EQ(p.getPlayerResId(), PlayerData::kDefaultResId) << "no team yet";
    // With no team there is no lead to look up, yet a known fashion still decides the resource; an
    // unknown one leads back to the default.
    p.fashionId = 1;
    EXPECT_EQ(p.getPlayerResId(), 5100);
    p.fashionId = 77;
    EXPECT_EQ(p.getPlayerResId(), PlayerData::kDefaultResId);
    module_hero::PBHero lead;
    lead.set_pack_pos(1);
    lead.mutable_base_info()->set_hero_id(1004);
    p.heroPackage[1] = lead;
    // The same hero in a second slot, so counting by hero id must give 2. The lead is found by the
    // team's pack position, not by the hero id.
    p.heroPackage[2] = lead;
    module_hero::PBHeroTeamList team;
    team.add_hero_team()->set_pack_pos(1);
    team.mutable_hero_team(0)->set_team_pos(0);
    p.heroTeam = std::make_unique<app::hero_data::HeroTeam>(team);
    // No fashion worn, so the lead's own resource shows.
    p.fashionId = 0;
    EXPECT_EQ(p.getPlayerResId(), 1004);
    EXPECT_EQ(p.GetMainHero()->base_info().hero_id(), 1004);
    EXPECT_EQ(p.getHeroNumByHeroId(1004), 2);

    p.roleId = 4242;
    p.Face_Version = 3;
    // The photo names join server id, role id and face version, here 3001, 4242 and 3. The
    // combined name leaves out the version.
    platform::PlatFormInterface::Instance().setServerId(3001);
    EXPECT_EQ(p.getPhotoName(), "photo/3001_4242_3.png");
    EXPECT_EQ(p.getPhotoCombineName(), "3001_4242");
    EXPECT_EQ(p.getPathById(), std::nullopt) << "the text table lacks PhotoUrl";
    // The old text table is dropped before a new one is read. The pattern's places {0}, {1} and
    // {2} take server id, role id and face version.
    core::LanguageUtil::clearInstance();
    core::LanguageUtil::Init("PhotoUrl = https://photos.example/{0}/{1}/{2}.png\n");
    EXPECT_EQ(p.getPathById(), "https://photos.example/3001/4242/3.png");
    EXPECT_FALSE(p.checkSelfPhoto()) << "portraits not allowed";
    p.isPhotoDataOpen = true;
    EXPECT_TRUE(p.checkSelfPhoto());
    // With portraits allowed, an argument of 4 is still refused; the call without an argument is
    // the one that passes.
    EXPECT_FALSE(p.checkSelfPhoto(4));
}

TEST_F(TablesTest, TheStaminaOfferPrefersAnItemOnlyWhenAskedTo) {
    features::charge::installPlayerEnergySlots();
    google::protobuf::RepeatedPtrField<module_props::PBPropsGrid2> grids;
    module_props::PBPropsGrid2* small = grids.Add();
    // One stamina item at bag position 9. Using it is requested by this position, not by the item
    // id, so 9 is the number to follow through the test.
    small->set_pos(9);
    small->mutable_props()->mutable_props_info()->set_props_info_id(20601);
    small->mutable_props()->mutable_props_info()->set_props_num(1);
    features::items::PackData::Instance().InitPackData(&grids);
    ASSERT_EQ(app::playerEnergyServices().bagPosOf(20601), 9);
    // The other stamina item is not in the bag, which is reported as an empty optional rather than
    // as a position.
    EXPECT_EQ(app::playerEnergyServices().bagPosOf(20602), std::nullopt);

    std::vector<std::string> sent;
    // The sending functions are replaced by recorders, so the test sees what would be asked for
    // and in which order. They hold references to local variables and are valid only while this
    // test runs.
    app::playerEnergyServices().itemUseInfo = [&](int pos) {
        sent.push_back("2096 " + std::to_string(pos));
    };
    app::playerEnergyServices().buyEnergyInfo = [&] { sent.push_back("1075"); };
    std::vector<net::AlertRequest> shown;
    // Keeps the dialogs instead of showing them, so the test can press OK itself.
    net::netServices().showAlert = [&](net::AlertRequest request) { shown.push_back(request); };

    // With false the item in the bag is passed over and the purchase information is requested at
    // once, without a dialog.
    app::PlayerEnergyData::Instance().showAddEnergy(false);
    EXPECT_EQ(sent, std::vector<std::string>{"1075"});
    EXPECT_TRUE(shown.empty());

    app::PlayerEnergyData::Instance().showAddEnergy(true);
    // The size is asserted before the first dialog is read. So far the offer has only asked;
    // nothing more has been sent.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].content, "Use_Item_Energy");
    EXPECT_TRUE(shown[0].containsCancel);
    EXPECT_TRUE(shown[0].focusOK);
    EXPECT_EQ(shown[0].mode, net::AlertMode::None);
    // Pressing OK is what sends the request, with the item's bag position 9.
    shown[0].onOK();
    EXPECT_EQ(sent, (std::vector<std::string>{"1075", "2096 9"}));

    // Empties the bag, so the same call with true now finds no item and must go to the purchase,
    // again without a dialog.
    features::items::PackData::clearInstance();
    app::installAppSlots();  // a server error's "stamina is short" reaches the same offer
    net::netServices().showAddEnergy(true);
    EXPECT_EQ(sent, (std::vector<std::string>{"1075", "2096 9", "1075"}))
        << "no stamina item: the purchase at once";
}

}  // namespace
}  // namespace apptest
