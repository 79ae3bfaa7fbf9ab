// The items tests' world: a configuration package of item, material, source and other-item
// records loaded into a fresh data folder, the item loaders registered, a recording fake of the
// bag's dot hooks, the bus and the network client reset around each test, and helpers that log
// in against the test server with a bag and drive network updates by hand.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "assets/atlas/icon_atlas.h"
#include "assets/textures/texture_loader.h"
#include "engine/resources.h"
#include "engine/services.h"
#include "engine/web_request.h"
#include "features/items/register_items.h"
#include "gui/ui_root.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/card_creater.h"
#include "engine/frame.h"
#include "engine/render/camera.h"
#include "gui/ui_camera.h"
#include "script/register.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"
#include "app/player_data.h"
#include "app/session_handlers.h"
#include "config/address_config.h"
#include "config/config_loaders.h"
#include "config/config_package_builder.h"
#include "config/db_configs.pb.h"
#include "config/db_proto_manager.h"
#include "config/item_data_base.h"
#include "config/other_config.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/time_util.h"
#include "engine/component.h"
#include "engine/filesystem.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "features/items/item_card_maker.h"
#include "features/items/item_config.h"
#include "features/items/item_drop_config.h"
#include "features/items/item_handlers.h"
#include "features/items/item_navigation.h"
#include "features/items/items_services.h"
#include "features/items/material_config.h"
#include "features/items/pack_data.h"
#include "features/items/request_guard.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "net/net_services.h"
#include "platform/platform_services.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/net_connect.h"
#include "testing/server/test_server.h"

namespace itemstest {

// Records every dot refresh the bag asks for, in order ("onRefreshAll(force)" with its flag).
struct RecordingBagDots {
    std::vector<std::string> calls;
    // The hooks capture this recorder by address, so it must not be moved and must outlive the
    // last call made through them.
    void install(features::items::BagDotHooks& dots) {
        dots.calcBagDotStatus = [this] { calls.push_back("calcBagDotStatus"); };
        dots.calExpBook = [this] { calls.push_back("calExpBook"); };
        dots.onRefreshAll = [this](bool force) {
            // The flag becomes part of the recorded text, so a test comparing the list of calls
            // checks both the order and whether the refresh was forced.
            calls.push_back(force ? "onRefreshAll(force)" : "onRefreshAll");
        };
        dots.setSoulCombine = [this] { calls.push_back("setSoulCombine"); };
        dots.onBagChangeRefresh = [this] { calls.push_back("onBagChangeRefresh"); };
        dots.onBagChangeRefershToken = [this] { calls.push_back("onBagChangeRefershToken"); };
        dots.onBagChangeRefreshJewel = [this] { calls.push_back("onBagChangeRefreshJewel"); };
    }
};

// Records the local messages of the given ids with their bundles.
struct BusRecorder {
    // Recording starts here: messages posted before the recorder exists are missed. The callbacks
    // capture its address, so a copied or moved recorder would not receive anything itself.
    explicit BusRecorder(std::vector<int32_t> ids) {
        for (int32_t id : ids) {
            subs += core::MsgManager::Instance().subscribe(
                id, [this](int32_t msg, const core::BundlePtr& bundle) {
                    received.push_back(msg);
                    bundles.push_back(bundle);
                });
        }
    }
    int count(int32_t id) const {
        return static_cast<int>(std::count(received.begin(), received.end(), id));
    }
    core::BundlePtr last(int32_t id) const {
        // Searches from the newest message back. The index is unsigned, so it is tested before it
        // is decremented: with three messages it takes the values 2, 1, 0 and then stops without
        // wrapping round. A null result means that the id was not received, or that its last
        // message carried no bundle.
        for (size_t i = received.size(); i-- > 0;)
            if (received[i] == id) return bundles[i];
        return nullptr;
    }
    // Runs parallel to bundles: entry i of both belongs to the same message, which last() relies
    // on.
    std::vector<int32_t> received;
    std::vector<core::BundlePtr> bundles;
    // Declared last so that it is destroyed first: the subscriptions go before the vectors that
    // their callbacks write to.
    engine::Subscriptions subs;
};

// The description is left unset, so a test that needs one sets it on the returned record before
// adding it to the builder.
inline db_configs::item_config itemRecord(int id, int type, int color, std::string name,
                                          std::string res = "icon") {
    db_configs::item_config item;
    item.set_itemid(id);
    item.set_itemtype(type);
    item.set_itemcolor(color);
    item.set_itemname(std::move(name));
    item.set_itemres(std::move(res));
    item.set_itemresbig("big");
    return item;
}

// The server type is independent of the item type in the configuration: the silk thread 40001 has
// item type 102 but is sent with server type 2. The item id fills both id fields, and the level
// travels in the first parameter. An id and number of 0 serve for delete notices, where the
// position identifies the grid.
inline module_props::PBPropsGrid2 grid(int pos, int itemId, int num, int serverType = 2,
                                       int level = 0) {
    module_props::PBPropsGrid2 g;
    g.set_pos(pos);
    module_props::PBPropsInfo* info = g.mutable_props()->mutable_props_info();
    info->set_props_type(serverType);
    info->set_props_info_id(itemId);
    info->set_props_id(itemId);
    info->set_props_num(num);
    info->set_props_param1(level);
    return g;
}

// An equipment grid whose sale gives `silver`.
inline module_props::PBPropsGrid2 meltEquipment(int pos, int silver) {
    // Uses the hairpin 30001, one piece, with the equipment's server type 3. The chain of mutable_
    // calls below creates each nested message on the way, so none has to be set up first.
    module_props::PBPropsGrid2 g = grid(pos, 30001, 1, 3);
    g.mutable_props()->mutable_props_extend()->mutable_equip()->mutable_melt_info()
        ->set_sell_get_silver(silver);
    return g;
}

// Records what the item screens lead to instead of opening it.
struct RecordingNavigation {
    // calls and bundles grow together, so entry i of one describes entry i of the other.
    std::vector<std::string> calls;
    std::vector<core::BundlePtr> bundles;
    // Replaces the shared navigation hooks with ones that capture this recorder, which must
    // therefore outlive their use.
    void install() {
        features::items::ItemNavigation& nav = features::items::itemNavigation();
        nav.showPopup = [this](const std::string& path, core::BundlePtr b) {
            calls.push_back("popup " + path);
            bundles.push_back(std::move(b));
        };
        nav.changePanel = [this](const std::string& path, core::BundlePtr b) {
            calls.push_back("panel " + path);
            bundles.push_back(std::move(b));
        };
        nav.showToast = [this](const std::string& text, float) {
            calls.push_back("toast " + text);
            // A toast has no bundle, so a null is stored to keep the two lists aligned. Without
            // it, each bundle after a toast would sit one place too early.
            bundles.push_back(nullptr);
        };
        nav.enter = [this](const std::string& name, core::BundlePtr b) {
            calls.push_back("enter " + name);
            bundles.push_back(std::move(b));
        };
    }
};

// Hero cards for the item screens' tests: "Hero <id>" or "Npc <id>" of colour 3, valid for ids
// above 0. The item half is the items' own maker.
class FakeHeroCard : public ui::CardBase {
public:
    std::string name;
    // Starts at 0, so a new card is not valid until the maker has given it a positive id.
    int id = 0;
    std::string CardName() const override { return name; }
    std::string CardDetail() const override { return name + " detail"; }
    int CardColor() const override { return 3; }
    bool valid() const override { return id > 0; }
};

// Replaces just the hero half of the maker. Item cards still come from the base class, so tests
// with this maker exercise the real item card code.
class FakeHeroCardMaker : public features::items::ItemCardMaker {
public:
    ui::CardBase* newSmallHeroCard() override {
        return engine::GameObject::create("FakeHeroCard")->addComponent<FakeHeroCard>();
    }
    void setHeroId(ui::CardBase& card, int32_t heroId) override { set(card, "Hero ", heroId); }
    void setNpcId(ui::CardBase& card, int32_t npcId) override { set(card, "Npc ", npcId); }

private:
    static void set(ui::CardBase& card, const char* prefix, int id) {
        // The maker is handed a general card. One of another class is left untouched, so a test
        // sees its old name and no crash.
        if (auto* fake = dynamic_cast<FakeHeroCard*>(&card)) {
            fake->id = id;
            fake->name = prefix + std::to_string(id);
        }
    }
};

// Runs the configuration store's routine.
class Host : public engine::Behaviour {};

// The constructor prepares the world and the standard records but does not load them. A derived
// SetUp() can therefore add its own records first and call loadConfig() last; widgets, screens and
// the login are likewise started by the tests that need them.
class ItemsTest : public ::testing::Test {
protected:
    ItemsTest() {
        // The process id separates test programs running side by side, and the counter separates
        // the fixtures within one process: the first two in process 812 get folders ending in
        // 812-0 and 812-1.
        static std::atomic<int> counter{0};
        m_folder =
            std::filesystem::temp_directory_path() /
            ("vermilion-items-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids are reused, so a folder left by an earlier run may bear the same name. It is
        // emptied so that its files can't be mistaken for this test's.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        // Comes before the folder, hooks and texts are set below, so that the reset can't undo
        // them.
        resetAll();
        engine::FileSystem::setDataFolder(m_folder);
        // The loader order is left empty because loadConfig() registers the four loaders that
        // these tests need by itself.
        config::ConfigLoaders::Instance().setOrder({});
        dots.install(features::items::itemsServices().dots);
        // Alerts and popups are kept as data instead of being shown, so a test can inspect a
        // request. popups and popupBundles are filled together and share their indices.
        net::netServices().showAlert = [this](net::AlertRequest request) {
            alerts.push_back(std::move(request));
        };
        net::netServices().showPopup = [this](const std::string& path, core::BundlePtr bundle) {
            popups.push_back(path);
            popupBundles.push_back(std::move(bundle));
        };
        // One "key = value" entry per line, with numbered places for the arguments. Expected
        // strings in the tests are built from these: "got {0} {1}" with a name and 3 ends in " 3".
        // Changing a text here changes what those tests must expect.
        core::LanguageUtil::Init(
            "Struff_ColorAlert2 = Sell precious items?\n"
            "Select_Amount_Use = Use\n"
            "Select_Amount_Tip_Use = How many {0}?\n"
            "Common_Ten_Thousand = w\n"
            "Common_Num = x{0}\n"
            "Common_Multiply = *{0}\n"
            "Gain_Prop_Item = got {0} {1}\n"
            "Fashion_Forever = forever\n"
            "Fashion_Days = {0} d\n"
            "Common_Color = {0}{1}\n");
        standardItems();
    }

    ~ItemsTest() override {
        if (m_screens) {
            // Members are destroyed only after this body ends, so the frame hook is dropped by
            // hand. Otherwise it would still be subscribed, and able to call the panel manager,
            // while the services are being reset.
            m_actions.reset();
        }
        resetAll();
        std::error_code ignored;
        // The overload with an error code reports a failure instead of throwing. An exception
        // leaving a destructor would end the whole test program over a folder that could not be
        // removed.
        std::filesystem::remove_all(m_folder, ignored);
    }

    static void resetAll() {
        engine::resetAllServices();
    }

    // The common item 10001 and a few of every kind the bag tests use.
    void standardItems() {
        builder.add(config::ConfigFile::item_config, itemRecord(10001, 2, 1, "Common item"));
        builder.add(config::ConfigFile::item_config, itemRecord(20001, 2, 3, "Tea leaves"));
        builder.add(config::ConfigFile::item_config, itemRecord(20002, 2, 4, "Jade box"));
        builder.add(config::ConfigFile::item_config, itemRecord(20003, 2, 5, "Golden key"));
        builder.add(config::ConfigFile::item_config, itemRecord(30001, 3, 4, "Silver hairpin"));
        builder.add(config::ConfigFile::item_config, itemRecord(13001, 13, 4, "Keepsake fan"));
        builder.add(config::ConfigFile::item_config, itemRecord(40001, 102, 2, "Silk thread"));
        builder.add(config::ConfigFile::item_config, itemRecord(40002, 102, 2, "Refining ore"));
        db_configs::material_config material;
        material.set_materialid(40001);
        material.set_sellcoin(20);
        material.set_special(2);
        builder.add(config::ConfigFile::material_config, material);
        // The same message is changed and added again, so fields that aren't set anew carry over:
        // the ore 40002 also sells for 20, while its 50 experience and special value 1 are its
        // own.
        material.set_materialid(40002);
        material.set_jexp(50);
        material.set_special(1);
        builder.add(config::ConfigFile::material_config, material);
        db_configs::other_config other;
        other.set_otherid(20002);
        other.set_othertype(12);
        // Links the jade box 20002 to the golden key 20003, both of which are in the records
        // above.
        other.set_related(20003);
        builder.add(config::ConfigFile::other_config, other);
    }

    // The sell tests' world: toasts recorded, tea leaves (20001) sold for 15 silver.
    void useSellPrices() {
        net::netServices().showToast = [this](const std::string& text, net::ToastLength) {
            toasts.push_back(text);
        };
        // The price goes into the builder, so this has to be called before loadConfig(); a record
        // added later is not in the written package.
        db_configs::other_config other;
        other.set_otherid(20001);
        other.set_sellcoin(15);
        builder.add(config::ConfigFile::other_config, other);
    }

    // Writes the package, loads it and registers the item loaders.
    void loadConfig() { loadConfig(builder); }
    void loadConfig(const config::ConfigPackageBuilder& package) {
        // A failed ASSERT leaves this function but not its caller. Called from SetUp(), it still
        // keeps the test body from running, whereas a test that calls it directly goes on with its
        // next line.
        ASSERT_TRUE(package.build().writeTo(m_folder / "assets" / "extraconfig"));
        host().startRoutine(config::DBProtoManager::Instance().StartReadKeyFile(), "config");
        // The loading routine advances as the world is stepped. The limit of 1000 frames, about 33
        // s of world time, turns a load that never finishes into a failed assertion below instead
        // of a hang.
        for (int frame = 0; frame < 1000 && config::DBProtoManager::Instance().loadState() ==
                                                config::ConfigLoadState::Loading;
             ++frame) {
            world.step(1.0 / 30);
        }
        ASSERT_TRUE(config::DBProtoManager::Instance().isLoaded())
            << config::DBProtoManager::Instance().failureReason();
        config::ProtoManager& protos = config::ProtoManager::Instance();
        // The typed loaders are registered once the package is known to be loaded, so they are not
        // set up over a store that is still loading or has failed.
        protos.setProto(std::make_shared<features::items::ItemConfig>(), true);
        protos.setProto(std::make_shared<features::items::MaterialConfig>(), true);
        protos.setProto(std::make_shared<features::items::ItemDropConfig>(), true);
        protos.setProto(std::make_shared<config::OtherConfig>(), true);
    }

    // The toolkit's and the items' components, the shipped templates and a small icon atlas.
    void useWidgets() {
        gui::registerComponents();
        features::items::registerItemsComponents();
        engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
        assets::IconAtlas::resetForTests(64);
        m_widgets = true;
    }

    // A 640 x 960 screen with the UI root, its camera and the panel manager's three layers,
    // the manager's timed actions stepped every frame.
    void useScreens() {
        useWidgets();
        script::registerScriptComponents();
        ui::registerFrameworkComponents();
        world.setScreenSize(640, 960);
        engine::GameObject* root = engine::GameObject::create("UIRoot");
        root->addComponent<gui::UIRoot>()->updateScale();
        root->addComponent<ui::UIConfig>();
        engine::GameObject* camera = engine::GameObject::create("Camera", root);
        camera->transform().setLocalPosition({0, 0, -1000});
        auto* cam = camera->addComponent<engine::Camera>();
        cam->setOrthographic(true);
        cam->setOrthographicSize(1);
        camera->addComponent<gui::UICamera>();
        auto* scene = engine::GameObject::create("ContentCanvas", root);
        auto* popups = engine::GameObject::create("PopupCanvas", root);
        auto* alerts = engine::GameObject::create("AlertCanvas", root);
        // The order of the arguments matters: the scene layer, then the popups, then the alerts.
        manager().InitSceneRoot(&scene->transform(), &popups->transform(), &alerts->transform());
        // The panel manager is not stepped by the tests directly: its timed actions advance when
        // world.step() reaches the Update phase, by that frame's time.
        m_actions = world.subscribeFrameHook(engine::FramePhase::Update, "panel actions", [this] {
            manager().Update(world.time().deltaTime());
        });
        // Tells the destructor that there is a frame hook to drop before the services are reset.
        m_screens = true;
    }
    static ui::PanelManager& manager() { return ui::PanelManager::Instance(); }

    std::shared_ptr<features::items::ItemConfig> items() {
        return config::ProtoManager::Instance().getProto<features::items::ItemConfig>();
    }
    features::items::PackData& bag() { return features::items::PackData::Instance(); }

    // Fills the bag as the login does, without the network.
    void fill(const std::vector<module_props::PBPropsGrid2>& grids) {
        // An empty vector still leads to InitPackData() with an empty list, which is how a test
        // gets a bag that has been filled but holds nothing, as opposed to one not filled yet.
        google::protobuf::RepeatedPtrField<module_props::PBPropsGrid2> list;
        for (const auto& g : grids) *list.Add() = g;
        bag().InitPackData(&list);
    }

    // ---- against the test server ----
    net::NetManager& net() { return net::NetManager::Instance(); }

    // Logs in with the grids in the role base's bag.
    void loginWithBag(const std::vector<module_props::PBPropsGrid2>& grids, int limit = 100) {
        // The handlers are installed before the client connects, so the role base reply finds them
        // when it arrives.
        app::installSessionHandlers();
        features::items::installItemHandlers();
        net::netServices().isProtoInited = [] { return true; };
        net::netServices().isIconInited = [] { return true; };
        module_core::PBMsgRoleBaseInfoRes res;
        res.set_roleid(4242);
        res.set_rolename("Consort Lin");
        res.set_server_time(1700000000000ULL);
        res.mutable_props_pack()->set_player_pack_limit(limit);
        for (const auto& g : grids) *res.mutable_props_pack()->mutable_player_pack_()->add_grid_list() = g;
        // The reply is given to the server before the client connects. All of this runs on one
        // thread, so the order lets the connection and its answer follow without the test stepping
        // in.
        server.awaitConnection().send(module_core::ID_ROLE_BASE_RES, res);
        ASSERT_TRUE(testserver::connectNetManager(server));
        // The role id is still 0 until the reply has been handled, then 4242, so a value other
        // than 0 shows that the login data has arrived.
        ASSERT_TRUE(updateUntil([] { return app::PlayerData::Instance().roleId != 0; }));
    }

    // Checks the condition before each update and once more after the last, so a result that
    // arrives in the final frame still counts. With the default 40 frames the client's clock
    // advances by 40 x 0.25 = 10 at most; with 0 frames the condition is just checked once.
    bool updateUntil(const std::function<bool()>& pred, int frames = 40) {
        for (int i = 0; i < frames; ++i) {
            if (pred()) return true;
            net().socket().waitReadable(50);
            net().Update(0.25);
        }
        return pred();
    }

    // The decoded requests of an id the server has read so far.
    template <typename T>
    std::vector<std::shared_ptr<T>> sent(protocol::MessageId id) {
        // Frames with the right id that don't decode as T are left out, so the result can be
        // shorter than the number of such frames.
        std::vector<std::shared_ptr<T>> out;
        for (const auto& frame : server.frames())
            if (frame.id == id)
                if (auto m = frame.as<T>()) out.push_back(m);
        return out;
    }

    // Created on first use and then reused, so a second loadConfig() runs its routine on the same
    // object.
    Host& host() {
        if (m_host == nullptr)
            m_host = engine::GameObject::create("ItemsHost")->addComponent<Host>();
        return *m_host;
    }

    // Declared first, so it is constructed before the other members and destroyed after them;
    // messages logged while they are being built or torn down fall within its life.
    engine::LogCapture log;
    engine::World world;
    config::ConfigPackageBuilder builder;
    RecordingBagDots dots;
    std::vector<net::AlertRequest> alerts;
    std::vector<std::string> popups;
    std::vector<core::BundlePtr> popupBundles;
    std::vector<std::string> toasts;
    testserver::TestServer server;

private:
    std::filesystem::path m_folder;
    Host* m_host = nullptr;
    bool m_widgets = false;
    bool m_screens = false;
    // Declared after the world, so it would be released before the world even without the
    // destructor's explicit reset.
    engine::Subscription m_actions;
};

}  // namespace itemstest
