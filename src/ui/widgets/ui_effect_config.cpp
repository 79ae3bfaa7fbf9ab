#include "ui/widgets/ui_effect_config.h"

#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/game_common.h"

namespace ui {

UIEffectConfig::UIEffectConfig() : TableLoader(config::ConfigFile::ui_effect_config) {}

std::shared_ptr<const db_configs::ui_effect_config> UIEffectConfig::getEffect(int32_t effectId) {
    if (mMissing.count(effectId) != 0) return nullptr;
    auto record = getRecord(effectId);
    if (!record) mMissing.insert(effectId);
    return record;
}

std::string UIEffectConfig::GetEffecetUrl(int32_t effectId) {
    if (mMissing.count(effectId) != 0) return {};
    auto record = getRecord(effectId);
    return record ? record->effecturl() : std::string();
}

}  // namespace ui

namespace ui {

void installUIEffectUrl() {
    core::GameCommonServices services = core::GameCommon::services();
    services.uiEffectUrl = [](int32_t effectId) {
        auto table = config::ProtoManager::Instance().getProto<UIEffectConfig>();
        return table ? table->GetEffecetUrl(effectId) : std::string();
    };
    core::GameCommon::setServices(std::move(services));
}

}  // namespace ui
