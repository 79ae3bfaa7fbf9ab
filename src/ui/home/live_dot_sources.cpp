// The dot rules' view of the live caches: the player state, the hero tables, the module unlock
// table and the current 3D scene.
#include <memory>

#include "app/player_data.h"
#include "assets/scenes/scene_manager.h"
#include "config/db_configs.pb.h"
#include "config/module_unlock_config.h"
#include "config/other_config.h"
#include "config/proto_manager.h"
#include "features/heroes/data/hero_config.h"
#include "features/growth/awake_recipe_config.h"
#include "features/heroes/data/hero_awake_config.h"
#include "features/heroes/data/hero_exp_config.h"
#include "features/heroes/data/soul_config.h"
#include "features/items/item_config.h"
#include "features/items/pack_data.h"
#include "ui/home/dot_sources.h"
#include "ui/home/home_least_forms.h"

namespace ui::home {

namespace {

constexpr int kItemTypeSoul = 5;
constexpr int kItemTypePetSoul = 105;

// Holds no data of its own: each query reads the singletons afresh, so two calls in one rule can
// see different values if the state changes between them. A missing table or record becomes
// nullopt or a plain fallback value, which spares the rules any knowledge of how the tables are
// loaded.
class LiveDotSources final : public DotSources {
public:
    bool hasHeroTeam() const override { return player().heroTeam != nullptr; }
    // The equipment team is made from the same role base as the hero team.
    bool hasEquipTeam() const override { return player().heroTeam != nullptr; }
    int teamHeroCount() const override {
        return player().heroTeam ? player().heroTeam->GetHeroCount() : 0;
    }
    // Without a team the answer is -1, the same as for an index with no hero, so the caller has
    // one value to test before it asks heroAtPack.
    int packPosAtTeamIndex(int teamPos) const override {
        return player().heroTeam ? player().heroTeam->GetPackPos(teamPos) : -1;
    }
    std::optional<DotHero> heroAtPack(int packPos) const override {
        const module_hero::PBHero* hero = player().getHeroPkgInfoAt(packPos);
        if (!hero) return std::nullopt;
        // The fields are copied out, so the result does not depend on the pack entry staying in
        // place. They are matched by position: id and level are both ints, and swapping them would
        // go unnoticed.
        return DotHero{hero->base_info().hero_id(), hero->base_info().hero_level(),
                       hero->base_info().hero_exp()};
    }
    int heroPackageCount() const override {
        return static_cast<int>(player().heroPackage.size());
    }
    std::optional<DotHeroRecord> heroRecord(int heroId) const override {
        auto table = config::ProtoManager::Instance().getProto<features::HeroConfig>();
        auto record = table ? table->getRecord(heroId) : nullptr;
        if (!record) return std::nullopt;
        return DotHeroRecord{record->nextheroid(), record->soulid(), record->soulnum(),
                             record->silver(), record->evolevel(), record->seriesid(),
                             record->color()};
    }
    // A level without a record gives nullopt and not 0, because 0 would read as a level that
    // begins with no experience.
    std::optional<std::int64_t> heroLevelExp(int level) const override {
        auto table = config::ProtoManager::Instance().getProto<features::HeroExpConfig>();
        auto record = table ? table->getRecord(level) : nullptr;
        if (!record) return std::nullopt;
        return record->exp();
    }
    int playerLevel() const override { return player().level; }
    std::int64_t playerSilver() const override { return player().silver; }
    int soulCount(int soulId) const override { return app::PlayerData::Instance().getSoulNumBySoulId(soulId); }
    // Without the table every key gets the default required level, so a module is not taken as
    // open merely because its configuration is absent.
    int unlockLevel(const std::string& key) const override {
        auto table = config::ProtoManager::Instance().getProto<config::ModuleUnlockConfig>();
        return table ? table->GetModuleUnlockLevel(key)
                     : config::ModuleUnlockConfig::DEFAULT_REQUIRE_LEVEL;
    }
    int itemCount(int itemId) const override {
        // The slot is tested before the call because calling an empty std::function throws; an
        // empty slot counts as owning nothing.
        return bagItemCount() ? bagItemCount()(itemId) : 0;
    }
    std::string currentScene() const override { return assets::SceneManager::currentScene(); }
    std::optional<DotAwakening> heroAwakening(int packPos) const override {
        const module_hero::PBHero* hero = player().getHeroPkgInfoAt(packPos);
        // The presence check matters: an unset protobuf submessage reads as default values, which
        // would look like a real awakening at star 0, level 0.
        if (!hero || !hero->has_hero_waken()) return std::nullopt;
        const module_hero::PBClientHeroWakenInfo& w = hero->hero_waken();
        // The positions start empty and are filled by the loop below, which turns the numeric wear
        // flag into a bool.
        DotAwakening out{w.is_can_waken(), w.waken_star(), w.waken_level(), {}};
        for (const module_hero::PBHeroWakenPos& pos : w.waken_pos_list().waken_pos())
            out.positions.push_back({pos.index(), pos.is_wear() != 0});
        return out;
    }
    std::optional<DotAwakeRecord> awakeRecord(int seriesId, int star, int level) const override {
        auto table = config::ProtoManager::Instance().getProto<features::HeroAwakeConfig>();
        auto r = table ? table->getRecord(seriesId, star, level) : nullptr;
        if (!r) return std::nullopt;
        // The four separate equip columns become pairs of a position counted from 1 and an item
        // id, so equipid3 is passed on as {3, equipid3}.
        return DotAwakeRecord{r->costsilver(), r->stuff1id(), r->stuff1num(), r->stuff2id(),
                              r->stuff2num(),
                              {{1, r->equipid1()}, {2, r->equipid2()}, {3, r->equipid3()},
                               {4, r->equipid4()}}};
    }
    std::optional<DotRecipe> awakeRecipe(int itemId) const override {
        auto table = config::ProtoManager::Instance().getProto<features::AwakeRecipeConfig>();
        auto r = table ? table->getRecord(itemId) : nullptr;
        if (!r) return std::nullopt;
        // All four ingredient slots are passed on as the record has them. An id or count of 0 is
        // not filtered here, so the rule that walks the recipe has to deal with it.
        return DotRecipe{r->needcombine() != 0,
                         {{r->equip1id(), r->equip1num()}, {r->equip2id(), r->equip2num()},
                          {r->equip3id(), r->equip3num()}, {r->equip4id(), r->equip4num()}}};
    }
    bool isSoulItem(int itemId) const override {
        auto table = config::ProtoManager::Instance().getProto<features::ItemConfig>();
        auto r = table ? table->getItemConfigData(itemId) : nullptr;
        // Accepts both soul types, while isPetSoul accepts only the second: an item of type 105
        // satisfies both queries, one of type 5 only this one. An item without a record satisfies
        // neither.
        return r && (r->ItemType == kItemTypeSoul || r->ItemType == kItemTypePetSoul);
    }
    bool isPetSoul(int itemId) const override {
        auto table = config::ProtoManager::Instance().getProto<features::ItemConfig>();
        auto r = table ? table->getItemConfigData(itemId) : nullptr;
        return r && r->ItemType == kItemTypePetSoul;
    }
    // Pairs of pack position and hero id. The same hero id appears once for each position that
    // holds it.
    std::vector<std::pair<int, int>> ownedHeroes() const override {
        std::vector<std::pair<int, int>> heroes;
        for (const auto& [pos, hero] : player().heroPackage)
            heroes.emplace_back(pos, hero.base_info().hero_id());
        return heroes;
    }
    int openTeamSlots() const override { return player().UnlockArmCount(); }
    std::vector<int> bagItemGridIds() const override {
        std::vector<int> ids;
        // Pack data that does not exist yet counts as an empty bag, and Instance() is not called
        // in that case.
        if (!features::PackData::isInstance()) return ids;
        for (const features::GridPtr& grid :
             features::PackData::Instance().GetPropsByType(features::ItemType::Item, false)) {
            // Adds one id per grid, so an item spread over two grids is listed twice. That does no
            // harm in calcBagDotStatus, which stops at the first box that can be opened.
            if (grid) ids.push_back(grid->props().props_info().props_id());
        }
        return ids;
    }
    std::optional<int> boxOpener(int itemId) const override {
        auto table = config::ProtoManager::Instance().getProto<config::OtherConfig>();
        auto r = table ? table->getOtherData(itemId) : nullptr;
        // Only records of the Box type have an opener; for other types nullopt keeps `related`
        // from being taken for one. If a box's `related` is 7, the bag dot lights once
        // itemCount(7) reaches 1.
        if (!r || r->otherType != config::OtherConfig::OtherType::Box) return std::nullopt;
        return r->related;
    }
    // The activity registry is not kept yet: no activity is known, so every activity dot is
    // off; the activities feature replaces these answers with its registry's.
    std::optional<DotActive> active(int) const override { return std::nullopt; }
    std::vector<int> activeBattleIds() const override { return {}; }
    std::optional<DotBattleRecommend> activeBattleRecommend(int) const override {
        return std::nullopt;
    }
    int playerMaxPower() const override { return player().maxPower; }
    std::optional<int> luckyCatMaxTimes() const override { return std::nullopt; }
    bool pvpOpen(int pvpType) const override {
        // The call needs a variable to write the opening level to; the value is dropped because
        // the dot rules ask only whether the mode is open.
        int openLevel = 0;
        return player().getPvpOpenStatus(pvpType, openLevel);
    }
    // Pairs of soul id and amount, one per stack. Nothing is summed here, so stacks of 30 and 20
    // of one soul come out as two entries and not as 50.
    std::vector<std::pair<int, int>> soulStacks() const override {
        std::vector<std::pair<int, int>> stacks;
        for (const auto& [pos, grid] : player().soulPackage) {
            const module_props::PBPropsInfo& info = grid.props().props_info();
            stacks.emplace_back(info.props_id(), info.props_num());
        }
        return stacks;
    }
    std::optional<DotSoulRecord> soulRecord(int soulId) const override {
        auto table = config::ProtoManager::Instance().getProto<features::SoulConfig>();
        auto r = table ? table->getRecord(soulId) : nullptr;
        if (!r) return std::nullopt;
        return DotSoulRecord{r->heroid(), r->combinecount()};
    }

private:
    // Looked up on every call and not kept as a member, because the player state is dropped at
    // logout and a stored reference would outlive it.
    static app::PlayerData& player() { return app::PlayerData::Instance(); }
};

}  // namespace

// The class is local to this source file, so this is the way to obtain one. Each call makes a new
// object, and as none carries state they are interchangeable.
std::shared_ptr<DotSources> makeLiveDotSources() {
    return std::make_shared<LiveDotSources>();
}

}  // namespace ui::home
