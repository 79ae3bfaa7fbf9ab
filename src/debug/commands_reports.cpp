// Commands that print configuration to the diagnostic log, and the commands kept without effect
// (each still owns its key, so its line never reaches the server). Every table is read through
// its loader, which keeps what it read for the game's own lookups.
#include <fmt/format.h>

#include <set>
#include <sstream>

#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_res_config.h"
#include "config/config_file.h"
#include "config/db_configs.pb.h"
#include "config/other_config.h"
#include "config/properity_config.h"
#include "config/proto_manager.h"
#include "config/table_loader.h"
#include "debug/command_helpers.h"
#include "engine/filesystem.h"
#include "engine/log.h"
#include "features/equipment/equip_config_data_tool.h"
#include "features/guide/story_config.h"
#include "features/guide/talk_node_config.h"
#include "features/items/item_config.h"
#include "features/items/item_type.h"

namespace debug::commands {

namespace {

// Fetches the loader of T and turns a null one into a CommandError, so callers can dereference the
// result without a check of their own. The text in what appears only in that message: "hero" gives
// "no hero table".
template <typename T>
std::shared_ptr<T> table(const char* what) {
    auto loader = config::ProtoManager::Instance().getProto<T>();
    if (!loader) throw CommandError(std::string("no ") + what + " table");
    return loader;
}

// The comma-separated whole numbers of p; fewer than `count` fails the command.
std::vector<int32_t> commaInts(const std::string& p, std::size_t count) {
    std::vector<int32_t> values;
    // Splits at commas only. An empty p yields no parts and so fails every count above zero; a
    // trailing comma adds no part, so "4,7," gives the two values 4 and 7; an empty part in the
    // middle, as in "4,,7", is handed to parseInt like the others.
    std::stringstream in(p);
    std::string part;
    while (std::getline(in, part, ',')) values.push_back(DebugCommands::parseInt(part));
    // Only too few numbers fail. With count 3, "1,2,3,4" returns four values and the callers read
    // the first three. The check runs after the whole text is parsed, so a part that parseInt
    // rejects is reported before a short count.
    if (values.size() < count) throw CommandError(fmt::format("\"{}\" needs {} comma-separated numbers", p, count));
    return values;
}

// Writes one line per pair, in the order of the list; an empty list leaves no trace in the log.
void logPairs(const std::vector<features::base::AttrPair>& pairs) {
    for (const features::base::AttrPair& pair : pairs)
        engine::Log::error(fmt::format("{}, {}", pair.type, pair.value));
}

}  // namespace

// Checks that every talk node's hero pictures have a hero resource record and that every
// background picture is a packaged file.
void checkTalkConfig() {
    // The story table is fetched without table() because a missing or empty story list is logged
    // here as a result of the check and ends it early, while the two loaders fetched below fail
    // the command.
    auto stories = config::ProtoManager::Instance().getProto<features::guide::StoryConfig>();
    if (!stories || stories->getAllStoryData().empty()) {
        engine::Log::error(" the story_config list is null");
        return;
    }
    auto nodes = table<features::guide::TalkNodeConfig>("talk node");
    auto heroRes = table<app::hero_data::HeroResConfig>("hero resource");
    // Shared by all stories, so a background used by many nodes is looked up on disk once per run.
    std::set<std::string> backgrounds;
    for (const auto& story : stories->getAllStoryData()) {
        for (const auto& node : nodes->GetTalkNodes(story->nodes)) {
            // A resource id of 0 counts as no picture and is never reported; any other id needs a
            // record.
            const auto missing = [&](int32_t resId) { return resId != 0 && !heroRes->getRecord(resId); };
            if (missing(node->resid1()))
                engine::Log::error(fmt::format("Please check talk_node_config resID1 : {}  talkId :{} talkNodeId : {}",
                                               node->resid1(), story->talkId, node->talknodeid()));
            if (missing(node->resid2()))
                engine::Log::error(fmt::format("Please check talk_node_config resID2 : {}  talkId :{} talkNodeId : {}",
                                               node->resid2(), story->talkId, node->talknodeid()));
            const std::string& background = node->talkbgres();
            // insert reports false in second for a path already seen. The continue therefore has
            // to stay below the two picture checks, or nodes that reuse a background would skip
            // them. A missing file is logged with the first node that names it, not with later
            // ones.
            if (!backgrounds.insert(background).second) continue;
            if (!engine::FileSystem::exists(engine::FileSystem::contentFolder() / background))
                engine::Log::error(fmt::format("please check talk_node_config talkbgres : {}  talkid :{} talknodeid : {}",
                                               background, story->talkId, node->talknodeid()));
        }
    }
    // Written whether or not anything was reported, so it marks the end of the run and not a good
    // result. The early return above leaves it out.
    engine::Log::error(" check complete ");
}

// Adds this group's rows to out, behind those already there. A row holds the key, its number of
// arguments and the handler; handlers index a by that number without checking its size themselves,
// so the two must change together.
void appendReportCommands(std::vector<Command>& out) {
    const std::vector<Command> rows = {
        {"series_heros", 1,
         [](const Args& a) {
             const int32_t series = DebugCommands::parseInt(a[0]);
             auto heroes =
                 table<app::hero_data::HeroConfig>("hero")->getHerosDataBySeriesId(series);
             // A series without a hero list ends quietly, with no output and no error.
             if (!heroes) return;
             for (const auto& hero : *heroes)
                 engine::Log::error(fmt::format("{}, {}, {}", hero->heroName, hero->evolution, hero->talentId));
         }},
        plain("icon_preload_config", 0,
              [] {
                  auto rows = config::readWholeTable<db_configs::DBIconPath>(config::ConfigFile::icon_preload_config, false);
                  // A null result means that the read failed and fails the command; an empty table
                  // passes and prints nothing. Single null rows are skipped in the loop.
                  if (!rows) throw CommandError("the icon preload table cannot be read");
                  for (const auto& row : *rows)
                      if (row) engine::Log::error(row->iconres());
              }),
        {"equip_a", 1,
         [](const Args& a) {
             // The three numbers come as one argument joined by commas, which is why the row asks
             // for 1 argument, and they are passed on in the order typed.
             const std::vector<int32_t> v = commaInts(a[0], 3);
             logPairs(features::equipment::EquipConfigDataTool::GetAllAttrList(v[0], v[1], v[2]));
         }},
        {"equip_refine", 1,
         [](const Args& a) {
             const std::vector<int32_t> v = commaInts(a[0], 2);
             logPairs(features::equipment::EquipConfigDataTool::GetRefineAttrList(v[0], v[1]));
         }},
        {"properity", 1,
         [](const Args& a) {
             // A standard exception thrown while parsing, fetching the table or reading the record
             // ends here as a warning that quotes the argument, so it does not leave the handler.
             // An id without a record throws nothing and prints nothing.
             try {
                 auto record = table<config::ProperityConfig>("property")->getProperity(DebugCommands::parseInt(a[0]));
                 if (record)
                     engine::Log::info(fmt::format("ProperityId:{}, ProperityName : {}", record->properityId,
                                                   record->properityName));
             } catch (const std::exception&) {
                 engine::Log::warning("statement error : " + a[0]);
             }
         }},
        {"gettype", 1,
         [](const Args& a) {
             const int32_t id = DebugCommands::parseInt(a[0]);
             auto item = table<features::items::ItemConfig>("item")->getItemConfigData(id);
             auto other = table<config::OtherConfig>("other")->getOtherData(id);
             // The same id is looked up in two tables: the name comes from the item record, the
             // type from the other record. Both are needed for the line, so one missing record is
             // enough to fail.
             if (!item || !other) throw CommandError(fmt::format("no item or other record {}", id));
             engine::Log::info("Name : " + item->ItemName +
                               "---Type : " + features::items::otherTypeName(other->otherType));
         }},
        plain("testtalk", 0, checkTalkConfig),
        // Accepted and without effect.
        plain("fight", 0, [] {}),
        plain("testfight", 0, [] {}),
        plain("testskill", 1, [] {}),
        plain("hdt", 1, [] {}),
        plain("glyph", 0, [] {}),
        plain("guide", 1, [] {}),
        plain("guidetrigger", 2, [] {}),
        plain("stopguide", 1, [] {}),
        plain("equipdetail", 1, [] {}),
    };
    out.insert(out.end(), rows.begin(), rows.end());
}

}  // namespace debug::commands
