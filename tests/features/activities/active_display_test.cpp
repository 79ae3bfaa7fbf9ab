// The activity display board: the merge and order of server and packaged cards, the parsing of
// both documents (missing parts, duplicated fields, numbers out of range), the opening rules
// (missing file, no cards, no server board, time-out), the board loaded from the test server's
// loopback service (also an oversized document and an unknown link type), and the shipped
// popup driven by taps: unfolding, a second tap only folding, dragging off while unfolded and
// the go button jumping through the feature links.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/language_util.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/services.h"
#include "engine/subscription.h"
#include "engine/web_request.h"
#include "engine/world.h"
#include "features/activities/active_data.h"
#include "features/activities/active_display.h"
#include "features/activities/welfare_gifts_install.h"
#include "features/items/register_items.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/ui_root.h"
#include "protocol/module_core.pb.h"
#include "script/register.h"
#include "testing/client/client_fixture.h"
#include "testing/server/active_display_service.h"
#include "testing/server/test_server.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/register_controls.h"
#include "ui/widgets/register_rich_text_and_geometry.h"
#include "ui/widgets/ui_dragable_object.h"

namespace {

using features::activities::ActiveDisplayData;
using features::activities::ActiveDisplayDataItem;
using features::activities::ActiveDisplayDataPtr;
using features::activities::ActiveDisplayLoader;
using features::activities::ActiveDisplayPopup;

ActiveDisplayDataItem card(int id, int sort, const std::string& title) {
    ActiveDisplayDataItem c;
    c.activeId = id;
    c.Sort = sort;
    c.title = title;
    return c;
}

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

TEST(ActiveDisplayOrder, ServerCardsKeepTheirPlaceAndPackagedCardsFollowTheRegistry) {
    ActiveDisplayData data;
    data.itemsFromNet = {card(100, 5, "net0"), card(101, 0, "net1")};
    data.itemsFromLocal[8] = card(8, 1, "local8");
    data.itemsFromLocal[9] = card(9, 0, "local9");  // not held: left out
    // net0 has order 0; net1 order 1 and sort 0; local8 order 1 (its sort) and the running
    // number 2 as its sort, so it comes after net1.
    auto ordered = ActiveDisplayPopup::orderCards(data, {8, 27});
    std::vector<std::string> titles;
    for (const auto& c : ordered) titles.push_back(c.data.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"net0", "net1", "local8"}));
    ASSERT_EQ(ordered.size(), 3u);
    EXPECT_EQ(ordered[2].sort, 2);
    EXPECT_EQ(ordered[2].sortByOrder, 1);

    // A packaged card with sort 1 goes between the server cards at places 0 and 2 when its
    // running number (3) is below the sort of the server card at place 1.
    data.itemsFromNet = {card(100, 5, "net0"), card(101, 7, "net1"), card(102, 9, "net2")};
    data.itemsFromLocal[8] = card(8, 1, "local8");
    titles.clear();
    for (const auto& c : ActiveDisplayPopup::orderCards(data, {8})) titles.push_back(c.data.title);
    // net1 (order 1, sort 7) against local8 (order 1, sort 3): the packaged card first.
    EXPECT_EQ(titles, (std::vector<std::string>{"net0", "local8", "net1", "net2"}));

    EXPECT_TRUE(ActiveDisplayPopup::orderCards(data, {}).empty()) << "an empty registry shows nothing";
}

TEST(ActiveDisplayParse, FieldsDuplicatesAndBadNumbers) {
    const std::string text = R"(<activedisplay><activeitem><activeId>1</activeId></activeitem></activedisplay>
<activedisplay>
  <activeitem>
    <activeId>8</activeId><title>First</title><title>Second</title>
    <LinkType>99999999999</LinkType><Param>x</Param><sort> 4 </sort><image>pic</image>
  </activeitem>
  <activeitem><activeId>9</activeId></activeitem>
</activedisplay>)";
    auto cards = ActiveDisplayLoader::TryParseActiveDisplayList(text);
    ASSERT_EQ(cards.size(), 2u) << "the last activedisplay counts";
    EXPECT_EQ(cards[0].activeId, 8);
    EXPECT_EQ(cards[0].title, "Second") << "a duplicated element takes the last value";
    EXPECT_EQ(cards[0].LinkType, 0) << "no 32-bit integer";
    EXPECT_EQ(cards[0].Param, 0);
    EXPECT_EQ(cards[0].Sort, 4);
    EXPECT_EQ(cards[0].imagepath, "pic");
    EXPECT_TRUE(cards[0].isFormLocal);
    EXPECT_EQ(cards[1].title, "");
    EXPECT_TRUE(ActiveDisplayLoader::TryParseActiveDisplayList("<other/>").empty());
    EXPECT_TRUE(ActiveDisplayLoader::TryParseActiveDisplayList("<activedisplay><").empty());
}

TEST(ActiveDisplayParse, TheServerDocumentIsSearchedFromItsLastRootAndItsLinksAreChecked) {
    features::activities::activeDisplayLinks().isLinkType = [](int t) { return t >= 1 && t <= 6; };
    struct Reset {
        ~Reset() { features::activities::activeDisplayLinks() = {}; }
    } reset;
    const std::string doc = R"(<RootNotice><activedisplay><activeitem><activeId>1</activeId></activeitem></activedisplay></RootNotice>
<RootNotice><activedisplay><activeitem><activeId>2</activeId><LinkType>6</LinkType><Param>3</Param></activeitem>
<activeitem><activeId>3</activeId><LinkType>42</LinkType><Param>7</Param></activeitem></activedisplay></RootNotice>
<RootNotice><loginnotice/></RootNotice>)";
    auto cards = ActiveDisplayLoader::TryParseNetDocument(bytesOf(doc));
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].activeId, 2);
    EXPECT_EQ(cards[0].LinkType, 6);
    EXPECT_EQ(cards[1].LinkType, 0) << "an unknown link type offers no go button";
    EXPECT_EQ(cards[1].Param, 0);
    EXPECT_FALSE(cards[0].isFormLocal);

    EXPECT_TRUE(ActiveDisplayLoader::TryParseNetDocument({}).empty());
    EXPECT_TRUE(ActiveDisplayLoader::TryParseNetDocument(bytesOf("<notice/>")).empty());
    EXPECT_TRUE(ActiveDisplayLoader::TryParseNetDocument(bytesOf("<RootNotice><loginnotice/></RootNotice>")).empty());
    std::string big = "<RootNotice><!--" + std::string(ActiveDisplayLoader::kMaxDocumentBytes, 'x') +
                      "--><activedisplay><activeitem><activeId>2</activeId></activeitem></activedisplay></RootNotice>";
    EXPECT_TRUE(ActiveDisplayLoader::TryParseNetDocument(bytesOf(big)).empty()) << "over the size cap";
}

TEST(ActiveDisplayParse, OnlyHttpsOrTheLoopbackAddressIsFetched) {
    EXPECT_TRUE(ActiveDisplayLoader::addressUsable("https://update.example/notice.xml"));
    EXPECT_TRUE(ActiveDisplayLoader::addressUsable("http://127.0.0.1:8080/notice.xml"));
    EXPECT_FALSE(ActiveDisplayLoader::addressUsable("http://update.example/notice.xml"));
    EXPECT_FALSE(ActiveDisplayLoader::addressUsable("http://127.0.0.1.evil.example/notice.xml"));
    EXPECT_FALSE(ActiveDisplayLoader::addressUsable("file:///etc/passwd"));
}

// The loader and the shipped popup against a resource folder of the test's own (the shipped
// templates copied in, the packaged card file written per test).
class ActiveDisplayBoard : public ::testing::Test {
protected:
    ActiveDisplayBoard() : m_root(engine::Resources::root()) {
        engine::resetAllServices();
        gui::registerComponents();
        script::registerScriptComponents();
        ui::registerFrameworkComponents();
        ui::registerControlComponents();
        ui::registerRichTextAndGeometryComponents();
        features::items::registerItemsComponents();
        features::activities::registerWelfareGiftComponents();
        engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
        testclient::buildUiRoot(world, subs, "board");
        features::activities::activeDisplayLinks().isLinkType = [](int t) {
            return t >= 1 && t <= 6;
        };
        features::activities::activeDisplayLinks().link = [this](int t, int p) {
            links.push_back({t, p});
            return true;
        };
    }
    ~ActiveDisplayBoard() override {
        subs.reset();
        features::activities::activeDisplayLinks() = {};
        engine::WebRequests::clearFakes();
        engine::resetAllServices();
        engine::Resources::setRoot(m_root);
    }
    // The packaged card file as the test gives it.
    static void packaged(const std::string& text) {
        engine::Resources::registerText(ActiveDisplayLoader::kLocalPath, text);
    }
    // Cells for the ids; the first gets a time window when `start` is given.
    static void hold(std::vector<int> ids, int start = 0, int end = 0) {
        module_core::PBMsgActiveListNotify list;
        for (int id : ids) {
            auto* a = list.add_active_list();
            a->set_active_id(id);
            a->set_open(1);
            if (id == ids.front() && start > 0) {
                a->set_start_time(start);
                a->set_end_time(end);
            }
        }
        features::activities::ActiveData::Instance().RefreshData(list);
    }
    // Loads from the address and returns what the completion got (null: not called). Fake
    // answers run on the driven clock; `loopback` waits for the loopback service with frames of
    // no length, bounded by the wall clock, so the loader's wait never runs out on a busy machine.
    ActiveDisplayDataPtr load(const std::string& url, bool loopback = false) {
        bool called = false;
        ActiveDisplayDataPtr got;
        ActiveDisplayLoader::LoadFrom(url, [&](ActiveDisplayDataPtr d) {
            called = true;
            got = std::move(d);
        });
        auto pending = [&] { return !called && engine::GameObject::find(ActiveDisplayLoader::kObjectName); };
        if (loopback) {
            for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                 pending() && std::chrono::steady_clock::now() < until;)
                world.runFrames(1, 0.0);
        } else {
            testclient::frameUntil(world, [&] { return !pending(); }, 400);
        }
        steps(2);
        return got;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.step(1.0 / 30);
    }
    static ActiveDisplayPopup* popup() {
        engine::GameObject* go = engine::GameObject::find("UIRoot/PopupCanvas/ActiveDisplayPopup(Clone)");
        return go ? go->getComponent<ActiveDisplayPopup>() : nullptr;
    }
    ActiveDisplayPopup* open(ActiveDisplayDataPtr data) {
        auto bundle = core::Bundle::create();
        bundle->setValue("activeDisplayData", data);
        ui::PanelManager::Instance().ShowPopup(ActiveDisplayPopup::kPath, bundle);
        steps(3);
        return popup();
    }

    std::filesystem::path m_root;
    engine::World world;
    engine::Subscriptions subs;
    std::vector<std::pair<int, int>> links;
};

const char* kTwoCards = R"(<activedisplay>
  <activeitem><activeId>8</activeId><title>Sign-in</title><content>Daily.</content><LinkType>6</LinkType><Param>3</Param><sort>1</sort></activeitem>
  <activeitem><activeId>40</activeId><title>Online</title><content>[ff0000]Stay[-]</content><sort>2</sort></activeitem>
</activedisplay>)";

TEST_F(ActiveDisplayBoard, ThePackagedFileDecidesWhetherTheBoardOpens) {
    const std::string url = "https://update.test/notice.xml";
    engine::WebRequests::registerFakeText(url, "<RootNotice><activedisplay><activeitem><activeId>5</activeId>"
                                               "</activeitem></activedisplay></RootNotice>");
    packaged(kTwoCards);
    ActiveDisplayDataPtr data = load(url);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->itemsFromNet.size(), 1u);
    EXPECT_EQ(data->itemsFromLocal.size(), 2u);
    EXPECT_EQ(engine::GameObject::find(ActiveDisplayLoader::kObjectName), nullptr) << "the loader object is gone";

    // No board section on the server: the packaged cards alone.
    engine::WebRequests::registerFakeText(url, "<RootNotice><loginnotice/></RootNotice>");
    data = load(url);
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->itemsFromNet.empty());

    packaged("<activedisplay></activedisplay>");
    EXPECT_EQ(load(url), nullptr) << "a packaged file without cards opens nothing";
    packaged("");
    EXPECT_EQ(load(url), nullptr) << "an empty packaged file opens nothing";
    EXPECT_EQ(load(""), nullptr);
    // Without the file at all (another resource folder).
    engine::Resources::setRoot(std::filesystem::temp_directory_path());
    engine::Resources::clearRegistered();
    EXPECT_EQ(load(""), nullptr) << "a missing packaged file opens nothing";
    engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");

    // A server that never answers: after the wait the packaged cards still come.
    packaged(kTwoCards);
    engine::WebRequests::registerFake(url, engine::FakeWebAnswer{.held = true});
    data = load(url);
    ASSERT_NE(data, nullptr) << "the time-out goes on with the packaged cards";
    EXPECT_TRUE(data->itemsFromNet.empty());
    // A plain http address other than loopback is not fetched.
    data = load("http://update.test/notice.xml");
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->itemsFromNet.empty());
}

TEST_F(ActiveDisplayBoard, TheBoardComesFromTheTestServersSideServiceWithinItsLimits) {
    testserver::TestServer server;
    testserver::ActiveDisplayService service(server);
    auto cards = testserver::ActiveDisplayService::sampleCards();
    cards.push_back({41, "Unknown link", "", "", "Nothing to go to.", "", 77, 5, 9});
    service.setCards(cards);
    packaged(kTwoCards);
    ActiveDisplayDataPtr data = load(service.url(), true);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->itemsFromNet.size(), 3u);
    EXPECT_EQ(service.requests(), 1);
    EXPECT_EQ(data->itemsFromNet[0].LinkType, 6);
    EXPECT_EQ(data->itemsFromNet[2].LinkType, 0) << "the unknown link type was dropped";

    service.setPadding(ActiveDisplayLoader::kMaxDocumentBytes + 1);
    data = load(service.url(), true);
    ASSERT_NE(data, nullptr) << "the packaged cards still open the board";
    EXPECT_EQ(service.requests(), 2);
    EXPECT_TRUE(data->itemsFromNet.empty()) << "an oversized document gives no cards";
}

TEST_F(ActiveDisplayBoard, CardsUnfoldFoldAndJumpByTaps) {
    testclient::loadShippedTexts();
    hold({8, 40}, 1700000000, 1700600000);
    ActiveDisplayDataPtr data = std::make_shared<ActiveDisplayData>();
    ActiveDisplayDataItem net = card(100, 0, "[00ff00]Server[-]");
    net.startTime = "May 1";
    net.endTime = "May 7";
    net.content = "From the server.";
    net.LinkType = 6;
    net.Param = 12;
    data->itemsFromNet.push_back(net);
    for (auto& c : ActiveDisplayLoader::TryParseActiveDisplayList(kTwoCards)) data->itemsFromLocal[c.activeId] = c;
    ActiveDisplayPopup* p = open(data);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->items.size(), 3u);
    // Orders: server 0; sign-in 1; online 2.
    EXPECT_EQ(p->items[0]->data().activeId, 100);
    EXPECT_EQ(p->items[1]->data().activeId, 8);
    EXPECT_EQ(p->items[2]->data().activeId, 40);
    EXPECT_FALSE(p->items[0]->_titleLb->supportEncoding()) << "texts are shown with markup off";
    EXPECT_EQ(p->items[0]->_titleLb->text(), "[00ff00]Server[-]");
    EXPECT_EQ(p->items[0]->_startTimeLb->text(), "May 1");
    EXPECT_EQ(p->items[1]->_startTimeLb->text().rfind("Opens 20", 0), 0u) << p->items[1]->_startTimeLb->text();
    EXPECT_EQ(p->items[1]->_endTimeLb->text().rfind("Closes 20", 0), 0u);
    EXPECT_EQ(p->items[2]->_startTimeLb->text(), "") << "a packaged card of an activity without times";
    EXPECT_TRUE(p->items[1]->hasLink);
    EXPECT_FALSE(p->items[2]->hasLink);
    EXPECT_FALSE(p->items[2]->_buttonGo->gameObject()->activeSelf()) << "no link: only the return button";
    EXPECT_EQ(p->items[2]->_buttonReturn->transform().localPosition().x, 0.f);

    ASSERT_TRUE(engine::tap(*p->items[1]->gameObject()));
    steps(15);
    EXPECT_EQ(p->currentIndex, 1);
    EXPECT_TRUE(p->hasShow);
    ASSERT_NE(p->_iconDrag.get(), nullptr);
    EXPECT_FALSE(p->_iconDrag->enabled()) << "no dragging while a card is unfolded";
    // A tap on another card only folds the first.
    p->items[2]->Onclick();
    steps(15);
    EXPECT_EQ(p->currentIndex, -1);
    EXPECT_TRUE(p->_iconDrag->enabled());

    // Unfold the sign-in card again and go.
    ASSERT_TRUE(engine::tap(*p->items[1]->gameObject()));
    steps(15);
    ASSERT_TRUE(engine::tap(*p->items[1]->_buttonGo->gameObject()));
    steps(3);
    EXPECT_EQ(links, (std::vector<std::pair<int, int>>{{6, 3}}));
    EXPECT_EQ(popup(), nullptr) << "the go button closes the board";
}

TEST_F(ActiveDisplayBoard, AnEmptyRegistryOpensAnEmptyBoard) {
    ActiveDisplayDataPtr data = std::make_shared<ActiveDisplayData>();
    data->itemsFromNet.push_back(card(100, 0, "Server"));
    ActiveDisplayPopup* p = open(data);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->items.empty());
}

}  // namespace
