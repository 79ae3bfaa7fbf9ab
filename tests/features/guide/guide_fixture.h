// The guide's test set-up: the panel framework's world with the shipped templates, a small guide
// table built per test, the guide started as the client starts it, and a role logged in.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/resources.h"
#include "features/guide/comic_cell_config.h"
#include "features/guide/comic_node_config.h"
#include "features/guide/comic_tpl_config.h"
#include "features/guide/comic_trigger_config.h"
#include "features/guide/guide_action_config.h"
#include "features/guide/guide_config.h"
#include "features/guide/guide_link_panel_config.h"
#include "features/guide/guide_records.h"
#include "features/guide/guide_talk_node_config.h"
#include "features/guide/guide_view.h"
#include "features/guide/story_config.h"
#include "features/guide/story_reiview_config.h"
#include "features/guide/story_screens.h"
#include "features/guide/talk_node_config.h"
#include "ui/widgets/ui_effect_config.h"
#include "net/net_manager.h"
#include "protocol/module_core.pb.h"
#include "tests/ui/framework/framework_config.h"
#include "tests/ui/framework/framework_fixture.h"
#include "ui/framework/panel_base.h"

namespace guidetest {

// A guide row in short form, turned into a table row by addGuide(). The defaults give no tab and a
// level window of 1 to 20, so a test names only what it is about. The steps are ids of the rows
// made by addStep().
struct Guide {
    int id;
    int type;
    std::string value;
    std::string panel;
    std::vector<int> steps;
    std::string links = "";
    int tab = -1;
    int minLevel = 1;
    int maxLevel = 20;
};

// A step row in short form. A brace list without names fills the members in the order of their
// declaration, so a member inserted in the middle would shift the values after it.
struct Step {
    int id;
    int type;
    std::string key = "";
    int complete = 0;
    float delayMs = 0;
    float stayMs = 0;
    int link = 0;
    // Zero for a size or position means not given, and addStep() then leaves the field out of the
    // row.
    float sizeX = 0;
    float positionX = 0, positionY = 0, sizeY = 0;
};

class GuideFixture : public uitest::FrameworkTest {
protected:
    // The root of the resources and the component types must be known before a template is loaded,
    // so both are settled at construction, ahead of start() and the first popup.
    GuideFixture() {
        engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
        features::guide::registerGuideComponents();
        features::guide::registerStoryComponents();
    }

    // Only adds the row to the package under construction. Guides and steps have to be added
    // before start(), which loads it.
    void addGuide(const Guide& g) {
        db_configs::DBGuideTrigger row;
        row.set_guideid(g.id);
        row.set_minlevel(g.minLevel);
        row.set_maxlevel(g.maxLevel);
        row.set_triggertype(g.type);
        row.set_triggervalue(g.value);
        row.set_funcpanel(g.panel);
        row.set_tabid(g.tab);
        // The steps are written in the order in which the test lists them.
        for (int s : g.steps) row.add_actions(s);
        // Refers to the link panel row with id 1, which start() adds to the package for each test.
        row.set_linkpanelid(1);
        row.set_linkpanels(g.links);
        package.builder.add(config::ConfigFile::guide_config, row);
    }
    // The talk node is a separate argument, and 0 is written when a test leaves it out.
    void addStep(const Step& s, int talkNode = 0) {
        db_configs::DBGuideAction row;
        row.set_talknodeid(talkNode);
        row.set_guideid(s.id);
        row.set_guideactiontype(s.type);
        row.set_complete(s.complete);
        row.set_buttonkey(s.key);
        row.set_delay(s.delayMs);
        row.set_staytime(s.stayMs);
        row.set_linkid(s.link);
        // Asking for the mutable size creates it in the row, so that is done only for a value that
        // was given. A height alone creates the size too, and its width then reads as 0.
        if (s.sizeX != 0) row.mutable_size()->set_x(s.sizeX);
        if (s.sizeY != 0) row.mutable_size()->set_y(s.sizeY);
        // One coordinate other than 0 writes both, so (5, 0) is stored in full. The position (0,
        // 0) can't be told from one not given and stays absent.
        if (s.positionX != 0 || s.positionY != 0) {
            row.mutable_position()->set_x(s.positionX);
            row.mutable_position()->set_y(s.positionY);
        }
        package.builder.add(config::ConfigFile::guide_action_config, row);
    }

    // Loads the tables, starts the guide and logs a role in at `level` with the client data.
    void start(int level = 1, std::vector<int> pending = {}, std::vector<int> done = {}) {
        // The link panel row that each guide made by addGuide() points to. It goes in here, before
        // the package is loaded.
        db_configs::DBGuideLinkPanel link;
        link.set_linkpanelid(1);
        link.set_talkworlds("Over here.");
        link.set_jumptopanel("panels/HeDengPanel");
        link.set_talkres("assistant_wave");
        package.builder.add(config::ConfigFile::guide_link_panel_config, link);
        db_configs::ui_effect_config ring;
        ring.set_effectid(6000002);
        ring.set_effecturl("effects/UI/GuideClick/GuideClick");
        package.builder.add(config::ConfigFile::ui_effect_config, ring);
        package.load(world);
        config::ProtoManager& protos = config::ProtoManager::Instance();
        // The manager is shared by all tests, so new config objects are handed to it at each
        // start, after the package is loaded. Objects left from an earlier test could still hold
        // that test's rows.
        protos.setProto(std::make_shared<features::guide::GuideConfig>(), true);
        protos.setProto(std::make_shared<features::guide::GuideActionConfig>(), true);
        protos.setProto(std::make_shared<features::guide::GuideLinkPanelConfig>(), true);
        protos.setProto(std::make_shared<features::guide::StoryConfig>(), true);
        protos.setProto(std::make_shared<features::guide::ComicTriggerConfig>(), true);
        protos.setProto(std::make_shared<features::guide::ComicTplConfig>(), true);
        protos.setProto(std::make_shared<features::guide::ComicCellConfig>(), true);
        protos.setProto(std::make_shared<features::guide::ComicNodeConfig>(), true);
        protos.setProto(std::make_shared<features::guide::TalkNodeConfig>(), true);
        protos.setProto(std::make_shared<features::guide::StoryReiviewConfig>(), true);
        protos.setProto(std::make_shared<features::guide::GuideTalkNodeConfig>(), true);
        protos.setProto(std::make_shared<ui::UIEffectConfig>(), true);
        // The records are installed once the tables are there, and the login comes last, since it
        // makes the guide and story managers read the role's data.
        features::guide::installGuideRecords();
        login(level, pending, done);
    }

    // Can be called again after start() to change the role without loading the tables anew.
    // Pending and done guides go into two separate lists of the client data, so one id can stand
    // in either or both.
    void login(int level, std::vector<int> pending, std::vector<int> done) {
        app::PlayerData& player = app::PlayerData::Instance();
        player.level = level;
        auto data = std::make_shared<module_core::PBRoleClientData>();
        for (int id : pending) data->add_guide_trigger(id);
        for (int id : done) data->mutable_guide_record()->add_guide_list(id);
        // The new client data replaces the old as a whole and must be in place before the two
        // InitRecord() calls, or they would start from the previous role's records.
        player.clientData = data;
        guides().InitRecord();
        features::guide::StoryManager::Instance().InitRecord();
    }

    static features::guide::GuideManager& guides() {
        return features::guide::GuideManager::Instance();
    }

    // Posts the trigger as the game's screens would, with its type under "trigger". The callback
    // adds the values that a condition needs, such as a battle id, and may be left out.
    static void trigger(int type, std::function<void(core::Bundle&)> fill = nullptr) {
        auto bundle = core::Bundle::create();
        bundle->setValue("trigger", type);
        if (fill) fill(*bundle);
        core::MsgManager::Instance().SendMsg(core::MsgID::GUIDE_TRIGGER, bundle);
    }

    // The top screen becomes `path` (with the stage map's screen parameter).
    static void top(const std::string& path, const std::string& param = "") {
        // Tells the guide manager directly which screen is on top. No panel is opened, so a test
        // that needs real nodes has to show the popup itself.
        ui::PanelData data;
        data.mPath = path;
        if (!param.empty()) data.SetExternParam("guide_panel_param", param);
        guides().CurrentPanelData(data);
    }

    // The pending guides in the manager's memory, in its own order. savedPending() gives those in
    // the client data, and comparing the two shows whether a change was also recorded there.
    static std::vector<int> pendingIds() {
        std::vector<int> ids;
        for (const auto& unit : guides().triggerList()) ids.push_back(unit->guideId);
        return ids;
    }
    static std::vector<int> savedPending() {
        // The client data is used without a check, so a role must be logged in first. The same
        // goes for savedDone().
        const auto& data = *app::PlayerData::Instance().clientData;
        return {data.guide_trigger().begin(), data.guide_trigger().end()};
    }
    static std::vector<int> savedDone() {
        const auto& data = *app::PlayerData::Instance().clientData;
        return {data.guide_record().guide_list().begin(), data.guide_record().guide_list().end()};
    }
    // The client-data requests (1049) waiting in the send queue.
    static int clientDataSaves() {
        // Counts only frames that are still queued. A request that has gone out is no longer seen,
        // so the count has to be taken before the network is updated.
        int n = 0;
        for (const auto& frame : net::NetManager::Instance().queue())
            if (frame->GetProtocolId() == module_core::ID_C2S_CHANGE_CLIENT_DATA_REQ) ++n;
        return n;
    }

    // The screen of type T when it is the top popup, opened from `path`.
    template <typename T>
    T* open(const char* path) {
        auto* go = manager().currentPopup();
        // The path has to match as well, so a different popup on top gives null even if it holds
        // the same component. A popup without the component gives no usable result either, and
        // callers should check it.
        if (!go || manager().mCurPopupPath() != path) return nullptr;
        return go->getComponent<T>();
    }

    // Collects the rows of one test until start() loads them. Being a member, it begins empty for
    // each test.
    uitest::FrameworkConfig package;
};

}  // namespace guidetest
