// The pet road, headless from an input script against the test server's wardrobe world: the
// pet detail screen opened for team position 0 as the home's pet button opens it, the feeding
// tab's cost in the colour of what the player holds, a double tap on feed sending one request
// and the level following the server, then the reroll tab: two attributes locked in that order,
// the lock price, and the gold reroll leaving the locked values as they were.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "app/app_state.h"
#include "config/db_configs.pb.h"
#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_series_config.h"
#include "app/hero_data/hero_talent_config.h"
#include "app/hero_data/skill_desc_config.h"
#include "config/properity_config.h"
#include "config/proto_manager.h"
#include "features/wardrobe/pet_config.h"
#include "features/wardrobe/pet_exp_config.h"
#include "ui/widgets/register_rich_text_and_geometry.h"
#include "ui/widgets/rich_label_icons.h"
#include "ui/widgets/ui_effect_config.h"
#include "ui/widgets/ui_rich_label.h"
#include "app/player_data.h"
#include "core/bundle.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/input_script.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/resources.h"
#include "engine/services.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/heroes/hero_widgets_install.h"
#include "features/items/item_config.h"
#include "features/items/items_services.h"
#include "features/wardrobe/fashion_renew_popup.h"
#include "features/wardrobe/pet_change_popup.h"
#include "features/wardrobe/pet_detail_popup.h"
#include "protocol/module_fashion.pb.h"
#include "ui/framework/dialogs/toast.h"
#include "features/wardrobe/pets.h"
#include "features/wardrobe/wardrobe_handlers.h"
#include "gui/label.h"
#include "gui/ui_camera.h"
#include "gui/ui_root.h"
#include "net/net_busy.h"
#include "net/net_manager.h"
#include "protocol/module_pet.pb.h"
#include "script/register.h"
#include "testing/client/client_fixture.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/wardrobe_world.h"
#include "testing/server/net_connect.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/register_controls.h"

namespace {

namespace mp = module_pet;
// Ends in a slash so that a path relative to the popup can be appended directly, both in text()
// and in the input scripts. Parts outside the offset node, such as the frame's close button, need
// their full path written out.
constexpr const char* kPopup = "UIRoot/PopupCanvas/PetDetailPopup(Clone)/offset/";

// GoogleTest builds a new PetRoad for each test, so both tests start from a fresh world, server,
// account and popup stack. What the tests expect in gold, feeding resource and request counts
// relies on that clean start.
class PetRoad : public ::testing::Test {
protected:
    // The order matters: services are reset first, then tables, texts and component types are
    // registered, then the UI root and home panel are built, and the client connects last, when
    // the handlers and the account are already in place.
    PetRoad() {
        engine::Log::setConsoleOutput(false);
        // The panel manager, player data and similar services are reached through process-wide
        // instances, so state from an earlier test would carry over without this. The destructor
        // resets them again for whatever runs next.
        engine::resetAllServices();
        static int counter = 0;
        // The process id keeps parallel test processes apart, and the counter keeps fixtures
        // within one process apart, so no two share a config folder.
        m_folder = std::filesystem::temp_directory_path() /
                   ("vermilion-pet-road-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // The shipped tables: the pet, hero, skill, talent and property records the screens draw.
        EXPECT_TRUE(testclient::loadShippedConfig(world, m_folder));
        config::ProtoManager& registry = config::ProtoManager::Instance();
        registry.setProto(std::make_shared<app::hero_data::HeroConfig>(), true);
        registry.setProto(std::make_shared<app::hero_data::HeroTalentConfig>(), true);
        registry.setProto(std::make_shared<app::hero_data::HeroSeriesConfig>(), true);
        registry.setProto(std::make_shared<app::hero_data::SkillDescConfig>(), true);
        registry.setProto(std::make_shared<features::wardrobe::PetConfig>(), true);
        registry.setProto(std::make_shared<features::wardrobe::PetExpConfig>(), true);
        registry.setProto(std::make_shared<config::ProperityConfig>(), true);
        registry.setProto(std::make_shared<ui::UIEffectConfig>(), true);
        // The item records the renewal names and prices, and the home's consume-icon lookup.
        registry.setProto(std::make_shared<features::items::ItemConfig>(), true);
        features::items::itemsServices().currencyIcon = [](int id) { return features::items::itemSmallIcon(id); };
        testclient::loadShippedTexts();
        // The component types go in before any panel is built, because templates name their
        // components by type string, as the two panel templates below do with UIPanel and
        // PanelBase.
        gui::registerComponents();
        script::registerScriptComponents();
        ui::registerFrameworkComponents();
        features::wardrobe::registerWardrobeComponents();
        ui::registerRichTextAndGeometryComponents();
        ui::registerControlComponents();
        features::heroes::registerHeroesComponents();
        engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
        // A bare panel under this path, with the two components a panel needs and no content of
        // its own.
        engine::Templates::registerTemplate(
            "panels/ItemCollectPopup", {{"name", "ItemCollectPopup"}, {"layer", 5},
                                        {"components", {{{"type", "UIPanel"}}, {{"type", "PanelBase"}}}}});
        testclient::buildUiRoot(world, m_subs, "pet road");
        // A scene panel under the popups, as the home screen is in the client.
        engine::Templates::registerTemplate(
            "panels/RoadHome", {{"name", "RoadHome"}, {"layer", 5},
                                {"components", {{{"type", "UIPanel"}}, {{"type", "PanelBase"}}}}});
        // Has to follow the registration above, which is what gives this path a template to build
        // from.
        ui::PanelManager::Instance().ChangePanel("panels/RoadHome");

        features::wardrobe::installWardrobeHandlers();
        game = testserver::GameWorld::create(server);
        // The key "pets" ties three places together: this account, the connection bound to it
        // below, and the game->account("pets") lookups with which the test reads the server's own
        // values.
        testserver::PlayerState account = testserver::sampleAccount("pets", "Lan Xi", 6160);
        // The sample is laid out at 1,700,000,000 seconds; roleBase below gets the same moment in
        // milliseconds, a thousand times the number. The two have to move together if the date is
        // changed.
        testserver::addWardrobeSample(account, 1'700'000'000);
        game->addAccount(account);
        // Applies to the next connection, so it has to come before connectClient at the end of the
        // constructor.
        game->bindNextConnection("pets");
        game->addModule(std::make_unique<testserver::WardrobeWorld>(*game));
        // The login's part: the pets and the feeding resource as the role base gives them.
        features::wardrobe::playerPets() =
            std::make_unique<features::wardrobe::Pets>(account.roleBase(1'700'000'000'000));
        // The client's copy of the feeding resource. The cost label is expected to show it as
        // 200/10, and the server's account is later expected to hold 150 after five feeds, so both
        // sides start from 200.
        app::PlayerData::Instance().xinjiExp = 200;
        m_subs += core::MsgManager::Instance().subscribe(
            core::MsgID::PET_ADDEXP_NOTIFY, [](int32_t, const core::BundlePtr& b) {
                // The numerical notice's part, which this road does not install.
                app::PlayerData::Instance().xinjiExp -= testserver::kPetFeedCost;
                (void)b;
            });
        // The server is set to accept before the client dials its port; both happen on this
        // thread, so the order cannot be swapped.
        server.awaitConnection();
        EXPECT_TRUE(testclient::connectClient(world, m_subs, server.port()));
    }
    // Subscriptions are dropped before the services they belong to are reset, while the world and
    // the server, being members, are still alive. The folder is removed with an error code instead
    // of an exception, so a leftover file cannot end the process from a destructor.
    ~PetRoad() override {
        m_subs.reset();
        engine::resetAllServices();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    // Plays one input script to its end and returns true only if it finished without failing. A
    // script that merely runs out of frames returns false without a message of its own, which is
    // why callers wrap the call in ASSERT_TRUE.
    bool run(const std::string& text, int maxFrames = 600) {
        std::string error;
        auto script = engine::InputScript::parse(text, error);
        EXPECT_TRUE(script) << error;
        if (!script) return false;
        engine::InputScriptRunner runner(world, *script);
        // waitidle also waits for the server's answers.
        engine::Subscription netProbe = net::addNetBusyProbe();
        // The default of 600 steps at 1/30 second gives a script 20 seconds of world time. The net
        // probe above lasts until this function returns, so it covers the whole script.
        for (int i = 0; i < maxFrames && !runner.finished(); ++i) world.step(1.0 / 30);
        EXPECT_FALSE(runner.failed()) << runner.error() << "\n" << log.text();
        return runner.finished() && !runner.failed();
    }
    // Reads a label's raw text, colour tags included. A missing object and an object without a
    // label both give "(no label)", so a wrong path shows up as a readable mismatch instead of a
    // crash.
    static std::string text(const std::string& path) {
        auto* go = engine::GameObject::find(kPopup + path);
        auto* label = go ? go->getComponent<gui::UILabel>() : nullptr;
        return label ? label->text() : "(no label)";
    }
    // Counts the requests of one kind the server has received since the fixture connected. The
    // count is never reset between scripts, so later checks use running totals or compare with an
    // earlier reading.
    int sent(protocol::MessageId id) const {
        int n = 0;
        for (const auto& f : server.frames()) n += f.id == id;
        return n;
    }

    // Declared first, so it is built before the other members and destroyed after them; run() adds
    // its text to the message when a script fails.
    engine::LogCapture log;
    std::filesystem::path m_folder;
    engine::World world;
    engine::Subscriptions m_subs;
    // The game world is created on this server and declared after it, so the fixture lets go of
    // the game first.
    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> game;
};

// One continuous road: each part starts from the state the previous one left, so the expected
// levels, prices and counts depend on the order of the steps.
TEST_F(PetRoad, FeedUnderTheGuardThenRerollWithTwoLocks) {
    // As the home's pet button opens it: the lead's team position.
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("teamPos", 0);
    ui::PanelManager::Instance().ShowPopup(features::wardrobe::PetDetailPopup::kPath, bundle);
    const std::string p = kPopup;
    // The popup takes some frames to appear, so the script waits for the tab to exist and the UI
    // to settle before it taps.
    ASSERT_TRUE(run("waitfor " + p + "Tabs/TabTrain 5\n"
                    "waitidle UIRoot\n"
                    "tap " + p + "Tabs/TabTrain\n"
                    "waitidle UIRoot\n"));
    EXPECT_EQ(text("Pages/Train/Feed/Cost"), "[007a0c]200/10[-]") << "enough: green";
    // The server holds its answer: the second tap finds the feed still on its way.
    game->hold();
    // No waitidle here: idle includes the server's answers, and the server is holding this one, so
    // the script would wait until its frames ran out.
    ASSERT_TRUE(run("tap " + p + "Pages/Train/Feed/BtnEat\n"
                    "tap " + p + "Pages/Train/Feed/BtnEat\n"));
    // A tap ends before its request has reached the server, so the world is stepped until it
    // arrives. The check after the release is the one that proves the second tap sent nothing.
    ASSERT_TRUE(testclient::frameUntil(world, [&] { return sent(mp::ID_C2S_PET_EAT_REQ) == 1; }));
    game->release();
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    EXPECT_EQ(sent(mp::ID_C2S_PET_EAT_REQ), 1) << "the second tap found the feed on its way";
    // Each feed waits for its answer before the next tap, so the guard is clear again and all four
    // go out: 1 + 4 = 5 requests.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(run("tap " + p + "Pages/Train/Feed/BtnEat\nwaitidle UIRoot\n"));
    EXPECT_EQ(sent(mp::ID_C2S_PET_EAT_REQ), 5);
    const mp::PBPet* pet = features::wardrobe::Pets::getPetHeroByTeamPos(0);
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->hero().base_info().hero_level(), 2) << "30, 60, 120 (double): level 2";
    EXPECT_EQ(pet->hero().base_info().hero_exp(), 80);
    // Read from the server's account, not from the client's copy: 200 less five feeds at 10 is
    // 150. A second request from the double tap would have made it 140.
    EXPECT_EQ(game->account("pets")->value(module_props::NUMERICAL_XINJI_EXP), 150);

    // The evolution page asks for its information once a visit of the training tab.
    const std::string train = p + "Pages/Train/Buttons/";
    // Taken as a baseline so the checks below count only requests made from here on.
    const int asked = sent(mp::ID_C2S_PET_EVO_INFO_REQ);
    // Opens the evolution page, waits for the text that its information fills in, then switches to
    // the neighbouring page and back without leaving the training tab.
    ASSERT_TRUE(run("tap " + train + "BtnJinjie\n"
                    "waitfortext " + p + "Pages/Train/Evo/LevelLine [ec3f3f]2/3\n"
                    "tap " + train + "BtnWeiyang\n"
                    "waitidle UIRoot\n"
                    "tap " + train + "BtnJinjie\n"
                    "waitidle UIRoot\n"));
    EXPECT_EQ(sent(mp::ID_C2S_PET_EVO_INFO_REQ), asked + 1) << "the second visit of the page only redraws";
    EXPECT_EQ(text("Pages/Train/Evo/LevelLine"), "[ec3f3f]2/3") << "level 2 of the evolution level 3";
    ASSERT_TRUE(run("tap " + p + "Tabs/TabInfo\n"
                    "waitidle UIRoot\n"
                    "tap " + p + "Tabs/TabTrain\n"
                    "waitidle UIRoot\n"
                    "tap " + train + "BtnJinjie\n"));
    // The script above ends on the tap, so the request may still be on its way; stepping until the
    // count reaches asked + 2 gives it time to arrive.
    EXPECT_TRUE(testclient::frameUntil(world, [&] { return sent(mp::ID_C2S_PET_EVO_INFO_REQ) == asked + 2; }))
        << "a new visit of the tab asks again";

    // The third row is locked before the first on purpose of the check below: the marks must
    // follow the tapped rows, whatever the order.
    ASSERT_TRUE(run("tap " + p + "Tabs/TabXilian\n"
                    "waitidle UIRoot\n"
                    "tap " + p + "Pages/Xilian/Attr2\n"
                    "tap " + p + "Pages/Xilian/Attr0\n"
                    "waitidle UIRoot\n"));
    // The price table is indexed by the number of locks less one, so two locks read entry 1.
    EXPECT_EQ(text("Pages/Xilian/LockPrice"), std::to_string(testserver::kPetLockGold[1]));
    // A missing mark counts as unlocked, the same as one that is present but inactive.
    auto locked = [](int row) {
        auto* mark = engine::GameObject::find(kPopup + std::string("Pages/Xilian/Attr") + std::to_string(row) + "/Lock");
        return mark != nullptr && mark->activeSelf();
    };
    EXPECT_TRUE(locked(0));
    EXPECT_FALSE(locked(1));
    // The rates in hundredths of a percent: 500, 550, 555 and 250.
    EXPECT_EQ(text("Pages/Xilian/Attr0/Label"), "Critical rate +5%");
    // Trailing zeros are dropped: 550 reads as 5.5% and 500 as 5%, while 555 keeps both places as
    // 5.55%.
    EXPECT_EQ(text("Pages/Xilian/Attr1/Label"), "Dodge rate +5.5%");
    EXPECT_EQ(text("Pages/Xilian/Attr2/Label"), "Critical rate +5.55%");
    EXPECT_EQ(text("Pages/Xilian/Attr3/Label"), "Dodge rate +2.5%");
    // Copied out as plain numbers before the reroll, because the reply may change or replace the
    // record that pet points to; the record is looked up again afterwards for the comparison.
    const int before0 = pet->hero().pet_xi_lian().attr_list().attr(0).attr_value();
    const int before1 = pet->hero().pet_xi_lian().attr_list().attr(1).attr_value();
    game->hold();
    ASSERT_TRUE(run("tap " + p + "Pages/Xilian/BtnGold\n"
                    "tap " + p + "Pages/Xilian/BtnGold\n"));
    ASSERT_TRUE(testclient::frameUntil(world, [&] { return sent(mp::ID_C2S_PET_XI_LIAN_REQ) == 1; }));
    game->release();
    ASSERT_TRUE(run("waitidle UIRoot\n"));
    EXPECT_EQ(sent(mp::ID_C2S_PET_XI_LIAN_REQ), 1);
    const mp::PBPet* after = features::wardrobe::Pets::getPetHeroByTeamPos(0);
    EXPECT_EQ(after->hero().pet_xi_lian().attr_list().attr(0).attr_value(), before0) << "locked";
    // An unlocked value has to change. Without this, the locked-row checks would also pass if the
    // reroll had done nothing.
    EXPECT_NE(after->hero().pet_xi_lian().attr_list().attr(1).attr_value(), before1);
    EXPECT_EQ(text("Pages/Xilian/Attr0/Label"), "Critical rate +5%") << "locked rows keep their values";
    EXPECT_EQ(text("Pages/Xilian/Attr2/Label"), "Critical rate +5.55%");
    EXPECT_NE(text("Pages/Xilian/Attr1/Label"), "Dodge rate +5.5%");
    // From the sample's 880 gold, one reroll and the price for two locks are taken once. A second
    // charge from the double tap would show here as well.
    EXPECT_EQ(game->account("pets")->value(module_props::NUMERICAL_GOLD),
              880 - testserver::kPetRerollGold - testserver::kPetLockGold[1]);

    // The change button lists the other pet; a press gives it to the lead, and the notice closes
    // the list.
    ASSERT_TRUE(run("tap " + p + "BtnChange\n"
                    "waitfor UIRoot/PopupCanvas/PetChangePopup(Clone)/offset/List/Grid/Row0 5\n"
                    "waitidle UIRoot\n"));
    // The cast gives null both when the popup is not open and when another type sits under its
    // path, so the assertion below covers both.
    auto* change = dynamic_cast<features::wardrobe::PetChangePopup*>(
        ui::PanelManager::Instance().CheckPanelBase(features::wardrobe::PetChangePopup::kPath));
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->rowCount(), 1u) << "the lead's own pet is left out";
    // The card area shows the pet's information alone; only the give button gives it.
    ASSERT_TRUE(run("tap UIRoot/PopupCanvas/PetChangePopup(Clone)/offset/List/Grid/Row0/ItemRoot\nwaitidle UIRoot\n"));
    EXPECT_EQ(sent(mp::ID_C2S_CHOOSE_PET_REQ), 0);
    // The information view uses the same popup class and path as the pet screen opened at the
    // start. What tells them apart is opened(): pet position 102 and the information-only flag.
    auto* info = dynamic_cast<features::wardrobe::PetDetailPopup*>(
        ui::PanelManager::Instance().CheckPanelBase(features::wardrobe::PetDetailPopup::kPath));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->opened().petPos, 102);
    EXPECT_TRUE(info->opened().infoOnly());
    // A Ref tests false once its object is destroyed, so the wait below can watch it safely. The
    // raw info pointer must not be used after the close.
    engine::Ref<engine::GameObject> infoObject(info->gameObject());
    ASSERT_TRUE(run("tap UIRoot/PopupCanvas/PetDetailPopup(Clone)/Center/ScrollFrame(Clone)/Top/ButtonClose\n"));
    ASSERT_TRUE(testclient::frameUntil(world, [&infoObject] { return !infoObject; }))
        << "the frame's close button closes the information";
    ASSERT_TRUE(run("tap UIRoot/PopupCanvas/PetChangePopup(Clone)/offset/List/Grid/Row0/BtnChange\nwaitidle UIRoot\n"));
    EXPECT_EQ(sent(mp::ID_C2S_CHOOSE_PET_REQ), 1);
    EXPECT_EQ(
        ui::PanelManager::Instance().CheckPanelBase(features::wardrobe::PetChangePopup::kPath),
        nullptr);
    // 102 is the position the information view reported for this row, so the pet that was shown is
    // the one now selected for the lead.
    EXPECT_EQ(features::wardrobe::playerPets()->SelectIndex(), 102);
    // The pet moves instead of being copied: position 1, where it stood before, now reports -1 for
    // no pet.
    EXPECT_EQ(features::wardrobe::playerPets()->GetPetPackPos(1), -1)
        << "the pet left team position 1";
    // Covers the whole road: the server recorded no failure and the game refused none of the
    // requests sent above.
    EXPECT_TRUE(server.failures().empty());
    EXPECT_TRUE(game->refusals().empty());
}

// The renewal popup as the renewal-information reply opens it: one offer leaves it empty and
// OK only asks for a choice; three offers show the first two; pressing the chosen offer again
// keeps it; OK sends the offer's own index and closes.
TEST_F(PetRoad, RenewalPopupShowsTwoOffersAndSendsTheChosenIndex) {
    // Builds the reply by hand and passes it straight to the handler, with no request to the
    // server. Three offers get indexes 11, 12 and 13, 7, 14 and 21 days, and prices of 100, 200
    // and 300. Starting at 11 keeps an offer's index different from its row number, so sending the
    // row by mistake would be caught.
    auto open = [](int offers) {
        auto res = std::make_shared<module_fashion::PBMsgRenewFashionInfoRes>();
        res->set_fashion_id(testserver::kSampleSpringGown);
        for (int i = 0; i < offers; ++i) {
            module_fashion::PBFashionRenewInfo* info = res->add_renew_info();
            info->set_index(11 + i);
            info->set_days(7 * (i + 1));
            module_props::PBPropsInfo* price = info->mutable_consume()->add_props_list();
            price->set_props_num(100 * (i + 1));
            // Silver (its small icon drawn inline), then jasmine tea, which has none.
            price->set_props_info_id(i == 0 ? 2 : 20001);
        }
        features::wardrobe::WardrobeReceive::RenewFashionInfoRes(0, res);
    };
    // Looks the popup up afresh on each call, since it closes and opens again during the test and
    // a kept pointer would go stale.
    auto popup = [] {
        return dynamic_cast<features::wardrobe::FashionRenewPopup*>(
            ui::PanelManager::Instance().CheckPanelBase(
                features::wardrobe::FashionRenewPopup::kPath));
    };
    const std::string r = "UIRoot/PopupCanvas/FashionRenewPopup(Clone)/offset/";
    open(1);
    ASSERT_TRUE(run("waitfor " + r + "BtnOk 5\nwaitidle UIRoot\ntap " + r + "BtnOk\nwaitidle UIRoot\n"));
    ASSERT_NE(popup(), nullptr) << "no choice: the popup stays";
    EXPECT_EQ(popup()->shown(), 0);
    ASSERT_TRUE(run("tap " + r + "BtnBack\nwaitidle UIRoot\n"));
    EXPECT_EQ(popup(), nullptr);

    open(3);
    ASSERT_TRUE(run("waitfor " + r + "Item2 5\nwaitidle UIRoot\n"
                    "tap " + r + "Item2\ntap " + r + "Item2\nwaitidle UIRoot\n"));
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->shown(), 2) << "offers beyond the second are not shown";
    EXPECT_EQ(popup()->chosenIndex(), 12) << "pressed twice, still chosen";
    // item() counts from zero while the objects are named from one, so item(1) is the Item2 that
    // was tapped.
    EXPECT_TRUE(popup()->item(1)->selected());
    EXPECT_FALSE(popup()->item(0)->selected());
    // The question names the fashion by its item name; each offer reads as the player sees it.
    auto shown = [&r](const std::string& path) -> std::string {
        // Unlike the fixture's text(), this tells a missing object from a missing label, and it
        // tries the rich label first, whose reading writes an inline icon as [icon name].
        engine::GameObject* go = engine::GameObject::find(r + path);
        if (go == nullptr) return "<none>";
        if (auto* rich = go->getComponent<ui::UIRichLabel>()) return ui::readingOf(*rich);
        auto* label = go->getComponent<gui::UILabel>();
        return label ? label->text() : "<no label>";
    };
    EXPECT_EQ(shown("Content"), "Renew the Spring gown?");
    EXPECT_EQ(shown("Item1/Content"), "[icon items/silver_small] 100");
    EXPECT_EQ(shown("Item2/Content"), "200") << "an item without a small icon: its count alone";
    ASSERT_TRUE(run("tap " + r + "BtnOk\nwaitidle UIRoot\n"));
    EXPECT_EQ(popup(), nullptr) << "closed, so it cannot send twice";
    // The checks inside the loop would pass if no request had been sent at all, so the count is
    // needed too. It also covers the earlier press of OK with nothing chosen, which must not have
    // sent one.
    int renewals = 0;
    for (const auto& f : server.frames()) {
        if (f.id != module_fashion::ID_C2S_RENEW_FASHION_REQ) continue;
        ++renewals;
        auto req = f.as<module_fashion::PBMsgRenewFashionReq>();
        ASSERT_NE(req, nullptr);
        // The second offer's own index, 11 + 1, and not its row number.
        EXPECT_EQ(req->index(), 12);
        EXPECT_EQ(req->fashion_id(), testserver::kSampleSpringGown);
    }
    EXPECT_EQ(renewals, 1);
}

}  // namespace
