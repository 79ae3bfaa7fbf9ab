// The console's built-in commands: screens with their parameters, local messages and copies,
// the fabricated records, the configuration reports and the refused paths.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "battle/logic/battle_log.h"
#include "battle/logic/battle_random.h"
#include "battle/logic/fight_manager.h"
#include "battle/logic/report_provider.h"
#include "battle/logic/skill_mgr.h"
#include "config/config_loaders.h"
#include "config/proto_manager.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "debug/debug_console.h"
#include "debug/fabricated.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/world.h"
#include "config/db_configs.pb.h"
#include "features/chat/broadcast_config.h"
#include "engine/resources.h"
#include "features/activities/active_display.h"
#include "features/heroes/hero_sort_popup.h"
#include "features/tasks/task_list.h"
#include "protocol/module_battle.pb.h"
#include "protocol/module_task.pb.h"
#include "testing/client/client_fixture.h"
#include "ui/framework/panel_manager.h"

namespace {

// One request to open a screen, as the fixture's sink received it. `change` holds the flag the
// command passed, which is true for "guildpanel" and false for the other screens in the first
// test. `bundle` may be null, so tests assert it before dereferencing.
struct Shown {
    bool change = false;
    std::string path;
    core::BundlePtr bundle;
};

// Runs console commands without any real panels: screen requests go into `shown` and log texts
// into `lines`, and the tests read both. The sink and the log listener live outside the fixture
// and capture `this`, so the destructor has to detach both.
class ConsoleCommands : public ::testing::Test {
protected:
    ConsoleCommands() {
        engine::resetAllServices();
        engine::Log::setConsoleOutput(false);
        // `screenSink()` returns a reference to a shared hook, so this assignment replaces it for
        // the whole process until the destructor sets it back to null.
        debug::DebugCommands::screenSink() = [this](bool change, const std::string& path, core::BundlePtr bundle) {
            shown.push_back({change, path, std::move(bundle)});
        };
        // Only the text is kept, so `logged` cannot tell an error from an ordinary line. The
        // returned id is needed to remove the listener later.
        m_listener = engine::Log::addListener([this](const engine::LogLine& line) { lines.push_back(line.text); });
        commands = engine::GameObject::create("Console")->addComponent<debug::DebugCommands>();
    }
    ~ConsoleCommands() override {
        // The destructor body runs before the members are destroyed, so both hooks are gone while
        // `lines` and `shown` still exist.
        engine::Log::removeListener(m_listener);
        debug::DebugCommands::screenSink() = nullptr;
        // The task cache is a singleton that the daily task test fills; emptying it keeps those
        // tasks out of later tests.
        features::tasks::CachedTaskData::Instance().ClearAll();
        engine::resetAllServices();
    }

    // Runs a typed line's command as the console does: the first word and the rest as arguments.
    bool run(const std::string& line) {
        // Splitting keeps empty words: "awardId " becomes "awardId" and "", which is a command
        // with one empty argument. The line must yield at least one word, because `front()` on an
        // empty vector is undefined.
        std::vector<std::string> words = debug::DebugUI::splitWords(line);
        const std::string name = words.front();
        words.erase(words.begin());
        // True means that a command with this name and argument count exists, even if it then
        // failed on its arguments. False means that no such command was found.
        return commands->executeCommand(name, words);
    }
    // Looks for a substring in everything logged since `lines` was last cleared, so a test that
    // repeats a command clears first to avoid matching older output. A miss prints all collected
    // lines to stderr, also when the caller expected the miss.
    bool logged(const std::string& text) const {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        for (const auto& l : lines) std::fprintf(stderr, "  logged: %s\n", l.c_str());
        return false;
    }
    // The messages posted while `fn` runs, of the ids watched.
    std::vector<int32_t> posted(const std::vector<int32_t>& ids, const std::function<void()>& fn) {
        std::vector<int32_t> got;
        // The handlers write into `got` by reference. Declared after it, `subs` is destroyed
        // first. No frame is stepped here, so only messages delivered before `fn` returns are
        // counted.
        engine::Subscriptions subs;
        for (int32_t id : ids)
            subs += core::MsgManager::Instance().subscribe(id, [&got](int32_t msg, const core::BundlePtr&) {
                got.push_back(msg);
            }, nullptr, "commands test");
        fn();
        return got;
    }

    engine::World world;
    // A plain pointer to the component on the "Console" object; the fixture does not delete it.
    debug::DebugCommands* commands = nullptr;
    std::vector<Shown> shown;
    std::vector<std::string> lines;

private:
    int m_listener = 0;
};

TEST_F(ConsoleCommands, ScreensOpenWithTheirParameters) {
    using Check = std::function<void(const core::Bundle&)>;
    // One row for each typed line. A null check means that only the flag and the path are
    // compared, and the bundle may then be missing. In the first row "x" is no number, yet
    // goldstorage opens with index 0, whereas "gainProp x" in a later test opens nothing.
    const struct {
        const char* line;
        bool change;
        const char* path;
        Check check;
    } cases[] = {
        {"goldstorage x", false, "panels/palace/PalaceGoldStoragePopup",
         [](const core::Bundle& b) { EXPECT_EQ(b.getValue<int32_t>("index"), 0); }},
        {"weartoken 2 3", false, "panels/EquipChangePopup",
         [](const core::Bundle& b) {
             EXPECT_EQ(b.getValue<int32_t>("heroPos"), 2);
             EXPECT_EQ(b.getValue<int32_t>("index"), 3);
             EXPECT_EQ(b.getValue<int>("type"), 2);
         }},
        {"itemcollect 40010 9", false, "panels/ItemCollectPopup",
         [](const core::Bundle& b) {
             EXPECT_EQ(b.getValue<int32_t>("item_id"), 40010);
             EXPECT_EQ(b.getValue<int32_t>("max"), 9);
         }},
        {"gainProp 0", false, "panels/GainPropPopup",
         [](const core::Bundle& b) {
             // A count of zero still opens the popup, with an empty list.
             EXPECT_TRUE(b.getValue<std::vector<module_props::PBPropsInfo>>("props").empty());
         }},
        {"gainProp 3", false, "panels/GainPropPopup",
         [](const core::Bundle& b) {
             const auto props = b.getValue<std::vector<module_props::PBPropsInfo>>("props");
             ASSERT_EQ(props.size(), 3u);
             for (const auto& p : props) {
                 EXPECT_EQ(p.props_id(), 114021);
                 EXPECT_EQ(p.props_info_id(), 11402);
                 EXPECT_EQ(p.props_type(), 5);
                 // The amount is drawn at random, so only its range of 1 to 99 can be checked,
                 // while the ids and the type above are the same for each prop.
                 EXPECT_GE(p.props_num(), 1);
                 EXPECT_LT(p.props_num(), 100);
             }
         }},
        {"battlesweep 0", false, "panels/BattleSweepResultPopup",
         [](const core::Bundle& b) {
             // The battle id does not come from the argument: it is 2011 here with a count of 0,
             // and "battlewin", which takes no argument, has the same id.
             EXPECT_EQ(b.getValue<int32_t>("battle_id"), 2011);
             EXPECT_TRUE(b.getValue<std::vector<std::shared_ptr<module_battle::PBBattleDrop>>>("drops").empty());
         }},
        {"battlesweep 2", false, "panels/BattleSweepResultPopup",
         [](const core::Bundle& b) {
             const auto drops = b.getValue<std::vector<std::shared_ptr<module_battle::PBBattleDrop>>>("drops");
             ASSERT_EQ(drops.size(), 2u);
             EXPECT_EQ(drops[0]->drop_list().props_list_size(), 12);
         }},
        {"battlewin", false, "panels/BattleWinPopup",
         [](const core::Bundle& b) {
             const auto drop = b.getValue<std::shared_ptr<module_battle::PBMsgPassBattleDrop>>("drop");
             ASSERT_TRUE(drop);
             EXPECT_EQ(drop->battle_id(), 2011);
             EXPECT_EQ(drop->star(), 3);
         }},
        {"newstage", false, "panels/StageUnlockPopup",
         [](const core::Bundle& b) { EXPECT_FALSE(b.getValue<bool>("star_award")); }},
        {"onJewel", false, "panels/JewelResonatePopup",
         [](const core::Bundle& b) { EXPECT_EQ(b.getValue<int32_t>("teamPos"), 1); }},
        {"sorttest 4", false, "panels/HeroSortPopup",
         [](const core::Bundle& b) {
             EXPECT_EQ(b.getValue<app::hero_data::HeroSortType>("sort_by"),
                       app::hero_data::HeroSortType::Level);
             EXPECT_EQ(b.getValue<app::hero_data::HeroSortOrder>("sort_order"),
                       app::hero_data::HeroSortOrder::Decrease);
         }},
        {"guild", false, "panels/guild/GuildSeekPopup", nullptr},  // not in a guild
        {"guildpanel", true, "panels/guild/GuildPanel", nullptr},
        {"mail", false, "panels/MailPopup", nullptr},
        {"service", false, "panels/EServicePopup", nullptr},
    };
    for (const auto& c : cases) {
        // Clearing first makes `shown[0]` the request of this row, and the size check then catches
        // a command that opens no screen or more than one.
        shown.clear();
        ASSERT_TRUE(run(c.line)) << c.line;
        ASSERT_EQ(shown.size(), 1u) << c.line;
        EXPECT_EQ(shown[0].change, c.change) << c.line;
        EXPECT_EQ(shown[0].path, c.path) << c.line;
        if (c.check) {
            ASSERT_TRUE(shown[0].bundle) << c.line;
            // The expectations inside the lambdas do not name the command, so the trace adds the
            // typed line to their failures. An ASSERT failing inside a lambda leaves only that
            // lambda, and the loop goes on with the next row.
            SCOPED_TRACE(c.line);
            c.check(*shown[0].bundle);
        }
    }
    // The sort screen's callback names what was chosen.
    run("sorttest 4");
    // `shown` still holds the request of the last row, so the new one is taken from the back. The
    // delegate is a shared pointer to a callable, hence the dereference before the call.
    auto onSort =
        shown.back()
            .bundle->getValue<std::shared_ptr<features::heroes::HeroSortPopup::HeroSortDelegate>>(
                "on_sort");
    (*onSort)(app::hero_data::HeroSortType::Attack, app::hero_data::HeroSortOrder::Increase);
    // The choice differs from the Level and Decrease the screen was opened with, so this text can
    // only come from the values handed to the callback.
    EXPECT_TRUE(logged("Attack, Increase"));
}

TEST_F(ConsoleCommands, TheActivityDisplayLoadsItsCardsThenOpensTheBoard) {
    // The card text has to be registered before the command runs, because the command loads it
    // from this path.
    engine::Resources::registerText(
        features::activities::ActiveDisplayLoader::kLocalPath,
        "<activedisplay><activeitem><activeId>8</activeId></activeitem></activedisplay>");
    ASSERT_TRUE(run("activedisplay"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].path, features::activities::ActiveDisplayPopup::kPath);
    ASSERT_TRUE(shown[0].bundle);
    auto data =
        shown[0].bundle->getValue<features::activities::ActiveDisplayDataPtr>("activeDisplayData");
    ASSERT_TRUE(data);
    // The local cards are keyed by their `activeId`, which is 8 in the text above.
    EXPECT_EQ(data->itemsFromLocal.count(8), 1u);
    // Without packaged cards the board does not open.
    shown.clear();
    // Registering the same path again replaces the earlier text. The command still returns true
    // below, although it opens nothing.
    engine::Resources::registerText(features::activities::ActiveDisplayLoader::kLocalPath,
                                    "<activedisplay/>");
    ASSERT_TRUE(run("activedisplay"));
    EXPECT_TRUE(shown.empty());
}

TEST_F(ConsoleCommands, AnArgumentThatDoesNotParseStopsTheCommand) {
    // The cases cover a word, a fraction where a whole number is needed, a bad second argument
    // after a good first one, an empty argument left by a trailing space, and a negative number
    // for an unsigned parameter.
    for (const char* line : {"gainProp x", "battlesweep 1.5", "weartoken 2 y", "itemcollect a 1", "awardId ",
                             "gc -1", "fightspeed 1 x"}) {
        shown.clear();
        EXPECT_TRUE(run(line)) << line;  // the command owns the key: nothing goes to the server
        EXPECT_TRUE(shown.empty()) << line;
    }
    // Without its one (ignored) argument the charge command has no key.
    EXPECT_FALSE(run("charge"));
    // The argument count is part of a command's key, so the bare name matches nothing. A line
    // without a matching command is one the console passes on to the server.
    EXPECT_FALSE(run("deleteface"));  // the portrait id must be given
}

TEST_F(ConsoleCommands, LocalMessagesAndTheDailyTasksOfTheLocalCopy) {
    using core::MsgID;
    // More ids are watched than any one command should post, so a stray message shows up as an
    // extra entry.
    const std::vector<int32_t> watched{MsgID::BASE_UI_TOP_ENTER, MsgID::BASE_UI_BOTTOM_ENTER,
                                       MsgID::BASE_UI_BOTTOM_EXIT, MsgID::TASK_ICON_REFRESH,
                                       MsgID::TASK_LIST_REFRESH};
    EXPECT_EQ(posted(watched, [&] { run("baseuitest 2"); }), std::vector<int32_t>{MsgID::BASE_UI_BOTTOM_ENTER});
    // Numbers past either end, 4 and -1, are accepted but post none of the watched messages.
    EXPECT_TRUE(posted(watched, [&] { run("baseuitest 4"); }).empty());
    EXPECT_TRUE(posted(watched, [&] { run("baseuitest -1"); }).empty());

    module_task::PBRoleTaskList list;
    list.set_is_cover(1);
    auto add = [&](int id, module_task::eTaskType type, module_task::eTaskStatu statu) {
        module_task::PBTaskInfo* t = list.add_task_info();
        t->set_task_id(id);
        t->set_task_type(type);
        t->set_task_statu(statu);
    };
    // Only task 1 should change. Task 2 is daily but already completed, and task 3 is in progress
    // but not daily, so each would reveal a missing condition.
    add(1, module_task::DAILY_TASK, module_task::TASK_ING);
    add(2, module_task::DAILY_TASK, module_task::TASK_COMPLATE);
    add(3, module_task::COMMON_TASK, module_task::TASK_ING);
    features::tasks::CachedTaskData& cache = features::tasks::CachedTaskData::Instance();
    // The cache is filled outside `posted`, so messages sent by the refresh itself are not counted
    // as the command's.
    cache.RefreshRoleTaskList(&list);
    // The comparison is ordered: the icon refresh must come before the list refresh, and each must
    // be posted once.
    EXPECT_EQ(posted(watched, [&] { run("daily_task_complete"); }),
              (std::vector<int32_t>{MsgID::TASK_ICON_REFRESH, MsgID::TASK_LIST_REFRESH}));
    EXPECT_EQ(cache.findTask(1)->task_statu(), module_task::TASK_END);
    EXPECT_EQ(cache.findTask(2)->task_statu(), module_task::TASK_COMPLATE);
    EXPECT_EQ(cache.findTask(3)->task_statu(), module_task::TASK_ING);
}

TEST(FabricatedRecords, TheTestBattleReportHasTheFixedSquares) {
    const module_fight::PBFightReport report = debug::TestFight::MakePB();
    ASSERT_EQ(report.control_list().control_size(), 3);
    // `desindex` counts from 0, one control for each of the three opposing squares.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(report.control_list().control(i).desindex(), i);
        EXPECT_TRUE(report.control_list().control(i).walk());
    }
    ASSERT_EQ(report.square().src_size(), 1);
    ASSERT_EQ(report.square().dec_size(), 3);
    const auto& src = report.square().src(0);
    EXPECT_TRUE(src.isplayer());
    EXPECT_EQ(src.level(), 100);
    ASSERT_EQ(src.herolist_size(), 6);
    // Hero indexes count from 1 and run on across the two sides: the sixth hero of the source has
    // 6, and the first hero of an opposing square has 7.
    EXPECT_EQ(src.herolist(5).heroclient().heroindex(), 6);
    EXPECT_EQ(src.herolist(0).heroformula().attr_size(), 100);
    // Only the first seven of the hundred attributes are compared.
    EXPECT_EQ(std::vector<int32_t>(src.herolist(0).heroformula().attr().begin(),
                                   src.herolist(0).heroformula().attr().begin() + 7),
              (std::vector<int32_t>{0, 1000, 1000, 200, 50, 80, 0}));
    EXPECT_EQ(src.herolist(0).angerskill().skillid(), 50);
    const auto& dec = report.square().dec(2);
    EXPECT_EQ(dec.name(), "大神2");
    EXPECT_FALSE(dec.isplayer());
    EXPECT_EQ(dec.herolist(0).heroclient().heroid(), 10151);
    EXPECT_EQ(dec.herolist(0).heroclient().heroindex(), 7);
    EXPECT_EQ(dec.herolist(0).heroclient().armycountmax(), 800);
    EXPECT_EQ(dec.herolist(0).commonskill1().param(), 8000);
    // It travels as the server's report does.
    module_fight::PBFightReport decoded;
    ASSERT_TRUE(decoded.ParseFromString(report.SerializeAsString()));
    // Attribute 3 is 150 on the opposing side but 200 on the source side, so this also shows that
    // the sides are not mixed up after decoding.
    EXPECT_EQ(decoded.square().dec(1).herolist(3).heroformula().attr(3), 150);
}

TEST(FabricatedRecords, TheTestBattleReportPlaysInTheBattleLogic) {
    // Skills 50 and 51 as single-target attacks, on an engine of the test's own.
    const std::vector<std::string> lines = {
        R"({"key":"skill","skillid":50,"skills":{"actions":[{"target":"skill_target_des_one","action":[{"actype":"common_damage","param":{"coeff":10000}}]}]}})",
        R"({"key":"skill","skillid":51,"skills":{"actions":[{"target":"skill_target_des_one","action":[{"actype":"common_damage","param":{"coeff":10000}}]}]}})"};
    // Keeps warnings and errors and drops debug output, so the text can be added to the failure
    // message if no wave gets played.
    struct Errors final : battle::BattleLog {
        Errors() : BattleLog(false) {}
        void outputDebug(std::string_view) override {}
        void outputWarring(std::string_view t) override { text += std::string(t) + "\n"; }
        void outputError(std::string_view t) override { text += std::string(t) + "\n"; }
        std::string text;
    } log;
    engine::LogCapture capture;
    battle::CSkillMgr skills(log);
    skills.OnJsonLoadSkill(lines);
    // A fixed seed makes the fight run the same way each time.
    battle::SeededRandom random(7);
    battle::CFightManager engine(skills, random, log, battle::FightVerifySettings{"tst", [] { return 1; }});
    battle::FightReportProvider provider(debug::TestFight::MakePB(), std::nullopt, engine);
    EXPECT_EQ(provider.decs(), 3);
    EXPECT_TRUE(provider.isWalk());
    int waves = 0;
    battle::Ret r = battle::Ret::Success;
    // At most one wave for each of the three opposing squares. A lost wave, or a square that
    // cannot be fetched, ends the loop early.
    while (waves < 3) {
        std::optional<battle::FSquare> square;
        if (provider.getSquare(square) != battle::Ret::Success) break;
        ++waves;
        ASSERT_EQ(square->cards.size(), 12u);  // six a side
        std::optional<battle::SectionList> sections;
        int steps = 0;
        // Success and Repeated both mean that the fight goes on; any other result ends the wave
        // and must be Win or Lose. The step limit turns a fight that never finishes into a failure
        // instead of a hang.
        while ((r = provider.getSection(sections)) == battle::Ret::Success || r == battle::Ret::Repeated)
            ASSERT_LT(++steps, 100000);
        ASSERT_TRUE(r == battle::Ret::Win || r == battle::Ret::Lose) << static_cast<int>(r);
        if (r == battle::Ret::Lose) break;
    }
    // Who wins is left open, so the test requires only that one wave was played to a result.
    EXPECT_GE(waves, 1) << log.text << capture.text();
    module_fight::PBFightEndReportList list;
    int32_t srcDie = -1, decDie = -1;
    provider.RequestFightReport(list, srcDie, decDie);
    EXPECT_GE(list.end_report_size(), 1);
}

TEST(FabricatedRecords, RandomFieldsStayInTheirRanges) {
    // The lowest and the highest value of each range.
    for (const bool high : {false, true}) {
        // Replaces the random source with a fixed end of each range. Ranges exclude their upper
        // bound, so the highest value is `hi - 1`: an amount drawn from 100 up to 1000 gives 100
        // or 999.
        const debug::Draw draw = [high](int32_t lo, int32_t hi) { return high ? hi - 1 : lo; };
        auto pass = debug::makePassBattleDrop(4, draw);
        const auto& props = pass->battle_drop().drop_list().props_list();
        ASSERT_EQ(props.size(), 12);
        EXPECT_EQ(props[0].props_num(), high ? 999 : 100);
        EXPECT_EQ(props[3].props_info_id(), 25005);
        EXPECT_EQ(props[7].props_type(), 3);
        ASSERT_EQ(pass->battle_drop().drop_detail().hero_detail_size(), 4);
        const auto& hero = pass->battle_drop().drop_detail().hero_detail(3);
        EXPECT_EQ(hero.team_pos(), 3);
        // The new level is built on the old one, with a gain of 0 at the low end and 2 at the high
        // end, so it never falls below the old level here.
        EXPECT_EQ(hero.new_lvl(), hero.old_lvl() + (high ? 2 : 0));
        auto vip = debug::makeVipBuyInfo(7, draw);
        EXPECT_EQ(vip->buy_type(), 7);
        EXPECT_EQ(vip->next_vip_max_buy_num(), vip->cur_buy_num() + 10);
        EXPECT_EQ(vip->next_vip_lvl(), high ? 29 : 20);
        auto signUp = debug::makeSignUpInfo(draw);
        ASSERT_EQ(signUp->role_info().oppo_data_size(), 100);
        // The role id of entry 99 is the same in both rounds, so it does not depend on the draw.
        EXPECT_EQ(signUp->role_info().oppo_data(99).player_info().role_id(), 100010099);
        EXPECT_EQ(signUp->role_info().oppo_data(0).player_hero().hero_list_size(), 6);
    }
    // A negative count gives an empty list, just as zero does for the gainProp command.
    EXPECT_TRUE(debug::makeGainProps(-2, debug::defaultDraw()).empty());
}

// Reports read the shipped tables through their loaders; every template shows on each call.
class ConsoleReports : public ConsoleCommands {
protected:
    ConsoleReports() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep tests that run at the same time from sharing, and
        // deleting, one another's folder.
        m_folder = std::filesystem::temp_directory_path() /
                   ("vermilion-console-" + std::to_string(::getpid()) + "-" + info->name());
        // An ASSERT cannot be used in a constructor, since it returns from the function, so a
        // failed load is recorded and the test body still runs.
        EXPECT_TRUE(testclient::loadShippedConfig(world, m_folder));
        config::ProtoManager::Instance().setProto(
            std::make_shared<features::chat::BroadcastConfig>(), true);
    }
    ~ConsoleReports() override {
        // With an error code the removal does not throw, which matters because an exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    std::filesystem::path m_folder;
};

TEST_F(ConsoleReports, BannerTemplatesAndBadReportArguments) {
    // The second round must list the same templates as the first. The lines are cleared in
    // between, so output from the first round cannot satisfy it.
    for (int round = 0; round < 2; ++round) {
        lines.clear();
        run("broadcastid 0");
        EXPECT_TRUE(logged("1---")) << round;
        EXPECT_TRUE(logged("107---hehe1 broke into")) << round;
    }
    // "00" is template 0 alone, which the table lacks: the command fails and says so.
    lines.clear();
    run("broadcastid 00");
    // "0" and "00" are the same number, yet only "0" lists the whole table, so the command must
    // look at the text as typed.
    EXPECT_FALSE(logged("1---"));
    EXPECT_TRUE(logged("no banner template 0"));
    lines.clear();
    run("broadcastid 2");
    EXPECT_TRUE(logged(" cleared "));

    run("properity x");
    EXPECT_TRUE(logged("statement error : x"));
    lines.clear();
    run("equip_a 1,2");  // three numbers needed
    EXPECT_TRUE(logged("equip_a_1 failed"));
}

TEST_F(ConsoleCommands, FileAndPathCommandsStayInsideTheirFolders) {
    // Covers a step up to the parent folder, both kinds of separator (the escaped one is a single
    // backslash in the typed line) and an absolute path.
    for (const char* line : {"fonttexture ../x", "fonttexture a/b", "fonttexture a\\b", "resload ../../secret",
                             "resload /etc/passwd"}) {
        lines.clear();
        // A refused path still counts as handled, so `run` returns true and the refusal shows only
        // in the log.
        EXPECT_TRUE(run(line));
        EXPECT_TRUE(logged("failed")) << line;
    }
}

}  // namespace
