// Single requests to the server, each through the request builder that the feature's own
// screens use; the replies are handled as for any other sender.
#include "debug/command_helpers.h"
#include "features/activities/active_battle_request.h"
#include "features/challenges/challenge_requests.h"
#include "features/guild/guild_requests.h"
#include "features/guildmatch/match_requests.h"
#include "features/shop/shop_requests.h"
#include "features/social/friend_requests.h"
#include "features/social/title_popup.h"
#include "features/wardrobe/pet_requests.h"
#include "net/net_game_request.h"
#include "net/net_manager.h"

namespace debug::commands {

namespace {

// Reaches the request object through the NetManager singleton at each call, so no handler keeps a
// reference between commands.
net::NetGameRequest& gameRequest() { return net::NetManager::Instance().GameRequest(); }

}  // namespace

// Adds the request rows to out. Handlers with an argument convert it while building the call, so a
// number that makes the parser throw stops the command before the request builder runs. No handler
// here looks at a reply.
void appendRequestCommands(std::vector<Command>& out) {
    // The keys "titleno" and "title" send the same request, so a change to one normally belongs in
    // the other too.
    const std::vector<Command> rows = {
        {"guildBid", 1,
         [](const Args& a) {
             features::guildmatch::GuildMatchRequests::GuildMatchBid(DebugCommands::parseInt(a[0]));
         }},
        {"gc", 1,
         [](const Args& a) {
             // The one argument in this table that is read with parseUint; the other numeric ones
             // go through parseInt.
             features::guild::GuildRequests::GuildInfoCard(DebugCommands::parseUint(a[0]));
         }},
        plain("friend", 0, [] { features::social::FriendRequests::FriendsReq(); }),
        plain("titleno", 0, [] { features::social::TitleRequests::TitleListReq(); }),
        plain("title", 0, [] { features::social::TitleRequests::TitleListReq(); }),
        {"guildmatchReport", 1,
         [](const Args& a) {
             // The typed number goes to the builder as it is, with no range check in this handler.
             features::guildmatch::GuildMatchRequests::GuildMatchReportReq(
                 DebugCommands::parseInt(a[0]));
         }},
        plain("arenaShop", 0, [] { features::shop::ShopRequests::ArenaShopGoodsReq(); }),
        plain("firstbattle", 0, [] { gameRequest().ReqFirstBattle(); }),
        // The argument is required (the line "charge" alone goes to the server) but unused.
        plain("charge", 1, [] { gameRequest().EnterChargePage(); }),
        plain("military", 0, [] { features::challenges::challenge_request::enterKungfu(); }),
        {"ab", 1,
         [](const Args& a) {
             features::activities::active_request::ActiveEnterPanel(DebugCommands::parseInt(a[0]));
         }},
        plain("kitchen", 0, [] { gameRequest().GetKitchenInfo(); }),
        plain("guildrank", 0, [] { features::guild::GuildRequests::GuildDamageRankReq(); }),
        plain("clearPostcd", 0, [] { features::wardrobe::FaceRequests::onClearPostCD(); }),
    };
    // rows is const, so its entries are copied into out and the local table is destroyed on
    // return.
    out.insert(out.end(), rows.begin(), rows.end());
}

}  // namespace debug::commands
