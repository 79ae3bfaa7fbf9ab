// What the sample world keeps of one account: its role (or none yet), the numerical values, the
// bag, the heroes and their team, the campaign progress, the mail, the friends and the guild. A
// world module reads and changes it and answers from it; it never takes what the client says it
// owns. It turns into the role base of the login and into JSON for a state file.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "protocol/module_card_luck.pb.h"
#include "protocol/module_change_info.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_fashion.pb.h"
#include "protocol/module_guqin.pb.h"
#include "protocol/module_pet.pb.h"
#include "protocol/module_xinji.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_xinji.pb.h"

namespace testserver {

// What one pet feed costs of the feeding resource (numerical type 33).
inline constexpr std::int32_t kPetFeedCost = 10;
// The hero package limit the role base carries.
inline constexpr std::int32_t kHeroPackLimit = 100;
// The highest role level of the experience table the client ships.
inline constexpr std::int32_t kTopRoleLevel = 60;
// One stamina point comes back every six minutes while stamina is below its cap.
inline constexpr std::int64_t kEnergyPointMs = 6 * 60 * 1000;
// The cumulative role experience at which a level begins, as the client's experience table has
// it (0 below level 2, none past the top level).
std::int64_t roleLevelExp(std::int32_t level);
// The experience at which the role's next level begins; at the top level, its own level's start,
// so that nothing is left to earn.
std::int64_t roleUpgradeExp(std::int32_t level);

// One bag grid.
struct BagItem {
    std::int32_t pos = 0;
    std::int32_t type = module_props::DROP_TYPE_PROPS;  // the props type of the drop schema
    std::int32_t itemId = 0;
    std::int32_t count = 0;
    // The grid's level and star level (equipment); kept for the session, the saved accounts
    // leave them out.
    std::int32_t param1 = 0;
    std::int32_t param2 = 0;
    // The grid's extension (a keepsake's refine degree, a piece's refining stone); sent when
    // set, kept for the session.
    module_props::PBPropsExtend2 extend;
};

// A hero's training record (OwnedHero::Training). Declared outside the hero, so that it is
// complete, default initialisers included, where the hero's optional of it asks whether it can
// be made without arguments.
using HeroTrainValues = std::array<std::int32_t, 4>;
struct HeroTraining {
    HeroTrainValues attr{};
    HeroTrainValues pending{};
    HeroTrainValues maxLimit{};
    std::int32_t rolls = 0;
};

struct OwnedHero {
    std::int32_t packPos = 0;
    std::int32_t heroId = 0;
    std::int32_t level = 1;
    // The accumulated experience (kept for the session; the saved accounts leave it out).
    std::int64_t exp = 0;
    // The hero's own bonds in their slots, and the one waiting to replace a slot (index 0:
    // none). Kept for the session; the saved accounts leave them out.
    std::vector<module_card_luck::PBCardLuck> lucks;
    module_card_luck::PBCardLuck pendingLuck;
    // The four scheme slots and the reroll's candidate. Kept for the session; the saved
    // accounts leave them out.
    module_xinji::PBClientHeroXinji xinji;
    // The awakening state: none for a hero that has never been offered it. Kept for the
    // session; the saved accounts leave it out.
    struct Awakening {
        bool canWaken = true;
        std::int32_t star = 1;
        std::int32_t level = 1;
        std::array<bool, 4> worn{};  // slots 1 to 4
    };
    std::optional<Awakening> awakening;
    // The training record: the trained values, the last roll waiting to be taken (0 where it
    // changes nothing) and the caps, each in the order life, attack, physical defence, magic
    // defence; `rolls` counts the trainings, which step through the growth world's fixed roll
    // sequence. None for a hero never trained. Saved with the accounts.
    using TrainValues = HeroTrainValues;
    using Training = HeroTraining;
    std::optional<Training> training;
};

// One seat of the team: the hero at the pack position sits in the team position and stands on
// the formation square (0 to 5; -1: none chosen yet). The support team's seats use the same
// record, their square unused.
struct TeamSeat {
    std::int32_t teamPos = 0;
    std::int32_t packPos = 0;
    std::int32_t squarePos = -1;
};

// One mail of the box: a system mail (type 1) unless a feature says otherwise; its attachments
// go to the bag or the values when claimed, and the claim deletes the mail.
struct Mail {
    std::int32_t id = 0;
    std::string from, title, text;
    bool read = false;
    std::int32_t type = 1;
    std::int32_t subType = 0;
    std::uint64_t sendTimeMs = 0;
    std::vector<BagItem> attachments;  // pos unused; type is the drop type
};

struct PlayerState {
    std::string account;
    bool hasRole = true;
    std::string roleName;
    std::int32_t roleId = 0;
    // When the role was created, in Unix seconds (0 until it has a role).
    std::int64_t createTime = 0;
    std::int32_t leader = 0;
    std::int32_t level = 12;
    std::int32_t vipLevel = 2;
    std::int32_t energyMax = 120;
    // The numerical values by their type of the drop schema (module_props::NUMERICAL_*): exp,
    // silver, gold, energy, vip exp and whatever a feature adds.
    std::map<std::int32_t, std::int64_t> values;
    std::int32_t bagLimit = 100;
    // How many bag expansions the account bought: the next one's price grows with it.
    std::int32_t bagPurchases = 0;
    std::vector<BagItem> bag;
    std::vector<OwnedHero> heroes;
    std::vector<TeamSeat> team;  // in team position order
    std::vector<TeamSeat> support;  // the support seats held, in support position order
    // What each team position wears as equipment (wear position and bag position), in the order
    // it was put on, as the login's team list carries it.
    std::map<std::int32_t, module_hero::PBHeroPropsPosList> equipWorn;
    // Battle id to the best stars of its passes.
    std::map<std::int32_t, std::int32_t> passedBattles;
    // The campaign's rewards and elite attempts: the star thresholds claimed of each stage, the
    // stage boxes opened, the attempts left of each elite battle (one not recorded has all of
    // them) and the resets bought of it.
    std::map<std::int32_t, std::vector<std::int32_t>> starAwardsTaken;
    std::vector<std::int32_t> stageBoxesOpened;
    std::map<std::int32_t, std::int32_t> eliteAttemptsLeft;
    std::map<std::int32_t, std::int32_t> eliteResets;
    std::vector<Mail> mail;
    std::vector<std::string> friends;  // accounts
    std::int32_t guildId = 0;
    // The pets (hero records with their rerollable attributes), the chosen pet's pack position
    // and the pet each team position 1 to 5 carries; the fashions owned and the one worn (0:
    // the lead's default). Kept for the session; the saved accounts leave them out.
    std::vector<module_pet::PBPet> pets;
    std::int32_t choosePetPos = -1;
    std::map<std::int32_t, std::int32_t> teamPets;
    std::vector<module_fashion::PBFashionInfo> fashions;
    std::int32_t fashionId = 0;
    // The avatar: the faces owned (kinds 1 common, 2 unlock, 3 VIP, 4 composed), the face in use
    // (a hero id; 0 until one is chosen), the portrait version (bit 0: the uploaded portrait is in
    // use), the Unix second from which a new portrait may be posted and the gold that ends the
    // wait. Kept for the session; the saved accounts leave them out.
    std::vector<module_change_info::PBFace> faces;
    std::int32_t curFaceId = 0;
    std::int32_t faceVersion = 0;
    std::int64_t faceCommitTime = 0;
    std::int32_t faceClearGold = 0;
    // Whether the server takes this account's debug commands and switches its console on (the
    // server's own setting, never the client's; not saved with the accounts).
    bool debugCommands = false;
    // The server's VIP module switch for this account: off hides the VIP entries of its client
    // (the server's own setting; not saved with the accounts).
    bool vipOpen = true;
    // What the client keeps on the server: the guide's and the story's records (request 1049),
    // returned in the next login's role base.
    module_core::PBRoleClientData clientData;
    // The music scores opened (poem id to its paragraphs and levels) and the official rank with
    // whether today's salary is taken; rank 0 means the account has no rank record, which the
    // role base then leaves out. Kept for the session.
    std::map<std::int32_t, module_guqin::PBPoem> poems;
    std::int32_t governmentRank = 0;
    bool salaryTaken = false;
    // The promotions the role base names, in display order (none: the login shows none). Kept
    // for the session.
    std::vector<std::int32_t> adverts;
    // The world's time (Unix milliseconds) of the request being answered for the account, set
    // before each: the stamina's next point and full bar in a numerical notice count from it
    // (0: none is given, and the notice leaves them out). Not saved.
    std::uint64_t clockMs = 0;

    std::int64_t value(std::int32_t type) const;
    // Refuses with the schema's not-enough code of the type, changing nothing, when the account
    // holds less than amount; 0 when paid.
    std::int32_t spend(std::int32_t type, std::int64_t amount);
    void gain(std::int32_t type, std::int64_t amount);

    const BagItem* itemAt(std::int32_t pos) const;
    // How many of the item the bag holds in all its grids.
    std::int32_t itemCount(std::int32_t itemId) const;
    // Whether addItem finds a place for the item: its own grid, or a free one.
    bool hasRoomFor(std::int32_t itemId, std::int32_t type = module_props::DROP_TYPE_PROPS) const;
    // Adds to the item's grid, or to a new grid at the lowest free position. Returns the grid
    // changed, or nothing when a new grid is needed and the bag is full.
    std::optional<BagItem> addItem(std::int32_t itemId, std::int32_t count,
                                   std::int32_t type = module_props::DROP_TYPE_PROPS);
    // Takes count from the grid; a grid left empty is removed. False when it holds fewer.
    bool takeItem(std::int32_t pos, std::int32_t count);
    // Takes count of the item across its grids, the grids changed going to `changed` and the
    // emptied positions to `removed`, as the bag notice reports them. False, with nothing taken,
    // when the bag holds fewer.
    bool takeItems(std::int32_t itemId, std::int32_t count, std::vector<BagItem>& changed,
                   std::vector<std::int32_t>& removed);

    // The main team and the support team as the login and the team replies carry them: every
    // seat with its square, its active bonds, what it wears and its pet.
    module_hero::PBHeroTeamList teamList() const;
    module_hero::PBHeroSupportTeamList supportList() const;

    // The role base of the login, with the session's server time: the stamina's next point and
    // full bar are counted from it.
    module_core::PBMsgRoleBaseInfoRes roleBase(std::uint64_t serverTimeMs) const;
    // The stamina's next point and full bar (Unix milliseconds) at that time, written into the
    // numerical block while the stamina is below its cap; at the cap they stay unset.
    void staminaTimes(module_core::PBRoleNumericalValue& numerical, std::uint64_t serverTimeMs) const;
    // The numerical block with only the given types set; every other field keeps its "unchanged"
    // default, as the numerical notice carries it. The experience goes with the next level's.
    module_core::PBRoleNumericalValue numerical(const std::vector<std::int32_t>& types) const;
};

// Whether `count` more fit beside the `taken` under the `limit`. Summed in 64 bits, so that no
// count a client sends, however large, overflows the sum: a world checks a request's count with
// it before it adds the count to anything.
constexpr bool countFits(std::int64_t taken, std::int64_t count, std::int64_t limit) {
    return taken + count <= limit;
}

// What an equipment piece sells for: 100 silver a level (a piece below level 1 as level 1). The
// grids carry it as the piece's sale price, which the client's bag shows and the sale pays.
inline constexpr std::int64_t kEquipSellSilverPerLevel = 100;
constexpr std::int64_t equipSellSilver(std::int32_t level) {
    return kEquipSellSilverPerLevel * (level < 1 ? 1 : level);
}

// Writes the grid as the role base and the bag notice carry it.
void fillGrid(const BagItem& item, module_props::PBPropsGrid2& grid);

// The not-enough code of the error schema for a numerical type (a generic one for types that
// have none of their own).
std::int32_t notEnoughCode(std::int32_t type);

// The sample role of the demo: the name, level, currencies, stamina, two heroines in the team
// and a few materials in the bag.
// The hero record's awakening part of a state.
module_hero::PBClientHeroWakenInfo wakenInfo(const OwnedHero::Awakening& awakening);
// The hero record's training part of a state.
module_hero::PBClientHeroTrain trainInfo(const OwnedHero::Training& training);

PlayerState sampleAccount(const std::string& account, const std::string& roleName,
                          std::int32_t roleId);

// The sandbox's own accounts open every feature the client has: the highest opening level of
// the module-unlock table (the awakening and the cross-server arena open at 40), VIP level 8 of
// the charge world's ladder with that level's VIP exp (the VIP purchases' counts grow no more
// above it; the levels above stay to be charged for), and the currencies the paid screens ask
// for. A road that tries a locked feature asks for less.
constexpr std::int32_t kOpenLevel = 40;
constexpr std::int32_t kOpenVipLevel = 8;
constexpr std::int64_t kOpenVipExp = 5000;
void openEveryFeature(PlayerState& state);

// The opening levels of the module-unlock table that the PvP worlds check: a role below one is
// refused the feature's requests.
constexpr std::int32_t kArenaOpenLevel = 10;    // "ACTIVE_ARENA"
constexpr std::int32_t kQuizOpenLevel = 15;     // "ACTIVE_ARTS_EXAM"
constexpr std::int32_t kPlunderOpenLevel = 18;  // "Plunder"
constexpr std::int32_t kGsaOpenLevel = 40;      // "ACTIVE_GLOBAL_SINGLE_ARENA"

// "NAME" or "NAME:LEVEL", as the test server's --account takes an account: the name and the
// level asked for (nothing when none is). False, with why, on a name that is no single word of
// letters, digits, "_", "." and "-", or on a level that is not a number from 1 to 200.
bool parseAccountSpec(const std::string& spec, std::string& name, std::optional<std::int32_t>& level,
                      std::string& why);

nlohmann::json toJson(const PlayerState& state);
// Throws nlohmann::json::exception on a document that does not have the shape toJson writes.
PlayerState playerFromJson(const nlohmann::json& json);

}  // namespace testserver
