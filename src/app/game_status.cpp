/*
 * Holds process-wide switches and thresholds: the shielding flag, the module states merged from
 * notify messages, and one stored ProgramConfig. ProgramConfig::parse builds a new object from
 * JSON text without touching shared state; setProgramConfig is what makes settings visible through
 * programConfig().
 */
#include "app/game_status.h"
#include "app/hero_data/layer_services.h"

#include <nlohmann/json.hpp>

namespace app {

bool GameStatus::IsAppStoreShielding = false;

void GameStatus::PBMsgModuleStatusNotify(
    const std::shared_ptr<const module_core::PBMsgModuleStatusNotify>& notify) {
    if (!notify) return;
    // Merges into the map: a module that the message does not mention keeps its earlier state.
    for (const module_core::PBModuleStatus& status : notify->module_status()) {
        m_Dict[status.module_type()] = status;
    }
}

namespace {

// Takes an integer field when present; anything but an integer is an error.
bool readInt(const nlohmann::json& object, const char* key, int& field, std::string& error) {
    auto it = object.find(key);
    // An absent key is a success that leaves the field alone, which is how the defaults survive.
    if (it == object.end()) return true;
    // The JSON library holds 25.0 as a float, so it is refused just like a string or null.
    if (!it->is_number_integer()) {
        error = std::string("\"") + key + "\" is not an integer";
        return false;
    }
    field = it->get<int>();
    return true;
}

}  // namespace

std::optional<ProgramConfig> ProgramConfig::parse(const std::string& text, std::string& error) {
    // The last argument turns parse exceptions off; malformed text comes back as a discarded value
    // instead.
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    ProgramConfig config;
    // The chain stops at the first failure, so the error names that key. The text
    // {"RoleFaceChangeLevel": 30} gives 30 there and leaves HeroRebirthRequireLevel at 5.
    bool ok = readInt(root, "HeroRebirthRequireLevel", config.HeroRebirthRequireLevel, error) &&
              readInt(root, "HeroRebirthRequireEvo", config.HeroRebirthRequireEvo, error) &&
              readInt(root, "RoleFaceChangeLevel", config.RoleFaceChangeLevel, error) &&
              readInt(root, "HeroAwakenMaxStar", config.HeroAwakenMaxStar, error) &&
              readInt(root, "ShopSoulBoxVipLevel", config.ShopSoulBoxVipLevel, error) &&
              readInt(root, "DefineJoinMasterCardApt", config.DefineJoinMasterCardApt, error) &&
              readInt(root, "DefineJoinSoulCardApt", config.DefineJoinSoulCardApt, error) &&
              readInt(root, "JewelResonateEffectLevel", config.JewelResonateEffectLevel, error);
    // Values read before the failure vanish with the local object, so no caller sees half-read
    // settings.
    if (!ok) return std::nullopt;
    if (auto advice = root.find("AdvCheckerParam"); advice != root.end()) {
        if (!advice->is_object()) {
            error = "\"AdvCheckerParam\" is not an object";
            return std::nullopt;
        }
        AdviceCheckerParam& param = config.AdvCheckerParam;
        if (!readInt(*advice, "AdviceEquipEvoMinLevel", param.AdviceEquipEvoMinLevel, error) ||
            !readInt(*advice, "AdviceEquipEvoMidLevel", param.AdviceEquipEvoMidLevel, error)) {
            return std::nullopt;
        }
    }
    return config;
}

namespace {

ProgramConfig& loadedSettings() {
    static ProgramConfig settings;
    return settings;
}

}  // namespace

const ProgramConfig& programConfig() {
    return loadedSettings();
}

void setProgramConfig(const ProgramConfig& config) {
    // Assigns into the same object, so references handed out earlier by programConfig() stay valid
    // and show the new values.
    loadedSettings() = config;
}

}  // namespace app

// Back to its defaults with the rest of the layer (app::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledGameStatus0 = app::services().onReset(
    "app::GameStatus::IsAppStoreShielding", [] { app::GameStatus::IsAppStoreShielding = false; });
[[maybe_unused]] const bool kFiledProgramConfig0 =
    app::services().onReset("app::ProgramConfig", [] { app::setProgramConfig(app::ProgramConfig{}); });
}  // namespace
