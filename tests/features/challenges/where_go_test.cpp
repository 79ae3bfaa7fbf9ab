// The where-to-go hunt's cache and replies: the jigsaw's whole-ness and boss count, new-piece
// detection, the map data drawn from the nodes, the node result moving the current node, the
// reset and buy-reset replies keeping what they do not carry, and the battle-status answer.
#include <gtest/gtest.h>

#include "challenge_fixture.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/texture.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "app/app_state.h"
#include "features/battle/battle_intro.h"
#include "features/challenges/challenge_requests.h"
#include "features/challenges/military_info.h"
#include "features/challenges/pin_tu_manager.h"
#include "features/challenges/where_go_info.h"
#include "features/challenges/pin_tu_view.h"
#include "features/challenges/where_go_map.h"
#include "gui/texture_widget.h"
#include "features/items/items_services.h"
#include "gui/label.h"
#include "gui/ui_root.h"
#include "protocol/module_battle.pb.h"
#include "protocol/module_find_emperor.pb.h"

namespace challengetest {
namespace {

namespace fe = module_find_emperor;
using core::MsgID;
using features::challenges::WhereGoInfo;

// The one id goes into both id fields, so a lookup by either finds the same piece.
module_props::PBPropsInfo piece(int32_t id, int32_t count) {
    module_props::PBPropsInfo p;
    p.set_props_id(id);
    p.set_props_info_id(id);
    p.set_props_num(count);
    return p;
}

// Builds a node reply as the server sends it, with flags as 1 or 0 and a single optional fight
// whose battle id is 100 plus the index, so node 1 carries battle 101. No star count is set.
fe::PBEmperorBattleStatus node(int32_t index, bool isNew, bool pass) {
    fe::PBEmperorBattleStatus n;
    n.set_map_index(index);
    n.set_is_new(isNew ? 1 : 0);
    n.set_is_pass(pass ? 1 : 0);
    n.add_optional_node_list()->set_battle_id(100 + index);
    return n;
}

// For tests that drive the cache directly, without a connection. The cache is a process-wide
// singleton, so the destructor drops it to keep one test's pieces and nodes out of the next.
class WhereGoTest : public ::testing::Test {
protected:
    // Declared ahead of the reference to the cache: members are built in declaration order, so the
    // capture is already running when the cache is first fetched.
    engine::LogCapture log;
    ~WhereGoTest() override { WhereGoInfo::clearInstance(); }
    WhereGoInfo& hunt = WhereGoInfo::Instance();
};

TEST_F(WhereGoTest, NineDistinctKindsMakeTheJigsawAndTheScarcestCountsTheBossFights) {
    // Slots 0 to 7 hold three pieces each and slot 8 holds none, so the boss count is 0 however
    // many pieces the other slots have.
    for (int32_t id = 1; id <= 8; ++id) hunt.FragList.push_back(piece(id, 3));
    EXPECT_FALSE(hunt.IsFinished());
    EXPECT_EQ(hunt.FightBossNum(), 0);
    hunt.FragList.push_back(piece(8, 1));  // a kind listed twice fills one slot
    EXPECT_FALSE(hunt.IsFinished());
    // The ninth slot is filled at last, with a single piece. A boss fight takes a whole set, so
    // the count is 1 although most kinds have 3.
    hunt.FragList.push_back(piece(9, 1));
    EXPECT_TRUE(hunt.IsFinished());
    EXPECT_EQ(hunt.FightBossNum(), 1);
    // The slot comes from the last digit of the id less one, floored at 0: 10 gives -1, which
    // becomes 0, where id 1 already sits.
    hunt.FragList.push_back(piece(10, 2));
    EXPECT_TRUE(hunt.IsFinished()) << "10 shares slot 0 with 1; every slot still holds a piece";
    // Nine kinds, but 10 and 1 share slot 0 and slot 8 stays empty.
    hunt.FragList.clear();
    for (int32_t id : {10, 1, 2, 3, 4, 5, 6, 7, 8}) hunt.FragList.push_back(piece(id, 1));
    EXPECT_FALSE(hunt.IsFinished());
    EXPECT_EQ(hunt.FightBossNum(), 0);
    EXPECT_TRUE(log.contains("ends in 0")) << "the shared slot is logged";
}

// The rectangular view: a row × col grid of slices centred on the template's parent, each
// showing its cell of the picture; a missing piece leaves its slice transparent.
TEST_F(WhereGoTest, TheRectangularJigsawCutsThePictureIntoCentredSlices) {
    // Set up before any game object is created; the objects and components below need a world to
    // live in.
    engine::World world;
    gui::registerComponents();
    features::challenges::registerPinTuView();  // the slices are clones: their class must be known
    auto* root = engine::GameObject::create("PinTu");
    auto* slice = engine::GameObject::create("Slice", root);
    auto* item = slice->addComponent<features::challenges::PinTuItem>();
    // The item's references are wired by hand here because this hierarchy is built in code and
    // comes from no template.
    item->_texSlice = engine::Ref<gui::UITexture>(engine::GameObject::create("Tex", slice)->addComponent<gui::UITexture>());
    // The count label sits under its own badge object. The view hides the count by switching off
    // the label's parent, which is why the checks further down look at the parent and not at the
    // label.
    auto* badge = engine::GameObject::create("Badge", slice);
    item->_labelNumber = engine::Ref<gui::UILabel>(engine::GameObject::create("Count", badge)->addComponent<gui::UILabel>());
    auto* view = root->addComponent<features::challenges::PinTu>();
    // Three columns by two rows of slices 100 wide and 80 high, cloned from the template. The
    // picture is null, yet the slices still get their positions and picture cells, so the layout
    // does not depend on a loaded texture.
    view->init(nullptr, 3, 2, 100, 80, slice);
    ASSERT_EQ(view->items().size(), 6u);
    view->init(nullptr, 3, 2, 100, 80, slice);
    EXPECT_EQ(view->items().size(), 6u) << "built once";
    EXPECT_FALSE(slice->activeSelf()) << "the template is hidden";
    struct Case {
        int index;
        float x, y, u, v;
    };
    // Index 5 is row 1, column 2 of three columns. Its x is (2 - 1) * 100 = 100 and its y is (0.5
    // - 1) * 80 = -40, both measured from the grid's centre. Its picture cell starts at u = 2/3,
    // and at v = 0 because v runs upwards from the bottom edge, so the top row starts at 0.5.
    for (const Case& c : {Case{0, -100, 40, 0, 0.5f}, Case{4, 0, -40, 1.0f / 3, 0}, Case{5, 100, -40, 2.0f / 3, 0}}) {
        SCOPED_TRACE(c.index);
        features::challenges::PinTuItem* s = view->items()[c.index].get();
        EXPECT_EQ(s->Id(), c.index);
        EXPECT_FLOAT_EQ(s->transform().localPosition().x, c.x);
        EXPECT_FLOAT_EQ(s->transform().localPosition().y, c.y);
        EXPECT_FLOAT_EQ(s->_texSlice->uvRect().x, c.u);
        EXPECT_FLOAT_EQ(s->_texSlice->uvRect().y, c.v);
        EXPECT_FLOAT_EQ(s->_texSlice->uvRect().width, 1.0f / 3);
        EXPECT_FLOAT_EQ(s->_texSlice->uvRect().height, 0.5f);
    }
    // The arguments are the slice index, whether the piece is held, and the count for its badge.
    // Slice 0 is shown opaque with its badge; slice 4 goes to zero alpha and loses its badge too.
    view->setData(0, true, 3);
    view->setData(4, false, 0);
    view->setData(6, true, 9);  // outside the grid: ignored
    EXPECT_EQ(view->items()[0]->_labelNumber->text(), "3");
    EXPECT_TRUE(view->items()[0]->_labelNumber->transform().parent()->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(view->items()[0]->_texSlice->color().a, 1.0f);
    EXPECT_FALSE(view->items()[4]->Visible());
    EXPECT_FLOAT_EQ(view->items()[4]->_texSlice->color().a, 0.0f);
    EXPECT_FALSE(view->items()[4]->_labelNumber->transform().parent()->gameObject()->activeSelf());
    view->items()[2]->setId(-1);
    EXPECT_EQ(view->items()[2]->Id(), 2) << "a negative id is ignored";
}

// The jigsaw's fill: each piece in its slot (shown only with a count), then the new marks: with
// onlyNew the kinds new to the player, else every piece the last fight brought.
TEST_F(WhereGoTest, TheJigsawFillsSlotsByPieceIdAndMarksWhatIsNew) {
    engine::World world;
    gui::registerComponents();  // the cells are cloned with their count labels
    auto* root = engine::GameObject::create("Pintu");
    auto* cell = engine::GameObject::create("Cell", root);
    // The fill looks these children up by name in each clone, so the names must match exactly.
    engine::GameObject::create("Owned", cell);
    engine::GameObject::create("New", cell);
    engine::GameObject::create("Count", cell)->addComponent<gui::UILabel>();
    auto* pintu = root->addComponent<features::challenges::IrregularFrag>();
    pintu->init(3, 3, 100, 100, cell);
    ASSERT_EQ(pintu->cells.size(), 9u);
    pintu->init(3, 3, 100, 100, cell);
    EXPECT_EQ(pintu->cells.size(), 9u) << "built once";
    // Reads a marker's own active flag on one cell, by child name.
    auto shown = [&](int slot, const char* what) {
        return pintu->cells[slot]->transform().find(what)->gameObject()->activeSelf();
    };
    // One kind never owned before (703) and one whose count merely rose (705). The fill is not
    // handed this list; it takes the marks from the shared cache.
    hunt.NewFragList = {{703, true}, {705, false}};
    // Deliberately out of order, so that a fill by list position would fail: 705 belongs in slot
    // 4, 703 in slot 2 and 709 in slot 8, whatever their place in the list.
    const std::vector<module_props::PBPropsInfo> pieces = {piece(705, 2), piece(703, 1),
                                                           piece(709, 0)};
    struct Case {
        bool onlyNew;
        std::vector<int> newSlots;
    };
    // Both passes refresh the same cells. With onlyNew just 703 is marked, in slot 2; without it
    // 705 is marked as well, in slot 4.
    for (const Case& c : {Case{true, {2}}, Case{false, {2, 4}}}) {
        SCOPED_TRACE(c.onlyNew);
        features::challenges::WhereGoMapPopup::refreshPintu(*pintu, pieces, c.onlyNew);
        for (int slot = 0; slot < 9; ++slot) {
            SCOPED_TRACE(slot);
            EXPECT_EQ(shown(slot, "Owned"), slot == 2 || slot == 4) << "709 has no count";
            EXPECT_EQ(shown(slot, "Count"), slot == 2 || slot == 4);
            EXPECT_EQ(shown(slot, "New"),
                      std::find(c.newSlots.begin(), c.newSlots.end(), slot) != c.newSlots.end());
        }
    }
    EXPECT_EQ(pintu->cells[4]
                  ->transform()
                  .find("Count")
                  ->gameObject()
                  ->getComponent<gui::UILabel>()
                  ->text(),
              "×2");
    engine::destroyNow(root);
}

TEST(PinTuManager, CountBadgeAndInterlockingLayout) {
    namespace jr = features::challenges::jigsaw_rules;
    // The rule behind the table: a count of 0 hides the badge whatever its state. A positive count
    // shows it when counts are asked for, and otherwise leaves it as it was, which is why the last
    // two rows differ only in the previous state.
    struct Case {
        bool showCount;
        int n;
        bool was, shown;
    };
    const Case cases[] = {{true, 1, false, true}, {true, 0, true, false},
                          {true, 3, true, true},  {false, 0, true, false},
                          {false, 2, true, true}, {false, 2, false, false}};
    for (const Case& c : cases)
        EXPECT_EQ(jr::badgeShown(c.showCount, c.n, c.was), c.shown)
            << c.showCount << " " << c.n << " " << c.was;
    EXPECT_EQ(jr::Number(4), "×4");

    // Three by three pieces of 100 x 90: x steps by 68, lines drop by 58.
    const auto placed = jr::fixedPostion(std::vector<engine::Vec2>(9, engine::Vec2{100, 90}), 3);
    ASSERT_EQ(placed.size(), 9u);
    // Neighbours interlock by 32 units in both directions: 100 - 32 = 68 across and 90 - 32 = 58
    // down. Slot 8, in the third line, therefore lies 2 * 58 = 116 below the first.
    EXPECT_FLOAT_EQ(placed[1].x, 68);
    EXPECT_FLOAT_EQ(placed[2].x, 136);
    EXPECT_FLOAT_EQ(placed[3].x, 0);
    EXPECT_FLOAT_EQ(placed[3].y, -58);
    EXPECT_FLOAT_EQ(placed[8].y, -116);
    // Badge and new-mark positions are relative to their own piece, not to the grid: the last
    // column gives 100 and not 136 + 100.
    EXPECT_FLOAT_EQ(placed[0].badgeX, 68) << "inner column: width less the overlap";
    EXPECT_FLOAT_EQ(placed[2].badgeX, 100) << "last column: the whole width";
    EXPECT_FLOAT_EQ(placed[0].badgeY, -70);
    EXPECT_FLOAT_EQ(placed[0].newY, -30);
    // Below the first line the new mark sits lower by the 32 units of overlap: -30 - 32 = -62.
    EXPECT_FLOAT_EQ(placed[4].newY, -62);
}

TEST(PinTuManager, SlotsAndRectangles) {
    struct Slot {
        int32_t id;
        int slot;
    };
    // The last digit less one is the slot: 709 gives 8 and 705 gives 4. An id ending in 0 would
    // give -1 and a negative id has no valid digit, so both fall back to slot 0 and the result can
    // always be used as an index.
    const Slot slots[] = {{701, 0}, {709, 8}, {700, 0}, {705, 4}, {-3, 0}};
    for (const Slot& s : slots)
        EXPECT_EQ(features::challenges::PinTuManager::getIndex(s.id), s.slot) << s.id;

    features::challenges::PinTuManager& pintu = features::challenges::PinTuManager::Instance();
    EXPECT_EQ(pintu.getRect(0), engine::Rect{}) << "no picture";
    // The size of the picture does not matter to the checks, since the rectangles are fractions of
    // it.
    pintu.setTexture(std::make_shared<engine::Texture2D>(9, 9));
    const float third = 1.0f / 3;
    // Slots run from the top left, but the rectangle's y counts from the bottom. Slot 0 thus
    // starts at 1 - 1/3 = 2/3, and slot 4, in row 1 and column 1, at 1 - 2/3 = 1/3.
    const engine::Rect top = pintu.getRect(0), middle = pintu.getRect(4);
    EXPECT_FLOAT_EQ(top.x, 0);
    EXPECT_FLOAT_EQ(top.y, 1 - third);
    EXPECT_FLOAT_EQ(top.width, third);
    EXPECT_FLOAT_EQ(top.height, third);
    EXPECT_FLOAT_EQ(middle.x, third);
    EXPECT_FLOAT_EQ(middle.y, 1 - 2 * third);
    EXPECT_EQ(pintu.getRect(-1), engine::Rect{});

    // The item cards read the same picture and pieces through the items' slot.
    features::challenges::installJigsawPieces();
    EXPECT_EQ(features::items::itemsServices().jigsaw.texture(), pintu.texture());
    // The service takes a piece id and not a slot: 705 maps to slot 4, the middle cell.
    EXPECT_EQ(features::items::itemsServices().jigsaw.pieceRect(705), middle);
    // Both the manager and the items' slot outlive the test, so each is put back; otherwise later
    // tests would find this picture still set.
    features::challenges::PinTuManager::clearInstance();
    features::items::resetItemsServices();
}

TEST_F(WhereGoTest, NewPieceDetection) {
    hunt.FragList = {piece(1, 1), piece(2, 2)};
    // A stand-alone entry for a piece in neither list, there to show whether a call touches the
    // record.
    hunt.NewFragList = {{7, true}};
    hunt.FindNewFrag({piece(1, 1), piece(2, 2)});
    ASSERT_EQ(hunt.NewFragList.size(), 1u) << "nothing new: the old record stays";
    EXPECT_EQ(hunt.NewFragList[0].fragId, 7);

    // The incoming list is compared with the held one: piece 1 rises from 1 to 2, piece 2 is
    // unchanged and piece 3 is not held. Once something is found the old record is replaced, not
    // extended, so the entry for 7 is gone and the size is 2.
    hunt.FindNewFrag({piece(1, 2), piece(2, 2), piece(3, 1)});
    ASSERT_EQ(hunt.NewFragList.size(), 2u);
    EXPECT_EQ(hunt.NewFragList[0].fragId, 1);
    EXPECT_FALSE(hunt.NewFragList[0].newAdd) << "its count rose";
    EXPECT_EQ(hunt.NewFragList[1].fragId, 3);
    EXPECT_TRUE(hunt.NewFragList[1].newAdd) << "never owned before";
}

TEST_F(WhereGoTest, TheMapScrollsToTheLastNewNodeElseTheLast) {
    // Without nodes there is no map data at all, so callers must be ready for null.
    EXPECT_EQ(hunt.getBattleInfo(), nullptr);
    hunt.BattleList = {node(1, false, true), node(2, false, false), node(3, false, false)};
    auto map = hunt.getBattleInfo();
    ASSERT_NE(map, nullptr);
    // The current index is a zero-based position in the list: with no new node it falls on the
    // last of three, 2.
    EXPECT_EQ(map->curIndex, 2);
    // The absence of a new node is enough for this answer; nodes 2 and 3 do not carry the pass
    // flag. The lookup for the new item then yields a placeholder with index -1 and not a null.
    EXPECT_TRUE(map->isPassAllLevel());
    EXPECT_EQ(map->GetNewItem().mapIndex, -1);
    EXPECT_EQ(map->mapDataArray[0].star, 3);
    hunt.BattleList = {node(1, true, false), node(2, true, false), node(3, false, false)};
    // The map data is asked for again after the list changes. Nodes 1 and 2 are both new and the
    // later one wins, giving position 1.
    map = hunt.getBattleInfo();
    EXPECT_EQ(map->curIndex, 1);
    EXPECT_EQ(map->GetNewItem().mapIndex, 1);
    EXPECT_EQ(hunt.getPassLevel(0), 0);
}

// For tests that go through the connection: replies are delivered to the registered handlers,
// which fill the cache and post messages, and requests are read back from what was sent. Only the
// messages listed in the constructor show up among the recorded posts.
class WhereGoReplies : public ChallengeServerTest {
protected:
    WhereGoReplies() {
        connect();
        recordPosts({MsgID::WHEREGO_BATTLE_REFRESH, MsgID::WHEREGO_RESETTIMES_REFRESH,
                     MsgID::WHEREGO_BUY_RESET_NUM, MsgID::WHEREGO_BATLLE_STATUS,
                     MsgID::FIGHT_START});
    }
    // Gives the tests a known starting state. The values differ from one another and from the
    // defaults, so a later check can tell a field that was kept from one that was reset or mixed
    // up.
    void enter() {
        fe::PBEnterEmperorRes res;
        *res.mutable_frag_list()->add_props_list() = piece(1, 1);
        auto* list = res.mutable_battle_status_list();
        *list->add_battle_status() = node(1, true, false);
        *list->add_battle_status() = node(2, false, false);
        res.set_remain_reset_num(2);
        res.set_vip_alarm(5);
        res.set_next_reset_cost(30);
        res.set_boss_battle_id(900);
        res.set_max_open_difficulty(1);
        deliver(fe::ID_ENTER_EMPEROR_RES, res);
    }
    WhereGoInfo& hunt() { return WhereGoInfo::Instance(); }
};

TEST_F(WhereGoReplies, TheEnterReplyFillsTheCacheAndTheNodeResultMovesTheCurrentNode) {
    deliver(fe::ID_ENTER_EMPEROR_RES, fe::PBEnterEmperorRes{});
    EXPECT_TRUE(posted.empty()) << "a reply without nodes is ignored";
    enter();
    // Compares the whole list, so it also proves that the empty reply posted nothing and the full
    // one posted exactly once.
    ASSERT_EQ(posted, std::vector<int32_t>{MsgID::WHEREGO_BATTLE_REFRESH});
    EXPECT_EQ(hunt().BattleList.size(), 2u);
    EXPECT_EQ(hunt().BaseData.boss_battle_id, 900);
    EXPECT_EQ(hunt().Difficulty, 1);

    // A win on the current node: the same index keeps the flags, the drop still changes.
    fe::PBEmperorFightBattleResultRes same;
    same.set_fight_result(1);
    // Node 1 is the current node after the enter reply, so this result does not advance the hunt.
    same.set_map_index(1);
    *same.mutable_cur_battle() = node(1, true, false);
    *same.mutable_cur_battle()->mutable_drop_list()->add_props_list() = piece(55, 1);
    *same.mutable_frag_list()->add_props_list() = piece(1, 1);
    *same.mutable_frag_list()->add_props_list() = piece(2, 1);
    deliver(fe::ID_EMPEROR_FIGHT_BATTLE_RESULT_RES, same);
    EXPECT_EQ(hunt().BattleList[0].is_new(), 1);
    EXPECT_EQ(hunt().BattleList[0].drop_list().props_list(0).props_id(), 55);
    // Piece 2 is the only addition to the one piece held. This works only if new pieces are looked
    // for before the held list is replaced; the other way round the two lists would be equal and
    // nothing would count as new.
    ASSERT_EQ(hunt().NewFragList.size(), 1u);
    EXPECT_EQ(hunt().NewFragList[0].fragId, 2);
    EXPECT_EQ(hunt().FragList.size(), 2u);
    EXPECT_TRUE(isOpen("panels/BattleWinPopup"));

    // The same win, now naming node 2 as current. The node left behind becomes passed and loses
    // its new flag, and the new flag moves on to the second node.
    fe::PBEmperorFightBattleResultRes moved = same;
    moved.set_map_index(2);
    deliver(fe::ID_EMPEROR_FIGHT_BATTLE_RESULT_RES, moved);
    EXPECT_EQ(hunt().BattleList[0].is_pass(), 1);
    EXPECT_EQ(hunt().BattleList[0].is_new(), 0);
    EXPECT_EQ(hunt().BattleList[1].is_new(), 1);
}

TEST_F(WhereGoReplies, ResetAndBuyResetKeepWhatTheyDoNotCarry) {
    enter();
    fe::PBEmperorResetRes reset;
    *reset.mutable_battle_status_list()->add_battle_status() = node(1, true, false);
    reset.set_remain_reset_num(1);
    reset.set_next_reset_cost(60);
    deliver(fe::ID_EMPEROR_RESET_RES, reset);
    // The reset reply has no boss battle and no VIP alarm, so 900 and 5 survive from the enter
    // reply, while the price it does carry goes from 30 to 60.
    EXPECT_EQ(hunt().BaseData.boss_battle_id, 900);
    EXPECT_EQ(hunt().BaseData.vip_alarm, 5);
    EXPECT_EQ(hunt().BaseData.next_reset_cost, 60);
    EXPECT_EQ(bundles.back()->getValue<int>("reset"), 1);

    fe::PBMsgEmperorBuyResetNumRes buy;
    // Only the remaining number is set. The price checked below is the 60 left by the reset, so
    // the two replies must run in this order.
    buy.set_remain_reset_num(3);
    deliver(fe::ID_EMPEROR_BUY_RESET_NUM_RES, buy);
    EXPECT_EQ(hunt().BaseData.next_reset_cost, 60) << "an empty consume keeps the price";
    EXPECT_EQ(hunt().BaseData.remain_reset_num, 3);
    EXPECT_EQ(posted.back(), MsgID::WHEREGO_BUY_RESET_NUM);
}

TEST_F(WhereGoReplies, TheBossFightIsRecordedAndTheBattleStatusAnswerIsPosted) {
    // The boss flag picks the request: a boss fight goes out as its own message, and the choice is
    // kept in the cache. The ordinary fight that follows must clear it again.
    features::challenges::challenge_request::WhereGoFight(0, true, 0);
    EXPECT_TRUE(hunt().IsBoss);
    EXPECT_EQ(sent(fe::ID_EMPEROR_FIGHT_BOSS_REQ).size(), 1u);
    features::challenges::challenge_request::WhereGoFight(101, false, 2);
    EXPECT_FALSE(hunt().IsBoss);
    auto fight = sent(fe::ID_EMPEROR_FIGHT_BATTLE_REQ);
    ASSERT_EQ(fight.size(), 1u);
    EXPECT_EQ(fight[0].as<fe::PBEmperorFightBattleReq>()->difficulty(), 2);

    // The battle introduction's fight goes out at the highest difficulty open.
    hunt().Difficulty = 1;
    // The introduction passes only a battle id, so the difficulty has to come from the cache, here
    // 1 and not the 2 used by the previous fight.
    features::battle::introServices().whereGoFight(102);
    // Fetched again because the earlier result does not grow. The list covers every such request
    // since the start, so the introduction's fight is the second entry.
    fight = sent(fe::ID_EMPEROR_FIGHT_BATTLE_REQ);
    ASSERT_EQ(fight.size(), 2u);
    EXPECT_EQ(fight[1].as<fe::PBEmperorFightBattleReq>()->battle_id(), 102);
    EXPECT_EQ(fight[1].as<fe::PBEmperorFightBattleReq>()->difficulty(), 1);

    module_battle::PBMsgBattleStatusRes status;
    status.add_battle_id(10101);
    // The ids travel in the posted bundle under "Ids" as a plain vector of integers, so a listener
    // must ask for exactly that type.
    deliver(module_battle::ID_S2C_BATTLE_STATUS_RES, status);
    ASSERT_EQ(posted.back(), MsgID::WHEREGO_BATLLE_STATUS);
    EXPECT_EQ(bundles.back()->getValue<std::vector<int32_t>>("Ids"), std::vector<int32_t>{10101});
}

// A logout leaves nothing of the role's challenges behind: the hunt's pieces, battles and new
// marks and the exam's record start empty for the next role, and the jigsaw's picture goes.
TEST_F(WhereGoReplies, ALogoutClearsTheHuntTheExamAndTheJigsaw) {
    // Each cache is given something to lose first; the checks after the logout would otherwise
    // pass on empty data.
    enter();
    hunt().NewFragList.push_back({1, true});
    ASSERT_FALSE(hunt().FragList.empty());
    ASSERT_FALSE(hunt().BattleList.empty());
    features::challenges::MilitaryInfo::Instance().BaseInfo.buy_reset_num_cost = 9;
    features::challenges::MilitaryInfo::Instance().dropList.emplace_back();

    // Runs just the cache stage of the logout, through the registered hooks and not by calling the
    // caches directly, so it also shows that the hunt and the exam are hooked in.
    app::runLogoutHooks(app::LogoutStage::Caches);

    EXPECT_TRUE(hunt().FragList.empty());
    EXPECT_TRUE(hunt().BattleList.empty());
    EXPECT_TRUE(hunt().NewFragList.empty()) << "the last role's pieces are not new for the next";
    EXPECT_EQ(hunt().BaseData.boss_battle_id, 0);
    EXPECT_EQ(features::challenges::MilitaryInfo::Instance().BaseInfo.buy_reset_num_cost, 0);
    EXPECT_TRUE(features::challenges::MilitaryInfo::Instance().dropList.empty());
    EXPECT_EQ(features::challenges::PinTuManager::Instance().texture(), nullptr);
}

}  // namespace
}  // namespace challengetest
