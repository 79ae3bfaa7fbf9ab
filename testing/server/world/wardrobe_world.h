// The wardrobe world: the account's pets and fashions. Feeding costs the feeding resource and adds experience
// (every third feed counts double); the feed reply carries the pet's new experience total and
// its level, and a feed that raises the level sends the pet record with the new level's
// experience total. A reroll costs silver or gold, more gold for each locked attribute (at most
// three of the four), and rerolls the unlocked ones. Evolution needs a level, silver and a
// material, and turns the pet into the hero table's next form; a last form evolves no further. A pet joins a team position that holds a hero, or becomes the chosen pet for position
// 0. Fashions are owned for ever or for a time; a timed one can be worn while its deadline is
// ahead and renewed with one of the offers (the renewed entry also goes out as the fashion
// notice); the synchronise request answers the entries as they
// stand at the world's clock. What the state does not allow is refused with the schema's codes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "testing/server/world/game_world.h"

namespace testserver {

inline constexpr std::int32_t kPetFeedExp = 30;
inline constexpr std::int32_t kPetMaxLevel = 5;       // the pet experience table's last row
inline constexpr std::int32_t kPetRerollSilver = 5000;
inline constexpr std::int32_t kPetRerollGold = 20;
inline constexpr std::int32_t kPetLockGold[3] = {10, 20, 30};
inline constexpr std::int32_t kPetEvoLevel = 3;
inline constexpr std::int32_t kPetEvoSilver = 20000;
inline constexpr std::int32_t kPetEvoItem = 3101;  // the white cat's souls
inline constexpr std::int32_t kPetEvoItemCount = 2;
// The sample pets' rerollable attributes (critical and dodge rates, in hundredths of a percent).
inline constexpr std::pair<std::int32_t, std::int32_t> kSamplePetRerolls[4] = {{5, 500}, {6, 550}, {5, 555}, {6, 250}};
inline constexpr std::int32_t kSamplePetSoul = 3103;  // the jade rabbit's souls
inline constexpr std::int32_t kMaleDefaultFashion = 19501;
inline constexpr std::int32_t kFemaleDefaultFashion = 19001;
// The sample's timed fashion, the spring gown (a fashion is also the item of its id).
inline constexpr std::int32_t kSampleSpringGown = 19002;

// The experience that completes a pet level (the pet experience table's row of the next level).
std::int32_t petUpgradeExp(std::int32_t level);

// One renewal offer of the sample: its index, its days and its gold.
struct FashionOffer {
    std::int32_t index;
    std::int32_t days;
    std::int32_t gold;
};
const std::vector<FashionOffer>& fashionOffers();

// The sample pets, 200 of the feeding resource (the cat of the pet table at pack positions 101 and 102, the first the chosen
// pet and the second carried by team position 1), the white cat's souls for one evolution, five souls of the jade rabbit, a pet not owned, and fashions (the spring gown timed, started,
// its deadline a day ahead of `nowSeconds`).
void addWardrobeSample(PlayerState& player, std::int64_t nowSeconds);

// The portrait signing service's stand-in, on the test server's loopback HTTP: a POST to this
// path followed by the file id, with the form field "ticket", answers {"code":0,"sign":...} only
// when the ticket is the login token of an account whose role the file id names
// ("fileId_<server>_<role>", the server being the erating id of its role base); anything else is
// refused with 403 and no signature.
inline constexpr const char* kPhotoSignPath = "/photo/sign";

class WardrobeWorld : public WorldModule {
public:
    // Also installs the signing stand-in on the world's server.
    explicit WardrobeWorld(GameWorld& world);
    std::string name() const override { return "wardrobe"; }

    // The world's clock in Unix seconds; a test may set it, and it moves on from there.
    void setNowSeconds(std::int64_t seconds);
    std::int64_t nowSeconds() const;

private:
    Reply onFeed(Session&, const ClientFrame&);
    Reply onEnterReroll(Session&, const ClientFrame&);
    Reply onReroll(Session&, const ClientFrame&);
    Reply onChoose(Session&, const ClientFrame&);
    Reply onEvoInfo(Session&, const ClientFrame&);
    Reply onEvolve(Session&, const ClientFrame&);
    Reply onEnterFashion(Session&, const ClientFrame&);
    Reply onChangeFashion(Session&, const ClientFrame&);
    Reply onRenewInfo(Session&, const ClientFrame&);
    Reply onRenew(Session&, const ClientFrame&);
    Reply onSync(Session&, const ClientFrame&);
    // The signature for the file id asked with the ticket, or empty when refused.
    std::string signFor(const std::string& fileId, const std::string& ticket) const;

    GameWorld& m_world;
    mutable std::mutex m_mutex;
    std::int64_t m_clockShift = 0;  // what setNowSeconds moved the world's clock by
    std::map<std::string, std::int32_t> m_feeds;  // account -> feeds answered
    std::map<std::string, std::int32_t> m_rerolls;
    // The account each login ticket logged in, the latest login of a ticket winning and only an
    // account's latest ticket kept: noted as the logins come, since the server's record of frames
    // may not keep them.
    mutable std::mutex m_ticketsMutex;
    std::map<std::string, std::string> m_ticketAccounts;
};

}  // namespace testserver
