// The pet cache as the role base, the pet notice, the choose reply and the feed reply shape it:
// the chosen pet answers team position 0, bad team positions are logged and ignored, an entry
// without pet information carries no pet, the notice replaces and deletes (the smithy rebuilt
// only after deletions) and the feed reply writes the stored record in place.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "features/wardrobe/pet_detail_popup.h"
#include "features/wardrobe/pet_evo_widget.h"
#include "app/player_data.h"
#include "features/wardrobe/face_change_popup.h"
#include "features/wardrobe/faces.h"
#include "features/wardrobe/pets.h"
#include "protocol/module_change_info.pb.h"
#include "features/wardrobe/wardrobe_handlers.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_pet.pb.h"

namespace {

using features::wardrobe::Pets;
namespace mp = module_pet;

// Makes a pet record whose experience needed for the next level is always 100. The feed test leans
// on that figure: when a level is crossed, the gain is counted through it.
mp::PBPet pet(int packPos, int petId = 1, int level = 1, int exp = 0) {
    mp::PBPet p;
    p.mutable_hero()->set_pack_pos(packPos);
    p.mutable_hero()->mutable_base_info()->set_hero_id(petId);
    p.mutable_hero()->mutable_base_info()->set_hero_level(level);
    p.mutable_hero()->mutable_base_info()->set_hero_exp(exp);
    p.set_upgrade_exp(100);
    return p;
}

// A role base with pets {packPos}, the chosen one, a cost list (nullopt: no consume at all) and
// team entries {teamPos, packPos of the pet or -2 for an entry without pet information}.
module_core::PBMsgRoleBaseInfoRes roleBase(std::vector<int> pets, int chosen,
                                           std::optional<std::vector<int>> costs,
                                           std::vector<std::pair<int, int>> team) {
    module_core::PBMsgRoleBaseInfoRes res;
    mp::PBRolePetInfo* info = res.mutable_pet_list();
    info->set_choose_pet_pos(chosen);
    for (int p : pets) *info->add_pet_list() = pet(p);
    if (costs) {
        // Calling the mutable accessor makes the consume message present even when the loop below
        // adds nothing, so an empty vector and nullopt give the cache two different inputs.
        info->mutable_consume();
        for (int c : *costs) info->mutable_consume()->add_props_list()->set_props_num(c);
    }
    for (auto [teamPos, petPos] : team) {
        module_hero::PBHeroTeam* e = res.mutable_all_hero_info()->mutable_hero_team_list()->add_hero_team();
        e->set_team_pos(teamPos);
        // The hero's own pack position is only filler here. It is the team position plus one, so
        // it seldom matches the pet position set on the next line.
        e->set_pack_pos(teamPos + 1);
        // Touching mutable_team_pet_info would already make the field present, so it is called
        // only for entries that should carry a pet. The marker is -2 because -1 is the cache's own
        // answer for no pet.
        if (petPos != -2) e->mutable_team_pet_info()->set_pet_pack_pos(petPos);
    }
    return res;
}

// Each test starts from reset services with counters for the three visible effects of a handler: a
// smithy rebuild, a change notice and a feed announcement. Tests that call handlers which need a
// cache put one into playerPets() first.
class PetsTest : public ::testing::Test {
protected:
    PetsTest() {
        engine::Log::setConsoleOutput(false);
        engine::resetAllServices();
        // The hook only counts, which lets a test tell a smithy rebuild apart from an ordinary
        // change notice.
        features::wardrobe::petHooks().refreshSmithy = [this] { ++smithy; };
        subs.push_back(core::MsgManager::Instance().subscribe(
            core::MsgID::PET_CHANGE_NOTIFY, [this](int32_t, const core::BundlePtr&) { ++changes; }));
        // Bundles are kept in order of arrival, so fed.back() is the announcement of the latest
        // feed.
        subs.push_back(core::MsgManager::Instance().subscribe(
            core::MsgID::PET_ADDEXP_NOTIFY, [this](int32_t, const core::BundlePtr& b) { fed.push_back(b); }));
    }
    ~PetsTest() override { engine::resetAllServices(); }
    // Dereferences the player's pet pointer without a check, so a test must fill playerPets()
    // before calling this.
    Pets& cache() { return *features::wardrobe::playerPets(); }

    engine::LogCapture log;
    int smithy = 0;
    int changes = 0;
    std::vector<core::BundlePtr> fed;
    // Declared last and therefore destroyed first, so the handles go before the counters and the
    // list that the handlers write to.
    std::vector<engine::Subscription> subs;
};

TEST_F(PetsTest, RoleBaseWithoutPetsOrTeamsGivesTheDefaults) {
    Pets empty(module_core::PBMsgRoleBaseInfoRes{});
    EXPECT_EQ(empty.SelectIndex(), -1);
    EXPECT_EQ(empty.PerCostXinji(), 10);
    EXPECT_EQ(empty.getPetCount(), 0);
    // Position 0 is -1 as well, because it mirrors the chosen pet and none is chosen.
    for (int t = 0; t < 6; ++t) EXPECT_EQ(empty.GetPetPackPos(t), -1) << t;
    EXPECT_EQ(empty.getPetHero(), nullptr);

    // Pets with an empty cost list keep the cost; a missing list logs and keeps it.
    EXPECT_EQ(Pets(roleBase({3}, 3, std::vector<int>{}, {})).PerCostXinji(), 10);
    // The captured log accumulates, so this negative check has to stand before the next case,
    // which writes that very message.
    EXPECT_FALSE(log.contains("pet.consume.props_list is null "));
    EXPECT_EQ(Pets(roleBase({3}, 3, std::nullopt, {})).PerCostXinji(), 10);
    EXPECT_TRUE(log.contains("pet.consume.props_list is null "));
    // Only the first entry of the cost list counts: 25 is taken and 40 is passed over.
    EXPECT_EQ(Pets(roleBase({3}, 3, std::vector<int>{25, 40}, {})).PerCostXinji(), 25);
    // Without pets the cost is not read.
    EXPECT_EQ(Pets(roleBase({}, -1, std::vector<int>{25}, {})).PerCostXinji(), 10);
}

TEST_F(PetsTest, TeamPositionsOfTheRoleBaseAndTheChooseReply) {
    // The first entry puts pet 9 at position 0, against the chosen pet 3, and the last two sit
    // just outside each end of the range 0 to 5.
    Pets pets(roleBase({3, 4, 5}, 3, std::vector<int>{25},
                       {{0, 9}, {1, -2}, {2, 4}, {-1, 5}, {6, 5}}));
    EXPECT_EQ(pets.GetPetPackPos(0), 3) << "position 0 is always the chosen pet";
    EXPECT_EQ(pets.GetPetPackPos(1), -1) << "an entry without pet information carries none";
    EXPECT_EQ(pets.GetPetPackPos(2), 4);
    EXPECT_EQ(pets.GetPetPackPos(6), -1);
    EXPECT_EQ(pets.GetPetPackPos(-1), -1);
    EXPECT_TRUE(log.contains("team position -1, outside 0 to 5; ignored"));
    EXPECT_TRUE(log.contains("team position 6, outside 0 to 5; ignored"));
    // This look-up goes in two steps, from team position 2 to pack position 4 and from there to
    // the stored record. A position outside the range ends in null instead of a record.
    EXPECT_EQ(pets.getPetHeroAtTeamPos(2)->hero().pack_pos(), 4);
    EXPECT_EQ(pets.getPetHeroAtTeamPos(6), nullptr);
    EXPECT_EQ(pets.getPetHeroAtTeamPos(-1), nullptr);

    mp::PBMsgPetChooseRes choose;
    // Of these four changes only {3, 5} may take effect. Position 0 belongs to the chosen pet, and
    // 7 and -1 are out of range.
    for (auto [t, p] : std::vector<std::pair<int, int>>{{0, 5}, {3, 5}, {7, 4}, {-1, 4}}) {
        mp::PBTeamPetChangeInfo* e = choose.add_change_info();
        e->set_team_pos(t);
        e->set_pet_pack_pos(p);
    }
    pets.onTeamChangePet(choose);
    EXPECT_EQ(pets.SelectIndex(), 3) << "the chosen pet changes only by a notice";
    EXPECT_EQ(pets.GetPetPackPos(0), 3);
    EXPECT_EQ(pets.GetPetPackPos(3), 5);
    // Position 2 is not named in the reply, so it keeps the pet from the role base; a reply is a
    // set of changes and not a full list.
    EXPECT_EQ(pets.GetPetPackPos(2), 4);
    EXPECT_TRUE(log.contains("choose reply names team position 7"));

    // The chosen pet wins the reverse look-up; -1 without a chosen pet answers 0.
    mp::PBMsgPetChooseRes alsoThree;
    // Pet 3 now stands at position 4 while it is also the chosen one, so the reverse look-up has
    // two candidates, 0 and 4.
    alsoThree.add_change_info()->set_team_pos(4);
    alsoThree.mutable_change_info(0)->set_pet_pack_pos(3);
    pets.onTeamChangePet(alsoThree);
    EXPECT_EQ(pets.GetTeamPosByPackPos(3), 0);
    EXPECT_EQ(pets.GetTeamPosByPackPos(5), 3);
    // No position holds pack position 8, and such a miss is answered with -1.
    EXPECT_EQ(pets.GetTeamPosByPackPos(8), -1);
    EXPECT_EQ(Pets(roleBase({}, -1, std::nullopt, {})).GetTeamPosByPackPos(-1), 0);
}

TEST_F(PetsTest, NoticeReplacesAddsAndDeletesAndRebuildsTheSmithyOnlyAfterDeletions) {
    features::wardrobe::playerPets() =
        std::make_unique<Pets>(roleBase({3, 4}, 3, std::vector<int>{25}, {}));
    mp::PBMsgPetInfoNotify notice;
    // The new chosen pet, 4, is not in the notice's pet list. It must survive from the role base,
    // since the list only adds or replaces.
    notice.mutable_role_pet()->set_choose_pet_pos(4);
    *notice.mutable_role_pet()->add_pet_list() = pet(3, 1, 7);
    *notice.mutable_role_pet()->add_pet_list() = pet(6);
    // The handler is called directly with no network in between, so the cache, the hook and the
    // change message are all checked as soon as it returns.
    features::wardrobe::WardrobeReceive::onChangePet(
        0, std::make_shared<mp::PBMsgPetInfoNotify>(notice));
    EXPECT_EQ(cache().SelectIndex(), 4);
    EXPECT_EQ(cache().getPetCount(), 3) << "4 kept, 6 added";
    EXPECT_EQ(cache().getPetHero(3)->hero().base_info().hero_level(), 7) << "3 replaced";
    EXPECT_EQ(cache().PerCostXinji(), 25) << "a notice without consume keeps the cost";
    // Adding and replacing pets leaves the smithy alone; only the deletion below raises this
    // counter.
    EXPECT_EQ(smithy, 0);
    EXPECT_EQ(changes, 1);

    mp::PBMsgPetInfoNotify deletion;
    deletion.mutable_delete_pet()->add_pet_pack_pos(4);
    // Position 99 is not in the cache. It is passed over, so the count drops by one, from 3 to 2,
    // and not by two.
    deletion.mutable_delete_pet()->add_pet_pack_pos(99);
    features::wardrobe::WardrobeReceive::onChangePet(
        0, std::make_shared<mp::PBMsgPetInfoNotify>(deletion));
    EXPECT_EQ(cache().getPetHero(4), nullptr);
    EXPECT_EQ(cache().getPetCount(), 2);
    // The rebuild runs once for the notice, not once for each listed position.
    EXPECT_EQ(smithy, 1);
    EXPECT_EQ(changes, 2);
}

TEST_F(PetsTest, FeedReplyWritesTheStoredRecordAndDerivesTheGainFromTheNewTotal) {
    features::wardrobe::playerPets() =
        std::make_unique<Pets>(roleBase({3}, 3, std::vector<int>{25}, {}));
    // This raw pointer is read after every reply below, so the handler must change the record
    // where it lies. Swapping in a new object would leave the pointer dangling.
    const mp::PBPet* held = cache().getPetHero(3);  // screens hold the record itself
    struct Case {
        int level, exp, show;
        int wantGain;
    };
    // 0 -> 30 (+30); 30 -> 90 (+60, shown as a critical feed); level 1 (100) -> level 2 at 20
    // (+30); an unknown position changes nothing but is still announced.
    for (const Case& c : {Case{1, 30, 0, 30}, Case{1, 90, 1, 60}, Case{2, 20, 0, 30}}) {
        // The cases build on one another: each reply carries the new total, and the handler
        // derives the gain from what the cache held before it.
        mp::PBMsgPetEatRes res;
        res.set_pos(3);
        res.set_exp(c.exp);
        res.set_pet_level(c.level);
        res.set_client_show(c.show);
        features::wardrobe::WardrobeReceive::onEatFinish(0,
                                                         std::make_shared<mp::PBMsgPetEatRes>(res));
        EXPECT_EQ(held->hero().base_info().hero_exp(), c.exp);
        EXPECT_EQ(held->hero().base_info().hero_level(), c.level);
        // Calling back() on an empty vector is undefined, so an announcement that never came has
        // to stop the test here.
        ASSERT_FALSE(fed.empty());
        EXPECT_EQ(fed.back()->getValue<int>("exp"), c.exp);
        // In the third case the level rises, so the gain runs through the old level's total: 100 -
        // 90 + 20 = 30. A plain difference would give 20 - 90 = -70.
        EXPECT_EQ(fed.back()->getValue<int>("gain"), c.wantGain) << c.exp;
        EXPECT_EQ(fed.back()->getValue<int>("parm"), c.show);
    }
    mp::PBMsgPetEatRes stray;
    stray.set_pos(77);
    stray.set_exp(5);
    features::wardrobe::WardrobeReceive::onEatFinish(0,
                                                     std::make_shared<mp::PBMsgPetEatRes>(stray));
    // Three cases and the stray reply make four announcements, while the held record keeps the 20
    // of the third case.
    EXPECT_EQ(fed.size(), 4u);
    EXPECT_EQ(held->hero().base_info().hero_exp(), 20);
}

TEST_F(PetsTest, RepliesBeforeTheRoleBaseReachNoCacheButAreStillAnnounced) {
    // The constructor reset the services and nothing has filled the cache since, so both handlers
    // run without one.
    features::wardrobe::WardrobeReceive::onChangePet(0, std::make_shared<mp::PBMsgPetInfoNotify>());
    features::wardrobe::WardrobeReceive::onTeamChangePet(0,
                                                         std::make_shared<mp::PBMsgPetChooseRes>());
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(log.contains("before the role base"));
    // The static look-ups answer null and an empty list when there is no cache, so callers may use
    // them before the role base arrives.
    EXPECT_EQ(Pets::getPetHeroByTeamPos(0), nullptr);
    EXPECT_TRUE(Pets::GetPetInfos().empty());
}

}  // namespace

// The evolve button's tests in their order, the count background's width, and the guard's
// cycle: sent once, a second press ignored, an error notice opens it; the result opens it only
// after its 0.8 s.
namespace {

TEST(PetEvoRulesTest, ConditionOrderAndCountWidth) {
    using features::wardrobe::PetEvoCheck;
    struct Case {
        bool level, material, silver;
        PetEvoCheck want;
    };
    // Each row satisfies one more condition than the row before, which pins the order of the
    // tests: a short level hides short material, and short material hides short silver.
    for (const Case& c : {Case{false, false, false, PetEvoCheck::LevelShort},
                          Case{true, false, false, PetEvoCheck::MaterialShort},
                          Case{true, true, false, PetEvoCheck::SilverShort},
                          Case{true, true, true, PetEvoCheck::Send}}) {
        features::wardrobe::PetEvoRules rules{c.level, c.material, c.silver};
        EXPECT_EQ(rules.check(), c.want) << c.level << c.material << c.silver;
    }
    // The two arguments sit on either side of the switch: 100 still gives the wider background and
    // 101 the narrower one.
    EXPECT_EQ(features::wardrobe::PetEvoRules::countBackgroundWidth(100), 108);
    EXPECT_EQ(features::wardrobe::PetEvoRules::countBackgroundWidth(101), 100);
}

}  // namespace

namespace {

// Makes a face of type 3 that unlocks at the given VIP level. The casts are there because the
// record's fields are unsigned.
module_change_info::PBFace vipFace(int id, int level) {
    module_change_info::PBFace f;
    f.set_face_type(3);
    f.set_face_id(static_cast<unsigned>(id));
    f.set_unlock_vip_lvl(static_cast<unsigned>(level));
    return f;
}

TEST(FaceRulesTest, VipTierLimitOrderAndLockMarks) {
    using features::wardrobe::FaceChangeRules;
    // The limit is the top of the tier of six that holds the level: 6 stays at 6 and 7 moves on to
    // 12. Level 0 counts as the first tier.
    for (auto [level, limit] : std::vector<std::pair<int, int>>{{0, 6}, {6, 6}, {7, 12}, {12, 12}, {13, 18}})
        EXPECT_EQ(FaceChangeRules::vipLimit(level), limit) << level;
    std::vector<module_change_info::PBFace> faces = {vipFace(1, 6), vipFace(2, 8), vipFace(3, 9),
                                                     vipFace(4, 12), vipFace(5, 13), vipFace(6, 8)};
    // Level 8 has the limit 12, so the face for 13 is dropped. Faces already reached come first,
    // highest level first; those still out of reach follow, lowest first.
    const auto shown = FaceChangeRules::vipFaces(faces, 8);
    std::vector<int> ids;
    for (const auto& f : shown) ids.push_back(static_cast<int>(f.face_id()));
    EXPECT_EQ(ids, (std::vector<int>{6, 2, 1, 3, 4})) << "8 (ties by id, high first), 6, then 9, 12; 13 hidden";
    // vipFaces marks the vector it is given, not just the list it returns. Face 3 needs 9 and is
    // locked at level 8, while face 2 needs exactly 8 and is open.
    EXPECT_TRUE(faces[2].is_lock()) << "written into the player's records";
    EXPECT_FALSE(faces[1].is_lock());
    std::vector<module_change_info::PBFace> unlock = {vipFace(3, 0), vipFace(9, 0), vipFace(5, 0)};
    FaceChangeRules::sortUnlock(unlock);
    EXPECT_EQ(unlock[0].face_id(), 9u);
    // Index 5 lies one step of 115 to the right of the start at -172 and one row of 115 down,
    // which fits rows of four: 5 = 1 * 4 + 1.
    EXPECT_EQ(FaceChangeRules::iconX(5), -172 + 115);
    EXPECT_EQ(FaceChangeRules::iconY(5, 0), -115);
}

TEST_F(PetsTest, FaceListReplyEmptiesAndFillsByKindNoticesOnlyAppend) {
    auto res = std::make_shared<module_change_info::PBMsgFaceInfoRes>();
    for (auto [kind, id] : std::vector<std::pair<int, int>>{{1, 10}, {2, 20}, {3, 30}, {4, 40}, {7, 70}}) {
        auto* f = res->add_faces();
        f->set_face_type(static_cast<unsigned>(kind));
        f->set_face_id(static_cast<unsigned>(id));
    }
    // A leftover face is planted before the reply. Were the list not emptied, the size below would
    // be 2 and not 1.
    features::wardrobe::playerFaces().mCommonFaces.push_back(vipFace(99, 0));
    features::wardrobe::WardrobeReceive::onFaceChangeOpen(0, res);
    EXPECT_EQ(features::wardrobe::playerFaces().mCommonFaces.size(), 1u) << "emptied first";
    EXPECT_EQ(features::wardrobe::playerFaces().mComposedFaces.size(), 1u);
    auto notice = std::make_shared<module_change_info::PBMsgFaceNotify>();
    *notice->add_face() = res->faces(0);
    // The same notice is delivered twice on purpose: one face from the reply and two appended make
    // the 3 expected below.
    features::wardrobe::WardrobeReceive::onFaceChangeDataNotify(0, notice);
    features::wardrobe::WardrobeReceive::onFaceChangeDataNotify(0, notice);
    EXPECT_EQ(features::wardrobe::playerFaces().mCommonFaces.size(), 3u)
        << "a face sent twice is listed twice";
    auto version = std::make_shared<module_core::PBMsgChangeCustomFaceVersionRes>();
    version->set_version(7);
    features::wardrobe::WardrobeReceive::onFinishChangeVersion(0, version);
    EXPECT_EQ(app::PlayerData::Instance().Face_Version, 7);
}

}  // namespace

namespace {

// A reroll attribute's text: a rate in hundredths of a percent drops the decimals it does not
// need; any other attribute shows its integer.
TEST(PetRerollValues, RatesReadInHundredthsOfAPercent) {
    // The rows cover each way the decimals can fall: 500 loses both, 550 loses one, 555 keeps
    // both, and 5 needs a zero filled in to read 0.05%.
    const std::vector<std::tuple<bool, int, std::string>> cases = {
        {true, 500, "5%"},    {true, 550, "5.5%"},   {true, 555, "5.55%"}, {true, 250, "2.5%"},
        {true, 1200, "12%"},  {true, 1234, "12.34%"}, {true, 5, "0.05%"},   {false, 500, "500"},
        {false, 0, "0"},
    };
    for (const auto& [percent, value, shown] : cases)
        EXPECT_EQ(features::wardrobe::PetDetailRules::calcValue(percent, value), shown) << value;
}

}  // namespace
