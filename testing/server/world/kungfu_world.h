// The military exam world: a ladder of fifteen fights against fixture teams, each account's own
// heroes' and the current opponent's hit points kept between fights, chests after fights 5, 10
// and 15, cures and resets with daily counts, one more reset bought for gold while none is left
// (the resets left travel as the exam activity's count), and cure counts bought for gold up to a
// daily limit. The fight result is the client's
// claim: it is accepted only for the fight this world handed out last, and every hit point it
// reports is bounded by the record this world sent before the fight; anything else is refused
// with the exam's error codes.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "testing/server/world/game_world.h"

namespace module_kungfuexam {
class PBKungfuInfo;
}

namespace testserver {

struct KungfuWorldSettings {
    std::int32_t heroId = 1001;       // the player's one exam hero
    std::int32_t heroHp = 1000;
    std::int32_t enemyHeroId = 1002001;
    std::int32_t enemyHp = 300;       // weak enough to fall to the player's hero
    std::int32_t cures = 2;
    std::int32_t cureCost = 20;
    std::int32_t resets = 1;
    std::int32_t resetPurchases = 1;  // resets that may be bought a day, once none is left
    std::int32_t resetPrice = 30;     // gold a bought reset costs
    std::int32_t cureBuys = 2;        // cure counts that may be bought a day
    std::int32_t cureBuyPrice = 25;   // gold a bought cure count costs
    std::int32_t chestItem = 40001;   // each chest holds chestCount of it
    std::int32_t chestCount = 3;
    std::int32_t winSilver = 100;
};

class KungfuWorld : public WorldModule {
public:
    explicit KungfuWorld(GameWorld& world, KungfuWorldSettings settings = {});
    std::string name() const override { return "kungfu"; }

    struct Hero {
        std::int32_t heroId = 0;
        std::int32_t index = 0;
        std::int32_t hp = 0;
        std::int32_t maxHp = 0;
    };
    struct Exam {
        std::int32_t fight = 1;          // the fight faced next; 16 once all are done
        std::int32_t handedOut = 0;      // the fight whose report went out, 0 none
        std::vector<Hero> own, enemy;
        std::map<std::int32_t, std::uint32_t> chests;  // fight number -> 0, 1 earned, 2 taken
        std::int32_t cures = 0;
        std::int32_t resets = 0;
        std::int32_t resetPurchases = 0;
        std::int32_t curesBought = 0;    // cure counts bought today
        std::int32_t won = 0;
    };
    // Adds resets to the account's exam (a VIP purchase) and returns the exam activity's notice
    // with the resets left.
    std::string addResets(const PlayerState& player, std::int32_t count);
    // A copy of the account's exam (a fresh one when it never entered).
    Exam exam(const std::string& account) const;

private:
    Reply onEnter(Session&, const ClientFrame&);
    Reply onFightInfo(Session&, const ClientFrame&);
    Reply onFightResult(Session&, const ClientFrame&);
    Reply onBox(Session&, const ClientFrame&);
    Reply onCure(Session&, const ClientFrame&);
    Reply onCurePrice(Session&, const ClientFrame&);
    Reply onReset(Session&, const ClientFrame&);
    Reply onSquare(Session&, const ClientFrame&);
    Reply onConfirm(Session&, const ClientFrame&);
    Reply onBuyCureInfo(Session&, const ClientFrame&);
    Reply onBuyCure(Session&, const ClientFrame&);
    Reply onBuyReset(Session&, const ClientFrame&);

    // Takes `price` gold from the account: true with the gold notice, or false with nothing
    // taken when it holds less.
    bool payGold(Session& session, std::int32_t price, std::string& goldNotice);
    Exam fresh() const;
    Exam& examOf(const PlayerState& player);
    // The exam's record: the own heroes at the account's levels of them, the opponent at the
    // role's level with its power.
    void fillRecord(const Exam& e, const PlayerState& player, module_kungfuexam::PBKungfuInfo& info) const;
    // The account's level of the heroine, within the role's level; the role's level when the
    // account does not hold her.
    static std::int32_t ownLevel(const PlayerState& player, std::int32_t heroId);
    // The power of one examiner's heroine at the level.
    std::int64_t examinerPower(std::int32_t level) const;
    // The exam activity listed again with the resets left as its count, which is where the
    // client reads them; it goes ahead of the reply that changed them.
    static std::string resetsNotice(const Exam& e);

    GameWorld& m_world;
    KungfuWorldSettings m_settings;
    mutable std::mutex m_mutex;
    std::map<std::string, Exam> m_exams;
};

}  // namespace testserver
