// The palace world: each account's five palaces (the first available, the others locked until
// the account's level reaches them), production over five periods of the palace's hero, the
// harem assignment, the search that offers a rival's palaces, the rob fought on the server and
// answered with its report, the plunder cooldown and the operation log of what others did to
// an account's palaces. A fixture rival ("palace_rival") holds producing palaces to rob; a rob
// logs an entry on the robbed account and notifies it when it is online. What the state does
// not allow is refused with the error schema's codes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "protocol/module_palace.pb.h"
#include "protocol/module_shiqin.pb.h"
#include "testing/server/world/game_world.h"

namespace testserver {

struct PalaceWorldSettings {
    // Server seconds now; by default the world's server time plus the time since the world
    // module was made.
    std::function<std::int64_t()> now;
    std::int32_t searchPrice = 2500;   // silver per search
    std::int32_t plunderCd = 600;      // seconds after a rob
    bool robberWins = true;
    // The account the search offers, with producing palaces: an account of the world (so that
    // a second connection can play it), or, when empty, a fixture role of the module alone
    // (kept out of the world's accounts and its state file).
    std::string rival;
};

inline constexpr const char* kPalaceRival = "palace_rival";
inline constexpr std::int32_t kPalaceRivalRoleId = 900101;

class PalaceWorld : public WorldModule {
public:
    explicit PalaceWorld(GameWorld& world, PalaceWorldSettings settings = {});
    std::string name() const override { return "palace"; }

    struct Palace {
        std::int32_t id = 0;
        bool opened = false;
        std::int32_t hero = 0;
        std::int64_t start = 0;  // 0: idle
        std::int32_t left = 3;
        std::int32_t robbed = 0;
        std::vector<std::int32_t> robbers;  // role ids that robbed this run
    };
    // The account's attending: the customer series, the drawn servants (series and service
    // type), and once started the servant, its type and the server second it began.
    struct Attending {
        std::int32_t customer = 1;
        std::vector<std::pair<std::int32_t, std::int32_t>> servants;
        std::int32_t servant = 0;
        std::int32_t type = 0;
        std::int64_t start = 0;  // 0: not started
        std::int32_t draws = 0;
    };
    struct Account {
        std::vector<Palace> palaces;
        Attending attending;
        std::vector<module_palace::PBPalaceOperaLog> log;
        std::int64_t plunderCdEnd = 0;
        std::int32_t target = 0;  // the role id offered by the last search
    };
    // A copy of the account's palaces and log (made on first sight).
    Account accountOf(const std::string& account);

    // The palace demo's items: the war-avoidance shield that a start under a shield costs, the
    // blessing incense and the secret realm's key.
    static constexpr std::int32_t kShieldItem = 20804;
    static constexpr std::int32_t kBlessItem = 20816;
    static constexpr std::int32_t kSecretKeyItem = 20818;
    // The palace demo (--palace-demo) on `account`: its first palace producing for a period and
    // a half, its second open for a heroine, the others locked; two entries in its log (a
    // robbery by the rival, a failed one by a non-player); and the shield priced in the shield
    // item.
    void addPalaceDemo(const std::string& account);
    // The palace periods of a hero's run at a time, as the client counts them.
    static std::int32_t periods(std::int64_t elapsed);

private:
    Reply onEnter(Session&, const ClientFrame&);
    Reply onPalace(Session&, const ClientFrame&);
    Reply onHeroList(Session&, const ClientFrame&);
    Reply onAssign(Session&, const ClientFrame&);
    Reply onProduce(Session&, const ClientFrame&);
    Reply onHarvest(Session&, const ClientFrame&);
    Reply onSearch(Session&, const ClientFrame&);
    Reply onRob(Session&, const ClientFrame&);
    Reply onLog(Session&, const ClientFrame&);
    Reply onCd(Session&, const ClientFrame&);
    Reply onShiqinInfo(Session&, const ClientFrame&);
    Reply onShiqinCustomer(Session&, const ClientFrame&);
    Reply onShiqinDraw(Session&, const ClientFrame&);
    Reply onShiqinStart(Session&, const ClientFrame&);
    Reply onShiqinAward(Session&, const ClientFrame&);
    module_shiqin::PBShiqinInfo shiqinRecord(const Attending& attending) const;

    std::int64_t now() const;
    Account& stateOf(const PlayerState& player);
    // The account holding the role id; empty when none.
    std::string accountWithRole(GameWorld& world, std::int32_t roleId) const;
    module_palace::PBPalace record(const Palace& palace, std::int32_t viewer) const;
    module_palace::PBMsgExploreRes targetInfo(GameWorld& world, std::int32_t roleId,
                                              std::int32_t viewer);

    // The rival's state: the world's account, else the fixture.
    std::optional<PlayerState> rivalState(GameWorld& world) const;

    GameWorld& m_world;
    PalaceWorldSettings m_settings;
    PlayerState m_fixture;
    std::string m_rivalKey;  // the rival's key in m_accounts
    std::mutex m_mutex;
    std::map<std::string, Account> m_accounts;
    bool m_shieldItemPrice = false;
};

// The palace demo's bag: shields, blessing incense and secret realm keys.
void addPalaceSample(PlayerState& player);

}  // namespace testserver
