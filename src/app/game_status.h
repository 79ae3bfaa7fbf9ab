// Process-wide switches: the app-store shielding mode, under which several features are closed,
// and the module switch states; and the program settings that feature screens read instead of
// hard-coding thresholds.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/hero_data/layer_services.h"
#include "core/singleton.h"
#include "protocol/module_core.pb.h"

namespace app {

class GameStatus : public core::Singleton<GameStatus> {
public:
    // Re-derived from the platform's server id by its writers (role base, first battle, the
    // login and home screens).
    static bool IsAppStoreShielding;

    static bool RankListOpen() { return !IsAppStoreShielding; }
    static bool fashionOpen() { return !IsAppStoreShielding; }
    static bool liberalExamOpen() { return !IsAppStoreShielding; }
    static bool ZhenbaoOpen() { return !IsAppStoreShielding; }
    static bool JewelTranslateOpen() { return !IsAppStoreShielding; }

    // Stores each module status by its type, a later entry replacing an earlier one.
    void PBMsgModuleStatusNotify(
        const std::shared_ptr<const module_core::PBMsgModuleStatusNotify>& notify);

    std::map<int, module_core::PBModuleStatus> m_Dict;

private:
    friend class core::Singleton<GameStatus>;
    GameStatus() = default;
};

// The program settings asset "ProgramConfig": thresholds with their built-in defaults.
struct ProgramConfig {
    static constexpr const char* kResourcePath = "ProgramConfig";

    struct AdviceCheckerParam {
        int AdviceEquipEvoMinLevel = 24;
        int AdviceEquipEvoMidLevel = 39;
    };
    AdviceCheckerParam AdvCheckerParam;
    int HeroRebirthRequireLevel = 5;
    int HeroRebirthRequireEvo = 1;
    int RoleFaceChangeLevel = 25;
    int HeroAwakenMaxStar = 5;
    int ShopSoulBoxVipLevel = 28;
    int DefineJoinMasterCardApt = 15;
    int DefineJoinSoulCardApt = 12;
    int JewelResonateEffectLevel = 10;

    // Reads a JSON object whose keys are the field names (the advice fields under
    // "AdvCheckerParam"); absent keys keep their defaults. Nothing on malformed text, with the
    // reason in `error`.
    static std::optional<ProgramConfig> parse(const std::string& text, std::string& error);
};

// The program settings the start-up loaded (the built-in defaults before, or when the asset
// could not be read); the layer's reset puts the defaults back.
const ProgramConfig& programConfig();
void setProgramConfig(const ProgramConfig& config);

}  // namespace app
