// The arena's side of the server protocol: the request builders, the reply handlers (each
// decodes, updates the report cache where it must, then posts its local message), and the
// entry handshake that opens the arena screen from the entry reply.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/bundle.h"
#include "core/singleton.h"
#include "engine/subscription.h"
#include "protocol/message_id.h"

namespace module_arena {
class PBArenaRole;
class PBMsgEnterArenaRes;
class PBMsgGet10RankInfoRes;
class PBMsgGet10HeroInfoRes;
class PBMsgArenaFightRes;
class PBMsgArenaFightLogRes;
class PBMsgArenaRefreshRes;
class PBMsgBuyArenaTokenInfoRes;
class PBMsgBuyArenaTokenRes;
class PBArenaClearCDConsumeRes;
class PBArenaClearCDRes;
class PBMsgArenaFightLogRes;
}  // namespace module_arena
namespace module_fight {
class PBMsgS2CLoadFightReport;
}

namespace features::pvp {

inline constexpr const char* kArenaPanel = "panels/ArenaPanel";
inline constexpr const char* kArenaReportPopup = "panels/ArenaReportPopup";
inline constexpr int kArenaActivityId = 23;  // ACTIVE_ARENA: tokens, refill and cooldown
// The fight types the server knows; the client sends only the common one.
inline constexpr int kArenaFightCommon = 0;

// The arena's requests, named as the rest of the client calls them.
struct ArenaRequest {
    static void EnterArena();
    static void Get10RankInfo();
    static void Get10HeroInfo(const module_arena::PBArenaRole& role, int rank);
    static void ArenaFightReq(int fightType, const module_arena::PBArenaRole& arenaRole,
                              int arenaRank);
    static void ArenaFightLog();
    // The core module's load-report request; the arena asks with battle type 0.
    static void ArenaReplayer(std::int64_t battleId, int battleType);
    static void BuyArenaTokenInfo(int type);
    static void ArenaCDConsume(int seconds);
    static void ArenaCDClear(int consume);
    static void BuyArenaToken(int type);
    static void ArenaRefresh();
};

// The pending entry: made by the first entry request, ended by the entry's local message or by
// a server refusal. While none is pending the entry reply opens the screen itself, so an entry
// whose handle a refusal of some other request ended is not lost.
class ArenaEntry : public core::Singleton<ArenaEntry> {
public:
    // Sends 10241 and makes the handle when none is pending. `isShop` is accepted for the
    // callers' sake and not used.
    static void EnterPanel(bool isShop = false);
    bool pending() const { return m_pending; }
    // What the handle does with PANELENTER_ARENA: changes the scene panel to the arena, or
    // refills the open arena through ARENA_INITIALIZE unless "isShop".
    static void openOrRefill(const core::BundlePtr& bundle);
    void clear();

private:
    friend class core::Singleton<ArenaEntry>;
    ArenaEntry() = default;
    void begin();
    bool m_pending = false;
    engine::Subscriptions m_subs;
};

// The reply handlers, registered for the arena's reply ids.
struct ArenaReceive {
    static void OnEnterArena(protocol::MessageId, std::shared_ptr<module_arena::PBMsgEnterArenaRes>);
    static void OnGet10RankInfo(protocol::MessageId,
                                std::shared_ptr<module_arena::PBMsgGet10RankInfoRes>);
    static void OnGet10HeroInfo(protocol::MessageId,
                                std::shared_ptr<module_arena::PBMsgGet10HeroInfoRes>);
    static void OnArenaFight(protocol::MessageId, std::shared_ptr<module_arena::PBMsgArenaFightRes>);
    static void OnCDConsume(protocol::MessageId,
                            std::shared_ptr<module_arena::PBArenaClearCDConsumeRes>);
    static void OnCDClear(protocol::MessageId, std::shared_ptr<module_arena::PBArenaClearCDRes>);
    static void OnArenaFightLog(protocol::MessageId,
                                std::shared_ptr<module_arena::PBMsgArenaFightLogRes>);
    static void OnArenaReplayer(protocol::MessageId,
                                std::shared_ptr<module_fight::PBMsgS2CLoadFightReport>);
    static void OnArenaRefresh(protocol::MessageId,
                               std::shared_ptr<module_arena::PBMsgArenaRefreshRes>);
    static void OnBuyArenaTokenInfo(protocol::MessageId,
                                    std::shared_ptr<module_arena::PBMsgBuyArenaTokenInfoRes>);
    static void OnBuyArenaToken(protocol::MessageId,
                                std::shared_ptr<module_arena::PBMsgBuyArenaTokenRes>);
    // The distinct log ids of a fight log, in reply order.
    static std::vector<std::int64_t> logIds(const module_arena::PBMsgArenaFightLogRes& res);
};

// Registers the arena's replies under the PvP owner.
void installArenaHandlers();

}  // namespace features::pvp
