// The growth world: a heroine's level-up with experience books (the preview of one more level,
// a book's use with the hero notice of the new level and experience), her evolution (its cost
// and the evolution itself, paying souls and silver) and the role's own level-up after a won
// campaign battle, and her awakening (wearing and composing awakening pieces, the awakening
// itself), her training (the methods with their costs and counts, a training that rolls
// changes waiting to be taken, taking them), and a heroine composed from her souls. It answers from the account's heroes, bag and values
// and refuses, with the error schema's codes, what a real server would: an unknown hero, the main
// heroine's books, a hero at the role's level, a book or souls the bag lacks, too little silver, a
// last form, a training before its level, of an unknown method, of a count above the VIP level or
// at the caps, a compose from souls the bag lacks, of a heroine already owned or into a full
// hero pack.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "testing/server/world/game_world.h"
#include "testing/server/world/record_window.h"

namespace testserver {

// The experience a hero (or the role) needs to reach a level: 100 x level^2 from level 2, as
// the shipped experience table has it.
std::int64_t growthLevelExp(std::int32_t level);
// The experience of one book of each of the four kinds, 0 for any other item.
std::int64_t growthBookExp(std::int32_t itemId);

// What each hero form evolves into and what it costs: the form after, the hero level needed,
// the soul item with its count and the silver.
struct GrowthEvolution {
    std::int32_t heroId = 0;
    std::int32_t nextHeroId = 0;
    std::int32_t needLevel = 0;
    std::int32_t soulId = 0;
    std::int32_t souls = 0;
    std::int64_t silver = 0;
};
const std::vector<GrowthEvolution>& growthEvolutions();

// What a heroine's souls compose into and what it takes: the hero form, the souls and the
// silver, as the shipped soul table has them (its heroine rows).
struct GrowthSoulCompose {
    std::int32_t soulId = 0;
    std::int32_t heroId = 0;
    std::int64_t silver = 0;
    std::int32_t souls = 0;
};
const std::vector<GrowthSoulCompose>& growthSoulComposes();

// The role experience a won campaign battle gives; the role reaches level L at a quarter of a
// hero's experience for it, one level a battle at most.
inline constexpr std::int64_t kGrowthBattleExp = 1000;

// One awakening state of a hero series (every form of the heroine, her evolved ones included):
// the pieces of slots 1 to 4 (0: no piece), the material with its count and the silver the
// awakening takes, and the state it leads to.
struct GrowthAwakeStep {
    std::int32_t seriesId = 0;
    std::int32_t star = 0;
    std::int32_t level = 0;
    std::array<std::int32_t, 4> pieces{};
    std::int32_t stuffId = 0;
    std::int32_t stuffNum = 0;
    std::int64_t silver = 0;
    std::int32_t nextStar = 0;
    std::int32_t nextLevel = 0;
};
const std::vector<GrowthAwakeStep>& growthAwakeSteps();

// A composed awakening piece: its materials in slot order and the silver.
struct GrowthAwakeRecipe {
    std::int32_t pieceId = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> materials;
    std::int64_t silver = 0;
};
const std::vector<GrowthAwakeRecipe>& growthAwakeRecipes();

// Training opens at the module-unlock table's "HERO_TRAIN_LEVEL".
inline constexpr std::int32_t kGrowthTrainLevel = 12;
// The training item every method takes, and the second cost of the better methods.
inline constexpr std::int32_t kGrowthTrainItem = 21501;
inline constexpr std::int32_t kGrowthTrainSecondItem = 21502;

// A training method: its type on the wire, what one training takes of the two items, and how
// many times over it rolls the sequence's gains (its losses stay as they are).
struct GrowthTrainMethod {
    std::int32_t type = 0;
    std::int32_t items = 0;
    std::int32_t secondItems = 0;
    std::int32_t gainFactor = 1;
};
const std::vector<GrowthTrainMethod>& growthTrainMethods();

// A count of trainings at once and the VIP level it needs (0: open to all).
struct GrowthTrainCount {
    std::int32_t times = 0;
    std::int32_t vipLevel = 0;
};
const std::vector<GrowthTrainCount>& growthTrainCounts();

// The changes one training of the first method rolls, in turn (life, attack, physical defence,
// magic defence): gains only first, then one with a loss; the sequence repeats.
const std::vector<OwnedHero::TrainValues>& growthTrainRolls();

// The training record a hero starts with: nothing trained, nothing pending, the caps.
OwnedHero::Training growthTrainingStart();

// The sandbox's training sample: a training record on every heroine that has none (a few
// values already trained) and the two training items in the bag.
void addTrainingSample(PlayerState& player);

// The sandbox accounts' growth sample: Lady Hua (1002) one big book short of the role's level,
// a level below it, and offered her first awakening; in the bag two big books, the souls her
// evolution takes (as souls), two of each piece of her first awakening and the threads her two
// awakenings and the gilded hairpin's compose take besides the sample's own. Call it after the
// account's level is set.
void addGrowthSample(PlayerState& player);
// Puts the role at the level as a server keeps a role there: its experience within the level's
// range (from the level's start to just below the next level's), and no heroine above the role's
// level, each heroine's experience within her own level.
void settleRoleLevel(PlayerState& player, std::int32_t level);

// The sandbox accounts' soul sample: the souls that combine into Lady Meng (1005), a heroine the
// sample roles do not own, as many as her combine takes; nothing for a role that owns her series.
void addSoulComposeSample(PlayerState& player);

class GrowthWorld : public WorldModule {
public:
    // Handles the level-up preview 2064, the book 2056, the evolution cost 2066, the evolution
    // 2068, and the awakening: wearing one piece 2140 or several 2142, composing a piece 2144
    // and the awakening 2146; training: its methods 2134, a training 2136 and taking its roll
    // 2138 (both answered with the hero notice 2055 alone: the schema has no reply for them);
    // and a heroine composed from her souls 2060.
    // `roleLevelAfterBattle`: the campaign world's won battles raise the role (off in the demo,
    // whose scripted road does not expect the level-up popup over the victory screen).
    explicit GrowthWorld(GameWorld& world, bool roleLevelAfterBattle = false);
    bool roleLevelAfterBattle() const { return m_roleLevelAfterBattle; }
    std::string name() const override { return "growth"; }

    // The role's experience after a won battle, with the role level-up notice 1055 and the
    // numerical notice when a level was reached; the campaign world adds them to its answer.
    static std::vector<std::string> onBattleWon(PlayerState& player);

    // A training the world took items for: the two items' counts spent and what the bag holds
    // of each after it, so a road can follow the items running out.
    struct TrainingSpent {
        std::string account;
        std::int32_t heroPos = 0;
        std::int32_t type = 0;
        std::int32_t times = 0;
        std::int32_t items = 0;
        std::int32_t secondItems = 0;
        std::int32_t itemsLeft = 0;
        std::int32_t secondItemsLeft = 0;
    };
    // Every training the record keeps, in order; trainingsFrom reads those numbered `first` and
    // on, and keepTrainings bounds the record, as GameWorld's refusals.
    std::vector<TrainingSpent> trainings() const;
    std::vector<TrainingSpent> trainingsFrom(std::size_t first, std::size_t* from = nullptr) const;
    void keepTrainings(std::size_t count);

private:
    static Reply onUpgradeInfo(Session& session, const ClientFrame& frame);
    static Reply onUsePill(Session& session, const ClientFrame& frame);
    static Reply onEvoInfo(Session& session, const ClientFrame& frame);
    static Reply onEvolve(Session& session, const ClientFrame& frame);
    static Reply onAwakeWear(Session& session, const ClientFrame& frame);
    static Reply onAwakeWearAll(Session& session, const ClientFrame& frame);
    static Reply onAwakeCompose(Session& session, const ClientFrame& frame);
    static Reply onAwaken(Session& session, const ClientFrame& frame);
    static Reply onTrainInfo(Session& session, const ClientFrame& frame);
    Reply onTrain(Session& session, const ClientFrame& frame);
    static Reply onTrainReplace(Session& session, const ClientFrame& frame);
    static Reply onCompose(Session& session, const ClientFrame& frame);

    bool m_roleLevelAfterBattle = false;
    mutable std::mutex m_mutex;
    RecordWindow<TrainingSpent> m_trainings;
};

}  // namespace testserver
