/*
 * Keeps the list of loader names in creation order and a map from name to factory. Modules first
 * fill the map through provide; createAll then walks the list, not the map, so the order in which
 * modules register does not matter. A name left without a factory ends the load with a message
 * instead of being skipped.
 */
#include "config/config_loaders.h"

#include <algorithm>
#include <exception>

#include "engine/log.h"

namespace config {

namespace {

// Position in this array is creation order: a loader whose constructor reads another loader's data
// must stand after it. The names must match the class names without namespace, since provide
// compares them exactly.
constexpr std::string_view kStandardOrder[] = {
    "GameConfig",
    "ItemConfig",
    "BackgroundTexConfig",
    "NPCHeroConfig",
    "GovernmentClassConfig",
    "ActiveBattleConfig",
    "ActiveCodeErrorConfig",
    "ActionConfig",
    "ErrorConfig",
    "SkillConfig",
    "SkillDescConfig",
    "ExpItemConfig",
    "FragmentConfig",
    "FairAwardConfigs",
    "NPCConfig",
    "SoulConfig",
    "TitleConfig",
    "EquipComposeConfig",
    "ActiveDisplayConfig",
    "ActiveWhereGoConfig",
    "TitleTabConfig",
    "GuildBossAwardConfig",
    "GuildBossConfig",
    "StageConfig",
    "HeroSeriesConfig",
    "HeroTalentConfig",
    "HeroResConfig",
    "HeroJoinSeriesConfig",
    "BattleConfig",
    "HeroOrientationConfig",
    "ChatFaceConfig",
    "EquipConfig",
    "EquipJoinConfig",
    "EquipEvoConfig",
    "HeroExpConfig",
    "TaskConfig",
    "MaterialConfig",
    "OtherConfig",
    "ShopSortConfig",
    "BuffConfig",
    "GuideTalkNodeConfig",
    "AwardConfig",
    "BroadcastConfig",
    "QingAnGiftConfig",
    "VIPRoleConfig",
    "QinganSpecialConfig",
    "LoadingTipConfig",
    "BattleSceneConfig",
    "PalaceGoldStorageConfig",
    "ConcubineEventConfig",
    "ConcubineConfig",
    "GuildConfig",
    "GuildLogConfig",
    "HeroConfig",
    "HeroJoinConfig",
    "EquipUpgradeCostConfig",
    "EquipGrowConfig",
    "GuideActionConfig",
    "TalkNodeConfig",
    "StoryConfig",
    "GuideConfig",
    "GuideLinkPanelConfig",
    "EffectConfig",
    "ProperityConfig",
    "BattleBezierConfig",
    "EquipResonateConfig",
    "TokenConfig",
    "XinjiLevelConfig",
    "XinjiSkillConfig",
    "XinjiUnlockConfig",
    "GemConfig",
    "JewelTransformConfig",
    "JewelResonateConfig",
    "ActiveBattleListConfig",
    "ModuleUnlockConfig",
    "PalaceNewConfig",
    "ItemDropConfig",
    "DropInfoConfig",
    "LevelUpUnlockConfig",
    "StageBoxConfig",
    "PvpConfig",
    "GoodsConfig",
    "TokenDefineConfig",
    "PackTabConfig",
    "QltAwardDescriptionConfig",
    "ActiveCoolpltaformBattleConfig",
    "ActiveChallengeAwardDescriptionConfig",
    "QinquConfig",
    "QinquNodeConfig",
    "QinquPoemConfig",
    "ComicTriggerConfig",
    "ComicTplConfig",
    "ComicCellConfig",
    "ComicNodeConfig",
    "DubConfig",
    "UIEffectConfig",
    "AudioConfig",
    "TaskDayConfig",
    "HyperLinkConfig",
    "PetConfig",
    "PetExpConfig",
    "VipBuyConfig",
    "VipPrivilegeConfig",
    "FightSkipConfig",
    "FightAudioConfig",
    "EffectFixConfig",
    "ChargeLogoConfig",
    "KitchenNotificationConfig",
    "NaughtyConfig",
    "AwardConsumeActiveConfig",
    "ShareConfig",
    "StoryReiviewConfig",
    "HeroFaceConfig",
    "WorldBossBattleConfig",
    "FriendInviteAwardConfig",
    "HeroAwakeConfig",
    "AwakeRecipeConfig",
    "AwakePropetyDesConfig",
    "TowerChapterConfig",
    "TowerStageConfig",
    "FashionConfig",
    "FashionSuitConfig",
    "TokenRefineConfig",
    "DefineJoinConsume",
    "XiLianPrefixConfig",
};

// Stops the build when a name is added or dropped without changing the count here; it does not
// notice a misspelt or moved name.
static_assert(std::size(kStandardOrder) == 125);

}  // namespace

std::span<const std::string_view> ConfigLoaders::standardOrder() {
    return kStandardOrder;
}

// The instance works on its own copy, so setOrder changes what is created while standardOrder
// keeps returning the full list.
ConfigLoaders::ConfigLoaders() : m_order(std::begin(kStandardOrder), std::end(kStandardOrder)) {}

// Cuts after the last "::": in "battle::ActionConfig" it is found at 6, so the name starts at 8
// and gives "ActionConfig". A name without "::" comes back whole. The result is a view into the
// argument and must not outlive its text.
std::string_view ConfigLoaders::unqualifiedName(std::string_view name) {
    const size_t colon = name.rfind("::");
    return colon == std::string_view::npos ? name : name.substr(colon + 2);
}

bool ConfigLoaders::provide(std::string_view name, Factory factory) {
    // The check uses the current order, so a test with fakes has to call setOrder before it
    // provides them.
    if (std::find(m_order.begin(), m_order.end(), name) == m_order.end()) {
        engine::Log::errorf("config loader {} is not in the loader order; not provided", name);
        return false;
    }
    m_factories[std::string(name)] = std::move(factory);
    return true;
}

bool ConfigLoaders::isProvided(std::string_view name) const {
    return m_factories.count(std::string(name)) != 0;
}

// The factories stay in place, so the call can be repeated with another registry. On failure the
// loaders created before the failing one remain registered in `registry`, and `failure` is written
// only in that case.
bool ConfigLoaders::createAll(ProtoManager& registry, std::string& failure) const {
    for (size_t i = 0; i < m_order.size(); ++i) {
        const std::string& name = m_order[i];
        auto it = m_factories.find(name);
        if (it == m_factories.end()) {
            failure = "no config loader provided for " + name;
            return false;
        }
        // Loader constructors read their tables and may throw, for instance ConfigError; catching
        // here turns that into a false result with the loader's name attached.
        try {
            it->second(registry);
        } catch (const std::exception& e) {
            // The position is counted from 1, so an error in FragmentConfig, at index 12 of the
            // standard order, reads "config loader FragmentConfig (13 of 125) failed: " and then
            // the exception's text.
            failure = "config loader " + name + " (" + std::to_string(i + 1) + " of " +
                      std::to_string(m_order.size()) + ") failed: " + e.what();
            return false;
        } catch (...) {
            // Something not derived from std::exception carries no text to pass on, so only the
            // name is given.
            failure = "config loader " + name + " failed";
            return false;
        }
    }
    return true;
}

// Factories already provided are kept; those whose names are not in the new order are simply not
// run.
void ConfigLoaders::setOrder(std::vector<std::string> order) {
    m_order = std::move(order);
}

}  // namespace config
