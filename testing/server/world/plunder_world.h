// The plunder world: one keepsake treasure cut into fragments kept in each account's bag, a
// list of targets that hold the fragment asked for (fixture teams and, when a second account
// exists, that player), challenges that cost one plunder token from the bag, are fought here
// and take the fragment on a win, the three turn-over cards after each fight, the five-at-once
// challenge, the compound of a complete set, the avoid-war protection, and the shop goods that
// sell plunder tokens and avoid-war items for gold. What the state does not allow is refused
// with the plunder and shop error codes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "protocol/module_plunder.pb.h"
#include "protocol/module_shop.pb.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/record_window.h"

namespace testserver {

struct PlunderWorldSettings {
    std::int32_t treasureId = 60101;
    std::vector<std::int32_t> fragmentIds = {50101, 50102, 50103, 50104};
    std::int32_t tokenItem = 21706;
    std::int32_t avoidItem = 20804;
    std::int32_t tokens = 5;             // plunder tokens in the bag on the first entry
    std::int32_t fragmentsHeld = 1;      // the first fragments put in the bag on the first entry
    std::int32_t avoidSeconds = 3600;    // the protection one avoid-war item gives
    bool playerWins = true;
    bool fragmentOnWin = true;            // a won fight takes the fragment
    bool continuous = true;               // the five-at-once challenge is offered
    std::string otherAccount;             // a player target, when set
    std::int32_t silverPerFight = 50;     // the challenge award
    // The goods that sell one token and one avoid-war item, their gold prices and how many of
    // each an account may buy.
    std::int32_t tokenGoods = 7001;
    std::int32_t avoidGoods = 7002;
    std::int32_t tokenPrice = 20;
    std::int32_t avoidPrice = 50;
    std::int32_t buyLimit = 5;
    // The player target's marks: its title (0: none) and month card.
    std::int32_t otherTitle = 0;
    bool otherMonthCard = false;
};

class PlunderWorld : public WorldModule {
public:
    explicit PlunderWorld(GameWorld& world, PlunderWorldSettings settings = {});
    std::string name() const override { return "plunder"; }

    struct Challenge {
        std::int32_t fragmentId = 0;
        std::int32_t targetId = 0;
        std::int32_t targetType = 0;
        bool won = false;
        bool tookFragment = false;
        bool multi = false;
    };
    // The account's challenges, in order: every one unless keepChallenges bounds the record.
    std::vector<Challenge> challenges(const std::string& account) const;
    // Every challenge the account fought, kept or not.
    std::size_t challengeCount(const std::string& account) const;
    // From now on each account's record keeps only its last `count` challenges (0: every one).
    void keepChallenges(std::size_t count);
    std::int32_t cardsTurned(const std::string& account) const;
    // How many of the goods the account bought.
    std::int32_t bought(const std::string& account, std::int32_t goodsId) const;

private:
    struct Standing {
        bool entered = false;
        std::int64_t avoidEnd = 0;  // Unix seconds
        std::int32_t cardsLeft = 0; // turn-over cards still open after the last fight
        std::int32_t cardsTurned = 0;
        RecordWindow<Challenge> challenges;
        std::map<std::int32_t, std::int32_t> bought;  // goods id to purchases
    };
    Reply onEnter(Session&, const ClientFrame&);
    Reply onTargets(Session&, const ClientFrame&, bool refresh);
    Reply onChallenge(Session&, const ClientFrame&);
    Reply onMulti(Session&, const ClientFrame&);
    Reply onCardTurn(Session&, const ClientFrame&);
    Reply onCompound(Session&, const ClientFrame&);
    Reply onAvoid(Session&, const ClientFrame&);
    Reply onTokenGoods(Session&, const ClientFrame&);
    Reply onBuy(Session&, const ClientFrame&);

    Standing& standing(PlayerState& player);
    std::int64_t nowSeconds() const;
    bool isFragment(std::int32_t id) const;
    module_plunder::PBPlunderPropsList propsList(const PlayerState& player) const;
    // The offer of one of the two goods as the account sees it, with the purchases made.
    module_shop::PBShopGoodsInfo offer(std::int32_t goodsId, const Standing& s) const;
    // The notice of the treasures after a fight took a fragment.
    std::string updateNotice(const PlayerState& player) const;
    // Adds to the account's record of challenges, as far as keepChallenges lets it keep.
    void noteChallenge(Standing& s, Challenge challenge);
    // Takes one token; the changed grids are added to `changed`.
    bool takeToken(PlayerState& player, std::vector<BagItem>& changed, std::vector<std::int32_t>& removed);

    GameWorld& m_world;
    PlunderWorldSettings m_settings;
    mutable std::mutex m_mutex;
    std::map<std::string, Standing> m_standings;
    std::size_t m_keptChallenges = 0;  // 0: every challenge is kept
};

}  // namespace testserver
