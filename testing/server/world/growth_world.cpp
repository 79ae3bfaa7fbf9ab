/*
 * Serves the hero growth requests: books, evolution, awakening, training and composing a hero from
 * souls, and adds the experience of a won battle. The constructor binds request ids to handlers,
 * which parse the body, look up what it names, go through the refusals and only then take items or
 * silver and change the player. Costs and steps come from static tables, which the sample
 * functions also use to stock a player. Notices are built after the change, so they show the new
 * state. Progress lives in the session's player; the record of trainings lives in the world object
 * under its own mutex.
 */
#include "testing/server/world/growth_world.h"

#include <algorithm>
#include <optional>
#include <set>

#include "protocol/err_code.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/world/hero_bonds.h"
#include "testing/server/world/hero_stats.h"
#include "testing/server/world/scheme_world.h"

namespace testserver {

namespace mh = module_hero;
namespace mp = module_props;

namespace {

// The pack position whose hero onUsePill refuses to feed with books.
constexpr std::int32_t kMainHeroPos = 1;

// The result points into player.heroes, so it must not be used after a hero is added or removed.
// Null means the position is empty: most handlers refuse then, while onCompose uses it to find a
// free position.
OwnedHero* heroAt(PlayerState& player, std::int32_t packPos) {
    for (OwnedHero& h : player.heroes)
        if (h.packPos == packPos) return &h;
    return nullptr;
}

// Null means there is no further form: 1002 finds the row that leads to 1012, but 1012 has no row
// of its own.
const GrowthEvolution* evolutionOf(std::int32_t heroId) {
    for (const GrowthEvolution& e : growthEvolutions())
        if (e.heroId == heroId) return &e;
    return nullptr;
}

// What the hero's values gain when `change` is made to her.
template <typename Change>
mh::PBHeroFightInfo gainOf(const OwnedHero& hero, Change change) {
    // The change is made to a copy, so a preview leaves the player's hero untouched.
    OwnedHero after = hero;
    change(after);
    return fightGain(heroFightInfo(hero), heroFightInfo(after));
}

// Carries the hero's full record as it is at the time of the call, so call it only after every
// change to the hero is done.
std::string heroNotice(const OwnedHero& hero) {
    mh::PBMsgHeroNotify notice;
    mh::PBMsgHeroNotifyInfo* entry = notice.add_notify();
    entry->set_type(module_define::E_NOTIFY_MODIFY);
    *entry->mutable_hero() = heroRecord(hero);
    return TestServer::frame(mh::ID_HERO_NOTIFY, notice);
}

// Steps are matched by the hero's series and by the star and level she has now, not by her hero
// id. Null covers both a hero without awakening data and a state that no row starts from.
const GrowthAwakeStep* awakeStepOf(const OwnedHero& hero) {
    if (!hero.awakening) return nullptr;
    for (const GrowthAwakeStep& step : growthAwakeSteps())
        if (step.seriesId == heroSeriesOf(hero.heroId) && step.star == hero.awakening->star && step.level == hero.awakening->level)
            return &step;
    return nullptr;
}

// The hero's awakening step, or the refusal a real server gives: an unknown hero, one that
// cannot awaken, a state without a next step.
const GrowthAwakeStep* awakeningHero(PlayerState& player, std::int32_t packPos, OwnedHero*& hero, Reply& refusal) {
    // Both results leave through references. The refusal is filled whenever null is returned; when
    // a step is returned, the hero is set and her awakening is present, so callers may use both
    // without another check.
    hero = heroAt(player, packPos);
    if (!hero) {
        refusal = Reply::refuse(err_code::ERR_NOT_FOUND, "no hero at " + std::to_string(packPos));
        return nullptr;
    }
    if (!hero->awakening || !hero->awakening->canWaken) {
        refusal = Reply::refuse(err_code::ERR_HERO_WAKEN_APTITUDE_LIMIT, "the hero cannot awaken");
        return nullptr;
    }
    const GrowthAwakeStep* step = awakeStepOf(*hero);
    if (!step) refusal = Reply::refuse(err_code::ERR_HERO_WAKEN_UPPER_LIMIT, "no awakening after this state");
    return step;
}

// Whether slot `index` may take `pieceId` now, or the refusal.
std::optional<Reply> wearRefusal(const PlayerState& player, const OwnedHero& hero, const GrowthAwakeStep& step,
                                 std::int32_t index, std::int32_t pieceId) {
    // Must come first: the index is the client's, counts from 1, and is used less one on the
    // arrays below. onAwakeWearAll also relies on this check before it touches its own array.
    if (index < 1 || index > 4) return Reply::refuse(err_code::ERR_HERO_WAKEN_EQUIP_INDEX, "slot " + std::to_string(index));
    // A 0 in the step marks a slot that takes nothing, so it refuses even a piece id of 0. With
    // pieces 60001, 60002, 0, 0, slot 2 takes 60002 alone and slots 3 and 4 take none.
    if (step.pieces[index - 1] == 0 || step.pieces[index - 1] != pieceId)
        return Reply::refuse(err_code::ERR_HERO_WAKEN_EQUIP_SLOT_INVALID, "piece " + std::to_string(pieceId) + " is not slot " + std::to_string(index) + "'s");
    if (hero.awakening->worn[index - 1]) return Reply::refuse(err_code::ERR_HERO_WAKEN_HAS_EQUIP, "slot already worn");
    if (player.itemCount(pieceId) < 1) return Reply::refuse(err_code::ERR_HERO_WAKEN_EQUIP_NO_IN_PACK, "piece not in the bag");
    return std::nullopt;
}

// Looks the method up by its type number and not by its place in the table; type 0 is a valid
// method, and null is the sign of an unknown one.
const GrowthTrainMethod* trainMethodOf(std::int32_t type) {
    for (const GrowthTrainMethod& m : growthTrainMethods())
        if (m.type == type) return &m;
    return nullptr;
}

// Only a listed count matches: 5 is found, 3 gives null and onTrain refuses it.
const GrowthTrainCount* trainCountOf(std::int32_t times) {
    for (const GrowthTrainCount& c : growthTrainCounts())
        if (c.times == times) return &c;
    return nullptr;
}

// True only when no value is below its cap; a single value with room left keeps training open.
bool atCaps(const OwnedHero::Training& t) {
    for (std::size_t i = 0; i < t.attr.size(); ++i)
        if (t.attr[i] < t.maxLimit[i]) return false;
    return true;
}

// The record's next roll of the sequence, for the method `times` over: a gain stops at the cap,
// a loss at nothing trained.
OwnedHero::TrainValues rollOf(const OwnedHero::Training& t, const GrowthTrainMethod& method,
                              std::int32_t times) {
    const auto& rolls = growthTrainRolls();
    // The counter walks the table and wraps round, so rolls are predictable: with two rows, counts
    // 0, 2 and 4 use the first row and 1 and 3 the second.
    const OwnedHero::TrainValues& step = rolls[static_cast<std::size_t>(t.rolls) % rolls.size()];
    OwnedHero::TrainValues change{};
    for (std::size_t i = 0; i < step.size(); ++i) {
        if (step[i] > 0) {
            // A gain is multiplied by the method's factor and the count, then cut to the room
            // left. A step of 30 with factor 2, five times, is 300; a value at 480 of 600 gets
            // 120. The inner max keeps a value already above its cap from being lowered.
            change[i] = std::min(step[i] * method.gainFactor * times,
                                 std::max(0, t.maxLimit[i] - t.attr[i]));
        } else {
            // A loss grows with the count but not with the method's factor. A step of -5 taken
            // five times is -25; with 16 trained it stops at -16, which leaves 0. A step of 0 also
            // comes here and stays 0.
            change[i] = std::max(step[i] * times, -std::max(0, t.attr[i]));
        }
    }
    return change;
}

// States the price of a single training; onTrain multiplies by the chosen count itself.
void addCost(mh::PBHeroTrainMethod& method, std::int32_t itemId, std::int32_t count) {
    mp::PBPropsInfo* cost = method.mutable_consume()->add_props_list();
    cost->set_props_type(mp::DROP_TYPE_PROPS);
    cost->set_props_id(itemId);
    cost->set_props_info_id(itemId);
    cost->set_props_num(count);
}

}  // namespace

const std::vector<GrowthTrainMethod>& growthTrainMethods() {
    // Built on the first call and kept until the program ends, as are the other tables here, so
    // the pointers that the lookup functions return into them stay valid.
    static const std::vector<GrowthTrainMethod> methods = {
        {0, 1, 0, 1}, {1, 2, 1, 2}, {2, 3, 2, 3}};
    return methods;
}

const std::vector<GrowthTrainCount>& growthTrainCounts() {
    // Each row pairs a count with the VIP level it needs: one training is open to all, five need
    // level 2 and ten need level 3.
    static const std::vector<GrowthTrainCount> counts = {{1, 0}, {5, 2}, {10, 3}};
    return counts;
}

// rollOf divides by the number of rows, so the table must never be empty. The second row lowers
// the third value, which lets the loss rule be exercised.
const std::vector<OwnedHero::TrainValues>& growthTrainRolls() {
    static const std::vector<OwnedHero::TrainValues> rolls = {{30, 6, 4, 4}, {40, 8, -5, 4}};
    return rolls;
}

// Sets the caps only; the other members keep the defaults of the struct. The caps follow the same
// order of values as attr and the rolls.
OwnedHero::Training growthTrainingStart() {
    OwnedHero::Training t;
    t.maxLimit = {600, 120, 80, 80};
    return t;
}

// Heroes that already have training data keep it, but the items are added on every call, so a
// second call gives another 60 and 20.
void addTrainingSample(PlayerState& player) {
    for (OwnedHero& hero : player.heroes) {
        if (hero.training) continue;
        hero.training = growthTrainingStart();
        // A fifth of each cap, for example 120 of 600 and 16 of 80, which leaves room for both
        // gains and losses.
        hero.training->attr = {120, 24, 16, 16};
    }
    player.addItem(kGrowthTrainItem, 60);
    player.addItem(kGrowthTrainSecondItem, 20);
}

// Brings the experience and every hero into line with a new role level. The level is clamped first
// because all the later bounds are computed from it.
void settleRoleLevel(PlayerState& player, std::int32_t level) {
    player.level = std::clamp(level, 1, kTopRoleLevel);
    const std::int64_t start = roleLevelExp(player.level);
    // The last point before the next level. The max keeps the upper bound from falling below the
    // lower one, which std::clamp requires.
    const std::int64_t last = std::max(start, roleUpgradeExp(player.level) - 1);
    player.values[mp::NUMERICAL_EXP] = std::clamp(player.value(mp::NUMERICAL_EXP), start, last);
    for (OwnedHero& hero : player.heroes) {
        // No hero may stand above the role. Her level is settled before her experience, whose
        // range depends on it: at level 3 it is held within 900 to 1599, at level 1 within 0 to
        // 399.
        hero.level = std::clamp(hero.level, 1, player.level);
        hero.exp = std::clamp(hero.exp, growthLevelExp(hero.level),
                              std::max(growthLevelExp(hero.level), growthLevelExp(hero.level + 1) - 1));
    }
}

// Prepares one hero for a level-up, an evolution and an awakening. The items are added on every
// call, whether or not the player owns her.
void addGrowthSample(PlayerState& player) {
    constexpr std::int32_t kLadyHua = 1002;
    constexpr std::int32_t kBigBook = 21404;
    for (OwnedHero& hero : player.heroes) {
        if (hero.heroId != kLadyHua) continue;
        // She is put one level below the role, as onUsePill refuses a hero at the role's level.
        // With the role at level 1 there is no such level, and she is left alone.
        if (player.level >= 2) {
            hero.level = player.level - 1;
            // Within her level, and one big book from the next.
            hero.exp = std::max(growthLevelExp(hero.level), growthLevelExp(player.level) - growthBookExp(kBigBook) + 1000);
        }
        // Awakening progress she already has is kept.
        if (!hero.awakening) hero.awakening = OwnedHero::Awakening{};
    }
    player.addItem(kBigBook, 2);
    // The row for this hero must stay in growthEvolutions, since its result is used directly on
    // the next line.
    const GrowthEvolution* evo = evolutionOf(kLadyHua);
    player.addItem(evo->soulId, evo->souls, mp::DROP_TYPE_HERO_SOUL);
    // Two of each piece: the first awakening uses one 60001 and one 60002. The spare 60001 is a
    // material of the recipe for 60003, and the spare 60002 fits the second step.
    for (std::int32_t piece : growthAwakeSteps().front().pieces)
        if (piece != 0) player.addItem(piece, 2, mp::DROP_TYPE_WAKEN_EQUIP);
    // Five is exactly what the first awakening takes.
    player.addItem(growthAwakeSteps().front().stuffId, 5);
}

// Tops the souls up to what one compose needs, so a repeated call adds nothing. A player who owns
// any hero of that series gets none, because onCompose would refuse her anyway.
void addSoulComposeSample(PlayerState& player) {
    constexpr std::int32_t kLadyMengSouls = 3005;
    for (const GrowthSoulCompose& rule : growthSoulComposes()) {
        if (rule.soulId != kLadyMengSouls) continue;
        const std::int32_t series = heroSeriesOf(rule.heroId);
        if (std::any_of(player.heroes.begin(), player.heroes.end(),
                        [series](const OwnedHero& h) { return heroSeriesOf(h.heroId) == series; }))
            return;
        const std::int32_t held = player.itemCount(rule.soulId);
        if (held < rule.souls) player.addItem(rule.soulId, rule.souls - held, mp::DROP_TYPE_HERO_SOUL);
    }
}

const std::vector<GrowthAwakeStep>& growthAwakeSteps() {
    // Lady Hua's (series 2) first two awakenings, as the shipped awakening table has them.
    static const std::vector<GrowthAwakeStep> steps = {
        {2, 1, 1, {60001, 60002, 0, 0}, 40001, 5, 5000, 1, 2},
        {2, 1, 2, {60003, 60002, 0, 0}, 40001, 5, 6000, 2, 1},
    };
    // The rows form a chain, each ending where the next begins: star 1 level 1 leads to star 1
    // level 2, and that to star 2 level 1. No row starts there, so a further awakening is refused
    // as the upper limit.
    return steps;
}

const std::vector<GrowthAwakeRecipe>& growthAwakeRecipes() {
    // Makes the piece the second awakening wants in slot 1. The order of the materials is part of
    // the rule, as onAwakeCompose compares the client's list with it entry by entry.
    static const std::vector<GrowthAwakeRecipe> recipes = {{60003, {{60001, 1}, {40001, 2}}, 1000}};
    return recipes;
}

// The total experience at which a level starts, not the amount between two levels: 0 for level 1,
// 400 for level 2, 900 for level 3, 10000 for level 10. The long long factor makes the product
// 64-bit.
std::int64_t growthLevelExp(std::int32_t level) {
    return level < 2 ? 0 : 100LL * level * level;
}

// 0 means the item is no book; onUsePill refuses on it, so a real book must give more than 0.
std::int64_t growthBookExp(std::int32_t itemId) {
    switch (itemId) {
        case 21401: return 100;
        case 21402: return 500;
        case 21403: return 1000;
        case 21404: return 3000;
        default: return 0;
    }
}

// The first id of a row is the present form and the second the next one. A form that never appears
// first is a last form. Souls 3001 and 3002 are also accepted by growthSoulComposes, so the two
// uses draw on the same stock.
const std::vector<GrowthEvolution>& growthEvolutions() {
    static const std::vector<GrowthEvolution> table = {
        {1002, 1012, 10, 3002, 30, 2000},
        {1001, 1011, 10, 3001, 20, 1000},
    };
    return table;
}

// onCompose takes the first row that matches the soul id, so each soul id should appear once.
const std::vector<GrowthSoulCompose>& growthSoulComposes() {
    static const std::vector<GrowthSoulCompose> table = {
        {3001, 1001, 500, 20},   {3002, 1002, 500, 30},   {3003, 1003, 500, 40},
        {3004, 1004, 500, 50},   {3005, 1005, 500, 60},   {3006, 1006, 500, 60},
        {3007, 1007, 500, 60},   {3008, 1008, 500, 60},   {3009, 1009, 500, 60},
        {3010, 1010, 500, 60},   {3011, 320401, 500, 40}, {3012, 322301, 500, 40},
        {3013, 323901, 500, 40},
    };
    return table;
}

GrowthWorld::GrowthWorld(GameWorld& world, bool roleLevelAfterBattle)
    : m_roleLevelAfterBattle(roleLevelAfterBattle) {
    world.handle(mh::ID_HERO_UPGRADE_INFO_REQ, &GrowthWorld::onUpgradeInfo);
    world.handle(mh::ID_HERO_USE_EXP_PILL_REQ, &GrowthWorld::onUsePill);
    world.handle(mh::ID_HERO_EVO_INFO_REQ, &GrowthWorld::onEvoInfo);
    world.handle(mh::ID_HERO_EVO_REQ, &GrowthWorld::onEvolve);
    world.handle(mh::ID_HERO_WAKEN_WEAR_EQUIP_REQ, &GrowthWorld::onAwakeWear);
    world.handle(mh::ID_HERO_WAKEN_ALL_WEAR_EQUIP_REQ, &GrowthWorld::onAwakeWearAll);
    world.handle(mh::ID_HERO_WAKEN_EQUIP_COMPOSE_REQ, &GrowthWorld::onAwakeCompose);
    world.handle(mh::ID_HERO_WAKEN_REQ, &GrowthWorld::onAwaken);
    world.handle(mh::ID_HERO_TRAINING_INFO_REQ, &GrowthWorld::onTrainInfo);
    // Training is bound through this because it writes to the world's own record; the other
    // handlers work on the session's player alone and are passed as plain functions. The world
    // object must therefore outlive any dispatch of this request.
    world.handle(mh::ID_HERO_TRAINING_REQ,
                 [this](Session& session, const ClientFrame& frame) { return onTrain(session, frame); });
    world.handle(mh::ID_HERO_TRANING_REPLACE_REQ, &GrowthWorld::onTrainReplace);
    world.handle(mh::ID_HERO_COMPOSE_REQ, &GrowthWorld::onCompose);
}

// Previews one level more without changing the hero. The gain is filled in even when she is at the
// role's level, which is reported as the maximum.
Reply GrowthWorld::onUpgradeInfo(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mh::PBMsgHeroUpgradeInfoReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a level-up preview body");
    OwnedHero* hero = heroAt(session.player, request->hero_pos());
    if (!hero) return Reply::refuse(err_code::ERR_NOT_FOUND, "no hero at " + std::to_string(request->hero_pos()));
    mh::PBMsgHeroUpgradeInfoRes reply;
    reply.set_hero_pos(hero->packPos);
    reply.set_is_max_level(hero->level >= session.player.level);
    *reply.mutable_fight_info() = gainOf(*hero, [](OwnedHero& h) { ++h.level; });
    return Reply{{TestServer::frame(mh::ID_HERO_UPGRADE_INFO_RES, reply)}};
}

// Feeds one or ten books to a hero. All refusals come before takeItems, so a refused request costs
// no book.
Reply GrowthWorld::onUsePill(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mh::PBMsgHeroUseExpPillReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a book use body");
    PlayerState& player = session.player;
    OwnedHero* hero = heroAt(player, request->hero_pack_pos());
    if (!hero) return Reply::refuse(err_code::ERR_NOT_FOUND, "no hero at " + std::to_string(request->hero_pack_pos()));
    if (hero->packPos == kMainHeroPos)
        return Reply::refuse(err_code::ERR_MAIN_HERO_CANNOT_USE_EXP_PILL, "the main heroine takes no books");
    const std::int64_t exp = growthBookExp(request->exp_pill_id());
    if (exp == 0) return Reply::refuse(err_code::ERR_INVALID_PARAME, "item " + std::to_string(request->exp_pill_id()) + " is no book");
    // Any use type other than the one for ten counts as a single book.
    const std::int32_t count = request->use_type() == mh::USE_10_EXP_PILLS ? 10 : 1;
    if (player.itemCount(request->exp_pill_id()) < count)
        return Reply::refuse(err_code::ERR_PROPS_NOT_ENOUGH, "not enough books");
    // Checked before the books are taken, so none is spent on a hero who cannot rise.
    if (hero->level >= player.level)
        return Reply::refuse(err_code::ERR_HERO_LEVEL_CANNOT_BEYOND_ROLE, "the hero is at the role's level");
    std::vector<BagItem> changed;
    std::vector<std::int32_t> removed;
    player.takeItems(request->exp_pill_id(), count, changed, removed);
    const mh::PBHeroFightInfo before = heroFightInfo(*hero);
    // Experience is a running total and is not reduced by a level-up. At level 9 with 8100, one
    // book of 3000 gives 11100: past the 10000 of level 10, short of the 12100 of level 11. Ten
    // books give 38100; with the role at level 12 she stops at 12 and keeps the total.
    hero->exp += exp * count;
    // Levels up to the role's level; experience past it is kept.
    while (hero->level < player.level && hero->exp >= growthLevelExp(hero->level + 1)) ++hero->level;
    const mh::PBHeroFightInfo after = heroFightInfo(*hero);
    mh::PBMsgHeroUseExpPillRes reply;
    reply.set_hero_pack_pos(hero->packPos);
    reply.mutable_change_value()->set_atk(after.atk() - before.atk());
    reply.mutable_change_value()->set_hp(after.hp() - before.hp());
    reply.mutable_change_value()->set_power(after.power() - before.power());
    return Reply{{heroNotice(*hero), GameWorld::bagNotice(changed, removed),
                  TestServer::frame(mh::ID_HERO_USE_EXP_PILL_RES, reply)}};
}

Reply GrowthWorld::onEvoInfo(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mh::PBMsgHeroEvoInfoReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not an evolution cost body");
    OwnedHero* hero = heroAt(session.player, request->hero_pos());
    if (!hero) return Reply::refuse(err_code::ERR_NOT_FOUND, "no hero at " + std::to_string(request->hero_pos()));
    mh::PBMsgHeroEvoInfoRes reply;
    reply.set_hero_pos(hero->packPos);
    const GrowthEvolution* evo = evolutionOf(hero->heroId);
    // For a last form the reply holds only the position and this flag, without costs or gain.
    reply.set_is_max_evo(evo == nullptr);
    if (evo) {
        reply.set_need_level(evo->needLevel);
        reply.set_silver(static_cast<std::int32_t>(evo->silver));
        mh::PBHeroEvoStuff* stuff = reply.add_stuff_list();
        stuff->mutable_props_info()->set_props_info_id(evo->soulId);
        // This number is what the player holds now; the need number below is the price.
        stuff->mutable_props_info()->set_props_num(session.player.itemCount(evo->soulId));
        stuff->set_need_num(evo->souls);
        *reply.mutable_fight_info() = gainOf(*hero, [evo](OwnedHero& h) { h.heroId = evo->nextHeroId; });
    }
    return Reply{{TestServer::frame(mh::ID_HERO_EVO_INFO_RES, reply)}};
}

// Turns the hero into her next form for souls and silver, keeping her position, level and
// experience. Level and souls are checked first, since the payment is the one check that changes
// the player.
Reply GrowthWorld::onEvolve(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mh::PBMsgHeroEvoReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not an evolution body");
    PlayerState& player = session.player;
    OwnedHero* hero = heroAt(player, request->hero_pos());
    if (!hero) return Reply::refuse(err_code::ERR_NOT_FOUND, "no hero at " + std::to_string(request->hero_pos()));
    const GrowthEvolution* evo = evolutionOf(hero->heroId);
    if (!evo) return Reply::refuse(err_code::ERR_HERO_EVO_STUFF_ERROR, "the hero is at its last form");
    if (hero->level < evo->needLevel) return Reply::refuse(err_code::ERR_HERO_LEVEL_NOT_ENOUGH, "level too low");
    if (player.itemCount(evo->soulId) < evo->souls) return Reply::refuse(err_code::ERR_PROPS_NOT_ENOUGH, "not enough souls");
    if (player.spend(mp::NUMERICAL_SILVER, evo->silver) != 0)
        return Reply::refuse(err_code::ERR_SILVER_NOT_ENOUGH, "not enough silver");
    // A grid of souls the evolution empties leaves the soul pack, not the bag.
    std::set<std::int32_t> soulGrids;
    // The soul grids are noted before takeItems, because afterwards an emptied grid can no longer
    // be asked for its type.
    for (const BagItem& item : player.bag)
        if (item.type == mp::DROP_TYPE_HERO_SOUL) soulGrids.insert(item.pos);
    std::vector<BagItem> changed;
    std::vector<std::int32_t> removed;
    player.takeItems(evo->soulId, evo->souls, changed, removed);
    std::vector<std::int32_t> removedSouls;
    // The predicate also moves entries: a position that held souls is added to removedSouls and
    // dropped from removed. If grid 7 held the last souls, removed ends up empty and removedSouls
    // holds 7.
    std::erase_if(removed, [&](std::int32_t pos) {
        if (soulGrids.count(pos) == 0) return false;
        removedSouls.push_back(pos);
        return true;
    });
    // Taken before the id changes; the reply carries the difference between the two readings.
    const mh::PBHeroFightInfo before = heroFightInfo(*hero);
    hero->heroId = evo->nextHeroId;
    const mh::PBHeroFightInfo after = heroFightInfo(*hero);
    mh::PBMsgHeroEvoRes reply;
    reply.mutable_change_value()->set_atk(after.atk() - before.atk());
    reply.mutable_change_value()->set_hp(after.hp() - before.hp());
    reply.mutable_change_value()->set_power(after.power() - before.power());
    return Reply{{heroNotice(*hero), GameWorld::bagNotice(changed, removed, removedSouls),
                  GameWorld::numericalNotice(player, {mp::NUMERICAL_SILVER}),
                  TestServer::frame(mh::ID_HERO_EVO_RES, reply)}};
}

// Puts one piece into a slot of the current awakening step. The piece leaves the bag here and
// lives on only as a worn flag.
Reply GrowthWorld::onAwakeWear(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mh::PBMsgHeroWakenWearEquipReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a wear body");
    PlayerState& player = session.player;
    OwnedHero* hero = nullptr;
    Reply refusal;
    const GrowthAwakeStep* step = awakeningHero(player, request->hero_pos(), hero, refusal);
    if (!step) return refusal;
    if (auto no = wearRefusal(player, *hero, *step, request->index(), request->equip_info_id())) return *no;
    std::vector<BagItem> changed;
    std::vector<std::int32_t> removed;
    player.takeItems(request->equip_info_id(), 1, changed, removed);
    hero->awakening->worn[request->index() - 1] = true;
    mh::PBMsgHeroWakenWearEquipRes reply;
    reply.set_hero_pos(hero->packPos);
    return Reply{{heroNotice(*hero), GameWorld::bagNotice(changed, removed),
                  TestServer::frame(mh::ID_HERO_WAKEN_WEAR_EQUIP_RES, reply)}};
}

Reply GrowthWorld::onAwakeWearAll(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mh::PBMsgHeroWakenAllWearEquipReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a wear-all body");
    PlayerState& player = session.player;
    OwnedHero* hero = nullptr;
    Reply refusal;
    const GrowthAwakeStep* step = awakeningHero(player, request->hero_pos(), hero, refusal);
    if (!step) return refusal;
    if (request->equip_list_size() == 0) return Reply::refuse(err_code::ERR_HERO_WAKEN_PARARME_INVALID, "nothing to wear");
    // Every entry is checked before any is worn.
    std::array<bool, 4> seen{};
    for (const mh::PBWakenEquip& e : request->equip_list()) {
        if (auto no = wearRefusal(player, *hero, *step, e.index(), e.equip_info_id())) return *no;
        // Both entries for a slot would pass wearRefusal, as no flag is set until the second loop;
        // this array catches the repeat. It must follow wearRefusal, which has bounded the index.
        if (seen[e.index() - 1]) return Reply::refuse(err_code::ERR_HERO_WAKEN_PARARME_INVALID, "slot named twice");
        seen[e.index() - 1] = true;
    }
    std::vector<BagItem> changed;
    std::vector<std::int32_t> removed;
    // Nothing can be refused from here on, so the request is carried out whole or not at all.
    for (const mh::PBWakenEquip& e : request->equip_list()) {
        player.takeItems(e.equip_info_id(), 1, changed, removed);
        hero->awakening->worn[e.index() - 1] = true;
    }
    mh::PBMsgHeroWakenAllWearEquipRes reply;
    reply.set_hero_pos(hero->packPos);
    return Reply{{heroNotice(*hero), GameWorld::bagNotice(changed, removed),
                  TestServer::frame(mh::ID_HERO_WAKEN_ALL_WEAR_EQUIP_RES, reply)}};
}

Reply GrowthWorld::onAwakeCompose(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mh::PBMsgHeroWakenEquipComposeReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a compose body");
    PlayerState& player = session.player;
    const GrowthAwakeRecipe* recipe = nullptr;
    for (const GrowthAwakeRecipe& r : growthAwakeRecipes())
        if (r.pieceId == request->new_info_id()) recipe = &r;
    if (!recipe) return Reply::refuse(err_code::ERR_TPL_HERO_WAKEN_COMPOSE_NOT_FOUND, "no recipe for " + std::to_string(request->new_info_id()));
    // The client names the materials in slot order; the counts are the recipe's own.
    std::vector<std::int32_t> expected;
    for (const auto& [id, n] : recipe->materials) expected.push_back(id);
    // Length, ids and order must all match: for 60003 the list 60001, 40001 passes, while 40001,
    // 60001 is refused.
    if (std::vector<std::int32_t>(request->old_info_id().begin(), request->old_info_id().end()) != expected)
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "the materials are not the recipe's");
    for (const auto& [id, n] : recipe->materials)
        if (player.itemCount(id) < n) return Reply::refuse(err_code::ERR_HERO_WAKEN_STUFF_NOT_ENOUGH, "not enough of " + std::to_string(id));
    // Paid only after all materials are known to be there, so a shortage of items costs no silver.
    if (player.spend(mp::NUMERICAL_SILVER, recipe->silver) != 0)
        return Reply::refuse(err_code::ERR_SILVER_NOT_ENOUGH, "not enough silver");
    std::vector<BagItem> changed;
    std::vector<std::int32_t> removed;
    for (const auto& [id, n] : recipe->materials) player.takeItems(id, n, changed, removed);
    if (auto grid = player.addItem(recipe->pieceId, 1, mp::DROP_TYPE_WAKEN_EQUIP)) changed.push_back(*grid);
    mh::PBMsgHeroWakenEquipComposeRes reply;
    reply.set_equip_info_id(recipe->pieceId);
    return Reply{{GameWorld::bagNotice(changed, removed), GameWorld::numericalNotice(player, {mp::NUMERICAL_SILVER}),
                  TestServer::frame(mh::ID_HERO_WAKEN_EQUIP_COMPOSE_RES, reply)}};
}

Reply GrowthWorld::onAwaken(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mh::PBMsgHeroWakenReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not an awaken body");
    PlayerState& player = session.player;
    OwnedHero* hero = nullptr;
    Reply refusal;
    const GrowthAwakeStep* step = awakeningHero(player, request->hero_pos(), hero, refusal);
    if (!step) return refusal;
    // Slots with 0 are skipped: the first step needs slots 1 and 2 only. The message counts slots
    // from 1, as the client does.
    for (int i = 0; i < 4; ++i)
        if (step->pieces[i] != 0 && !hero->awakening->worn[i])
            return Reply::refuse(err_code::ERR_HERO_WAKEN_EQUIP_NOT_WEAR, "slot " + std::to_string(i + 1) + " is not worn");
    if (player.itemCount(step->stuffId) < step->stuffNum)
        return Reply::refuse(err_code::ERR_HERO_WAKEN_STUFF_NOT_ENOUGH, "not enough materials");
    if (player.spend(mp::NUMERICAL_SILVER, step->silver) != 0)
        return Reply::refuse(err_code::ERR_SILVER_NOT_ENOUGH, "not enough silver");
    std::vector<BagItem> changed;
    std::vector<std::int32_t> removed;
    player.takeItems(step->stuffId, step->stuffNum, changed, removed);
    // The step points into the static table and was chosen by the old star and level, so it stays
    // valid while these are overwritten.
    hero->awakening->star = step->nextStar;
    hero->awakening->level = step->nextLevel;
    // The flags belong to the step just finished. Clearing them opens the slots for the next
    // step's pieces; the worn ones are used up and do not return to the bag.
    hero->awakening->worn = {};
    mh::PBMsgHeroWakenRes reply;
    reply.set_hero_pos(hero->packPos);
    return Reply{{heroNotice(*hero), GameWorld::bagNotice(changed, removed),
                  GameWorld::numericalNotice(player, {mp::NUMERICAL_SILVER}),
                  TestServer::frame(mh::ID_HERO_WAKEN_RES, reply)}};
}

// Lists every method and count without looking at the player; onTrain is where level, VIP level
// and items are checked.
Reply GrowthWorld::onTrainInfo(Session&, const ClientFrame& frame) {
    auto request = frame.as<mh::PBMsgHeroTrainingInfoReq>();
    if (!request)
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a training information body");
    mh::PBMsgHeroTrainingInfoRes reply;
    for (const GrowthTrainMethod& m : growthTrainMethods()) {
        mh::PBHeroTrainMethod* method = reply.add_train_method();
        method->set_train_type(m.type);
        addCost(*method, kGrowthTrainItem, m.items);
        // A method without a second item lists one cost, not a second cost of 0.
        if (m.secondItems > 0) addCost(*method, kGrowthTrainSecondItem, m.secondItems);
    }
    // The client's own parameter (the team slot it asks for), returned as it came.
    reply.set_client_param(request->client_param());
    for (const GrowthTrainCount& c : growthTrainCounts()) {
        mh::PBHeroTrainTimes* times = reply.add_train_times();
        times->set_times(c.times);
        times->set_vip_lvl(c.vipLevel);
    }
    return Reply{{TestServer::frame(mh::ID_HERO_TRAINING_INFO_RES, reply)}};
}

// Rolls a change of the trained values and leaves it pending; nothing is added to the hero until
// onTrainReplace. Its reply has no message of its own, only the bag and hero notices.
Reply GrowthWorld::onTrain(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mh::PBMsgHeroTrainingReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a training body");
    PlayerState& player = session.player;
    if (player.level < kGrowthTrainLevel)
        return Reply::refuse(err_code::ERR_HERO_TRAIN_NOT_OPEN,
                             "training opens at level " + std::to_string(kGrowthTrainLevel));
    OwnedHero* hero = heroAt(player, request->hero_pos());
    if (!hero)
        return Reply::refuse(err_code::ERR_NOT_FOUND,
                             "no hero at " + std::to_string(request->hero_pos()));
    const GrowthTrainMethod* method = trainMethodOf(request->train_type());
    if (!method)
        return Reply::refuse(err_code::ERR_HERO_TRAIN_UNKNOWN_TRAIN_TYPE,
                             "no training method " + std::to_string(request->train_type()));
    const GrowthTrainCount* count = trainCountOf(request->train_times());
    if (!count)
        return Reply::refuse(
            err_code::ERR_INVALID_PARAME,
            "no count of " + std::to_string(request->train_times()) + " trainings");
    if (player.vipLevel < count->vipLevel)
        return Reply::refuse(err_code::ERR_HERO_TRAIN_VIP_NOT_ENOUGH,
                             std::to_string(count->times) + " trainings need VIP " +
                                 std::to_string(count->vipLevel));
    // A hero never trained starts from nothing trained.
    OwnedHero::Training training = hero->training.value_or(growthTrainingStart());
    // Tests the local copy, which is stored in the hero only after payment, so a refusal does not
    // give an untrained hero any training data.
    if (atCaps(training))
        return Reply::refuse(err_code::ERR_HERO_TRAIN_MAX_LIMIT, "every value is at its cap");
    // The price grows with the count: a method that takes 2 items costs 10 for five trainings.
    const std::int32_t items = method->items * count->times;
    const std::int32_t secondItems = method->secondItems * count->times;
    if (player.itemCount(kGrowthTrainItem) < items ||
        player.itemCount(kGrowthTrainSecondItem) < secondItems)
        return Reply::refuse(err_code::ERR_PROPS_NOT_ENOUGH, "not enough training items");
    std::vector<BagItem> changed;
    std::vector<std::int32_t> removed;
    player.takeItems(kGrowthTrainItem, items, changed, removed);
    if (secondItems > 0) player.takeItems(kGrowthTrainSecondItem, secondItems, changed, removed);
    // A new roll replaces one still waiting.
    training.pending = rollOf(training, *method, count->times);
    // Advanced after rollOf has read it, so the next request uses the following row, whether or
    // not this roll is ever taken. The count belongs to the hero, so each has her own place in the
    // sequence. A request for ten trainings moves it by one.
    ++training.rolls;
    hero->training = training;
    {
        // The block holds the mutex just for the push, which keeps the notices below out of the
        // lock.
        std::lock_guard lock(m_mutex);
        // The last two numbers are what remains in the bag after this training was paid.
        m_trainings.push({player.account, hero->packPos, method->type, count->times, items, secondItems,
                               player.itemCount(kGrowthTrainItem), player.itemCount(kGrowthTrainSecondItem)});
    }
    // The bag first, so that the screen the hero notice releases counts the items left.
    return Reply{{GameWorld::bagNotice(changed, removed), heroNotice(*hero)}};
}

Reply GrowthWorld::onTrainReplace(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mh::PBMsgHeroTrainingReplaceReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a training replace body");
    PlayerState& player = session.player;
    if (player.level < kGrowthTrainLevel)
        return Reply::refuse(err_code::ERR_HERO_TRAIN_NOT_OPEN,
                             "training opens at level " + std::to_string(kGrowthTrainLevel));
    OwnedHero* hero = heroAt(player, request->hero_pos());
    if (!hero)
        return Reply::refuse(err_code::ERR_NOT_FOUND,
                             "no hero at " + std::to_string(request->hero_pos()));
    // All zeros stands for no pending roll, which is also how a taken roll is left; repeating the
    // request is therefore refused and cannot add the values twice.
    if (!hero->training || hero->training->pending == OwnedHero::TrainValues{})
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "no roll waits to be taken");
    OwnedHero::Training& training = *hero->training;
    // There is no clamp here because rollOf fitted the change to these values when it was rolled.
    // With 120 trained and 30 pending the value becomes 150.
    for (std::size_t i = 0; i < training.attr.size(); ++i) training.attr[i] += training.pending[i];
    training.pending = {};
    return Reply{{heroNotice(*hero)}};
}

// Copies the record under the mutex, so the caller can read it while further trainings are added.
std::vector<GrowthWorld::TrainingSpent> GrowthWorld::trainings() const {
    std::lock_guard lock(m_mutex);
    return m_trainings.all();
}

// Passes on the window's numbering, and from receives what it reports; the lock keeps that number
// and the returned entries consistent with each other.
std::vector<GrowthWorld::TrainingSpent> GrowthWorld::trainingsFrom(std::size_t first,
                                                                   std::size_t* from) const {
    std::lock_guard lock(m_mutex);
    return m_trainings.from(first, from);
}

// Changes how much of the record is kept, under the same mutex that onTrain pushes with.
void GrowthWorld::keepTrainings(std::size_t count) {
    std::lock_guard lock(m_mutex);
    m_trainings.keep(count);
}

// Turns souls into a new hero. The request names a grid, but the rule and the amount follow from
// the soul id found there.
Reply GrowthWorld::onCompose(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mh::PBMsgHeroComposeReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a compose body");
    PlayerState& player = session.player;
    const std::int32_t pos = request->soul_pos();
    const BagItem* grid = player.itemAt(pos);
    if (grid == nullptr || grid->type != mp::DROP_TYPE_HERO_SOUL)
        return Reply::refuse(err_code::ERR_PACK_PROPS_NOT_IN_PACK, "no souls at " + std::to_string(pos));
    // The worlds keep no pet souls: a pet compose names a grid of heroine souls.
    if (request->compose_type() != 1)
        return Reply::refuse(err_code::ERR_INVALID_PARAME,
                             "compose type " + std::to_string(request->compose_type()) + " of heroine souls");
    // Copied because grid points at an item of the player's bag, which takeItems may change.
    const std::int32_t soulId = grid->itemId;
    auto rule = std::find_if(growthSoulComposes().begin(), growthSoulComposes().end(),
                             [soulId](const GrowthSoulCompose& r) { return r.soulId == soulId; });
    if (rule == growthSoulComposes().end())
        return Reply::refuse(err_code::ERR_NOT_FOUND, "souls " + std::to_string(soulId) + " compose nothing");
    // Compared by series, so owning any form of the heroine rules out composing her again.
    const std::int32_t series = heroSeriesOf(rule->heroId);
    if (std::any_of(player.heroes.begin(), player.heroes.end(),
                    [series](const OwnedHero& h) { return heroSeriesOf(h.heroId) == series; }))
        return Reply::refuse(err_code::ERR_HERO_ID_ALREAD_HAVE,
                             "a heroine of series " + std::to_string(series) + " is owned");
    // Asks by soul id, so the named grid need not hold the whole amount by itself.
    if (player.itemCount(soulId) < rule->souls)
        return Reply::refuse(err_code::ERR_PROPS_NOT_ENOUGH,
                             std::to_string(player.itemCount(soulId)) + " of " + std::to_string(rule->souls) + " souls");
    if (static_cast<std::int32_t>(player.heroes.size()) >= kHeroPackLimit)
        return Reply::refuse(err_code::ERR_HERO_PACK_BEYOND_LIMIT, "the hero pack is full");
    // The silver last: a refused payment has taken nothing.
    if (std::int32_t code = player.spend(mp::NUMERICAL_SILVER, rule->silver))
        return Reply::refuse(code, "a compose costs " + std::to_string(rule->silver) + " silver");

    std::vector<BagItem> changed;
    std::vector<std::int32_t> removed;
    // Only souls are taken, so removed goes whole to the soul argument of bagNotice, without the
    // sorting that onEvolve needs.
    player.takeItems(soulId, rule->souls, changed, removed);
    OwnedHero hero;
    // Finds the lowest free position: with heroes at 1, 2 and 4 the new one gets 3, and a full run
    // from 1 puts her after the last.
    hero.packPos = 1;
    while (heroAt(player, hero.packPos)) ++hero.packPos;
    hero.heroId = rule->heroId;
    giveNewHeroSchemes(player, hero);
    // Stores a copy, so everything about the hero must be set before this line; a later change to
    // the local one would reach the notice but not the player.
    player.heroes.push_back(hero);

    mh::PBMsgHeroNotify added;
    mh::PBMsgHeroNotifyInfo* entry = added.add_notify();
    // Announced as an addition; heroNotice would send her as a change to a hero the client already
    // has.
    entry->set_type(module_define::E_NOTIFY_ADD);
    *entry->mutable_hero() = heroRecord(hero);
    mh::PBMsgHeroComposeRes reply;
    reply.set_hero_pos(hero.packPos);
    reply.set_compose_type(request->compose_type());
    // The heroine first: the reply names her pack position, which the client looks up.
    return Reply{{TestServer::frame(mh::ID_HERO_NOTIFY, added), GameWorld::bagNotice(changed, {}, removed),
                  GameWorld::numericalNotice(player, {mp::NUMERICAL_SILVER}),
                  TestServer::frame(mh::ID_HERO_COMPOSE_RES, reply)}};
}

// Adds the battle's experience and returns the notices to send: one when the level stays, two when
// it rises.
std::vector<std::string> GrowthWorld::onBattleWon(PlayerState& player) {
    const std::int32_t oldLevel = player.level;
    const std::int32_t oldEnergy = static_cast<std::int32_t>(player.value(mp::NUMERICAL_ENERGY));
    // The total is not reduced by a level-up, so experience beyond the next threshold stays and
    // can raise the level again after the following battle.
    player.gain(mp::NUMERICAL_EXP, kGrowthBattleExp);
    // One level a battle at most.
    if (player.level < kTopRoleLevel && player.value(mp::NUMERICAL_EXP) >= roleUpgradeExp(player.level)) ++player.level;
    if (player.level == oldLevel) return {GameWorld::numericalNotice(player, {mp::NUMERICAL_EXP})};
    // The new level comes with the experience, then the level-up notice.
    module_core::PBMsgRoleNumericalValueNotify values;
    *values.mutable_numerical() = player.numerical({mp::NUMERICAL_EXP});
    // Set after the assignment above, which replaces the whole message and would wipe out a level
    // set earlier.
    values.mutable_numerical()->set_level(player.level);
    std::vector<std::string> out{TestServer::frame(module_core::ID_PLAYER_NUMERICAL_NOTIFY, values)};
    module_core::PBMsgRoleLevelUpNotify notice;
    // The level is a parameter because player.level is already the new one when the old values are
    // filled in. Energy is the amount read at the start, the same in both halves.
    auto fill = [&](module_core::PBRoleLevelUpValue* v, std::int32_t level) {
        v->set_level(level);
        v->set_energy(oldEnergy);
        v->set_energy_limit(player.energyMax);
        // The role's level changes no heroine: the power is the team's, before as after.
        v->set_power(static_cast<std::int32_t>(teamPower(player)));
        v->set_square_num(5);
    };
    fill(notice.mutable_old_value(), oldLevel);
    fill(notice.mutable_cur_value(), player.level);
    out.push_back(TestServer::frame(module_core::ID_ROLE_LEVEL_UP_NOTIFY, notice));
    return out;
}

}  // namespace testserver
