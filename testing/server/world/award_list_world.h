// The award hub's small list events and the half-soul exchange: the open box (event 7), the
// lucky cat's award list (13), the time-limited consume (15) and the recruit reward (16), each a
// list of awards with a claim state (1 not reached, 2 claimable, 3 claimed) and the player's
// progress; and the goods a heroine's souls buy, each with its soul price and the exchanges
// left. Every account starts from the same sample lists. A claim takes a claimable award only
// and puts its item in the bag; an exchange pays hero soul points and uses one exchange; what
// the state does not allow (an unknown award or goods, one claimed or not reached, nothing
// left, too few souls, a full bag) is refused, changing nothing. Every login lists the four
// events and the half-soul exchange (21) as open, in a later activity list (1064), so they join
// the login list the activity world sends first.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "testing/server/world/game_world.h"

namespace testserver {

class AwardListWorld : public WorldModule {
public:
    static constexpr std::int32_t kOpenBox = 7;
    static constexpr std::int32_t kLuckyCat = 13;
    static constexpr std::int32_t kLimitConsume = 15;
    static constexpr std::int32_t kRecruit = 16;
    static constexpr std::int32_t kHalfSoul = 21;
    // The item every sample award and goods hands out.
    static constexpr std::int32_t kAwardItem = 40001;

    struct Award {
        std::int32_t id = 0;
        std::int32_t type = 0;  // the recruit reward's currency kind (0 silver, 1 gold); the box's item
        std::int32_t need = 0;
        std::int32_t flag = 1;
        std::int32_t has = 0;  // the box's count held toward this award
        std::int32_t item = kAwardItem;
        std::int32_t count = 1;
    };
    struct Goods {
        std::int32_t id = 0;
        std::int32_t item = kAwardItem;
        std::int32_t count = 1;
        std::int32_t price = 0;  // hero soul points
        std::int32_t left = 0;
    };

    explicit AwardListWorld(GameWorld& world);
    std::string name() const override { return "awardlists"; }

    // The account's award of an event (flag 0 when there is none), and the exchanges left.
    std::int32_t awardFlag(const std::string& account, std::int32_t event, std::int32_t awardId) const;
    std::int32_t exchangesLeft(const std::string& account, std::int32_t goodsId) const;

private:
    struct Progress {
        std::map<std::int32_t, std::vector<Award>> awards;  // by event
        std::vector<Goods> goods;
    };
    Progress& progress(const std::string& account);
    // The claimable award, or a refusal in `refusal`.
    Award* claimable(Session& s, std::int32_t event, std::int32_t awardId, Reply& refusal);
    // Claims the event's award: the answer made of the claimed award, followed by the bag notice;
    // `kind` 0 or above must match the award's currency kind.
    Reply take(Session& s, std::int32_t event, std::int32_t awardId,
               const std::function<std::string(const Award&)>& answer, std::int32_t kind = -1);
    // Puts the award's item in the bag: the bag notice, or a refusal for a full bag.
    bool grant(Session& s, std::int32_t item, std::int32_t count, std::vector<std::string>& frames);

    Reply onOpenBoxEnter(Session&, const ClientFrame&);
    Reply onOpenBoxTake(Session&, const ClientFrame&);
    Reply onLuckyCatEnter(Session&, const ClientFrame&);
    Reply onLuckyCatTake(Session&, const ClientFrame&);
    Reply onLimitConsumeEnter(Session&, const ClientFrame&);
    Reply onLimitConsumeTake(Session&, const ClientFrame&);
    Reply onRecruitEnter(Session&, const ClientFrame&);
    Reply onRecruitTake(Session&, const ClientFrame&);
    Reply onHalfSoulEnter(Session&, const ClientFrame&);
    Reply onHalfSoulExchange(Session&, const ClientFrame&);

    mutable std::mutex m_mutex;
    std::map<std::string, Progress> m_progress;
};

}  // namespace testserver
