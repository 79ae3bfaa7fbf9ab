// Item icons are the items' small icon names, empty for the sample items that have none.
// The target palace popup's sections and the confirmations' contents: each section's title, lines
// and button by the way the target was reached and what the player did to it, as a table; the
// shipped popup's bless count and refusal toasts through real taps; the confirmations' prices and
// curses as a table; and the forced-plunder prompt's cooldown and curse lines.
#include <gtest/gtest.h>

#include "features/items/item_config.h"
#include "features/items/pack_data.h"
#include "features/palace/naughty_config.h"
#include "features/palace/palace_more_popups.h"
#include "features/palace/palace_target_popups.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "gui/label.h"
#include "palace_server_fixture.h"
#include "protocol/module_shop.pb.h"
#include "ui/widgets/register_controls.h"
#include "ui/widgets/ui_label_count_down.h"
#include "ui/widgets/ui_rich_label.h"
#include "ui/widgets/ui_rich_label_assist.h"

namespace palacetest {
namespace {

using Action = TargetSection::Action;
// One item id serves both the bag and the bless price, so the count that the bless line shows is
// the count of the item the blessing costs.
constexpr int kIncense = 20850;
// Both paths end in a slash so that a test can append a child's name directly.
constexpr const char* kTarget = "UIRoot/PopupCanvas/PalaceTargetPopup(Clone)/";
constexpr const char* kConfirm = "UIRoot/PopupCanvas/PalaceConfirmPopup(Clone)/";

// Prepares what the popups and their content functions read: label components, item and curse
// records, and a text table. The helpers are static because they write to the shared models, not
// to the fixture; a test calls the ones it needs before it opens a popup or computes a content.
class PalaceTargetConfirm : public PalaceServerTest {
protected:
    // Everything here is in place before a test body runs, since the popups are built from the
    // registered components and their texts are looked up as they fill.
    PalaceTargetConfirm() {
        ui::registerControlComponents();
        auto& protos = config::ProtoManager::Instance();
        protos.setProto(std::make_shared<features::palace::NaughtyConfig>(), true);
        protos.setProto(std::make_shared<features::items::ItemConfig>(), true);
        std::string keys;
        // Each of these keys is given its own name as its text, for example "Palace_Friend =
        // Palace_Friend". An expected value therefore tells which line was chosen, whatever its
        // wording.
        for (const char* k : {"Palace_Bless", "Palace_HasBlessed", "Palace_Curse", "Palace_Plunder", "Palace_HasRobed",
                              "Palace_CanNotBless", "Palace_BlessBuff", "Palace_RobNotTime", "Palace_BlessTip",
                              "Palace_CanNotCurse", "Palace_CanNotRob", "Palace_Static_CanRob", "Palace_RobHasDanger",
                              "Palace_RobCouldEnter", "Palace_Friend", "Palace_FriendCurse",
                              "Palace_CurrPalaceHasBeenBlessByMe", "Palace_CurrPalaceHasBeenRobByMe",
                              "Palace_Bless_Cfm_BtnOk", "Palace_Speedup_Cfm_BtnOk", "Palace_PlunderCDClear_Cfm_BtnOk",
                              "Palace_Harvest_Cfm_BtnOk"})
            keys += std::string(k) + " = " + k + "\n";
        // Texts with arguments get short templates that keep the argument order visible. In most
        // of them {0} is the icon and {1} the amount, so "cost {1} {0}" with amount 1 and an item
        // without an icon gives "cost 1 ", with a trailing space that the expectations must keep.
        keys +=
            "Palace_Consume = held {0}\nPalace_ConsumeRed = none {0}\nCommon_Num = x{0}\n"
            "Palace_HasBeenRobed = took {1} {0}\nPalace_PlunderCD2 = rest {0}\n"
            "Palace_Cfm_LeftTime = left {0}\nPalace_Cfm_Consume = cost {1} {0}\n"
            "Palace_Bless_Cfm_Tip = bless {0}{1}[-]\nPalace_Speedup_Cfm_Tip = finish for {1} {0}, yields {3} {2}\n"
            "Palace_PlunderCDClear_Cfm_Tip = clear for {1} {0}\nPalace_Harvest_Cfm_Tip = harvest {1} {0}\n"
            "Palace_Naughty_Cfm_Tip = lay {2} on {1}: {3}\n"
            "Palace_Naughty_Cfm_TipAlready = {1} has {2}, lay {3}: {4} / {5}\n";
        // The table is handed over as one text, so a key needed by a new test has to be added
        // above this call.
        core::LanguageUtil::Init(keys);
    }
    // Fills the bag with one grid of n incense. For zero the bag stays empty instead of holding a
    // grid with a count of zero, so the "none 0" case tests a missing item.
    static void holdIncense(int n) {
        google::protobuf::RepeatedPtrField<module_props::PBPropsGrid2> bag;
        if (n > 0) {
            auto* grid = bag.Add();
            grid->set_pos(1);
            grid->mutable_props()->mutable_props_info()->set_props_info_id(kIncense);
            grid->mutable_props()->mutable_props_info()->set_props_num(n);
        }
        features::items::PackData::Instance().InitPackData(&bag);
    }
    // Sets the price of one blessing, one incense, as the host player's model holds it. The entry
    // is copied into its own shared pointer because the message it is built in ends with this
    // function.
    static void knowBlessPrice() {
        mp::PBMsgEnterPalaceRes info;
        auto* price = info.mutable_bless_consume()->add_props_list();
        price->set_props_type(module_props::DROP_TYPE_PROPS);
        price->set_props_info_id(kIncense);
        price->set_props_num(1);
        palaceModel().HostPlayer().BlessConsume = std::make_shared<module_props::PBPropsInfo>(*price);
    }
    // A visited player with two producing palaces, reached as `type` says.
    static C_PSTarget& visit(int targetType = mp::E_TARGET_TYPE_PLAYER) {
        // Returns a reference into the shared model: flags a test sets through it are seen by the
        // popup and by the content functions.
        mp::PBMsgExploreRes res;
        res.mutable_role_display()->set_role_id(8002);
        res.mutable_role_display()->set_role_name("Lady Qin");
        res.mutable_role_display()->set_main_hero_id(1001);
        res.set_target_type(targetType);
        // The rob line of a robbed player palace shows this gain as "took 50 ". A robbed gold
        // storage shows its own drop instead.
        res.set_plundered_gain(50);
        // Two palaces are needed because some rules look beyond the opened one: palace 1 is the
        // one opened, palace 2 the other one the player may have blessed, robbed or cursed.
        for (int id = 1; id <= 2; ++id) *res.mutable_palace_list()->add_palace_list() = palace(id, 1001, 130);
        C_PSTarget& target = palaceModel().TargetPlayer();
        // The model is filled as an exploration in every test. Friend and revenge cases pass their
        // own way of arrival later, as an argument or as the bundle's "From".
        target.CB_FillTargetPlayerInfo(res, mp::E_PALACE_TARGET_TYPE_EXPLORE);
        return target;
    }
    static std::string label(const std::string& path) {
        auto* go = engine::GameObject::find(path);
        if (auto* rich = go ? go->getComponent<ui::UIRichLabel>() : nullptr) return rich->text();
        auto* l = go ? go->getComponent<gui::UILabel>() : nullptr;
        return l ? l->text() : "<none>";
    }
};

// ---------------------------------------------------------------- the sections

struct SectionCase {
    // Also becomes the test's name in the report, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    int from;
    int targetType;
    int incense;
    // What the player did: palace 1 blessed, palace 2 blessed, palace 1 robbed, palace 2 robbed,
    // palace 2 cursed.
    bool blessedHere, blessedThere, robbedHere, robbedThere, cursedThere;
    // Seconds left until the next plunder; empty means that no cooldown is passed.
    std::optional<int> cd;
    // The expected action of each section's button. A toast text is expected exactly where the
    // action is Toast; the other actions expect an empty one.
    Action bless, curse, rob;
    std::string blessUpper, robUpper, toastBless, toastCurse, toastRob;
};

// Only the parameter interface is added, because the fixture already derives from the gtest base;
// TestWithParam would bring that base in a second time.
class TargetSectionCases : public PalaceTargetConfirm, public ::testing::WithParamInterface<SectionCase> {};

// Computes the sections straight from the model, with no popup open, so the table covers the rules
// alone.
TEST_P(TargetSectionCases, TitlesLinesAndButtons) {
    const SectionCase& c = GetParam();
    knowBlessPrice();
    holdIncense(c.incense);
    C_PSTarget& target = visit(c.targetType);
    // The keys are the palace ids that visit() gave out. The "here" flags go to palace 1, which is
    // the one passed to targetSections, and the "there" flags to palace 2.
    auto& palaces = target.DTotalPalaces();
    palaces.at(1).PalaceIfTnteractedByme().m_bIfBlessedByMe = c.blessedHere;
    palaces.at(2).PalaceIfTnteractedByme().m_bIfBlessedByMe = c.blessedThere;
    palaces.at(1).PalaceIfTnteractedByme().m_bIfRobedByMe = c.robbedHere;
    palaces.at(2).PalaceIfTnteractedByme().m_bIfRobedByMe = c.robbedThere;
    // The mark is a curse's id and not a flag: zero stands for no curse, and any laid one will do
    // for this case.
    palaces.at(2).PalaceIfTnteractedByme().m_bCursedId = c.cursedThere ? 1 : 0;
    // A gold storage holds a fixed drop, here 500 of item 3, in place of a hero's production.
    if (c.targetType == mp::E_TARGET_TYPE_SPECIAL_NPC) {
        auto gold = std::make_shared<module_drop::PBDropList>();
        auto* prize = gold->add_props_list();
        prize->set_props_info_id(3);
        prize->set_props_num(500);
        palaces.at(1).IdentityAndProduceInfo().m_goldPalaceDrop = gold;
    }
    const TargetSections s = targetSections(static_cast<EPalaceTargetType>(c.from), target,
                                            palaceModel().HostPlayer(), palaces.at(1), c.cd);
    EXPECT_EQ(s.bless.action, c.bless);
    EXPECT_EQ(s.curse.action, c.curse);
    EXPECT_EQ(s.rob.action, c.rob);
    // The marker keeps a section that leaves its line alone apart from one that sets it to an
    // empty text.
    EXPECT_EQ(s.bless.upper.value_or("<unchanged>"), c.blessUpper);
    EXPECT_EQ(s.rob.upper.value_or("<unchanged>"), c.robUpper);
    EXPECT_EQ(s.bless.toast, c.toastBless);
    EXPECT_EQ(s.curse.toast, c.toastCurse);
    EXPECT_EQ(s.rob.toast, c.toastRob);
}

// Short names keep each row of the table below readable; they are ints because the case stores
// them so and casts on use.
constexpr int F = mp::E_PALACE_TARGET_TYPE_FRIEND, E = mp::E_PALACE_TARGET_TYPE_EXPLORE,
              R = mp::E_PALACE_TARGET_TYPE_REVENGE;
constexpr int Pl = mp::E_TARGET_TYPE_PLAYER, Gold = mp::E_TARGET_TYPE_SPECIAL_NPC;

// The rows pair up to show one rule each. A blessing or a robbery on either palace closes that
// button on the opened one too, with the same toast but a different line. A curse on the other
// palace leaves the curse button without action or toast. The cooldown changes the rob line only
// for an exploration: 65 seconds read 00:01:05, while the same 65 on a revenge visit leave
// "Palace_RobCouldEnter". Rob stays the action in both, since the cooldown is dealt with after the
// tap.
INSTANTIATE_TEST_SUITE_P(
    Cases, TargetSectionCases,
    ::testing::Values(
        SectionCase{"friend_counts_the_incense", F, Pl, 2, false, false, false, false, false, {},
                    Action::Bless, Action::Toast, Action::Toast, "held 2", "Palace_CanNotRob", "",
                    "Palace_FriendCurse", "Palace_Friend"},
        SectionCase{"friend_without_incense_in_red", F, Pl, 0, false, false, false, false, false, {},
                    Action::Bless, Action::Toast, Action::Toast, "none 0", "Palace_CanNotRob", "",
                    "Palace_FriendCurse", "Palace_Friend"},
        SectionCase{"friend_blessed_here", F, Pl, 2, true, false, false, false, false, {}, Action::Toast,
                    Action::Toast, Action::Toast, "Palace_BlessBuff", "Palace_CanNotRob",
                    "Palace_CurrPalaceHasBeenBlessByMe", "Palace_FriendCurse", "Palace_Friend"},
        SectionCase{"friend_blessed_another", F, Pl, 2, false, true, false, false, false, {}, Action::Toast,
                    Action::Toast, Action::Toast, "Palace_RobNotTime", "Palace_CanNotRob",
                    "Palace_CurrPalaceHasBeenBlessByMe", "Palace_FriendCurse", "Palace_Friend"},
        SectionCase{"explored", E, Pl, 2, false, false, false, false, false, {}, Action::Toast, Action::Curse,
                    Action::Rob, "Palace_CanNotBless", "Palace_RobCouldEnter", "Palace_Friend", "", ""},
        SectionCase{"explored_cursed_another", E, Pl, 2, false, false, false, false, true, {}, Action::Toast,
                    Action::None, Action::Rob, "Palace_CanNotBless", "Palace_RobCouldEnter", "Palace_Friend", "",
                    ""},
        SectionCase{"explored_robbed_here", E, Pl, 2, false, false, true, false, false, {}, Action::Toast,
                    Action::Curse, Action::Toast, "Palace_CanNotBless", "took 50 ",
                    "Palace_Friend", "", "Palace_CurrPalaceHasBeenRobByMe"},
        SectionCase{"explored_robbed_another", E, Pl, 2, false, false, false, true, false, {}, Action::Toast,
                    Action::Curse, Action::Toast, "Palace_CanNotBless", "Palace_RobNotTime", "Palace_Friend", "",
                    "Palace_CurrPalaceHasBeenRobByMe"},
        SectionCase{"explored_in_the_cooldown", E, Pl, 2, false, false, false, false, false, 65, Action::Toast,
                    Action::Curse, Action::Rob, "Palace_CanNotBless", "[ff0000]rest 00:01:05[-]",
                    "Palace_Friend", "", ""},
        SectionCase{"revenge_ignores_the_cooldown", R, Pl, 2, false, false, false, false, false, 65,
                    Action::Toast, Action::Curse, Action::Rob, "Palace_CanNotBless", "Palace_RobCouldEnter",
                    "Palace_Friend", "", ""},
        SectionCase{"gold_storage", E, Gold, 2, false, false, false, false, false, {}, Action::Toast,
                    Action::Toast, Action::Rob, "Palace_CanNotBless", "Palace_Static_CanRob", "Palace_Friend",
                    "Palace_FriendCurse", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Follows a friend's popup from its lines over the refusals to the request on the wire. The bundle
// carries only the palace and the way of arrival, so price, bag and target must be in the models
// before the popup opens.
TEST_F(PalaceTargetConfirm, TheShippedPopupCountsTheIncenseAndToastsItsRefusals) {
    knowBlessPrice();
    holdIncense(3);
    visit();
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("SelfPalaceID", 1);
    bundle->setValue("From", static_cast<int>(mp::E_PALACE_TARGET_TYPE_FRIEND));
    ui::PanelManager::Instance().ShowPopup(PanelTargetPopup::kPath, bundle);
    const std::string t = kTarget;
    // Waiting for the text makes sure the popup is filled before its other lines are read; without
    // it the later taps would have no target, hence the ASSERT.
    ASSERT_TRUE(run("waitfortext " + t + "BlessLine held 3\n"));
    EXPECT_EQ(label(t + "BlessBottom/Line/Single"), "Palace_BlessTip");
    EXPECT_EQ(label(t + "CurseTop/CurseLine"), "Palace_CanNotCurse");
    ASSERT_TRUE(run("tap " + t + "BtnCurse\nwait 2\n"));
    // The whole list is compared, so a second toast from the same tap would fail. After the next
    // tap only the last entry is checked, as the first is still in the list.
    EXPECT_EQ(toasts(), (std::vector<std::string>{"Palace_FriendCurse"}));
    ASSERT_TRUE(run("tap " + t + "BtnRob\nwait 2\n"));
    EXPECT_EQ(toasts().back(), "Palace_Friend");
    // Refused actions end at the toast: neither tap may reach the server.
    EXPECT_TRUE(sent(mp::ID_C2S_CURSE_METHOD_REQ).empty());
    EXPECT_TRUE(sent(mp::ID_C2S_PLUNDER_REQ).empty());

    // The bless button confirms with the blessings left and the price, then sends the blessing.
    ASSERT_TRUE(run("tap " + t + "BtnBless\nwaitfortext " + kConfirm + "LeftTip/Label left 1\n"));
    // The blessing costs one incense, which has no icon, so the text ends in the space before the
    // empty icon name.
    EXPECT_EQ(label(std::string(kConfirm) + "RightTip/Label"), "cost 1 ");
    ASSERT_TRUE(run(std::string("tap ") + kConfirm + "BtnOk\nwait 2\n"));
    auto blessed = sent(mp::ID_C2S_BLESS_REQ);
    // Exactly one request may follow the OK; an empty list would also make the access below
    // invalid.
    ASSERT_EQ(blessed.size(), 1u);
    auto* req = dynamic_cast<mp::PBMsgBlessReq*>(blessed[0].message.get());
    EXPECT_EQ(req->palace_id(), 1);
    // The role id was never in the bundle: it comes from the target that visit() put in the model.
    EXPECT_EQ(req->target_role_id(), 8002);
    EXPECT_EQ(req->target_from(), mp::E_PALACE_TARGET_TYPE_FRIEND);
}

// Two sources know the cooldown, the host player's record and the countdown passed in the bundle.
// They are given different times so that the test shows which one the line follows.
TEST_F(PalaceTargetConfirm, TheRobLineFollowsTheCooldownAndTheRobAsksToClearIt) {
    visit();
    // This record ends 100 seconds from now, yet the line starts at 00:01:05, which is the
    // countdown's 65.
    palaceModel().HostPlayer().RefreshPlayerPlunderCd(static_cast<int>(kNow + 100), true, false);
    // The countdown lives on an object of its own outside the popup, so the test creates it and
    // destroys it at the end.
    engine::GameObject* holder = engine::GameObject::create("Countdown");
    ui::UILabelCountDown* cd = ui::UILabelCountDown::Set(*holder, 65);
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("SelfPalaceID", 1);
    bundle->setValue("From", static_cast<int>(mp::E_PALACE_TARGET_TYPE_EXPLORE));
    bundle->setValue("CD", engine::Ref<ui::UILabelCountDown>(cd));
    ui::PanelManager::Instance().ShowPopup(PanelTargetPopup::kPath, bundle);
    const std::string t = kTarget;
    // The second wait proves that the line keeps ticking, from 65 to 64 seconds, and is not
    // written just once at opening.
    ASSERT_TRUE(run("waitfortext " + t + "RobLine [ff0000]rest 00:01:05[-]\n"
                    "waitfortext " + t + "RobLine [ff0000]rest 00:01:04[-]\n"));
    ASSERT_TRUE(run("tap " + t + "BtnRob\nwait 2\n"));
    // With the cooldown running, the rob tap only asks for the price of clearing it; no plunder
    // goes out before that is settled.
    EXPECT_EQ(sent(mp::ID_C2S_ClEAR_PLUNDER_CD_INFO_REQ).size(), 1u);
    EXPECT_TRUE(sent(mp::ID_C2S_PLUNDER_REQ).empty());
    engine::destroyNow(holder);
}

// A robbed gold storage names what was taken from its drop: 500 of item 3, not the visit's gain of
// 50.
TEST_F(PalaceTargetConfirm, TheShippedRobLineDrawsTheTakenItemsIconInline) {
    C_PSTarget& target = visit(mp::E_TARGET_TYPE_SPECIAL_NPC);
    CPalace& robbed = target.DTotalPalaces().at(1);
    // Set before the popup opens, so that its first refresh already takes the robbed branch.
    robbed.PalaceIfTnteractedByme().m_bIfRobedByMe = true;
    auto gold = std::make_shared<module_drop::PBDropList>();
    auto* prize = gold->add_props_list();
    prize->set_props_info_id(3);
    prize->set_props_num(500);
    robbed.IdentityAndProduceInfo().m_goldPalaceDrop = gold;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("SelfPalaceID", 1);
    bundle->setValue("From", static_cast<int>(mp::E_PALACE_TARGET_TYPE_EXPLORE));
    ui::PanelManager::Instance().ShowPopup(PanelTargetPopup::kPath, bundle);
    const std::string t = kTarget;
    // The template "took {1} {0}" puts the amount first and then the icon, written as a name
    // between two hash signs that the rich label turns into a sprite.
    ASSERT_TRUE(run("waitfortext " + t + "RobLine took 500 #items/gold_small#\nwait 2\n"));
    // Drawn from the first refresh on, with no cooldown line before it to load the icons.
    auto* assist = engine::GameObject::find(t + "RobLine/Assist");
    ASSERT_NE(assist, nullptr);
    const auto& faces = assist->getComponent<ui::UIRichLabelAssist>()->Faces();
    // One icon token in the text must give exactly one sprite, whose name comes without the hash
    // signs.
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0].faceName, "items/gold_small");
}

// ---------------------------------------------------------------- the confirmations

TEST_F(PalaceTargetConfirm, TheShippedConfirmationDrawsThePricesIconInline) {
    auto price = std::make_shared<module_drop::PBConsume>();
    auto* gold = price->add_props_list();
    gold->set_props_info_id(3);
    gold->set_props_num(40);
    auto bundle = core::Bundle::create();
    // Clearing the cooldown concerns no single palace, so the bundle carries just the type and the
    // price.
    bundle->setValue("Type", static_cast<int>(PalaceConfirmPopup::ClearCD));
    // The pointer type is spelled out because the local one points to a non-const message, and a
    // bundle value is read back by its type.
    bundle->setValue("Consume", std::shared_ptr<const module_drop::PBConsume>(price));
    ui::PanelManager::Instance().ShowPopup(PalaceConfirmPopup::kPath, bundle);
    ASSERT_TRUE(run("waitfortext " + std::string(kConfirm) + "Tip clear for 40 #items/gold_small#\nwait 2\n"));
    // The sprite is drawn in the text's place by the label's overlay, not written as words.
    auto* assist = engine::GameObject::find(std::string(kConfirm) + "Tip/Assist");
    ASSERT_NE(assist, nullptr);
    const auto& faces = assist->getComponent<ui::UIRichLabelAssist>()->Faces();
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0].faceName, "items/gold_small");
    auto* tip = engine::GameObject::find(std::string(kConfirm) + "Tip")->getComponent<ui::UIRichLabel>();
    // Strictly greater, since at an equal depth nothing would settle which of the two is drawn on
    // top.
    EXPECT_GT(assist->getComponent<ui::UIRichLabelAssist>()->depth(), tip->depth())
        << "the icon lies above the text it stands in";
}

// Calls the content function directly for each type of confirmation. A type whose price, drop or
// curse record is missing must ask to be closed instead of showing a half-filled text.
TEST_F(PalaceTargetConfirm, ConfirmationsNameTheirPricesOrCloseWithoutThem) {
    knowBlessPrice();
    C_PSTarget& target = visit();
    // Palace 2 already bears curse 2, "Ill Omen", which the case that lays curse 3 over it has to
    // name.
    target.DTotalPalaces().at(2).PalaceIfTnteractedByme().m_bCursedId = 2;
    // A harvest takes from the host's own palace, so the host needs a palace 1 besides the
    // target's. It must be added before the next statement, which looks it up and uses the pointer
    // at once.
    palaceModel().HostPlayer().FlushPalaceBaseInfo(palace(1, 1001, 130));
    palaceModel().HostPlayer().GetPalaceAccordingPalaceID(1)->IdentityAndProduceInfo().m_iCurrentProducedXinjiValue =
        300;
    // Prices and drops are different message types with the same kind of entries, hence two
    // helpers; each returns a message with one entry.
    auto consume = [](int item, int n) {
        module_drop::PBConsume c;
        auto* e = c.add_props_list();
        e->set_props_info_id(item);
        e->set_props_num(n);
        return c;
    };
    auto dropOf = [](int item, int n) {
        module_drop::PBDropList d;
        auto* e = d.add_props_list();
        e->set_props_info_id(item);
        e->set_props_num(n);
        return d;
    };
    // An empty message stands for a price that came without entries, while a null pointer in the
    // table means the type is not given one at all. The cases keep pointers to these locals, so
    // they must outlive the loop.
    const module_drop::PBConsume gold40 = consume(3, 40), none;
    // Item 33 has no icon, which is why the speedup text ends in "yields 1500 " with a space.
    const module_drop::PBDropList xinji = dropOf(33, 1500), empty;
    using P = PalaceConfirmPopup;
    struct Case {
        const char* name;
        P::ConfirmType type;
        // Zero where the type does not use the value: clearing the cooldown has no palace, and
        // only the curse type has a curse.
        int palace, curse;
        const module_drop::PBConsume* consume;
        const module_drop::PBDropList* drop;
        // When true, the texts are not compared, as the popup would not stay to show them.
        bool close;
        std::string tip, left, right;
    };
    // In the curse over a curse, both names and both descriptions appear: first the name of the
    // curse in place, then that of the new one, and after the colon their descriptions in the same
    // order. Curse 9 is in no record, so it closes although its price is known.
    const Case cases[] = {
        {"speedup", P::Speedup, 1, 0, &gold40, &xinji, false,
         "finish for 40 #items/gold_small#, yields 1500 ", "", ""},
        {"speedup_without_drop", P::Speedup, 1, 0, &gold40, &empty, true, "", "", ""},
        {"clear_cd", P::ClearCD, 0, 0, &gold40, nullptr, false, "clear for 40 #items/gold_small#", "", ""},
        {"clear_cd_without_price", P::ClearCD, 0, 0, &none, nullptr, true, "", "", ""},
        {"harvest", P::Harvest, 1, 0, nullptr, nullptr, false, "harvest 300 ", "", ""},
        {"bless", P::Bless, 1, 0, nullptr, nullptr, false, "bless Lady Qin[-]", "left 1", "cost 1 "},
        {"curse_a_clean_palace", P::Naughty, 1, 1, &gold40, nullptr, false,
         "lay Curse on Lady Qin: Curse a palace.", "", "cost 40 #items/gold_small#"},
        {"curse_over_a_curse", P::Naughty, 2, 3, &gold40, nullptr, false,
         "Lady Qin has Ill Omen, lay Whispers: Darken a palace's luck. / Spread rumours about a palace.", "",
         "cost 40 #items/gold_small#"},
        {"curse_without_a_record", P::Naughty, 1, 9, &gold40, nullptr, true, "", "", ""},
    };
    for (const Case& c : cases) {
        // All cases share one test body, so the name is needed to tell which one failed.
        SCOPED_TRACE(c.name);
        const ConfirmContent content = P::content(c.type, c.palace, c.curse, c.consume, c.drop);
        EXPECT_EQ(content.close, c.close);
        if (c.close) continue;
        // The colour tag of the target's quality is left out of the comparison.
        std::string tip = content.tip.value_or("");
        // Only the opening tag is cut: "bless [colour]Lady Qin[-]" becomes "bless Lady Qin[-]".
        // The match at position 0 leaves the other types' texts as they are.
        if (tip.find("bless [") == 0) tip = "bless " + tip.substr(tip.find(']') + 1);
        EXPECT_EQ(tip, c.tip);
        // A side line that is absent and one that is empty count as the same here.
        EXPECT_EQ(content.left.value_or(""), c.left);
        EXPECT_EQ(content.right.value_or(""), c.right);
    }
    // Palace 1 is blessed but the question is about palace 2: the blessing is counted for the
    // whole player, so the one that was left is gone.
    target.DTotalPalaces().at(1).PalaceIfTnteractedByme().m_bIfBlessedByMe = true;
    EXPECT_EQ(P::content(P::Bless, 2, 0, nullptr, nullptr).left.value_or(""), "left 0")
        << "one blessing per friend";
}

// This popup is opened for a revenge visit and kept open while a curse is laid, so it has to react
// to the message and not only to what it read at opening.
TEST_F(PalaceTargetConfirm, ThePlunderPromptFollowsTheCooldownAndShowsTheCurseLaid) {
    visit();
    palaceModel().HostPlayer().RefreshPlayerPlunderCd(static_cast<int>(kNow + 100), true, false);
    engine::GameObject* holder = engine::GameObject::create("Countdown");
    // As in the rob line's test, 65 here against 100 in the host's record shows that the timer
    // follows the countdown.
    ui::UILabelCountDown* cd = ui::UILabelCountDown::Set(*holder, 65);
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("From", static_cast<int>(mp::E_PALACE_TARGET_TYPE_REVENGE));
    bundle->setValue("CD", engine::Ref<ui::UILabelCountDown>(cd));
    ui::PanelManager::Instance().ShowPopup(PalaceCfmPlunderPlayer::kPath, bundle);
    const std::string p = "UIRoot/PopupCanvas/PalacePlunderPlayerPopup(Clone)/";
    ASSERT_TRUE(run("waitfortext " + p + "RobTimer [ff0000]rest 00:01:05[-]\n"));
    // Checked after the timer's text has arrived; before that, the missing object could just mean
    // that the popup was not yet filled.
    EXPECT_EQ(engine::GameObject::find(p + "Buff"), nullptr) << "no curse laid yet";
    core::BundlePtr curse = core::Bundle::create();
    curse->setValue("NaughtyId", 2);
    // Sent by hand in place of a curse laid in play; the message carries nothing but the curse's
    // id.
    core::MsgManager::Instance().SendMsg(core::MsgID::PALACE_CURSE_PLAYER, curse);
    ASSERT_TRUE(run("waitfortext " + p + "Buff/Label Under an Ill Omen\n"));
    // The curse must also reach the shared target, where code other than this popup can read it.
    EXPECT_EQ(palaceModel().TargetPlayer().NaughtyId, 2);
    // A revenge visit is not spared the cooldown here: the plunder asks for the clearing price.
    ASSERT_TRUE(run("tap " + p + "BtnPlunder\nwait 2\n"));
    EXPECT_EQ(sent(mp::ID_C2S_ClEAR_PLUNDER_CD_INFO_REQ).size(), 1u);
    // The forced plunder has its own request, and it must wait until the cooldown's price has been
    // answered.
    EXPECT_TRUE(sent(mp::ID_C2S_FORCE_PLUNDER_REQ).empty());
    engine::destroyNow(holder);
}

}  // namespace
}  // namespace palacetest
