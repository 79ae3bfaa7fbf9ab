// The scheme and music score tables of the growth tests: four schemes (ids of two digit
// counts, so the level cache's pairs are tested), their skill row, the slot levels, the
// attributes, the scheme items and stones, two poems with their paragraphs and two ranks; a
// heroine of level 35 with three open slots in team slot 0, connected to the test server.
#pragma once

#include <functional>
#include <string>
#include <tuple>

#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_team.h"
#include "app/player_data.h"
#include "assets/atlas/icon_atlas.h"
#include "config/db_configs.pb.h"
#include "config/properity_config.h"
#include "core/language_util.h"
#include "features/growth/government_class_config.h"
#include "features/growth/qinpu_data.h"
#include "features/growth/qinqu_config.h"
#include "features/growth/qinqu_node_config.h"
#include "features/growth/qinqu_poem_config.h"
#include "features/growth/xinji_level_config.h"
#include "features/growth/xinji_skill_config.h"
#include "features/growth/xinji_unlock_config.h"
#include "features/items/item_config.h"
#include "features/items/pack_data.h"
#include "gui/label.h"
#include "net/net_manager.h"
#include "ui/framework/dialogs/toast.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_xinji.pb.h"
#include "testing/server/test_server.h"

#include "../heroes/popup_fixture.h"

namespace schemetest {

class SchemeTest : public herowidgetstest::PopupTest {
protected:
    // Each line is a key and its template, with {0} and {1} as places for values. The tests
    // compare whole strings made from these: "Opens at 100" comes from Qinpu_Require_Desc, and
    // "[ff0000]0/1[-]" is Common_Num1OfNum2 inside Common_Color. Changing a template changes the
    // expected texts.
    SchemeTest() {
        core::LanguageUtil::Init(
            "Common_Num1OfNum2 = {0}/{1}\nCommon_Color = [{0}]{1}[-]\nXinji_Type_Skill = {0}: {1}\n"
            "Xinji_Type_Property = {0} +{1}\nXinji_Level = Lv.{0}\nXinji_Lock = (opens at {0})\n"
            "Xinji_Level_Current = Lv.{0}\nXinji_Level_Next = Lv.{0}\nXinji_Property_Current = {0} +{1}\n"
            "Xinji_Property_Next = {0} +{1}\nXinjiPopup_UpgradeConsume = [{0}]{1}[-]/{2}\n"
            "Xinji_Xilian_Unlock = Slot 4 first\nXinji_Navigation_Lock = Closed\nXinji_Xilian_Finish = Done\n"
            "XinjiPopup_Upgrade = Upgrade\nXinjiPopup_Change = Reroll\n"
            "XinjiPopup_ChangePanel_ChangeTip = Drop {0}?\nXinjiPopup_ChangePanel_ReTip = Replace {0} by {1}?\n"
            "Qinpu_Require_Desc = Opens at {0}\n");
    }

    // The order matters: the old tables are dropped, the new package is written and loaded, the
    // readers are registered, the player is filled, and the connection comes last, so that a
    // message from the server finds everything in place.
    void SetUp() override {
        // Both managers outlive a test, so without this the rows and readers of the test before
        // would still be there.
        config::DBProtoManager::clearInstance();
        config::ProtoManager::clearInstance();
        config::ConfigPackageBuilder b;
        // Scheme 12: attribute levels 1 to 3 (experience 0, 100, 300); 123: skill levels 1 to 2
        // (0, 50); 7: a skill scheme with levels 1 to 5 (0, 40, 120, 260, 500); 8: levels 2 to 3.
        auto level = [&](int id, int lvl, int exp, int type, int value, int skill, const char* values) {
            // The lambda returns nothing because ASSERT_TRUE can only be used where a plain return
            // is allowed.
            db_configs::xinji_level_config r;
            r.set_xinjiid(id);
            r.set_xinjilevel(lvl);
            r.set_xinjiexp(exp);
            r.set_xinjivaluetype(type);
            r.set_xinjivalue(value);
            r.set_xinjiskillid(skill);
            r.set_xinjiskillvalue(values);
            ASSERT_TRUE(b.add(config::ConfigFile::xinji_level_config, r));
        };
        level(12, 1, 0, 1, 100, 0, "");
        level(12, 2, 100, 1, 200, 0, "");
        level(12, 3, 300, 1, 350, 0, "");
        level(123, 1, 0, 0, 0, 1, "500-1,3-0");
        // The two parts separated by a comma fill the two places of the skill text "Crit +{0}, {1}
        // times", in this order.
        level(123, 2, 50, 0, 0, 1, "750-1,4-0");
        // Scheme 1 at level 23 is there for the pair key: joined as digits, (1, 23) and (12, 3)
        // both give 123. Its experience of 999 differs from the 300 of the other row, so a mix-up
        // shows.
        level(1, 23, 999, 2, 5, 0, "");
        int exp7[] = {0, 40, 120, 260, 500};
        // The array counts from 0 and levels from 1, so level 3 takes exp7[2], which is 120.
        for (int l = 1; l <= 5; ++l) level(7, l, exp7[l - 1], 0, 0, 1, "100-1,1-0");
        // Scheme 8 has no row for level 1; its lowest is level 2, the level the heroine has it at.
        level(8, 2, 30, 2, 40, 0, "");
        level(8, 3, 200, 2, 60, 0, "");
        db_configs::xinji_skill_config skill;
        skill.set_skillid(1);
        skill.set_skilltype("Strike");
        skill.set_skilldescript("Crit +{0}, {1} times");
        ASSERT_TRUE(b.add(config::ConfigFile::xinji_skill_config, skill));
        // Slot n opens at level 10 times n, so the heroine of level 35 has slots 1 to 3 and lacks
        // five levels for slot 4.
        for (auto [slot, lvl] : {std::pair{1, 10}, {2, 20}, {3, 30}, {4, 40}}) {
            db_configs::xinji_unlock_config u;
            u.set_xinjiindex(slot);
            u.set_rolelevel(lvl);
            ASSERT_TRUE(b.add(config::ConfigFile::xinji_unlock_config, u));
        }
        // One attribute of each kind: 1 is shown as a plain number, 2 as a percentage.
        for (auto [id, name, pct] : {std::tuple{1, "Attack", 0}, {2, "Crit", 1}}) {
            db_configs::properity_config p;
            p.set_properityid(id);
            p.set_properityname(name);
            p.set_percentage(pct);
            ASSERT_TRUE(b.add(config::ConfigFile::properity_config, p));
        }
        // The scheme ids 12, 123, 7, 8 and 1 are also item ids here, so a scheme takes its name,
        // colour and icon from the item table.
        for (auto [id, name, color] : {std::tuple{12, "Sword", 3}, {123, "Fan", 5}, {7, "Lute", 4}, {8, "Mirror", 6},
                                       {1, "Seal", 2}, {33, "Scheme exp", 4}, {21707, "Stone", 3},
                                       {21708, "Fine stone", 5}, {10001, "Fallback", 1}, {40002, "Score key", 3},
                                       {40001, "String", 2}}) {
            db_configs::item_config item;
            item.set_itemid(id);
            item.set_itemname(name);
            item.set_itemcolor(color);
            item.set_itemres("items/icon_" + std::to_string(id));
            ASSERT_TRUE(b.add(config::ConfigFile::item_config, item));
        }
        // Poems 1 (paragraphs 11 and 12, unlocked by 40002) and 2 (paragraph 21, no unlock item).
        for (auto [id, unlock, nodes] : {std::tuple{1, 40002, std::vector<int>{11, 12}}, {2, 0, std::vector<int>{21}}}) {
            db_configs::DBQinqu q;
            q.set_qinquid(id);
            q.set_name("Poem " + std::to_string(id));
            // 0 means that the poem has no unlock item; it must never count as an item the player
            // holds.
            q.set_unlockitemid(unlock);
            for (int n : nodes) q.add_nodelist(n);
            ASSERT_TRUE(b.add(config::ConfigFile::qinqu_config, q));
        }
        // Paragraph 11 also has a row at level 8, the last one the score panel practises.
        for (auto [id, lvl, mat, num, next] : {std::tuple{11, 1, 40001, 2, 1}, {11, 2, 40001, 3, 0}, {12, 1, 40001, 5, 1},
                                              {21, 1, 40001, 1, 0}, {11, 8, 40001, 1, 0}}) {
            db_configs::DBQinquNode n;
            n.set_qinqunodeid(id);
            n.set_level(lvl);
            n.set_name("Note " + std::to_string(id));
            n.set_attrtype(1);
            // The value grows with the level, 10 at level 1, 20 at level 2 and 80 at level 8, so a
            // sum or a label tells which row was read.
            n.set_attrvalue(10 * lvl);
            n.set_matid1(mat);
            n.set_matnum1(num);
            n.set_costsilver(100);
            // This flag, not the presence of a higher row, says whether a paragraph can rise:
            // paragraph 11 has a row at level 8, yet level 2 with flag 0 is its last.
            n.set_nextlevelexist(next);
            ASSERT_TRUE(b.add(config::ConfigFile::qinqu_node_config, n));
        }
        // Poem 1's text: five columns, the third empty.
        db_configs::DBQinquPoem text;
        // Only poem 1 gets a text. Poem 2 has none on purpose, for the test of a poem that can't
        // be played.
        text.set_qinqupoemid(1);
        text.set_name("Moon");
        // The doubled backslash puts a backslash and an n into the table; the player turns them
        // into a line break inside the fourth column.
        text.set_contents("One,Two,,Fo\\nur,Five");
        text.set_fontsize(40);
        text.set_sound("audio/qinqu_1");
        text.set_summarize("Quiet");
        ASSERT_TRUE(b.add(config::ConfigFile::qinqu_poem_config, text));
        for (auto [lvl, glamour] : {std::pair{1, 0}, {2, 500}}) {
            db_configs::government_class_config g;
            g.set_classlevel(lvl);
            // "Court " ends with a space because the part for the gender is appended directly.
            // Rank 1 has no such parts, so its name is complete by itself.
            g.set_classname(lvl == 1 ? "Attendant" : "Court ");
            g.set_malename(lvl == 1 ? "" : "Lord");
            g.set_femalename(lvl == 1 ? "" : "Lady");
            g.set_glamour(glamour);
            g.set_hp(100 * lvl);
            ASSERT_TRUE(b.add(config::ConfigFile::government_class_config, g));
        }
        // A fatal failure inside a called function ends only that function; the macro makes SetUp
        // stop as well.
        ASSERT_NO_FATAL_FAILURE(writePackage(b.build()));
        load();
        ASSERT_TRUE(store().isLoaded());
        config::ProtoManager& protos = config::ProtoManager::Instance();
        protos.setProto(std::make_shared<features::growth::XinjiLevelConfig>(), true);
        protos.setProto(std::make_shared<features::growth::XinjiSkillConfig>(), true);
        protos.setProto(std::make_shared<features::growth::XinjiUnlockConfig>(), true);
        protos.setProto(std::make_shared<config::ProperityConfig>(), true);
        protos.setProto(std::make_shared<features::items::ItemConfig>(), true);
        protos.setProto(std::make_shared<features::growth::QinquConfig>(), true);
        protos.setProto(std::make_shared<features::growth::QinquNodeConfig>(), true);
        protos.setProto(std::make_shared<features::growth::QinquPoemConfig>(), true);
        protos.setProto(std::make_shared<features::growth::GovernmentClassConfig>(), true);
        app::PlayerData& player = app::PlayerData::Instance();
        player.level = 40;
        // The map key and the hero's own pack position must agree, both 2 here. The four schemes
        // take positions 1 to 4, so scheme 8 lies in slot 4, which the heroine's level doesn't
        // open yet.
        player.heroPackage.emplace(2, heroOf(2, 1001, 35, {{12, 1}, {123, 1}, {7, 2}, {8, 2}}));
        module_hero::PBHeroTeamList team;
        module_hero::PBHeroTeam* m = team.add_hero_team();
        m->set_team_pos(0);
        m->set_pack_pos(2);
        // The team gets a pointer to the player's own hero map, so it has to be made from that map
        // and not from a copy.
        player.heroTeam = std::make_unique<app::hero_data::HeroTeam>(team, &player.heroPackage);
        // The pack data outlives a test; this empties the bag the test before may have filled.
        bag({});
        assets::IconAtlas::Instance();  // the client makes it at start
        server.awaitConnection();
        ASSERT_NO_FATAL_FAILURE(connectTo(server));
    }
    // Poems cached by one test would be unlocked in the next one, where many checks begin with a
    // locked poem.
    void TearDown() override { features::growth::QinpuData::clearInstance(); }

    static module_hero::PBHero heroOf(int packPos, int heroId, int level,
                                      const std::vector<std::pair<int, int>>& schemes) {
        module_hero::PBHero h;
        h.set_pack_pos(packPos);
        h.mutable_base_info()->set_hero_id(heroId);
        h.mutable_base_info()->set_hero_level(level);
        // Positions start at 1 to match the slot numbers of the unlock table.
        int pos = 1;
        for (auto [id, lvl] : schemes) {
            module_xinji::PBClientXinji* x = h.mutable_xinji()->add_xinji();
            x->set_xinji_pos(pos++);
            x->set_xinji_id(id);
            x->set_xinji_lvl(lvl);
        }
        return h;
    }
    // A reference into the player's map: changes made through it are what the client sees. at()
    // throws if a test has removed the heroine.
    module_hero::PBHero& hero() { return app::PlayerData::Instance().heroPackage.at(2); }
    // Fills the bag with (item, count) grids.
    static void bag(const std::vector<std::pair<int, int>>& items) {
        // The grids are numbered from 1 in the order given. An empty list is passed on too, which
        // is how bag({}) clears the bag.
        google::protobuf::RepeatedPtrField<module_props::PBPropsGrid2> grids;
        int pos = 1;
        for (auto [id, num] : items) {
            auto* g = grids.Add();
            g->set_pos(pos++);
            g->mutable_props()->mutable_props_info()->set_props_info_id(id);
            g->mutable_props()->mutable_props_info()->set_props_num(num);
        }
        features::items::PackData::Instance().InitPackData(&grids);
    }
    // Reads the texts from the scene, so it sees only the toasts that exist at this moment.
    // Without the canvas the result is empty, the same as with no toast.
    static std::vector<std::string> toasts() {
        std::vector<std::string> out;
        auto* root = engine::GameObject::find("UIRoot/AlertCanvas");
        if (!root) return out;
        for (int i = 0; i < root->transform().childCount(); ++i) {
            auto* toast = root->transform().child(i)->gameObject()->getComponent<ui::ToastTemplate>();
            if (toast && toast->mTextContent) out.push_back(toast->mTextContent->text());
        }
        return out;
    }
    std::string text(engine::GameObject& root, const char* path) {
        engine::GameObject* go = root.findPath(path);
        auto* l = go ? go->getComponent<gui::UILabel>() : nullptr;
        return l ? l->text() : "<none>";
    }
    // Takes the parents into account: an active object under a hidden one is not shown. A path
    // that doesn't exist gives false as well.
    bool shown(engine::GameObject& root, const char* path) {
        engine::GameObject* go = root.findPath(path);
        return go && go->activeInHierarchy();
    }
    // Counts over all frames the server has recorded. The server is made anew for each test and
    // the count is never reset within one, so a second request of the same kind gives 2.
    int sent(protocol::MessageId id) {
        int n = 0;
        for (const auto& f : server.frames()) n += f.id == id ? 1 : 0;
        return n;
    }
    // The loop runs to the end, so a later frame replaces an earlier one and the newest is
    // returned. Null when there is none, which callers must check before reading.
    template <typename T>
    std::shared_ptr<const T> last(protocol::MessageId id) {
        std::shared_ptr<const T> found;
        for (const auto& f : server.frames())
            if (f.id == id) found = f.template as<T>();
        return found;
    }
    // Network updates and frames until pred holds (bounded).
    bool pumpUntil(const std::function<bool()>& pred) {
        // The condition is tested before each round, so one that already holds costs no frame.
        // With at most 80 rounds of up to 25 ms waiting on the socket, a condition that never
        // holds ends after about 2 s plus the time of the frames.
        for (int i = 0; i < 80 && !pred(); ++i) {
            net::NetManager::Instance().socket().waitReadable(25);
            // Messages are handled before the frame runs, so that a screen can react to a reply in
            // the same round.
            net::NetManager::Instance().Update(0.05);
            frames(1);
        }
        // Tests once more, for a change made in the last round. The condition may therefore run
        // again after it has held and should not change anything itself.
        return pred();
    }

    // A member, not a shared object: googletest makes a new fixture for each test, so the recorded
    // frames start empty.
    testserver::TestServer server;
};

}  // namespace schemetest
