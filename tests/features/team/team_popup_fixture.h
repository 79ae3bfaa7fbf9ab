// The hero team popup's world: the hero popups' world of the heroes tests (UI root, camera,
// panel manager, card templates), with its own small tables (the heroine, four heroes, their
// pictures, the team unlock levels), a player with a team, the team feature's component types,
// a recording tab view put into the shipped popup template, and the popups the screen opens
// recorded instead of opened.
#pragma once

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/module_unlock_config.h"
#include "core/msg_id.h"
#include "engine/component_types.h"
#include "engine/services.h"
#include "features/equipment/tp_equip.h"
#include "features/growth/tp_xinji.h"
#include "app/hero_data/hero_awake_config.h"
#include "app/hero_data/hero_team.h"
#include "features/jewels/tp_jewel.h"
#include "features/team/hero_team_popup.h"
#include "features/team/register_team.h"
#include "features/team/team_services.h"
#include "protocol/module_hero.pb.h"
#include "ui/widgets/button_base.h"
#include "ui/widgets/tab_base.h"

#include "../heroes/popup_fixture.h"

namespace teamtest {

// A tab view that counts what the frame hands it and the local message it listens to, so a
// hidden view can be seen still answering.
class RecordingTeamView : public features::team::HeroTeamBase {
public:
    static constexpr int kListenedMsg = core::MsgID::PET_CHANGE_NOTIFY;

    std::vector<int> initInfos;
    int depthCalls = 0;
    int statusCalls = 0;
    int messages = 0;

    void start() override {
        engine::Ref<RecordingTeamView> self(this);
        m_sub = core::MsgManager::Instance().subscribe(
            kListenedMsg,
            [self](int32_t, const core::BundlePtr&) {
                if (self) ++self->messages;
            },
            this, "RecordingTeamView");
    }
    void setDepth(int) override { ++depthCalls; }
    void InitInfos(int teamPos) override { initInfos.push_back(teamPos); }
    void onRefreshStatus(const features::team::TeamPosStatus&) override { ++statusCalls; }

private:
    engine::Subscription m_sub;
};

struct Opened {
    std::string path;
    core::BundlePtr bundle;
};

class TeamPopupTest : public herowidgetstest::PopupTest {
protected:
    TeamPopupTest() {
        features::team::registerTeamComponents();
        features::growth::registerGrowthTeamViews();
        features::equipment::registerEquipmentTeamViews();
        features::jewels::registerJewelTeamViews();
        engine::ComponentTypes::add<RecordingTeamView>("RecordingTeamView");
        core::LanguageUtil::Init(
            "HeroTeamPopup_RoleLevel = (Lv.{0})\nHeroTeamPopup_HeroLevel = (Lv.{0}/{1})\n"
            "HeroTeamPopup_Info_ChPower = {0} (+{1})\nTeamPos_UnlockLevel = Opens at {0}\n");
        loadTeamTables();
        features::team::TeamServices& s = features::team::teamServices();
        s.showPopup = [this](const std::string& path, core::BundlePtr bundle) {
            opened.push_back({path, std::move(bundle)});
        };
        s.playTalkSound = [this](int id) { voices.push_back(id); };
        s.randomIndex = [](int) { return 0; };
        app::PlayerData& p = player();
        p.level = 30;
        p.roleName = "Lan [b]Ruo";
    }
    ~TeamPopupTest() override {
        engine::resetAllServices();
    }

    // Heroes: 300101 the heroine (picture 11), 1001 Li (quality 3, evolution 2, picture 12),
    // 1002 Wen (picture 13), 1003 and 1004 (both picture 12, no voice). Team positions 1 to 5
    // open at levels 10, 20, 30, 40 and 50, the support slot at 60.
    void loadTeamTables() {
        config::ConfigPackageBuilder b;
        struct Row {
            int id, color, res, evolution, series;
            bool voice;
        };
        for (const Row& h : {Row{300101, 5, 11, 0, 3001, true}, Row{1001, 3, 12, 2, 11, true},
                             Row{1002, 4, 13, 0, 12, true}, Row{1003, 2, 12, 0, 13, false},
                             Row{1004, 2, 12, 0, 14, false}}) {
            db_configs::hero_config r;
            r.set_heroid(h.id);
            r.set_heroname("hero" + std::to_string(h.id));
            r.set_color(h.color);
            r.set_resid(h.res);
            r.set_evolution(h.evolution);
            r.set_seriesid(h.series);
            r.set_aptitude(10 + h.id % 10);
            r.set_orientationid(1);
            if (h.voice) r.add_sound(h.id % 100 + 1);
            ASSERT_TRUE(b.add(config::ConfigFile::hero_config, r));
        }
        for (int res : {11, 12, 13}) {
            db_configs::hero_res_config r;
            r.set_resid(res);
            r.set_imgname("h" + std::to_string(res));
            r.set_battleimg("b" + std::to_string(res));
            r.set_backimg("g" + std::to_string(res));
            ASSERT_TRUE(b.add(config::ConfigFile::hero_res_config, r));
        }
        for (int k = 2; k <= 7; ++k) {
            db_configs::DBModuleUnlock unlock;
            unlock.set_modulekey("TeamPos_Pos" + std::to_string(k));
            unlock.set_openlevel((k - 1) * 10);
            ASSERT_TRUE(b.add(config::ConfigFile::module_unlock_config, unlock));
        }
        // Awakening opens at hero level 40; Li's series at star 2, level 1 takes items 7001 to 7004.
        db_configs::DBModuleUnlock awake;
        awake.set_modulekey("HERO_AWAKE_LEVEL");
        awake.set_openlevel(40);
        ASSERT_TRUE(b.add(config::ConfigFile::module_unlock_config, awake));
        db_configs::hero_awake_config pieces;
        pieces.set_heroseriesid(11);
        pieces.set_awakestar(2);
        pieces.set_awakelevel(1);
        pieces.set_equipid1(7001);
        pieces.set_equipid2(7002);
        pieces.set_equipid3(7003);
        pieces.set_equipid4(7004);
        ASSERT_TRUE(b.add(config::ConfigFile::hero_awake_config, pieces));
        config::DBProtoManager::clearInstance();
        config::ProtoManager::clearInstance();
        writePackage(b.build());
        load();
        ASSERT_TRUE(store().isLoaded()) << store().failureReason();
        config::ProtoManager& protos = config::ProtoManager::Instance();
        protos.setProto(std::make_shared<app::hero_data::HeroConfig>(), true);
        protos.setProto(std::make_shared<app::hero_data::HeroResConfig>(), true);
        protos.setProto(std::make_shared<app::hero_data::HeroOrientationConfig>(), true);
        protos.setProto(std::make_shared<config::ModuleUnlockConfig>(), true);
        protos.setProto(std::make_shared<app::hero_data::HeroAwakeConfig>(), true);
        for (const char* name : {"b11", "g11", "b12", "g12", "b13", "g13"})
            picture(std::string("textures/heros/") + name, 4, 4);
    }

    app::PlayerData& player() { return app::PlayerData::Instance(); }

    // Owns the heroes (pack position, hero id) and puts the first `inTeam` of them on team
    // positions 0, 1, ... in order.
    void makeTeam(const std::vector<std::pair<int, int>>& heroes, int inTeam) {
        app::PlayerData& p = player();
        p.heroPackage.clear();
        module_hero::PBHeroTeamList team;
        for (size_t i = 0; i < heroes.size(); ++i) {
            const auto [pos, id] = heroes[i];
            module_hero::PBHero& h = p.heroPackage[pos];
            h.set_pack_pos(pos);
            h.mutable_base_info()->set_hero_id(id);
            h.mutable_base_info()->set_hero_level(10 + pos);
            h.mutable_fight_info()->set_power(1000 * pos);
            if (static_cast<int>(i) >= inTeam) continue;
            module_hero::PBHeroTeam* m = team.add_hero_team();
            m->set_team_pos(static_cast<int>(i));
            m->set_pack_pos(pos);
            m->set_square_pos(static_cast<int>(i));
        }
        p.heroTeam = std::make_unique<app::hero_data::HeroTeam>(team, &p.heroPackage);
    }
    // The heroine and heroes 1001, 1002, 1003, 1004 at pack positions 1 to 5, all in the team.
    void makeFullTeam() { makeTeam({{1, 300101}, {2, 1001}, {3, 1002}, {4, 1003}, {5, 1004}}, 5); }

    // The shipped popup template with every tab view replaced by a recording view of the same
    // type; `extra` adds more templates of the given types after the six.
    void useRecordingViews(const std::vector<int>& extra = {}) {
        std::ifstream in(std::string(VERMILION_CONTENT_DIR) +
                         "/resources/panels/HeroTeamPopup.json");
        nlohmann::json root = nlohmann::json::parse(in);
        // Adapt/tpBottom/Views
        nlohmann::json* views = nullptr;
        for (auto& group : root["children"][1]["children"])
            for (auto& child : group["children"])
                if (child["name"] == "Views") views = &child;
        ASSERT_NE(views, nullptr);
        nlohmann::json& templates = (*views)["children"][1]["children"];
        // Only the view kind carries over: the real views' own fields are not the recorder's.
        for (auto& t : templates) {
            nlohmann::json recorder = {{"type", "RecordingTeamView"}};
            if (t["components"][0].contains("mType")) recorder["mType"] = t["components"][0]["mType"];
            t["components"][0] = recorder;
        }
        auto& refs = (*views)["components"][0]["mHeroBases"];
        for (size_t i = 0; i < extra.size(); ++i) {
            nlohmann::json copy = templates[0];
            copy["name"] = "Extra" + std::to_string(i);
            copy["components"][0]["mType"] = extra[i];
            templates.push_back(copy);
            refs.push_back("@Adapt/tpBottom/Views/Templates/Extra" + std::to_string(i));
        }
        engine::Templates::registerTemplate(features::team::HeroTeamPopup::kPath, root);
    }

    features::team::HeroTeamPopup* open(core::BundlePtr bundle = nullptr) {
        manager().ShowPopup(features::team::HeroTeamPopup::kPath, std::move(bundle));
        frames(3);
        return popup();
    }
    features::team::HeroTeamPopup* open(int teamPos, int type) {
        auto bundle = core::Bundle::create();
        bundle->setValue("teamPos", teamPos);
        bundle->setValue("type", type);
        return open(bundle);
    }
    features::team::HeroTeamPopup* popup() {
        engine::GameObject* go = manager().currentPopup();
        return go ? go->getComponent<features::team::HeroTeamPopup>() : nullptr;
    }
    RecordingTeamView* view(features::team::HeroTeamPopup& p, int type) {
        const auto& views = p.mTpmanager->views();
        auto it = views.find(static_cast<features::team::HeroTeamBase::tpType>(type));
        return it == views.end() ? nullptr : dynamic_cast<RecordingTeamView*>(it->second.get());
    }
    static void post(int id, core::BundlePtr bundle = nullptr) {
        core::MsgManager::Instance().SendMsg(id, bundle);
    }
    static core::BundlePtr teamPosBundle(int teamPos) {
        auto b = core::Bundle::create();
        b->setValue("teamPos", teamPos);
        return b;
    }

    std::vector<Opened> opened;
    std::vector<int> voices;
};

}  // namespace teamtest
