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
    // Server seconds now; by default the world's clock.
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
// The palace shop's blessing incense, which a blessing takes, and the doll of the random curse.
inline constexpr std::int32_t kPalaceBlessItem = 20850;
inline constexpr std::int32_t kPalaceRandomCurseItem = 20854;
// The xinji experience a curse and a blessing bring the player who lays them.
inline constexpr std::int32_t kPalaceCurseGain = 10;
inline constexpr std::int32_t kPalaceBlessGain = 15;
// The broadcast template of a won rob, and the hyperlink template of a shared call for help.
inline constexpr std::int32_t kRobBroadcastKey = 103;
inline constexpr std::int32_t kPalaceHelpLinkTemplate = 1011;

// The report of a palace fight of the robber on the victim, the winner's display first.
void fillRobReport(module_fight::PBFightEndReport& report, bool won, const PlayerState& robber,
                   const PlayerState& victim);

class PalaceWorld : public WorldModule {
public:
    explicit PalaceWorld(GameWorld& world, PalaceWorldSettings settings = {});
    std::string name() const override { return "palace"; }

    struct Palace {
        std::int32_t id = 0;
        bool opened = false;
        std::int32_t hero = 0;
        std::int64_t start = 0;  // 0: idle
        // The run was started under a war-avoidance shield: no one robs it until it is harvested.
        bool shielded = false;
        std::int32_t left = 3;
        std::int32_t robbed = 0;
        std::vector<std::int32_t> robbers;  // role ids that robbed this run
        std::map<std::int32_t, std::int32_t> takes;  // role id to the xinji it robbed this run
        std::vector<std::int32_t> blessers;  // role ids that blessed this palace
        std::map<std::int32_t, std::int32_t> curses;  // role id to the curse it laid here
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
    // What an account did to others and bought: today's blessings and curses, the curse laid on
    // each player as a whole, the gold-storage rungs used, the plunder buff, the palace goods
    // bought today by item and the log entries shared.
    struct Intrigue {
        std::int32_t blessings = 0;
        std::int32_t curses = 0;
        std::map<std::int32_t, std::int32_t> playerCurses;  // role id to curse id
        std::int32_t goldRungsUsed = 0;
        std::int32_t buffUses = 0;
        std::int32_t buffBought = 0;
        std::map<std::int32_t, std::int32_t> goodsBought;
        std::int32_t shares = 0;
    };
    struct Account {
        std::vector<Palace> palaces;
        Attending attending;
        std::vector<module_palace::PBPalaceOperaLog> log;
        std::int64_t plunderCdEnd = 0;
        std::int32_t target = 0;  // the role id offered by the last search
        Intrigue intrigue;
    };
    // A copy of the account's palaces and log (made on first sight).
    Account accountOf(const std::string& account);

    // The palace demo's items: the war-avoidance shield that a start under a shield costs, the
    // blessing incense and the secret realm's key.
    static constexpr std::int32_t kShieldItem = 20804;
    static constexpr std::int32_t kBlessItem = kPalaceBlessItem;
    static constexpr std::int32_t kSecretKeyItem = 20818;
    // The palace demo (--palace-demo) on `account`: its first palace producing for a period and
    // a half, its second open for a heroine, the others locked; two entries in its log (a
    // robbery by the rival, a failed one by a non-player).
    void addPalaceDemo(const std::string& account);
    // The rival's producing runs under a war-avoidance shield, so that none of her palaces can
    // be robbed (a revenge on her offers the forced plunder instead).
    void shieldRival();
    // The palace periods of a hero's run at a time, as the client counts them.
    static std::int32_t periods(std::int64_t elapsed);
    // The intrigue's sample: the account's first palace one period into a run, two gold-storage
    // rungs used and a plunder cooldown over its limit; the friend's first two palaces producing.
    void addIntrigueSample(const PlayerState& player, const std::string& friendAccount);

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
    // The interactions with other players' palaces and the paid boosts.
    void handleIntrigue(GameWorld& world);
    // A member answer as the game world's handler, run under this world's lock.
    GameWorld::Handler locked(Reply (PalaceWorld::*answer)(Session&, const ClientFrame&));
    Reply onCurseMethods(Session&, const ClientFrame&);
    Reply onCurse(Session&, const ClientFrame&);
    Reply onBless(Session&, const ClientFrame&);
    Reply onFinishNowPrice(Session&, const ClientFrame&);
    Reply onFinishNow(Session&, const ClientFrame&);
    Reply onClearCdPrice(Session&, const ClientFrame&);
    Reply onClearCd(Session&, const ClientFrame&);
    Reply onRevenge(Session&, const ClientFrame&);
    Reply onForcePlunder(Session&, const ClientFrame&);
    Reply onForceCurse(Session&, const ClientFrame&);
    Reply onShare(Session&, const ClientFrame&);
    Reply onUseLink(Session&, const ClientFrame&);
    Reply onFriendPalace(Session&, const ClientFrame&);
    Reply onGoldStorage(Session&, const ClientFrame&);
    Reply onBuffPrice(Session&, const ClientFrame&);
    Reply onBuyBuff(Session&, const ClientFrame&);
    Reply onGoodsPrice(Session&, const ClientFrame&);
    Reply onBuyGoods(Session&, const ClientFrame&);
    // The refusal of a curse the account may not lay now; nothing when it may.
    std::optional<Reply> curseRefused(Session& session, std::int32_t from, std::int32_t roleId,
                                      std::int32_t curse);
    // Pays a curse of method `curse` (0: the random one) over `current`, counting it and crediting
    // its gain; `laid` is the method laid. The refusal when the curse lies already or is unpaid.
    std::optional<Reply> payCurse(Session& session, std::int32_t curse, std::int32_t current,
                                  std::int32_t& laid, std::vector<std::string>& frames);
    // Whether the account's plunder cooldown still runs (it then stops every rob until cleared).
    bool inPlunderCd(const Account& account) const { return account.plunderCdEnd > now(); }
    // The state of the account holding the role: the world's account or the fixture rival.
    std::optional<PlayerState> stateWithRole(GameWorld& world, std::int32_t roleId, std::string& name) const;
    // Takes the cost from the account: an item from the bag or a numerical value; the code of
    // the shortage, with nothing taken, when it holds too little. The frames that report the
    // change go to `frames`.
    // What a production run under a shield takes: one shield item.
    static module_props::PBPropsInfo shieldPrice();
    static bool shieldedNow(const Palace& palace) { return palace.start != 0 && palace.shielded; }
    std::int32_t pay(PlayerState& player, const module_props::PBPropsInfo& cost,
                     std::vector<std::string>& frames);
    // Logs an operation on the account's palace and notifies it when it is online.
    void logOn(GameWorld& world, const std::string& victim, Account& account,
               module_palace::PBPalaceOperaLog entry, const PlayerState& actor);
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
    // What a whole run of the palace yields.
    static std::int32_t finishedGain(const Palace& palace);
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
    // The shared log entries: a link's guid is its place in this list plus 1.
    struct SharedLink {
        std::int32_t owner = 0;       // role id of the account that shared
        std::int64_t linkId = 0;      // its log entry
        std::int32_t robber = 0;      // the role the entry names
    };
    std::vector<SharedLink> m_links;
};

// The palace demo's bag: shields, blessing incense and secret realm keys.
void addPalaceSample(PlayerState& player);

}  // namespace testserver
