// The gold-storage ladder and the curse popups through their shipped templates: the ladder's
// bar, pages and marks as a table of cases, its page buttons at the ends; the curse list's rows,
// costs and confirmation through real taps, and the curse picture's rob button.
#include <gtest/gtest.h>

#include "config/db_configs.pb.h"
#include "core/msg_id.h"
#include "features/items/pack_data.h"
#include "features/palace/palace_gold_storage_config.h"
#include "features/palace/palace_more_popups.h"
#include "features/palace/palace_target_popups.h"
#include "gui/label.h"
#include "palace_server_fixture.h"
#include "ui/widgets/register_controls.h"

namespace palacetest {
namespace {

using core::MsgID;
using Mark = GoldStorageLadder::Mark;

// ---------------------------------------------------------------- the ladder's arithmetic

struct LadderCase {
    // Becomes the suffix of the test's name through the lambda at the end of the suite, so it must
    // be unique and free of spaces and punctuation.
    const char* name;
    // The inputs: how many rungs there are, how many have been used, and how many items the
    // template shows per page. The last two may be out of range on purpose.
    int rungs, used, perPage;
    // The expected results. The bar is held to 0..rungs and next to 0..rungs - 1. Positions count
    // from 0 but pages from 1, so the opening page is next / perPage + 1: with 6 used and 5 per
    // page, 6 / 5 + 1 = 2.
    int bar, next, pages, opening;
    // Marks of the opening page's positions, from its first.
    std::vector<Mark> marks;
};

// Needs no fixture state, since the ladder is plain arithmetic on three numbers and can be tested
// without a screen.
class LadderArithmetic : public ::testing::TestWithParam<LadderCase> {};

// Checks the numbers first and then reads the marks of the opening page one position at a time, as
// the popup does for its items.
TEST_P(LadderArithmetic, BarNextPagesAndMarks) {
    const LadderCase& c = GetParam();
    const GoldStorageLadder ladder(c.rungs, c.used, c.perPage);
    EXPECT_EQ(ladder.barValue(), c.bar);
    EXPECT_EQ(ladder.next(), c.next);
    EXPECT_EQ(ladder.pages(), c.pages);
    EXPECT_EQ(ladder.openingPage(), c.opening);
    std::vector<Mark> marks;
    const int first = ladder.firstOnPage(ladder.openingPage());
    // The page size is read back from the ladder because it raises a size of 0 or less to 1. The
    // other bound cuts a short last page: with 12 rungs and 5 per page, page 3 starts at 10 and
    // yields two marks.
    for (int p = first; p < std::min(c.rungs, first + ladder.perPage()); ++p)
        marks.push_back(ladder.markOf(p));
    EXPECT_EQ(marks, c.marks);
}

// Short names that keep the tables readable, used here and again by the screen tests below.
constexpr Mark P = Mark::Passed, T = Mark::Target, N = Mark::None;

// Using more than there is still leaves a target: 15 used of 12 fills the bar to 12 but keeps next
// at 11, so page 3 shows position 10 as passed and 11 as the target. In "exact_pages" position 5
// is the first of page 2, so nothing passed is visible there.
INSTANTIATE_TEST_SUITE_P(
    Cases, LadderArithmetic,
    ::testing::Values(LadderCase{"middle", 12, 6, 5, 6, 6, 3, 2, {P, T, N, N, N}},
                      LadderCase{"beyond_the_end", 12, 15, 5, 12, 11, 3, 3, {P, T}},
                      LadderCase{"at_the_end", 12, 12, 5, 12, 11, 3, 3, {P, T}},
                      LadderCase{"negative", 12, -3, 5, 0, 0, 3, 1, {T, N, N, N, N}},
                      LadderCase{"exact_pages", 10, 5, 5, 5, 5, 2, 2, {T, N, N, N, N}},
                      // A template asking for no items per page pages one at a time.
                      LadderCase{"zero_per_page", 3, 1, 0, 1, 1, 3, 2, {T}},
                      LadderCase{"negative_per_page", 3, 2, -4, 2, 2, 3, 3, {T}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LadderArithmetic, ViewShiftOnlyOutsideTheView) {
    EXPECT_FLOAT_EQ(GoldStorageLadder::viewShift(0, 50, -200, 200), 0);
    // The second argument is added at the upper end: 180 + 50 = 230 lies 30 beyond 200, so the
    // content moves by -30. In the line above, 0 + 50 stays inside and nothing moves.
    EXPECT_FLOAT_EQ(GoldStorageLadder::viewShift(180, 50, -200, 200), -30);
    EXPECT_FLOAT_EQ(GoldStorageLadder::viewShift(-180, 50, -200, 200), -20);
}

// ---------------------------------------------------------------- the screens

class PalaceIntrigue : public PalaceServerTest {
protected:
    // The control components are registered before any popup opens, because the shipped templates
    // are built from them. The rung table is the real one, which is where the 12 rungs and the 700
    // in the tests come from.
    PalaceIntrigue() {
        ui::registerControlComponents();
        config::ProtoManager::Instance().setProto(
            std::make_shared<features::palace::PalaceGoldStorageConfig>(), true);
        core::LanguageUtil::Init(
            "Common_Num1OfNum2 = {0}/{1}\nPalace_GS_Round = R{0}\nPalace_GS_Desc = next {0}\n"
            "Palace_Naughty_BtnOk = ok\nPalace_Naughty_BtnOk_already = already\n");
    }
    static constexpr const char* kLadder = "UIRoot/PopupCanvas/PalaceGoldStoragePopup(Clone)/";
    static constexpr const char* kCurses = "UIRoot/PopupCanvas/PalaceNaughtyPopup(Clone)/";

    // Finds the open popup by its path, or gives null. The "(Clone)" is the suffix that an
    // instantiated template carries.
    static PalaceGoldStoragePopup* ladder() {
        auto* go = engine::GameObject::find("UIRoot/PopupCanvas/PalaceGoldStoragePopup(Clone)");
        return go ? go->getComponent<PalaceGoldStoragePopup>() : nullptr;
    }
    static std::string text(const std::string& path) {
        auto* go = engine::GameObject::find(path);
        auto* label = go ? go->getComponent<gui::UILabel>() : nullptr;
        return label ? label->text() : "<none>";
    }
    // The shown items' rounds and marks.
    static std::vector<std::pair<std::string, Mark>> shownRungs() {
        // Hidden spare items are skipped, so the length of the result is the number of rungs the
        // player sees. The popup is used without a null check: assert ladder() first.
        std::vector<std::pair<std::string, Mark>> out;
        for (const auto& item : ladder()->items())
            if (item && item->gameObject()->activeSelf())
                out.emplace_back(item->m_TextRound->text(), item->status());
        return out;
    }
    // The server's answer alone opens the popup; there is no separate call to show it. The index
    // is the number of rungs already used.
    void openLadder(int index) {
        mp::PBMsgSpecialNpcInfoRes res;
        res.set_used_npc_num(index);
        deliver(mp::ID_S2C_SPECIAL_NPC_INFO_RES, res);
    }
    // Builds one offered curse with its cost. An altItem of 0 leaves the alternative cost out
    // altogether, and its 99 just has to differ from the main cost.
    static mp::PBCurseMethod method(int id, int item, int num, int altItem = 0) {
        mp::PBCurseMethod m;
        m.set_buff_id(id);
        auto* cost = m.mutable_consume()->add_props_list();
        cost->set_props_info_id(item);
        cost->set_props_type(module_props::DROP_TYPE_PROPS);
        cost->set_props_num(num);
        if (altItem) {
            auto* alt = m.mutable_alternative_consume()->add_props_list();
            alt->set_props_info_id(altItem);
            alt->set_props_num(99);
        }
        return m;
    }
    // The target holds palace 1 under curse `cursed`; the methods are offered for it.
    void openCurses(int cursed, std::vector<mp::PBCurseMethod> methods, int randomItem = 40002) {
        // The target goes in before the methods, since the methods' answer names its palace by id
        // and a palace the target does not hold gives no rows.
        mp::PBMsgExploreRes target;
        target.mutable_role_display()->set_role_id(8002);
        *target.mutable_palace_list()->add_palace_list() = palace(1);
        deliver(mp::ID_S2C_ENTER_FRIEND_PALACE_RES, target);
        // The curse is written straight into the model, after the target has arrived and before
        // the rows are built, because the rows take their disabled state from it.
        palaceModel().TargetPlayer().DTotalPalaces().at(1).PalaceIfTnteractedByme().m_bCursedId =
            cursed;
        mp::PBMsgCurseMethodRes res;
        // The two client parameters tell the popup what the answer is for: first the palace id,
        // then where the target came from.
        res.set_client_param1(1);
        res.set_client_param2(mp::E_PALACE_TARGET_TYPE_FRIEND);
        for (auto& m : methods) *res.add_curse_methods() = m;
        auto* random = res.mutable_random_curse_consume()->add_props_list();
        random->set_props_info_id(randomItem);
        random->set_props_num(2);
        deliver(mp::ID_S2C_CURSE_METHOD_RES, res);
    }
    // The pointers belong to the popup and are good until its rows are rebuilt, so take them again
    // after a new answer. A closed popup gives an empty list, just like one without rows.
    static std::vector<PalaceNaughtyItem*> rows() {
        auto* go = engine::GameObject::find("UIRoot/PopupCanvas/PalaceNaughtyPopup(Clone)");
        std::vector<PalaceNaughtyItem*> out;
        if (auto* popup = go ? go->getComponent<PalaceNaughtyPopup>() : nullptr)
            for (const auto& r : popup->items()) out.push_back(r.get());
        return out;
    }
};

TEST_F(PalaceIntrigue, TheLadderOpensOnThePageOfTheNextRung) {
    // Six used means that position 6 is next, which lies on page 2 with positions 5 to 9. The
    // table's round numbers run two ahead of the positions, so the page reads R7 to R11 with R8 as
    // the target.
    openLadder(6);
    ASSERT_TRUE(isOpen("PalaceGoldStoragePopup"));
    ASSERT_TRUE(ladder());
    EXPECT_EQ(ladder()->pageTotal(), 3);
    EXPECT_EQ(ladder()->PageIndex(), 2);
    using R = std::vector<std::pair<std::string, Mark>>;
    EXPECT_EQ(shownRungs(), (R{{"R7", P}, {"R8", T}, {"R9", N}, {"R10", N}, {"R11", N}}));
    EXPECT_EQ(text(std::string(kLadder) + "Bar/Text"), "6/12");
    EXPECT_EQ(text(std::string(kLadder) + "Talks"), "next 700");
    EXPECT_EQ(text(std::string(kLadder) + "Page"), "2/3");

    // The last page hides the spare items; next on it changes nothing, nor previous on page 1.
    ASSERT_TRUE(run(std::string("waitidle UIRoot\ntap ") + kLadder + "BtnNext\nwait 2\ntap " + kLadder +
                    "BtnNext\nwait 2\n"));
    EXPECT_EQ(ladder()->PageIndex(), 3);
    EXPECT_EQ(shownRungs(), (R{{"R12", N}, {"R13", N}}));
    // Three taps from page 3 where two are enough: the third one lands on page 1 and must leave it
    // there.
    ASSERT_TRUE(run(std::string("tap ") + kLadder + "BtnPrev\nwait 2\ntap " + kLadder +
                    "BtnPrev\nwait 2\ntap " + kLadder + "BtnPrev\nwait 2\n"));
    EXPECT_EQ(ladder()->PageIndex(), 1);
    EXPECT_EQ(shownRungs().front(), (std::pair<std::string, Mark>{"R2", P}));
}

// Two ways to fail, with different results. Without an index the popup logs and stops before
// filling, so the template's five items stay visible and the page stays 0. Without the table no
// items are made at all.
TEST_F(PalaceIntrigue, TheLadderWithoutIndexOrTableStaysEmpty) {
    ui::PanelManager::Instance().ShowPopup(PalaceGoldStoragePopup::kPath, core::Bundle::create());
    frames(3);
    ASSERT_TRUE(ladder());
    EXPECT_TRUE(log.contains("PalaceGoldStoragePopup must specify the index."));
    EXPECT_TRUE(shownRungs().size() == 5u && ladder()->PageIndex() == 0);
    // Closed before the second half, so the popup examined there is a new one and not the unfilled
    // one from above.
    ui::PanelManager::Instance().ClosePopup(PalaceGoldStoragePopup::kPath);
    frames(3);
    // An empty pointer replaces the table that the fixture loaded, which makes the lookup of the
    // table fail.
    config::ProtoManager::Instance().setProto(
        std::shared_ptr<features::palace::PalaceGoldStorageConfig>(), true);
    openLadder(2);
    // The text has to match the logged message letter for letter, spelling included.
    EXPECT_TRUE(log.contains("PalaceGoldSotrageConfig error."));
    ASSERT_TRUE(ladder());
    EXPECT_TRUE(ladder()->items().empty());
}

TEST_F(PalaceIntrigue, TheCurseLaidIsDisabledAndTheRandomRowComesLast) {
    // The palace is already under curse 2, so the row for 2 must be disabled and the one for 3
    // must not. The server names item 40002 for the random row.
    openCurses(2, {method(2, 40003, 1), method(3, 40004, 1)});
    ASSERT_TRUE(isOpen("PalaceNaughtyPopup"));
    auto list = rows();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->NaughtyId, 2);
    EXPECT_FALSE(list[0]->buttonEnabled());
    EXPECT_EQ(list[0]->_btnLabel->text(), "already");
    EXPECT_TRUE(list[1]->buttonEnabled());
    EXPECT_EQ(list[1]->_btnLabel->text(), "ok");
    // Id 0 marks the random row. It stands after the offered methods, which makes three rows out
    // of two methods.
    EXPECT_EQ(list[2]->NaughtyId, 0);
    // The random row shows its doll, whatever item the server named.
    EXPECT_EQ(list[2]->NaughtyConsume().props_list(0).props_info_id(), kRandomNaughtyItem);
    // Rows one collider height apart, top down.
    EXPECT_FLOAT_EQ(list[1]->transform().localPosition().y, -130);
    // Row 2 lies at 2 * -130, so the spacing grows with the row's index and the random row follows
    // the same rule as the others.
    EXPECT_FLOAT_EQ(list[2]->transform().localPosition().y, -260);
}

TEST_F(PalaceIntrigue, ARandomCostWithoutItemShowsTheFixedOneAndNoRandomCostNoRows) {
    openCurses(0, {method(1, 40002, 1)}, 0);
    auto list = rows();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1]->NaughtyConsume().props_list(0).props_info_id(), kRandomNaughtyItem);

    // An answer with a method but no random cost: the list stays empty although a curse is on
    // offer.
    mp::PBMsgCurseMethodRes bare;
    bare.set_client_param1(1);
    *bare.add_curse_methods() = method(1, 40002, 1);
    deliver(mp::ID_S2C_CURSE_METHOD_RES, bare);
    EXPECT_TRUE(rows().empty());
    // Copied from the bare answer and then given a random cost, so that the unknown palace 4 is
    // the one thing left that can empty the list.
    mp::PBMsgCurseMethodRes stranger = bare;
    stranger.set_client_param1(4);
    stranger.mutable_random_curse_consume()->add_props_list()->set_props_num(1);
    deliver(mp::ID_S2C_CURSE_METHOD_RES, stranger);
    EXPECT_TRUE(rows().empty()) << "a palace the target does not hold";
}

TEST_F(PalaceIntrigue, ChoosingARowConfirmsWithTheCostThePlayerCanPay) {
    // Set before the rows are made, as they work out what the player can pay when they are filled.
    app::PlayerData::Instance().gold = 500;
    // Curse 1 costs an item the bag lacks (its alternative goes in), curse 2 costs gold.
    openCurses(0, {method(1, 40003, 1, 3), method(2, app::NUMERICAL_GOLD, 300)});
    auto list = rows();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_FALSE(list[0]->CanSelect);
    EXPECT_TRUE(list[1]->CanSelect) << "gold counts the player's gold, not the bag";
    EXPECT_EQ(list[1]->_num->text(), "500/300");
    // Changing the amount does not redraw anything by itself; the message after it does. With 100
    // held against a price of 300 the row can no longer be chosen.
    app::PlayerData::Instance().gold = 100;
    core::MsgManager::Instance().SendMsg(MsgID::UPDATE_ROLE_BASE_INFO);
    frames(2);
    EXPECT_EQ(list[1]->_num->text(), "100/300");
    EXPECT_FALSE(list[1]->CanSelect);

    recordPosts({});
    // The rows share one object name, and the path leads to the first of them, which is curse 1.
    // Its button works although the main cost is lacking, because the confirmation is then opened
    // with the alternative.
    ASSERT_TRUE(run(std::string("waitidle UIRoot\ntap ") + kCurses +
                    "List/Items/NaughtyItem(Clone)/BtnOk\nwait 3\n"));
    ASSERT_TRUE(isOpen("PalaceConfirmPopup"));
    auto* confirm = engine::GameObject::find("UIRoot/PopupCanvas/PalaceConfirmPopup(Clone)")
                        ->getComponent<PalaceConfirmPopup>();
    const core::BundlePtr& b = confirm->bundle();
    EXPECT_EQ(b->getValue<int>("Type"), static_cast<int>(PalaceConfirmPopup::Naughty));
    EXPECT_EQ(b->getValue<int>("PalaceId"), 1);
    EXPECT_EQ(b->getValue<int>("NaughtyId"), 1);
    EXPECT_EQ(b->getValue<std::shared_ptr<const module_drop::PBConsume>>("Consume")
                  ->props_list(0)
                  .props_info_id(),
              3)
        << "the alternative cost when the item is lacking";
}

// One tap must do two things: post the rob message exactly once and close the picture without any
// further call.
TEST_F(PalaceIntrigue, TheCursePictureRobsAndCloses) {
    recordPosts({MsgID::PALACE_SHOWNAUGHTY_ROB});
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("NaughtyId", 2);
    ui::PanelManager::Instance().ShowPopup(PalaceNaughtyShowPopup::kPath, bundle);
    ASSERT_TRUE(
        run("waitidle UIRoot\ntap UIRoot/PopupCanvas/PalaceNaughtyShowPopup(Clone)/BtnRob\nwait 3\n"));
    EXPECT_EQ(posted, (std::vector<int32_t>{MsgID::PALACE_SHOWNAUGHTY_ROB}));
    EXPECT_FALSE(isOpen("PalaceNaughtyShowPopup"));
}

}  // namespace
}  // namespace palacetest
