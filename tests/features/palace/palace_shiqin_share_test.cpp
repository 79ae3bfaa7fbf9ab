// The attending customer choice and the picture sharing: the customer list from a fixture hero
// table, the selection and confirm through real taps, the share button's construction from the
// channel's share kinds, and the composition written as a PNG, also when the write fails.
#include <gtest/gtest.h>

#include <fstream>

#include "../../config/config_fixture.h"
#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_series_config.h"
#include "app/player_data.h"
#include "config/address_config.h"
#include "config/db_configs.pb.h"
#include "engine/web_request.h"
#include "features/palace/palace_shiqin_share.h"
#include "features/social/player_info_popup.h"
#include "features/social/share_config.h"
#include "features/social/share_item.h"
#include "gui/button.h"
#include "gui/label.h"
#include "palace_server_fixture.h"
#include "platform/plat_form_interface.h"
#include "platform/platform_services.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_shiqin.pb.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/widgets/register_controls.h"

namespace palacetest {
namespace {

namespace ms = module_shiqin;

// ---------------------------------------------------------------- the customer list

class CustomerList : public configtest::ConfigTest {
protected:
    // One hero record of the test table. The id carries no rule of its own: what ties heroes
    // together is the series, shared here by 1001 and 1011 so that one series has two candidates.
    struct Row {
        int id, series, aptitude, evolution;
    };
    // Builds a config package in memory, writes and loads it, then registers the two hero tables.
    // Every add is checked, so a record the builder refuses fails here and not later as a puzzling
    // list order.
    CustomerList() {
        config::ConfigPackageBuilder b;
        // The values are picked against each other: aptitude 30 tops the table, 15 belongs to
        // series 2 alone, and series 1, 3 and 4 each have a hero of aptitude 12, so that the later
        // sort keys have to decide.
        const Row rows[] = {{300101, 3001, 30, 5}, {300201, 3002, 30, 5}, {1001, 1, 12, 1},
                            {1011, 1, 14, 1},      {1002, 2, 15, 1},      {1003, 3, 12, 2},
                            {1004, 4, 12, 1},      {1005, 5, 10, 1}};
        for (const Row& r : rows) {
            db_configs::hero_config hero;
            hero.set_heroid(r.id);
            hero.set_heroname("H" + std::to_string(r.id));
            hero.set_seriesid(r.series);
            hero.set_aptitude(r.aptitude);
            hero.set_evolution(r.evolution);
            EXPECT_TRUE(b.add(config::ConfigFile::hero_config, hero));
        }
        // Only series 1 and 5 get a series record. The default customer is looked up by series, so
        // 5 can be added without being owned, while 77, which has no record, adds nothing.
        for (auto [series, ids] :
             {std::pair{1, std::vector<int>{1001, 1011}}, std::pair{5, std::vector<int>{1005}}}) {
            db_configs::hero_series_config s;
            s.set_heroseriesid(series);
            for (int id : ids) s.add_heroids(id);
            EXPECT_TRUE(b.add(config::ConfigFile::hero_series_config, s));
        }
        writePackage(b.build());
        load();
        config::ProtoManager::Instance().setProto(std::make_shared<app::hero_data::HeroConfig>(),
                                                  true);
        config::ProtoManager::Instance().setProto(
            std::make_shared<app::hero_data::HeroSeriesConfig>(), true);
    }
    // The position is the map key: a second call with the same position changes the same hero, it
    // does not add another.
    void own(int pos, int heroId, int level, int getTime) {
        module_hero::PBHero& hero = package[pos];
        hero.mutable_base_info()->set_hero_id(heroId);
        hero.mutable_base_info()->set_hero_level(level);
        hero.mutable_base_info()->set_get_time(getTime);
    }
    // Reduces the list to its series ids, so one comparison checks both the members and their
    // order.
    static std::vector<int> series(const std::vector<features::palace::CustomerHero>& list) {
        std::vector<int> out;
        for (const auto& h : list) out.push_back(h.seriesId);
        return out;
    }
    // Ordered by position, which is what makes "first met" mean the lowest position in the
    // package.
    std::map<int, module_hero::PBHero> package;
};

TEST_F(CustomerList, OneHeroPerSeriesWithoutTheRoleAndTheDefaultAdded) {
    // With aptitude 30 and level 50 this hero would head the list if it were kept, so a missing
    // exclusion shows at once.
    own(1, 300101, 50, 1);  // the player's own role
    own(2, 1001, 10, 5);    // series 1, first met
    // Stronger than 1001 in both aptitude (14 against 12) and level (40 against 10), yet dropped:
    // the position decides which hero stands for a series. If 1011 were kept, series 1 would come
    // second, right after series 2.
    own(3, 1011, 40, 6);    // series 1 again: left out
    own(4, 1003, 10, 3);
    own(5, 1004, 10, 2);
    // The lowest level of the owned customers, yet first in the expected order: aptitude outweighs
    // level.
    own(6, 1002, 5, 9);
    own(7, 9999, 80, 1);  // no record
    const auto list = features::palace::buildCustomerList(package, 5);
    // Aptitude 15 (series 2), then 12 at level 10: evolution 2 (series 3) before 1, and among
    // series 1 and 4 the earlier get time; the default series 5 last at level 1.
    EXPECT_EQ(series(list), (std::vector<int>{2, 3, 4, 1, 5}));
    EXPECT_EQ(list.back().level, 1);
    EXPECT_EQ(list.back().heroId, 1005);
    EXPECT_EQ(list[3].heroId, 1001) << "the first hero of the series met in the package";
    // An owned default series is not added twice; a default without records adds nothing.
    EXPECT_EQ(series(features::palace::buildCustomerList(package, 2)),
              (std::vector<int>{2, 3, 4, 1}));
    EXPECT_EQ(series(features::palace::buildCustomerList(package, 77)),
              (std::vector<int>{2, 3, 4, 1}));
}

// ---------------------------------------------------------------- the screens

class ShiqinShare : public PalaceServerTest {
protected:
    // Runs after the base fixture has built the UI and connected. The hero package is emptied
    // because PlayerData is a singleton, and any hero in it would add a customer to the popup.
    ShiqinShare() {
        ui::registerControlComponents();
        features::social::registerProfileComponents();
        config::ProtoManager::Instance().setProto(std::make_shared<features::social::ShareConfig>(),
                                                  true);
        config::ProtoManager::Instance().setProto(
            std::make_shared<app::hero_data::HeroSeriesConfig>(), true);
        app::PlayerData::Instance().heroPackage.clear();
    }
    // Looks the popup up on each call and gives null while it is not in the scene. Tests open and
    // close it, so a pointer kept from an earlier call could refer to a destroyed object.
    static features::palace::ShiqinPartnerPopup* partner() {
        auto* go = engine::GameObject::find("UIRoot/PopupCanvas/ShiqinPartnerPopup(Clone)");
        return go ? go->getComponent<features::palace::ShiqinPartnerPopup>() : nullptr;
    }
    static features::palace::ShiqinShareShowPopup* show() {
        auto* go = engine::GameObject::find("UIRoot/PopupCanvas/ShiqinShareShowPopup(Clone)");
        return go ? go->getComponent<features::palace::ShiqinShareShowPopup>() : nullptr;
    }
    static features::palace::ShiqinResultShowPopup* result() {
        auto* go = engine::GameObject::find("UIRoot/PopupCanvas/ShiqinResultShowPopup(Clone)");
        return go ? go->getComponent<features::palace::ShiqinResultShowPopup>() : nullptr;
    }
    // Opens the choice with the default customer's series and the currently chosen one, both as
    // series ids. The frames that follow let the popup come up before a test reads it.
    void openPartner(int defaultSeries, int current) {
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("default", defaultSeries);
        bundle->setValue("current", current);
        ui::PanelManager::Instance().ShowPopup(features::palace::ShiqinPartnerPopup::kPath, bundle);
        frames(3);
    }
    // Opens the share popup as a channel with the given share setting would show it. It can be
    // called repeatedly in one test; each call reads the setting and the server id anew.
    void openShow(const std::string& shareSetting) {
        // The platform object of an earlier call is destroyed at once, so the Init below does not
        // work on one that already holds the previous setting. The first call may find none.
        if (auto* old = platform::PlatFormInterface::existing())
            engine::destroyNow(old->gameObject());
        platform::platformServices().facade = nullptr;
        // Has to be in place before Init, so that the settings request is answered with this text.
        // For "1#2" the second line reads showShareButton=1#2.
        engine::WebRequests::registerFakeText(
            config::AddressConfig::GetResPath(platform::PlatFormInterface::kSettingsFile, true),
            "GameID=1\nshowShareButton=" + shareSetting + "\n");
        platform::PlatFormInterface::Instance().Init(nullptr);
        frames(3);
        // Set before the popup opens, because the server id also decides whether the share button
        // is built.
        platform::PlatFormInterface::Instance().setServerId(serverId);
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("bg_path", std::string("textures/shiqin/pair_big"));
        ui::PanelManager::Instance().ShowPopup(features::palace::ShiqinShareShowPopup::kPath,
                                               bundle);
        frames(3);
    }
    // The entries are named by series id, not hero id: hero 1002 of series 2 is tapped at
    // Customer2/Select.
    std::string entry(int series) const {
        return "UIRoot/PopupCanvas/ShiqinPartnerPopup(Clone)/List/Items/Customer" +
               std::to_string(series) + "/Select";
    }
    // Read by openShow at the time of the call, so a test changes it first and then opens the
    // popup.
    int serverId = 1;
    static constexpr const char* kSubmit = "UIRoot/PopupCanvas/ShiqinPartnerPopup(Clone)/BtnSubmit";
};

TEST_F(ShiqinShare, TappingTheSelectedCustomerClearsItAndConfirmSendsOnlyAChange) {
    // Hero 1002 makes series 2 the one owned customer; series 1 comes in only as the default. That
    // gives the two entries expected below.
    module_hero::PBHero& hero = app::PlayerData::Instance().heroPackage[1];
    hero.mutable_base_info()->set_hero_id(1002);
    hero.mutable_base_info()->set_hero_level(10);
    openPartner(1, 2);
    ASSERT_TRUE(partner());
    EXPECT_EQ(partner()->entries().size(), 2u) << "the owned series and the default one";
    EXPECT_TRUE(partner()->entries().at(2)->Selected());
    // The current customer tapped again: the choice clears, and confirm sends nothing.
    ASSERT_TRUE(run("waitidle UIRoot\ntap " + entry(2) + "\nwait 2\n"));
    // -1 stands for no choice. The tap toggled the selected entry off and did not move the choice
    // to another one.
    EXPECT_EQ(partner()->CurrentHero(), -1);
    // Confirming with nothing chosen still closes the popup; only the request is left out.
    ASSERT_TRUE(run(std::string("tap ") + kSubmit + "\nwait 3\n"));
    EXPECT_FALSE(isOpen("ShiqinPartnerPopup"));
    EXPECT_TRUE(sent(ms::ID_MODULE_SHIQIN_SELECT_CUSTOMER_REQ).empty());
    // Another customer confirmed: one request with its series.
    openPartner(1, 2);
    ASSERT_TRUE(run("waitidle UIRoot\ntap " + entry(1) + "\nwait 2\ntap " + kSubmit + "\nwait 3\n"));
    auto req = sent(ms::ID_MODULE_SHIQIN_SELECT_CUSTOMER_REQ);
    // The frames are counted from the start of the test, so a single one also proves that the
    // first confirm sent nothing. The assertion guards the access to req[0] as well.
    ASSERT_EQ(req.size(), 1u);
    EXPECT_EQ(dynamic_cast<ms::PBMsgShiqinSelectCustomerReq*>(req[0].message.get())->customer_id(),
              1);
}

TEST_F(ShiqinShare, TheShareButtonFollowsTheChannelsKinds) {
    // A setting and the number of share entries it should give. The npos mark keeps "no button at
    // all" apart from a button with an empty list.
    struct Case {
        const char* setting;
        size_t entries;  // npos: no button
    };
    // Both "0" and "1#x" lead to no button. "1#7#2" gives the same two entries as "1#2", since 7
    // adds none.
    for (const Case& c : {Case{"0", std::string::npos}, Case{"1#x", std::string::npos},
                          Case{"1#2", 2}, Case{"1#7#2", 2}}) {
        SCOPED_TRACE(c.setting);
        openShow(c.setting);
        ASSERT_TRUE(show());
        if (c.entries == std::string::npos) {
            EXPECT_EQ(show()->shareButton(), nullptr);
        } else {
            ASSERT_NE(show()->shareButton(), nullptr);
            auto* button = show()->shareButton();
            ASSERT_EQ(button->items().size(), c.entries)
                << "a kind without a share record is left out";
            // The entries are measured unfolded: the toggle starts the opening, and the frames
            // after it let the entries reach their final places.
            button->Toggle();
            frames(15);
            // The entries stack upwards from the button, the first one height above it and the
            // second two, so k + 1 is used and not k.
            for (size_t k = 0; k < button->items().size(); ++k)
                EXPECT_FLOAT_EQ(button->items()[k]->transform().localPosition().y,
                                (k + 1) * button->itemHeight());
        }
        // Closed before the next case, so that show() cannot find this case's popup and check the
        // wrong button.
        ui::PanelManager::Instance().ClosePopup(features::palace::ShiqinShareShowPopup::kPath);
        frames(3);
    }
    // The store-review servers share nothing.
    serverId = 73999;
    // The same setting gave two entries above, so the server id alone accounts for the missing
    // button.
    openShow("1#2");
    EXPECT_EQ(show()->shareButton(), nullptr);
}

TEST_F(ShiqinShare, TheCompositionIsWrittenOnTheSecondFrameAndShared) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("ShareId", 3);
    bundle->setValue("bg_path", std::string("textures/shiqin/pair_big"));
    ui::PanelManager::Instance().ShowPopup(features::palace::ShiqinResultShowPopup::kPath, bundle);
    // Waits frame by frame for the capture and stops after 30 frames, so a capture that never
    // happens fails the assertion below and does not hang. The result() test comes first because
    // the popup may not exist yet.
    for (int i = 0; i < 30 && !(result() && result()->captured()); ++i) frames(1);
    ASSERT_TRUE(result() && result()->captured());
    // Kept as a copy, because the popup is closed by the share tap before the path is compared
    // with the log.
    const auto path = result()->writtenPath();
    EXPECT_EQ(path.filename(), "shiqin_share.png");
    std::ifstream file(path, std::ios::binary);
    // A PNG file starts with one non-letter byte followed by the letters P, N and G, hence the
    // comparison from offset 1. The zeroed buffer makes a missing or too short file fail the
    // check.
    char magic[4] = {};
    file.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    ASSERT_TRUE(
        run("wait 2\ntap UIRoot/PopupCanvas/ShiqinResultShowPopup(Clone)/BtnShare\nwait 3\n"));
    EXPECT_TRUE(log.contains("shareImage " + path.string()));
    EXPECT_FALSE(isOpen("ShiqinResultShowPopup"));
}

TEST_F(ShiqinShare, AFailedWriteShowsAToastAndSharesNothing) {
    // A folder where the picture should go makes the write fail.
    std::filesystem::create_directories(engine::FileSystem::dataFolder() / "shiqin_share.png" /
                                        "x");
    // The failure text is set before the popup opens, so the toast can be compared with a known
    // string.
    core::LanguageUtil::Init("Palace_ShiQin_Share_Failed = not saved\n");
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("ShareId", 3);
    bundle->setValue("bg_path", std::string("textures/shiqin/pair_big"));
    ui::PanelManager::Instance().ShowPopup(features::palace::ShiqinResultShowPopup::kPath, bundle);
    for (int i = 0; i < 30 && !(result() && result()->captured()); ++i) frames(1);
    // Captured turns true here too, although nothing could be written: it tells that the attempt
    // is over, not that a file exists.
    ASSERT_TRUE(result() && result()->captured());
    ASSERT_TRUE(
        run("wait 2\ntap UIRoot/PopupCanvas/ShiqinResultShowPopup(Clone)/BtnShare\nwait 3\n"));
    // Unlike after a successful share, the popup stays open and the platform is never asked to
    // share.
    EXPECT_FALSE(log.contains("shareImage "));
    EXPECT_TRUE(isOpen("ShiqinResultShowPopup"));
    auto* root = engine::GameObject::find("UIRoot/AlertCanvas");
    // Checked before child(0) is read, so a missing toast fails the test cleanly.
    ASSERT_TRUE(root && root->transform().childCount() > 0);
    auto* toast = root->transform().child(0)->gameObject()->getComponent<ui::ToastTemplate>();
    ASSERT_TRUE(toast && toast->mTextContent);
    EXPECT_EQ(toast->mTextContent->text(), "not saved");
}

TEST_F(ShiqinShare, APictureThatNeverLoadsStillLetsThePlayerCancel) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("ShareId", 1);
    // The bundle has no bg_path, so there is no picture to load and the popup logs that.
    ui::PanelManager::Instance().ShowPopup(features::palace::ShiqinResultShowPopup::kPath, bundle);
    frames(3);
    EXPECT_TRUE(log.contains("there is no image!"));
    ASSERT_TRUE(result());
    // While the picture is awaited the cancel button is present but scaled to zero, so the player
    // cannot see it yet.
    EXPECT_FLOAT_EQ(result()->_btnCancel->transform().localScale().x, 0);
    ASSERT_TRUE(
        // Past the time the popup gives the picture to load (its own timeout).
        run("wait 6s\ntap UIRoot/PopupCanvas/ShiqinResultShowPopup(Clone)/BtnCancel\nwait 3\n"));
    // Passes when the popup is gone as well as when it is there without a capture; the next line
    // settles that it closed.
    EXPECT_FALSE(result() && result()->captured());
    EXPECT_FALSE(isOpen("ShiqinResultShowPopup"));
}

}  // namespace
}  // namespace palacetest
