/*
 * Keeps the table that pairs each feature world's name with the function that builds it, and
 * installs the worlds a text asks for. Installing has two passes: the names are first resolved to
 * table entries, and only when all are known are the modules built and handed to the game world.
 * The order of the table is the install order for "all", and some worlds rely on others standing
 * before them.
 */
#include "testing/server/world/world_modules.h"

#include <sstream>

#include "testing/server/campaign_world.h"
#include "testing/server/world/activity_world.h"
#include "testing/server/world/welfare_world.h"
#include "testing/server/world/gift_code_world.h"
#include "testing/server/world/arena_world.h"
#include "testing/server/world/bag_world.h"
#include "testing/server/world/card_luck_world.h"
#include "testing/server/world/charge_world.h"
#include "testing/server/world/chat_world.h"
#include "testing/server/world/guide_world.h"
#include "testing/server/world/debug_world.h"
#include "testing/server/world/equipment_world.h"
#include "testing/server/world/gsa_world.h"
#include "testing/server/world/guild_world.h"
#include "testing/server/world/jewel_world.h"
#include "testing/server/world/kungfu_world.h"
#include "testing/server/world/mail_world.h"
#include "testing/server/world/title_world.h"
#include "testing/server/world/event_world.h"
#include "testing/server/world/event_shop_world.h"
#include "testing/server/world/holiday_world.h"
#include "testing/server/world/match_world.h"
#include "testing/server/world/friend_world.h"
#include "testing/server/world/growth_world.h"
#include "testing/server/world/quiz_world.h"
#include "testing/server/world/service_worlds.h"
#include "testing/server/world/shop_world.h"
#include "testing/server/world/lucky_cat_world.h"
#include "testing/server/world/smithy_world.h"
#include "testing/server/world/rank_world.h"
#include "testing/server/world/role_world.h"
#include "testing/server/world/team_mission_world.h"
#include "testing/server/world/team_world.h"
#include "testing/server/world/tower_world.h"
#include "testing/server/world/palace_world.h"
#include "testing/server/world/scheme_world.h"
#include "testing/server/world/score_world.h"
#include "testing/server/world/plunder_world.h"
#include "testing/server/world/wardrobe_world.h"
#include "testing/server/world/face_world.h"
#include "testing/server/world/where_go_world.h"
#include "testing/server/world/world_boss_world.h"
#include "testing/server/world/award_list_world.h"

namespace testserver {

// The table is built on the first call and lives until the program ends, unchanged. Callers get a
// reference to that one table, so pointers to its entries stay valid, which installWorlds relies
// on between its two passes.
const std::vector<WorldEntry>& worldEntries() {
    // A new world's row goes below the rows of the worlds it builds on, as friends comes after
    // palace. Its name must hold no comma and must not be "all", since installWorlds splits at
    // commas and gives "all" its own meaning. Each function passes only the game world, so a world
    // with settings gets its defaults: the world boss starts from 100000 hit points and 1000
    // damage a fight.
    static const std::vector<WorldEntry> entries = {
        {"campaign",
         [](GameWorld& world) { return std::make_unique<CampaignWorld>(world); }},
        {"bag", [](GameWorld& world) { return std::make_unique<BagWorld>(world); }},
        {"chat", [](GameWorld& world) { return std::make_unique<ChatWorld>(world); }},
        {"guide", [](GameWorld& world) { return std::make_unique<GuideWorld>(world); }},
        {"teammission",
         [](GameWorld& world) { return std::make_unique<TeamMissionWorld>(world); }},
        {"cardluck", [](GameWorld& world) { return std::make_unique<CardLuckWorld>(world); }},
        {"guild", [](GameWorld& world) { return std::make_unique<GuildWorld>(world); }},
        {"palace", [](GameWorld& world) { return std::make_unique<PalaceWorld>(world); }},
        {"growth", [](GameWorld& world) { return std::make_unique<GrowthWorld>(world); }},
        {"team", [](GameWorld& world) { return std::make_unique<TeamWorld>(world); }},
        {"schemes", [](GameWorld& world) { return std::make_unique<SchemeWorld>(world); }},
        {"wardrobe", [](GameWorld& world) { return std::make_unique<WardrobeWorld>(world); }},
        {"faces", [](GameWorld& world) { return std::make_unique<FaceWorld>(world); }},
        {"arena", [](GameWorld& world) { return std::make_unique<ArenaWorld>(world); }},
        {"ranks", [](GameWorld& world) { return std::make_unique<RankWorld>(world); }},
        {"quiz", [](GameWorld& world) { return std::make_unique<QuizWorld>(world); }},
        {"gsa", [](GameWorld& world) { return std::make_unique<GsaWorld>(world); }},
        {"debug", [](GameWorld& world) { return std::make_unique<DebugWorld>(world); }},
        {"jewels", [](GameWorld& world) { return std::make_unique<JewelWorld>(world); }},
        {"kungfu", [](GameWorld& world) { return std::make_unique<KungfuWorld>(world); }},
        {"tower", [](GameWorld& world) { return std::make_unique<TowerWorld>(world); }},
        {"worldboss", [](GameWorld& world) { return std::make_unique<WorldBossWorld>(world); }},
        {"wherego", [](GameWorld& world) { return std::make_unique<WhereGoWorld>(world); }},
        {"plunder", [](GameWorld& world) { return std::make_unique<PlunderWorld>(world); }},
        {"shop", [](GameWorld& world) { return std::make_unique<ShopWorld>(world); }},
        {"luckycat", [](GameWorld& world) { return std::make_unique<LuckyCatWorld>(world); }},
        {"smithy", [](GameWorld& world) { return std::make_unique<SmithyWorld>(world); }},
        {"mail", [](GameWorld& world) { return std::make_unique<MailWorld>(world); }},
        // After the palace: a visit to a friend's palace pays this world's respects.
        {"friends", [](GameWorld& world) { return std::make_unique<FriendWorld>(world); }},
        {"titles", [](GameWorld& world) { return std::make_unique<TitleWorld>(world); }},
        {"roles", [](GameWorld& world) { return std::make_unique<RoleWorld>(world); }},
        {"activities", [](GameWorld& world) { return std::make_unique<ActivityWorld>(world); }},
        {"welfare", [](GameWorld& world) { return std::make_unique<WelfareWorld>(world); }},
        {GiftCodeWorld::kName, [](GameWorld& world) { return std::make_unique<GiftCodeWorld>(world); }},
        // After the activities: its activities follow their login list.
        {"charge", [](GameWorld& world) { return std::make_unique<ChargeWorld>(world); }},
        {"equipment", [](GameWorld& world) { return std::make_unique<EquipmentWorld>(world); }},
        {"match", [](GameWorld& world) { return std::make_unique<MatchWorld>(world); }},
        {"scores", [](GameWorld& world) { return std::make_unique<ScoreWorld>(world); }},
        {"events", [](GameWorld& world) { return std::make_unique<EventWorld>(world); }},
        {"eventshop", [](GameWorld& world) { return std::make_unique<EventShopWorld>(world); }},
        // After the activities: the holiday event's listing follows their login list.
        {"holiday", [](GameWorld& world) { return std::make_unique<HolidayWorld>(world); }},
        {"invite", [](GameWorld& world) { return std::make_unique<InviteWorld>(world); }},
        {"questions", [](GameWorld& world) { return std::make_unique<QuestionWorld>(world); }},
        {"awardlists", [](GameWorld& world) { return std::make_unique<AwardListWorld>(world); }},
    };
    return entries;
}

// Names must match the table exactly, with no trimming or change of case: "bag,chat" gives two
// worlds, but "bag, chat" fails on " chat". The game world must outlive the modules, as a module
// may keep the reference it is built with, which WorldBossWorld does.
std::string installWorlds(GameWorld& world, const std::string& names) {
    // Collects the entries before anything is built, so that "bag,nosuch" returns the error
    // without having added the bag world.
    std::vector<const WorldEntry*> chosen;
    // Only the whole text "all" selects everything; in "all,bag" the word is looked up as a
    // world's name and refused.
    if (names == "all") {
        for (const WorldEntry& entry : worldEntries()) chosen.push_back(&entry);
    } else {
        std::stringstream list(names);
        std::string name;
        // Names are taken in the order given, not the table's, so a caller must write
        // "palace,friends" to have the palace installed first. An empty name between commas, as in
        // "bag,,chat", is refused as unknown, while a single comma at the end, as in "bag,",
        // yields no further name.
        while (std::getline(list, name, ',')) {
            const WorldEntry* found = nullptr;
            for (const WorldEntry& entry : worldEntries())
                if (entry.name == name) found = &entry;
            if (found == nullptr) {
                std::string known;
                // Each name brings its own leading space, so the message reads "(the worlds:
                // campaign bag chat", and so on through the table, and needs no space after the
                // colon.
                for (const WorldEntry& entry : worldEntries()) known += " " + entry.name;
                return "unknown world \"" + name + "\" (the worlds:" + known + ", or all)";
            }
            chosen.push_back(found);
        }
        // Reached with nothing chosen when the text is empty, since the loop then never runs.
        if (chosen.empty()) return "no world named";
    }
    for (const WorldEntry* entry : chosen) {
        // A world that the game world already finds under the entry's name is neither built nor
        // added again, which covers a second call and a name listed twice. The lookup uses the
        // table's name, so a module's own name has to agree with it, as "worldboss" does. The new
        // module's ownership passes to the game world.
        if (world.module(entry->name) == nullptr) world.addModule(entry->make(world));
    }
    // The empty text means success, also when every chosen world was there before.
    return {};
}

}  // namespace testserver
