// The dot rules' view of the live caches: the player state, the hero tables, the module unlock
// table and the current 3D scene.
#include <memory>

#include "app/player_data.h"
#include "assets/scenes/scene_manager.h"
#include "config/db_configs.pb.h"
#include "config/module_unlock_config.h"
#include "config/proto_manager.h"
#include "features/heroes/data/hero_config.h"
#include "features/heroes/data/hero_exp_config.h"
#include "ui/home/dot_sources.h"
#include "ui/home/home_least_forms.h"

namespace ui::home {

namespace {

class LiveDotSources final : public DotSources {
public:
    bool hasHeroTeam() const override { return player().heroTeam != nullptr; }
    // The equipment team is made from the same role base as the hero team.
    bool hasEquipTeam() const override { return player().heroTeam != nullptr; }
    int teamHeroCount() const override {
        return player().heroTeam ? player().heroTeam->GetHeroCount() : 0;
    }
    int packPosAtTeamIndex(int teamPos) const override {
        return player().heroTeam ? player().heroTeam->GetPackPos(teamPos) : -1;
    }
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
        auto table = config::ProtoManager::Instance().getProto<features::HeroConfig>();
        auto record = table ? table->getRecord(heroId) : nullptr;
        if (!record) return std::nullopt;
        return DotHeroRecord{record->nextheroid(), record->soulid(), record->soulnum(),
                             record->silver(), record->evolevel()};
    }
    std::optional<std::int64_t> heroLevelExp(int level) const override {
        auto table = config::ProtoManager::Instance().getProto<features::HeroExpConfig>();
        auto record = table ? table->getRecord(level) : nullptr;
        if (!record) return std::nullopt;
        return record->exp();
    }
    int playerLevel() const override { return player().level; }
    std::int64_t playerSilver() const override { return player().silver; }
    int soulCount(int soulId) const override { return soulNumBySoulId(soulId); }
    int unlockLevel(const std::string& key) const override {
        auto table = config::ProtoManager::Instance().getProto<config::ModuleUnlockConfig>();
        return table ? table->GetModuleUnlockLevel(key)
                     : config::ModuleUnlockConfig::DEFAULT_REQUIRE_LEVEL;
    }
    int itemCount(int itemId) const override {
        return bagItemCount() ? bagItemCount()(itemId) : 0;
    }
    std::string currentScene() const override { return assets::SceneManager::currentScene(); }

private:
    static app::PlayerData& player() { return app::PlayerData::Instance(); }
};

}  // namespace

std::shared_ptr<DotSources> makeLiveDotSources() {
    return std::make_shared<LiveDotSources>();
}

}  // namespace ui::home
