// The holiday camp screen's props, camp items, buffs and rank lists, reached from the screen
// itself with the snowman event open: prop order, use, cooldown, lock and stock; the camp items'
// bar, buffs, value popup and faces; the state tip's rows; the two camp rank lists, their group,
// tabs, rows and colour keys; the centre object of each event (the dumpling's frames mirrored
// for camp 2) and the lock's words.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "app/app_state.h"
#include "app/player_data.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/time_util.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/subscription.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "event_test_helpers.h"
#include "features/activities/active_data.h"
#include "features/activities/active_proto_parse.h"
#include "features/events/active_rank_list.h"
#include "features/events/christmas_panel.h"
#include "features/events/event_handlers.h"
#include "features/events/holiday_data.h"
#include "features/events/snowman_prop_panel.h"
#include "features/items/item_config.h"
#include "features/items/pack_data.h"
#include "features/items/register_items.h"
#include "gui/label.h"
#include "gui/slider.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "gui/ui_root.h"
#include "gui/widget.h"
#include "net/net_manager.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_dumpling.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_snowman.pb.h"
#include "testing/client/client_fixture.h"
#include "ui/framework/panel_base.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/card_creater.h"
#include "ui/widgets/register_controls.h"
#include "ui/widgets/register_rich_text_and_geometry.h"
#include "ui/widgets/ui_texture_animation.h"

namespace {

namespace ms = module_snowman;
using core::MsgID;
using features::events::ActiveRankList;
using features::events::ChristmasPanel;
using features::events::SnowmanPropItem;

// Item cards with a picture, so the grey tint shows on them.
class TintCards : public ui::ICardMaker {
public:
    ui::CardBase* newSmallHeroCard() override { return make(); }
    ui::CardBase* newSmallItemCard() override { return make(); }
    void setHeroId(ui::CardBase&, int32_t) override {}
    void setNpcId(ui::CardBase&, int32_t) override {}
    void setItem(ui::CardBase&, int32_t, bool) override {}
    void setHeroCardFace(ui::CardBase&, const module_define::PBRoleDisplay&) override {}

private:
    static ui::CardBase* make() {
        auto* go = engine::GameObject::create("Card");
        auto* card = go->addComponent<ui::CardBase>();
        card->background0 = engine::Ref<gui::UIWidget>(engine::GameObject::create("Bg", go)->addComponent<gui::UIWidget>());
        return card;
    }
};

using SourcePopup = eventtest::BundlePopup;

class HolidayPropsTest : public ::testing::Test {
protected:
    HolidayPropsTest() {
        engine::Log::setConsoleOutput(false);
        engine::resetAllServices();
        gui::registerComponents();
        ui::registerFrameworkComponents();
        ui::registerControlComponents();
        ui::registerRichTextAndGeometryComponents();
        features::items::registerItemsComponents();
        features::events::registerChristmasPanel();
        engine::ComponentTypes::add<SourcePopup>("BundlePopup");
        features::events::installEventHandlers();
        testclient::buildUiRoot(world, subs, "holiday props test");
        testclient::loadShippedTexts();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = std::filesystem::temp_directory_path() /
                   ("vermilion-holiday-" + std::to_string(::getpid()) + "-" + info->name());
        EXPECT_TRUE(testclient::loadShippedConfig(world, m_folder));
        config::ProtoManager::Instance().setProto(std::make_shared<features::items::ItemConfig>(),
                                                  true);
        ui::CardCreater::install(std::make_shared<TintCards>());
        engine::Templates::registerTemplate(
            ChristmasPanel::kHomePath, {{"name", "MainMenuPanel"}, {"layer", 5}, {"components", {{{"type", "UIPanel"}}}}});
        engine::Templates::registerTemplate(
            features::events::ChritmasCampItem::kValuePopup,
            {{"name", "ValueUpEffectPopup"},
             {"layer", 5},
             {"components", {{{"type", "UIPanel"}}, {{"type", "BundlePopup"}}}}});
        engine::Templates::registerTemplate(
            "panels/ItemCollectPopup",
            {{"name", "ItemCollectPopup"}, {"layer", 5}, {"components", {{{"type", "UIPanel"}}, {{"type", "BundlePopup"}}}}});
        for (int32_t id : {MsgID::SNOWMAN_FACE_CHANGE, MsgID::SNOWMAN_ANIMATION_PLAY, MsgID::DUMPLING_FACE_CHANGE})
            subs += core::MsgManager::Instance().subscribe(id, [this](int32_t msg, const core::BundlePtr& b) {
                posted.push_back(msg);
                if (msg == MsgID::SNOWMAN_FACE_CHANGE) face = b;
            });
        net::NetManager::Instance().Clear();
    }
    ~HolidayPropsTest() override {
        net::NetManager::Instance().Clear();
        SourcePopup::last() = nullptr;
        ActiveRankList::ClearGroups();
        subs.reset();
        engine::resetAllServices();
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
        engine::Log::setConsoleOutput(true);
    }
    void frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) world.step(dt);
    }
    static void bag(const std::vector<std::pair<int, int>>& items) {
        google::protobuf::RepeatedPtrField<module_props::PBPropsGrid2> grids;
        int pos = 1;
        for (auto [id, num] : items) {
            auto* g = grids.Add();
            g->set_pos(pos++);
            g->mutable_props()->mutable_props_info()->set_props_id(id);
            g->mutable_props()->mutable_props_info()->set_props_info_id(id);
            g->mutable_props()->mutable_props_info()->set_props_num(num);
        }
        features::items::PackData::Instance().InitPackData(&grids);
    }
    // The snowman event open with three props; the player in camp 2.
    // `activeId` 60 the snowman event, 71 the dumpling event.
    ChristmasPanel* openActivity(int32_t activeId = 60) {
        features::activities::active::proto::ActiveConfig snow;
        snow.ActiveId = activeId;
        snow.SecondPanelData.emplace();
        snow.SecondPanelData->PropDataList.emplace();
        snow.SecondPanelData->PropDataList->PropItemList = {{20804, 2}, {20803, 1}, {10002, 1}};
        // Two camps with their faces and their two side looks.
        snow.PrimaryPanelData.emplace();
        snow.PrimaryPanelData->CampSelectList.emplace();
        for (int32_t camp : {1, 2}) {
            features::activities::active::proto::SelectItem item;
            item.ID = camp;
            item.FaceItemList = {{"normal", "holiday/SnowFaceNormal", "0,120"},
                                 {"happy", "holiday/SnowFaceHappy", "0,120"},
                                 {"unhappy", "holiday/SnowFaceUnhappy", "bad"},
                                 {"happy", "holiday/SnowFaceUnhappy", ""}};  // a second happy face is ignored
            snow.PrimaryPanelData->CampSelectList->SelectItemList.push_back(item);
        }
        snow.SecondPanelData->CampDataList.emplace();
        snow.SecondPanelData->CampDataList->CampitemList = {{1, "", "", "holiday_bar1"}, {2, "", "", "holiday_bar2"}};
        snow.SecondPanelData->TextData =
            features::activities::active::proto::Text{"Round {0}", "{ss}", "", "", "", ""};
        snow.SecondPanelData->ObjectData = features::activities::active::proto::Object{
            activeId == 71 ? "holiday/Dumpling" : "holiday/SnowMan"};
        auto& defs =
            features::activities::ActiveProtoParse::Instance().mActiveConfigs.ActiveConfigList;
        defs.insert(defs.begin(), snow);  // ahead of the packaged definition
        eventtest::openActivity(activeId);
        bag({{20803, 5}, {10002, 2}});
        features::events::HolidayActiveData& data = activeId == 71
                                                        ? features::events::dumplingActiveData()
                                                        : features::events::snowManActiveData();
        data.InitSelfInfo(features::events::HolidaySelfInfo{2, 0, 0, 0, 0});
        features::events::HolidayActiveInfo info;
        info.camps = {{1, 10, 100, {{20001, 3}}}, {2, 20, 100, {{20001, 1}, {20002, 2}}}};
        info.end_time = 600;
        data.InitActiveInfo(info);
        ui::PanelManager::Instance().ChangePanel(ChristmasPanel::kPath);
        frames(10);
        engine::GameObject* go = ui::PanelManager::Instance().currentScene();
        return go ? go->getComponent<ChristmasPanel>() : nullptr;
    }
    static int sentCount(int id) {
        int n = 0;
        for (const auto& f : net::NetManager::Instance().queue()) n += f->GetProtocolId() == id ? 1 : 0;
        return n;
    }
    engine::World world;
    engine::Subscriptions subs;
    std::filesystem::path m_folder;
    std::vector<int32_t> posted;
    core::BundlePtr face;
};

std::vector<int> itemIds(const features::events::SnowmanPropPanel& panel) {
    std::vector<int> ids;
    for (const auto& it : panel.items()) ids.push_back(it->ItemId);
    return ids;
}

TEST_F(HolidayPropsTest, PropsSortUseCoolDownAndLock) {
    ChristmasPanel* panel = openActivity();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->state(), ChristmasPanel::AcitivityState::InCampState);
    features::events::SnowmanPropPanel* props = panel->propPanel();
    ASSERT_NE(props, nullptr);
    // In stock first, then the lower colour, then the name: "Gold draw ticket" (4) before
    // "Gold ingot" (4), and the writ (3) out of stock last.
    ASSERT_EQ(itemIds(*props), (std::vector<int>{20803, 10002, 20804}));
    EXPECT_FLOAT_EQ(props->items()[2]->transform().localPosition().x, 234);
    SnowmanPropItem* ticket = props->items()[0].get();
    SnowmanPropItem* writ = props->items()[2].get();
    EXPECT_TRUE(writ->greyed());
    EXPECT_FALSE(ticket->greyed());
    EXPECT_EQ(ticket->_propNum->text(), "5");

    // A to-my-camp prop: the request with the prop's bag position, the face and the animation,
    // and a copy of its card flies off and is gone after the flight.
    const size_t cards = ticket->_iconRoot->transform().childCount();
    ticket->OnClickItem();
    EXPECT_EQ(ticket->_iconRoot->transform().childCount(), cards + 1);
    frames(4);
    EXPECT_EQ(ticket->_iconRoot->transform().childCount(), cards);
    EXPECT_EQ(sentCount(ms::ID_C2S_SNOWMAN_USE_PROPS_REQ), 1);
    EXPECT_EQ(posted, (std::vector<int32_t>{MsgID::SNOWMAN_FACE_CHANGE, MsgID::SNOWMAN_ANIMATION_PLAY}));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->getValue<int>("type"), 1);
    EXPECT_EQ(face->getValue<int>("selfCampId"), 2);
    // A second tap before the reply sends nothing more.
    props->items()[1]->OnClickItem();
    EXPECT_EQ(sentCount(ms::ID_C2S_SNOWMAN_USE_PROPS_REQ), 1);

    // The reply's cooldown: every prop in stock cools down, the one at 0 does not.
    features::events::snowManActiveData().PropUseCD = 10;
    core::MsgManager::Instance().SendMsg(MsgID::SNOWMAN_PROP_CD);
    EXPECT_FALSE(props->usePending());
    EXPECT_TRUE(ticket->isinCD);
    EXPECT_TRUE(props->items()[1]->isinCD);
    EXPECT_FALSE(writ->isinCD);
    EXPECT_FLOAT_EQ(ticket->_mask->fillAmount(), 1.f);
    ticket->OnClickItem();  // cooling down: nothing
    EXPECT_EQ(sentCount(ms::ID_C2S_SNOWMAN_USE_PROPS_REQ), 1);
    // The shipped mask draws the part of the cooldown left: about half of it half-way.
    EXPECT_EQ(ticket->_mask->type(), gui::UISprite::Type::Filled);
    frames(25, 0.2);
    EXPECT_NEAR(ticket->_mask->fillAmount(), 0.5f, 0.1f);
    frames(27, 0.2);
    EXPECT_FALSE(ticket->isinCD) << "the mask empties over the cooldown";

    // Out of stock: where to get it, nothing sent.
    writ->OnClickItem();
    frames(2);
    ASSERT_NE(SourcePopup::last(), nullptr);
    EXPECT_EQ(SourcePopup::last()->getValue<int>("item_id"), 20804);

    // A finished loop locks the props: nothing is sent, yet the animation message still goes.
    features::events::HolidayActiveInfo done = features::events::snowManActiveData().ActiveInfo();
    done.camps[0].progress = 100;
    features::events::snowManActiveData().InitActiveInfo(done);
    frames(2);
    ASSERT_TRUE(panel->Finished());
    EXPECT_TRUE(props->isLock);
    posted.clear();
    net::NetManager::Instance().Clear();
    ticket->OnClickItem();
    EXPECT_EQ(sentCount(ms::ID_C2S_SNOWMAN_USE_PROPS_REQ), 0);
    EXPECT_EQ(posted, std::vector<int32_t>{MsgID::SNOWMAN_ANIMATION_PLAY});
    // A new loop lifts the lock.
    done.camps[0].progress = 0;
    features::events::snowManActiveData().InitActiveInfo(done);
    frames(2);
    EXPECT_FALSE(props->isLock);

    // Stock refilled: the writ loses its grey and moves up.
    bag({{20803, 5}, {10002, 2}, {20804, 1}});
    core::MsgManager::Instance().SendMsg(MsgID::SNOWMAN_DATA_REFRESH);
    EXPECT_FALSE(writ->greyed());
    EXPECT_EQ(itemIds(*props), (std::vector<int>{20804, 20803, 10002}));
}

TEST_F(HolidayPropsTest, StateTipRowsAndBuffIcons) {
    ChristmasPanel* panel = openActivity();
    ASSERT_NE(panel, nullptr);
    features::events::StateDesTip* tip = panel->stateTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(tip->gameObject()->activeSelf());
    panel->OnPressProcessBarCallBack(2, true);
    EXPECT_TRUE(tip->gameObject()->activeSelf());
    EXPECT_EQ(tip->mTitle->text(), "Progress 20/100");
    ASSERT_EQ(tip->rows().size(), 2u);
    const features::events::TipItem* second = tip->rows().at(20002).get();
    const int h = tip->rows().at(20001)->Height;
    EXPECT_GT(h, 60);
    EXPECT_FLOAT_EQ(second->transform().localPosition().y, static_cast<float>(-h));
    EXPECT_EQ(tip->mBg->height(), h + second->Height + 90);
    EXPECT_EQ(second->mNumDes->text(), "Sweep ticket x2");
    // The other camp has one buff: the second row is hidden, not destroyed.
    panel->OnPressProcessBarCallBack(1, true);
    EXPECT_EQ(tip->mTitle->text(), "Progress 10/100");
    EXPECT_EQ(second->transform().localScale().x, 0.f);
    EXPECT_EQ(tip->mBg->height(), h + 90);
    // A camp not among the cached camps leaves the tip as it was.
    panel->OnPressProcessBarCallBack(7, true);
    EXPECT_EQ(tip->mTitle->text(), "Progress 10/100");
    tip->CreateIconList(nullptr);  // logged, nothing changes
    EXPECT_EQ(tip->mBg->height(), h + 90);
    panel->OnPressProcessBarCallBack(1, false);
    EXPECT_FALSE(tip->gameObject()->activeSelf());
}

// The camp items: own camp on the left with the first side look, bar, percent and buffs from the
// cache; holding the bar or a buff shows that camp's tip; a prop's value over the camp it moved;
// faces that react for five seconds without being extended.
TEST_F(HolidayPropsTest, CampItemsProgressTipValueAndFaces) {
    using Face = features::events::ChritmasCampItem::FaceType;
    ChristmasPanel* panel = openActivity();
    ASSERT_NE(panel, nullptr);
    features::events::ChritmasCampItem* left = panel->campItem(0);
    features::events::ChritmasCampItem* right = panel->campItem(1);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(left->campType(), 2);
    EXPECT_EQ(right->campType(), 1);
    EXPECT_EQ(left->mBarImage->spriteName(), "holiday_bar1") << "the side's look goes by position";
    EXPECT_FALSE(left->mBarImage->isMissing());
    EXPECT_EQ(left->mPercent->text(), core::LanguageUtil::Get("Common_Percent", {"20"}));
    EXPECT_FLOAT_EQ(left->mProcessBar->value(), 0.2f);
    ASSERT_EQ(left->buffs().size(), 2u);
    EXPECT_FLOAT_EQ(left->buffs().at(20002)->transform().localPosition().y, 50.f);
    ASSERT_EQ(right->buffs().size(), 1u);
    // Faces: three filed (the repeated type is ignored), normal shown; a malformed position is zero.
    ASSERT_NE(left->faceObject(Face::Unhappy), nullptr);
    EXPECT_EQ(left->faceObject(Face::Normal)->transform().localScale().x, 1.f);
    EXPECT_EQ(left->faceObject(Face::Happy)->transform().localScale().x, 0.f);
    EXPECT_EQ(left->faceObject(Face::Normal)->transform().localPosition().y, 120.f);
    EXPECT_EQ(left->faceObject(Face::Unhappy)->transform().localPosition().y, 0.f);

    // Holding the bar shows the tip of the item's camp; a buff icon of the other camp shows its.
    features::events::StateDesTip* tip = panel->stateTip();
    ASSERT_NE(tip, nullptr);
    engine::deliver(*left->mProcessBar->gameObject(), engine::Message::press(true));
    EXPECT_TRUE(tip->gameObject()->activeSelf());
    EXPECT_EQ(tip->mTitle->text(), "Progress 20/100");
    engine::deliver(*left->mProcessBar->gameObject(), engine::Message::press(false));
    EXPECT_FALSE(tip->gameObject()->activeSelf());
    engine::deliver(*right->buffs().at(20001)->gameObject(), engine::Message::press(true));
    EXPECT_EQ(tip->mTitle->text(), "Progress 10/100");

    // The value a prop moved shows over the camp it acted on only.
    auto useReply = [](int32_t target, int32_t progress) {
        auto res = std::make_shared<ms::PBMsgSnowmanUsepropsRes>();
        res->set_target_snowman_id(target);
        res->set_progress(progress);
        auto b = core::Bundle::create();
        b->setValue("res", std::shared_ptr<const ms::PBMsgSnowmanUsepropsRes>(res));
        core::MsgManager::Instance().SendMsg(MsgID::SNOWMAN_DATA_REFRESH, b);
    };
    using Names = std::vector<std::string>;
    struct ValueCase {
        int32_t target, progress;
        Names shown;  // empty: no popup
    };
    const ValueCase cases[] = {{2, 35, {"+", "green_3", "green_5"}}, {1, -7, {"-", "red_7"}}, {2, 0, {}}, {3, 9, {}}};
    for (const ValueCase& c : cases) {
        SourcePopup::last() = nullptr;
        useReply(c.target, c.progress);
        frames(1);
        if (c.shown.empty()) {
            EXPECT_EQ(SourcePopup::last(), nullptr) << c.target << " " << c.progress;
        } else {
            ASSERT_NE(SourcePopup::last(), nullptr) << c.target;
            EXPECT_EQ(SourcePopup::last()->getValue<Names>("value"), c.shown);
            ui::PanelManager::Instance().ClosePopup(
                features::events::ChritmasCampItem::kValuePopup);
            frames(1);
        }
    }

    // A prop for the own camp cheers it; one against the other camp saddens that one. A second
    // prop inside the five seconds neither changes the face nor extends the lock.
    auto used = [](int type) {
        auto b = core::Bundle::create();
        b->setValue("type", type);
        b->setValue("selfCampId", 2);
        core::MsgManager::Instance().SendMsg(MsgID::SNOWMAN_FACE_CHANGE, b);
    };
    used(1);
    EXPECT_EQ(left->face(), Face::Happy);
    EXPECT_EQ(right->face(), Face::Normal);
    frames(30);  // 3 s
    used(2);
    EXPECT_EQ(left->face(), Face::Happy);
    EXPECT_EQ(right->face(), Face::Unhappy);
    used(1);
    frames(21);  // 5.1 s after the first prop
    EXPECT_EQ(left->face(), Face::Normal);
    EXPECT_FALSE(left->faceLocked());
    EXPECT_EQ(right->face(), Face::Unhappy);
    frames(30);
    EXPECT_EQ(right->face(), Face::Normal);

    // A camp without a maximum: full bar, the percent kept, no new buffs.
    features::events::HolidayActiveInfo info;
    info.camps = {{1, 10, 100, {{20001, 3}}}, {2, 20, 0, {{20001, 1}, {20002, 2}, {20803, 1}}}};
    features::events::snowManActiveData().InitActiveInfo(info);
    core::MsgManager::Instance().SendMsg(MsgID::SNOWMAN_RANKLIST_RES);
    frames(1);
    EXPECT_FLOAT_EQ(left->mProcessBar->value(), 1.f);
    EXPECT_EQ(left->mPercent->text(), core::LanguageUtil::Get("Common_Percent", {"20"}));
    EXPECT_EQ(left->buffs().size(), 2u);
}

TEST_F(HolidayPropsTest, RankListsOpenOneAtATimeAndShowTenRows) {
    ChristmasPanel* panel = openActivity();
    ASSERT_NE(panel, nullptr);
    ActiveRankList* left = panel->rankList(0);
    ActiveRankList* right = panel->rankList(1);
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->CampId(), 2) << "the own camp on the left";
    EXPECT_EQ(right->CampId(), 1);
    EXPECT_EQ(ActiveRankList::groupLists("christmas").size(), 2u);
    EXPECT_EQ(sentCount(ms::ID_C2S_SNOWMAN_RANK_INFO_REQ), 0) << "making a list asks nothing";

    right->OnClickSwitch();
    EXPECT_TRUE(right->IsOpen);
    left->OnClickSwitch();
    EXPECT_TRUE(left->IsOpen);
    EXPECT_FALSE(right->IsOpen) << "opening one list of the group closes the other";
    EXPECT_EQ(sentCount(ms::ID_C2S_SNOWMAN_RANK_INFO_REQ), 2);
    frames(5);
    EXPECT_FLOAT_EQ(left->transform().localPosition().x, 300);
    EXPECT_FLOAT_EQ(right->transform().localPosition().x, 0);
    EXPECT_TRUE(left->mOn->activeSelf());
    // A tab switch on a closed list still asks.
    right->OnClickTab(1);
    EXPECT_EQ(right->tabType(), ActiveRankList::TabType::Destroy);
    EXPECT_EQ(sentCount(ms::ID_C2S_SNOWMAN_RANK_INFO_REQ), 3);

    // 25 cached rows show 10; the player's own name takes the -1 colour keys.
    app::PlayerData::Instance().roleName = "Me";
    std::vector<features::events::HolidayRankItem> items;
    for (int i = 0; i < 25; ++i) items.push_back({i == 1 ? "Me" : "[00ff00]P" + std::to_string(i), 100 - i});
    features::events::snowManActiveData().StoreRankList(2, 1, items);
    core::MsgManager::Instance().SendMsg(MsgID::SNOWMAN_RANKLIST_RES);
    ASSERT_EQ(left->rankRows().size(), 10u);
    EXPECT_TRUE(right->rankRows().empty()) << "a closed list is not refreshed";
    const features::events::RankItem* row1 = left->rankRows()[0].get();
    const features::events::RankItem* row2 = left->rankRows()[1].get();
    const features::events::RankItem* row4 = left->rankRows()[3].get();
    EXPECT_EQ(row1->colorFlag, 1);
    EXPECT_EQ(row2->colorFlag, -1);
    EXPECT_EQ(row4->colorFlag, -2);
    EXPECT_TRUE(row1->lightColorBg->activeSelf());
    EXPECT_TRUE(row2->deepColorBg->activeSelf());
    EXPECT_EQ(row1->_playerName->text(), "[ffd700]\xE2\x81\x85" "00ff00]P0[-]") << "names never read as markup";
    EXPECT_EQ(row4->_value->text(), "[ffffff]97[-]");
    EXPECT_FLOAT_EQ(row4->transform().localPosition().y, -108);

    // Three rows after ten: rows 4 to 10 shrink.
    items.resize(3);
    features::events::snowManActiveData().StoreRankList(2, 1, items);
    core::MsgManager::Instance().SendMsg(MsgID::SNOWMAN_RANKLIST_RES);
    ASSERT_EQ(left->rankRows().size(), 10u);
    EXPECT_EQ(left->rankRows()[2]->transform().localScale().x, 1.f);
    for (size_t i = 3; i < 10; ++i) EXPECT_EQ(left->rankRows()[i]->transform().localScale().x, 0.f);

    // A list whose rank is not cached shows nothing.
    engine::LogCapture logs;
    right->OnClickSwitch();
    right->SetRankListData();
    EXPECT_TRUE(logs.contains("the rank list is null"));
    EXPECT_TRUE(right->rankRows().empty());

    // Logout forgets the groups; so does leaving the screen, and the registry never hands out
    // a destroyed list.
    app::runLogoutHooks(app::LogoutStage::Caches);
    EXPECT_TRUE(ActiveRankList::groupLists("christmas").empty());
    panel->OnClose();
    frames(10);
    EXPECT_TRUE(ActiveRankList::groupLists("christmas").empty());
}

TEST_F(HolidayPropsTest, TheDumplingEventUsesItsOwnRequestsAndMessages) {
    ChristmasPanel* panel = openActivity(71);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->propPanel(), nullptr);
    ASSERT_EQ(panel->propPanel()->items().size(), 3u);
    panel->propPanel()->items()[0]->OnClickItem();
    EXPECT_EQ(sentCount(module_dumpling::ID_C2S_DUMPLING_USE_PROPS_REQ), 1);
    EXPECT_EQ(sentCount(ms::ID_C2S_SNOWMAN_USE_PROPS_REQ), 0);
    // The face goes to the dumpling's camps; the centre animation message is shared.
    EXPECT_EQ(posted, (std::vector<int32_t>{MsgID::DUMPLING_FACE_CHANGE, MsgID::SNOWMAN_ANIMATION_PLAY}));
    // The dumpling's cooldown message releases the use and starts the cooldown.
    features::events::dumplingActiveData().PropUseCD = 3;
    core::MsgManager::Instance().SendMsg(MsgID::DUMPLING_PROP_CD);
    EXPECT_FALSE(panel->propPanel()->usePending());
    EXPECT_TRUE(panel->propPanel()->items()[0]->isinCD);
    panel->rankList(0)->OnClickSwitch();
    EXPECT_EQ(sentCount(module_dumpling::ID_C2S_DUMPLING_RANK_INFO_REQ), 1);
    // The state tip reads the dumpling's texts.
    panel->OnPressProcessBarCallBack(1, true);
    EXPECT_EQ(panel->stateTip()->mTitle->text(), "Dumplings 10/100");
    // Camp 2 sees the dumpling's frames mirrored; the lock reads the dumpling's words.
    ASSERT_NE(panel->centreObject(), nullptr);
    auto* frame = panel->centreObject()->getComponent<gui::UITexture>();
    ASSERT_NE(frame, nullptr);
    EXPECT_LT(frame->uvRect().width, 0) << "mirrored";
    engine::Transform* lock = panel->transform().find("ActivityPage/Lock/Text");
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->gameObject()->getComponent<gui::UILabel>()->text(),
              core::LanguageUtil::Get("SnowMan_Finished_Lock_Jiaozi", {"0"}));
}

TEST_F(HolidayPropsTest, TheSnowmanCentreHasNoFramesAndItsOwnLockWords) {
    ChristmasPanel* panel = openActivity(60);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->centreObject(), nullptr);
    EXPECT_EQ(panel->centreObject()->getComponent<ui::TextureFrameAnimation>(), nullptr)
        << "the snowman has no frames to mirror";
    EXPECT_EQ(panel->transform().find("ActivityPage/Lock/Text")->gameObject()->getComponent<gui::UILabel>()->text(),
              core::LanguageUtil::Get("SnowMan_Finished_Lock", {"0"}));
}

}  // namespace
