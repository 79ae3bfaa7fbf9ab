// The dot rules' view of the live caches: the player state, the hero tables, the module unlock
// table and the current 3D scene.
#include <memory>

#include "app/player_data.h"
#include "assets/scenes/scene_manager.h"
#include "config/db_configs.pb.h"
#include "config/module_unlock_config.h"
#include "config/other_config.h"
#include "config/proto_manager.h"
#include "app/hero_data/hero_config.h"
#include "engine/log.h"
#include "features/activities/active_battle_list_config.h"
#include "features/activities/active_data.h"
#include "features/activities/active_proto.h"
#include "features/events/holiday_data.h"
#include "features/events/lucky_cat.h"
#include "features/equipment/equip_config.h"
#include "features/equipment/equip_team.h"
#include "features/equipment/equip_upgrade_cost_config.h"
#include "features/growth/awake_recipe_config.h"
#include "features/growth/xinji_level_config.h"
#include "features/growth/xinji_data.h"
#include "features/growth/xinji_unlock_config.h"
#include "features/jewels/gem_config.h"
#include "features/jewels/token_config.h"
#include "features/jewels/token_define_config.h"
#include "features/jewels/token_refine_config.h"
#include "app/hero_data/hero_awake_config.h"
#include "app/hero_data/hero_exp_config.h"
#include "app/hero_data/soul_config.h"
#include "features/items/item_config.h"
#include "features/items/pack_data.h"
#include "features/home/dot_sources.h"
#include "features/home/home_least_forms.h"

namespace features::home {

namespace {

// isSoulItem accepts both this type and the pet soul type below, while isPetSoul accepts the pet
// type alone.
constexpr int kItemTypeSoul = 5;
constexpr int kItemTypePetSoul = 105;
// Selects the dumpling holiday data in setHolidayTimes and holidayFinished; any other activity id
// selects the snowman data there.
constexpr int kActiveMakeDumpling = 71;

// Holds no data of its own: each question is answered from the live singletons at the moment it is
// asked, so an answer can change between two calls. Results are copied into plain values, which
// keeps the rules independent of the caches' own objects. In the optional results, nullopt stands
// for a missing table, record or object, so a real zero stays distinguishable from "not known".
// Team lookups use -1 when there is no team.
class LiveDotSources final : public DotSources {
public:
    bool hasHeroTeam() const override { return player().heroTeam != nullptr; }
    // The equipment team is made from the same role base as the hero team.
    bool hasEquipTeam() const override { return player().heroTeam != nullptr; }
    int teamHeroCount() const override {
        // The team pointer may be null, and then the count is 0, the same answer as for a team
        // without heroes. hasHeroTeam() tells the two apart.
        return player().heroTeam ? player().heroTeam->GetHeroCount() : 0;
    }
    int packPosAtTeamIndex(int teamPos) const override {
        return player().heroTeam ? player().heroTeam->GetPackPos(teamPos) : -1;
    }
    // Takes a position in the hero package, not a team index; packPosAtTeamIndex() turns the one
    // into the other. A position without a hero gives nullopt.
    std::optional<DotHero> heroAtPack(int packPos) const override {
        const module_hero::PBHero* hero = player().getHeroPkgInfoAt(packPos);
        if (!hero) return std::nullopt;
        return DotHero{hero->base_info().hero_id(), hero->base_info().hero_level(),
                       hero->base_info().hero_exp()};
    }
    int heroPackageCount() const override {
        return static_cast<int>(player().heroPackage.size());
    }
    std::optional<DotHeroRecord> heroRecord(int heroId) const override {
        // The usual pattern for table lookups here: the table itself may be absent, so it is
        // tested before the record is asked for. An absent table and an unknown id both end as
        // nullopt.
        auto table = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
        auto record = table ? table->getRecord(heroId) : nullptr;
        if (!record) return std::nullopt;
        // The values are matched to the result by position, not by name. Most are plain numbers,
        // so two swapped getters would still compile and would silently change what the rules see.
        return DotHeroRecord{record->nextheroid(), record->soulid(), record->soulnum(),
                             record->silver(), record->evolevel(), record->seriesid(),
                             record->color(), record->atktype()};
    }
    std::optional<std::int64_t> heroLevelExp(int level) const override {
        auto table = config::ProtoManager::Instance().getProto<app::hero_data::HeroExpConfig>();
        auto record = table ? table->getRecord(level) : nullptr;
        // Without a row for the level the answer is nullopt rather than 0, so a missing row cannot
        // pass for a level that needs no experience.
        if (!record) return std::nullopt;
        return record->exp();
    }
    int playerLevel() const override { return player().level; }
    std::int64_t playerSilver() const override { return player().silver; }
    int soulCount(int soulId) const override { return app::PlayerData::Instance().getSoulNumBySoulId(soulId); }
    int unlockLevel(const std::string& key) const override {
        auto table = config::ProtoManager::Instance().getProto<config::ModuleUnlockConfig>();
        // Without the table the config's own default level is used, so the caller gets a level to
        // compare in either case. A key that the table lacks is left to GetModuleUnlockLevel.
        return table ? table->GetModuleUnlockLevel(key)
                     : config::ModuleUnlockConfig::DEFAULT_REQUIRE_LEVEL;
    }
    int itemCount(int itemId) const override {
        // bagItemCount() returns a callable that may be empty, so it is tested before the call.
        // Until one is installed, items count as 0.
        return bagItemCount() ? bagItemCount()(itemId) : 0;
    }
    std::string currentScene() const override { return assets::SceneManager::currentScene(); }
    std::optional<DotAwakening> heroAwakening(int packPos) const override {
        const module_hero::PBHero* hero = player().getHeroPkgInfoAt(packPos);
        // The presence test matters: reading an absent protobuf submessage yields a default
        // object, which would look like a hero at star 0 and level 0 instead of one without
        // awakening data.
        if (!hero || !hero->has_hero_waken()) return std::nullopt;
        const module_hero::PBClientHeroWakenInfo& w = hero->hero_waken();
        // The empty braces start the position list, which the loop below fills in message order.
        DotAwakening out{w.is_can_waken(), w.waken_star(), w.waken_level(), {}};
        // The wear flag arrives as a number and becomes a bool: 0 gives false, any other value
        // true.
        for (const module_hero::PBHeroWakenPos& pos : w.waken_pos_list().waken_pos())
            out.positions.push_back({pos.index(), pos.is_wear() != 0});
        return out;
    }
    std::optional<DotAwakeRecord> awakeRecord(int seriesId, int star, int level) const override {
        auto table = config::ProtoManager::Instance().getProto<app::hero_data::HeroAwakeConfig>();
        auto r = table ? table->getRecord(seriesId, star, level) : nullptr;
        if (!r) return std::nullopt;
        // The record stores its four equipment ids in separate columns; they become pairs numbered
        // 1 to 4. The numbers are written here, not read from the table, and a column holding 0 is
        // still passed on.
        return DotAwakeRecord{r->costsilver(), r->stuff1id(), r->stuff1num(), r->stuff2id(),
                              r->stuff2num(),
                              {{1, r->equipid1()}, {2, r->equipid2()}, {3, r->equipid3()},
                               {4, r->equipid4()}}};
    }
    std::optional<DotRecipe> awakeRecipe(int itemId) const override {
        auto table =
            config::ProtoManager::Instance().getProto<features::growth::AwakeRecipeConfig>();
        auto r = table ? table->getRecord(itemId) : nullptr;
        if (!r) return std::nullopt;
        // The four ingredient columns become (item id, amount) pairs in column order. They are not
        // filtered, so an unused column appears with whatever the table holds.
        return DotRecipe{r->needcombine() != 0,
                         {{r->equip1id(), r->equip1num()}, {r->equip2id(), r->equip2num()},
                          {r->equip3id(), r->equip3num()}, {r->equip4id(), r->equip4num()}}};
    }
    bool isSoulItem(int itemId) const override {
        auto r = features::items::itemRecordOf(itemId);
        // An item without a record answers false, the same as an item of another type.
        return r && (r->ItemType == kItemTypeSoul || r->ItemType == kItemTypePetSoul);
    }
    bool isPetSoul(int itemId) const override {
        auto r = features::items::itemRecordOf(itemId);
        return r && r->ItemType == kItemTypePetSoul;
    }
    std::vector<std::pair<int, int>> ownedHeroes() const override {
        // Each pair is (package position, hero id), in the order of the package container. The
        // same hero id appears more than once if several positions hold it.
        std::vector<std::pair<int, int>> heroes;
        for (const auto& [pos, hero] : player().heroPackage)
            heroes.emplace_back(pos, hero.base_info().hero_id());
        return heroes;
    }
    int openTeamSlots() const override { return player().UnlockArmCount(); }
    std::vector<int> bagItemGridIds() const override {
        std::vector<int> ids;
        // The pack object is used only once it exists; before that the bag counts as empty. The
        // other bag queries below make the same test first.
        if (!features::items::PackData::isInstance()) return ids;
        for (const features::items::GridPtr& grid :
             features::items::PackData::Instance().GetPropsByType(features::items::ItemType::Item,
                                                                  false)) {
            // One id is added per grid, not per distinct item: an item spread over two grids is
            // listed twice. Null grids are skipped.
            if (grid) ids.push_back(grid->props().props_info().props_id());
        }
        return ids;
    }
    std::optional<int> boxOpener(int itemId) const override {
        auto table = config::ProtoManager::Instance().getProto<config::OtherConfig>();
        auto r = table ? table->getOtherData(itemId) : nullptr;
        // Only rows of the Box type have an opener. A row of another type also has a related
        // value, but it is not returned, because it would be taken for the opener.
        if (!r || r->otherType != config::OtherConfig::OtherType::Box) return std::nullopt;
        return r->related;
    }
    // The activity registry as the activity list notices filled it.
    std::optional<DotActive> active(int activeId) const override {
        const features::activities::ActiveData::ActiveCell* cell =
            features::activities::ActiveData::Instance().getActive(activeId);
        if (!cell) return std::nullopt;
        // Two red point values are passed on separately: the one in the activity's open data and
        // the one the cell works out through getRedPoint(). The rules can tell them apart.
        return DotActive{cell->ActiveOpenData.open(), cell->ActiveOpenData.red_point(),
                         cell->getRedPoint(), cell->ActiveOpenData.start_time(),
                         cell->ActiveOpenData.end_time()};
    }
    std::vector<int> activeBattleIds() const override {
        std::vector<int> ids;
        for (const auto* cell : features::activities::ActiveData::Instance().getAllActiveBattle())
            ids.push_back(cell->ActiveId);
        return ids;
    }
    std::optional<DotBattleRecommend> activeBattleRecommend(int activeId) const override {
        auto table = config::ProtoManager::Instance()
                         .getProto<features::activities::ActiveBattleListConfig>();
        auto r = table ? table->getRecord(activeId) : nullptr;
        if (!r) return std::nullopt;
        // Takes the recommendation of the first battle alone, as a type together with its value.
        return DotBattleRecommend{r->battle1recommendtype(), r->battle1recommendvalue()};
    }
    int playerMaxPower() const override { return player().maxPower; }
    std::optional<int> luckyCatMaxTimes() const override {
        const features::events::LuckyCatInfo& info = features::events::LuckyCatInfo::Instance();
        // Until the lucky cat data is initialised the limit is unknown, which differs from a known
        // limit of 0.
        if (!info.IsInit) return std::nullopt;
        return info.maxLuckyTimes;
    }
    bool pvpOpen(int pvpType) const override {
        // getPvpOpenStatus needs a variable for the opening level. The level is not used here;
        // only the open or closed answer is returned.
        int openLevel = 0;
        return player().getPvpOpenStatus(pvpType, openLevel);
    }
    std::vector<std::pair<int, int>> soulStacks() const override {
        std::vector<std::pair<int, int>> stacks;
        // Gives one (soul id, amount) pair per grid and drops the package position. Amounts of the
        // same soul in different grids are not added together.
        for (const auto& [pos, grid] : player().soulPackage) {
            const module_props::PBPropsInfo& info = grid.props().props_info();
            stacks.emplace_back(info.props_id(), info.props_num());
        }
        return stacks;
    }
    std::optional<DotSoulRecord> soulRecord(int soulId) const override {
        auto table = config::ProtoManager::Instance().getProto<app::hero_data::SoulConfig>();
        auto r = table ? table->getRecord(soulId) : nullptr;
        if (!r) return std::nullopt;
        return DotSoulRecord{r->heroid(), r->combinecount()};
    }


    std::optional<DotGrid> bagGrid(int packPos) const override {
        if (!features::items::PackData::isInstance()) return std::nullopt;
        features::items::GridPtr grid = features::items::PackData::Instance().GetPropByPos(packPos);
        // An empty position gives nullopt, the same answer as when the pack object does not exist
        // yet.
        if (!grid) return std::nullopt;
        return toGrid(*grid);
    }
    std::vector<DotGrid> equipGridsForPos(int wearPos) const override {
        // With no pack object the result is an empty list, so callers can loop over it without a
        // separate test; tokenGridsForSlot() does the same.
        if (!features::items::PackData::isInstance()) return {};
        return toGrids(features::items::PackData::Instance().getEquippkgInfoByPos(wearPos));
    }
    std::vector<DotGrid> tokenGridsForSlot(int slot) const override {
        if (!features::items::PackData::isInstance()) return {};
        return toGrids(features::items::PackData::Instance().getTokenpkgInfoByPos(slot));
    }
    std::optional<std::vector<DotGrid>> bagGridsOfType(int itemType) const override {
        if (!features::items::PackData::isInstance()) return std::nullopt;
        features::items::GridList grids =
            features::items::PackData::Instance().GetPropsByType(itemType, false);
        // Here an empty result becomes nullopt, unlike the two queries above. The test is made
        // before conversion, and toGrids() drops null grids, so a returned list could still be
        // empty if it held nothing else.
        if (grids.empty()) return std::nullopt;
        return toGrids(grids);
    }
    int itemCountNotWorn(int itemId) const override {
        return features::items::PackData::isInstance()
                   ? features::items::PackData::Instance().GetPropNumById(itemId, false)
                   : 0;
    }
    // Goes from a team place and a wear position to the pack position of the piece;
    // equipTeamPosAtPackPos() goes the other way, from pack position to team place. The token pair
    // below is arranged alike.
    int equipPackPosAtTeamPos(int teamPos, int wearPos) const override {
        const features::equipment::EquipTeam* team = features::equipment::currentEquipTeam();
        // The equipment team is fetched anew on each call and may be null; -1 then stands for "no
        // position", so callers have to check for it before using the number as a pack position.
        return team ? team->getEquipPackPosAtTeamPos(teamPos, wearPos) : -1;
    }
    int equipTeamPosAtPackPos(int packPos) const override {
        const features::equipment::EquipTeam* team = features::equipment::currentEquipTeam();
        return team ? team->getEquipTeamPosAtPackPos(packPos) : -1;
    }
    int tokenPackPosAtTeamPos(int teamPos, int slot) const override {
        const features::equipment::EquipTeam* team = features::equipment::currentEquipTeam();
        return team ? team->getTokenPackPosAtTeamPos(teamPos, slot) : -1;
    }
    int tokenTeamPosAtPackPos(int packPos) const override {
        const features::equipment::EquipTeam* team = features::equipment::currentEquipTeam();
        return team ? team->getTokenTeamPosAtPackPos(packPos) : -1;
    }
    std::optional<std::vector<std::pair<int, int>>> tokenPosList(int teamPos) const override {
        const features::equipment::EquipTeam* team = features::equipment::currentEquipTeam();
        // A missing team and a team index without a list both leave this pointer null, and both
        // become nullopt. A list that exists but has no entries gives an empty vector instead.
        const module_hero::PBHeroPropsPosList* list =
            team ? team->getTokenPosAtTeamIndex(teamPos) : nullptr;
        if (!list) return std::nullopt;
        std::vector<std::pair<int, int>> entries;
        // Each pair is (props index, props position), in the order of the message.
        for (const module_hero::PBHeroPropsPos& e : list->props_list())
            entries.emplace_back(e.props_index(), e.props_pos());
        return entries;
    }
    int jewelPackPosAtTeamPos(int teamPos, int slot) const override {
        const features::equipment::EquipTeam* team = features::equipment::currentEquipTeam();
        return team ? team->getJewelPackPosAtTeamPos(teamPos, slot) : -1;
    }
    std::vector<int> jewelWearTypes(int teamPos) const override {
        const features::equipment::EquipTeam* team = features::equipment::currentEquipTeam();
        // Without a team the answer is an empty list, so the caller sees no wear types instead of
        // an error.
        return team ? team->getJewelWearTypes(teamPos) : std::vector<int>{};
    }
    std::optional<DotGrid> jewelGrid(int jewelPos) const override {
        const auto& jewels = player().jewelPackage;
        // Jewels are kept in a map of the player data rather than in the pack object, so this
        // works before the pack exists. find() is used because looking up a missing position must
        // not insert it.
        auto it = jewels.find(jewelPos);
        if (it == jewels.end()) return std::nullopt;
        return toGrid(it->second);
    }
    // A static call that needs no team object, so unlike the lookups above it has no null test.
    std::int64_t refineExp() const override { return features::equipment::EquipTeam::getExpJl(); }
    std::optional<DotEquipRecord> equipRecord(int itemId) const override {
        auto table = config::ProtoManager::Instance().getProto<features::equipment::EquipConfig>();
        auto r = table ? table->getRecord(itemId) : nullptr;
        if (!r) return std::nullopt;
        return DotEquipRecord{r->equipquality(), r->maxstars(), r->qualitylevel()};
    }
    int upgradeCostSilver(int wearPos, int level, int itemId) const override {
        auto table = config::ProtoManager::Instance()
                         .getProto<features::equipment::EquipUpgradeCostConfig>();
        auto r = table ? table->getRecord(wearPos, level) : nullptr;
        // This lookup answers a missing row, or a missing table, with 0 and a warning instead of
        // nullopt. The caller cannot tell that from a real cost of 0, so the log line is the only
        // trace. For position 2, level 30 and item 5001 it reads "equipment upgrade cost: no row
        // for position 2 level 30 (item 5001)". The item id serves the message only and plays no
        // part in the lookup.
        if (!r) {
            engine::Log::warningf("equipment upgrade cost: no row for position {} level {} (item {})",
                                  wearPos, level, itemId);
            return 0;
        }
        return r->costsilver();
    }
    int equipEvoStatus(int itemId) const override {
        return features::equipment::EquipConfigDataTool::GetEquipEvoStatus(itemId);
    }
    std::optional<DotTokenLevel> tokenLevel(int itemId, int level) const override {
        auto table = config::ProtoManager::Instance().getProto<features::jewels::TokenConfig>();
        auto r = table ? table->getRecord(itemId, level) : nullptr;
        if (!r) return std::nullopt;
        // The series ids are copied out of the record's repeated field by iterator range, so the
        // result does not depend on the table.
        return DotTokenLevel{r->upgradeexp(), {r->heroseriesids().begin(), r->heroseriesids().end()}};
    }
    std::optional<std::string> tokenRefineMaterials(int keepsakeId, int degree) const override {
        auto table =
            config::ProtoManager::Instance().getProto<features::jewels::TokenRefineConfig>();
        auto r = table ? table->getRecord(keepsakeId, degree) : nullptr;
        if (!r) return std::nullopt;
        // The materials are returned as the table's own text, unparsed; splitting them is left to
        // the caller.
        return r->materials();
    }
    std::optional<int> tokenPropertyType(int itemId) const override {
        auto table =
            config::ProtoManager::Instance().getProto<features::jewels::TokenDefineConfig>();
        auto r = table ? table->getRecord(itemId) : nullptr;
        if (!r) return std::nullopt;
        return r->tokenpropertytype();
    }
    std::optional<int> itemColor(int itemId) const override {
        auto r = features::items::itemRecordOf(itemId);
        if (!r) return std::nullopt;
        return r->ItemColor;
    }
    std::optional<DotGem> gemRecord(int itemId) const override {
        auto table = config::ProtoManager::Instance().getProto<features::jewels::GemConfig>();
        auto r = table ? table->getRecord(itemId) : nullptr;
        if (!r) return std::nullopt;
        // The next gem id is passed on as the table has it, with no check that a record for that
        // gem exists.
        return DotGem{r->gemtype(), r->level(), r->nextgemid()};
    }
    std::vector<DotXinji> heroXinjis(int packPos) const override {
        std::vector<DotXinji> schemes;
        // A position without a hero gives an empty list. No presence test is needed for the xinji
        // message, in contrast to heroAwakening(): an absent one reads as a default object with no
        // entries, so the loop simply does not run.
        if (const module_hero::PBHero* hero = player().getHeroPkgInfoAt(packPos))
            for (const module_xinji::PBClientXinji& x : hero->xinji().xinji())
                schemes.push_back({x.xinji_id(), x.xinji_lvl()});
        return schemes;
    }
    int xinjiUnlockLevel(int slot) const override {
        return features::growth::xinji::unlockLevel(slot);
    }
    std::optional<int> xinjiLevelExp(int xinjiId, int level) const override {
        auto table =
            config::ProtoManager::Instance().getProto<features::growth::XinjiLevelConfig>();
        auto r = table ? table->getXinjiLevelConfig(xinjiId, level) : nullptr;
        if (!r) return std::nullopt;
        return r->XinjiExp;
    }
    std::int64_t playerXinjiExp() const override { return player().xinjiExp; }
    // The one operation here that changes state, and so not const. It writes into the shared
    // holiday data objects that holidayFinished() consults.
    void setHolidayTimes(int activeId, int startTime, int endTime) override {
        // Activity 71 picks the dumpling data and every other id the snowman data, so a third
        // holiday would need its own branch both here and in holidayFinished(). The reference is
        // essential: a copy would lose the two times.
        features::events::HolidayActiveData& d = activeId == kActiveMakeDumpling
                                                     ? features::events::dumplingActiveData()
                                                     : features::events::snowManActiveData();
        d.StartTime = startTime;
        d.EndTime = endTime;
    }
    bool holidayLayoutOpen() const override {
        return activities::active::proto::ActiveConfigs::HasOpenActiveConfig();
    }
    bool holidayPropInBag() const override {
        // The answer is the activity configs' own red dot calculation, not a count made from the
        // bag here.
        return activities::active::proto::ActiveConfigs::CalActiveRedDot();
    }
    bool holidayFinished(int activeId) const override {
        // Uses the same choice by id as setHolidayTimes(), so both work on the same object for a
        // given activity.
        return activeId == kActiveMakeDumpling ? features::events::dumplingActiveData().IsFinish()
                                               : features::events::snowManActiveData().IsFinish();
    }

private:
    static app::PlayerData& player() { return app::PlayerData::Instance(); }
    // Flattens a nested grid message into plain values. Absent submessages read as defaults, so a
    // grid without equipment data gives 0 for both refine degrees and needs no presence test.
    static DotGrid toGrid(const module_props::PBPropsGrid2& grid) {
        const module_props::PBPropsInfo& info = grid.props().props_info();
        const module_props::PBEquipObj2& equip = grid.props().props_extend().equip();
        // The id taken here is props_info_id, a different field from the props_id that
        // bagItemGridIds() and soulStacks() read.
        return DotGrid{grid.pos(), info.props_info_id(), info.props_num(), info.props_param1(),
                       info.props_param2(), equip.refine_degree(), equip.max_refine_degree()};
    }
    static std::vector<DotGrid> toGrids(const features::items::GridList& grids) {
        std::vector<DotGrid> out;
        // Null grids are dropped and the order of the rest is kept, so an index in the result need
        // not match the index in the source list.
        for (const features::items::GridPtr& grid : grids)
            if (grid) out.push_back(toGrid(*grid));
        return out;
    }
};

}  // namespace

// The class is private to this file, so this is the way to obtain one. Each call makes a new
// object, but since it has no state, any two give the same answers.
std::shared_ptr<DotSources> makeLiveDotSources() {
    return std::make_shared<LiveDotSources>();
}

}  // namespace features::home
