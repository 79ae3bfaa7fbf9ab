#include "features/growth/level_up_result.h"

#include <algorithm>
#include <string>

#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/slots.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "features/base/layer_services.h"
#include "features/growth/growth_rules.h"
#include "features/growth/level_up_unlock_config.h"
#include "gui/button.h"
#include "gui/label.h"
#include "protocol/module_core.pb.h"
#include "features/battle/result_screens.h"
#include "features/items/items_services.h"
#include "features/pvp/question_panel.h"
#include "script/ftimer.h"
#include "ui/framework/panel_base.h"
#include "ui/framework/panel_manager.h"

namespace features {

bool LevelUpResultPopup::CheckLevelUp(float delay1, float /*delay2*/) {
    app::PlayerData& player = app::PlayerData::Instance();
    // During an exam the mark stays: the quiz checks again when it closes.
    if (QuestionPanel::IsInExam() || !player.isLevelUp) return false;
    player.isLevelUp = false;
    ui::PanelManager& panels = ui::PanelManager::Instance();
    if (ui::PanelBase* open = panels.CheckPanelBase(kPath)) {
        // Several notices before one check collapse into the popup showing the last values.
        open->refreshPanel(nullptr);
        return true;
    }
    script::FTimer::addTimer(delay1, [] { PlayEffectAndUI(0); });
    return true;
}

void LevelUpResultPopup::PlayEffectAndUI(float delay) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("delay", delay);
    ui::PanelManager::Instance().ShowPopup(kPath, bundle);
}

GrowthServices& growthServices() {
    static GrowthServices services;
    return services;
}

LevelUpResultPopup* LevelUpResultPopup::Instance() {
    return dynamic_cast<LevelUpResultPopup*>(ui::PanelManager::Instance().CheckPanelBase(kPath));
}

void LevelUpResultPopup::bindWidgets() {
    mBack = bind<gui::UIButton>("Back");
    mUnlockItem = bind<gui::UIButton>("Center/Unlock");
}

void LevelUpResultPopup::bindEvents() {
    onClick(mBack.get(), [this] {
        if (mIsAnimationEnd) close();
    });
    onClick(mUnlockItem.get(), [this] { onClickUnlock(); });
}

void LevelUpResultPopup::initialize(const core::BundlePtr&) {}

void LevelUpResultPopup::refreshPanel(const core::BundlePtr&) { refresh(); }

void LevelUpResultPopup::refresh() { ResolveData(); }

namespace {
void setLabel(engine::GameObject& root, const std::string& path, const std::string& text) {
    engine::GameObject* go = root.findPath(path);
    if (auto* label = go ? go->getComponent<gui::UILabel>() : nullptr) label->setText(text);
}
}  // namespace

void LevelUpResultPopup::ResolveData() {
    engine::GameObject& root = *gameObject();
    const app::PlayerData& player = app::PlayerData::Instance();
    if (!player.levelUpData) {
        engine::Log::error("level-up result: no level-up notice to show");
    } else {
        const module_core::PBRoleLevelUpValue& now = player.levelUpData->cur_value();
        const module_core::PBRoleLevelUpValue& was = player.levelUpData->old_value();
        auto row = [&](const char* name, const std::string& cur, const std::string& old) {
            setLabel(root, std::string("Center/") + name + "/NewValueLabel", cur);
            setLabel(root, std::string("Center/") + name + "/OldValueLabel", old);
        };
        row("Level", std::to_string(now.level()), std::to_string(was.level()));
        // The second row shows the power, as the result has always shown it.
        row("Power", std::to_string(now.power()), std::to_string(was.power()));
        row("Energy", std::to_string(now.energy()) + "/" + std::to_string(now.energy_limit()),
            std::to_string(was.energy()) + "/" + std::to_string(was.energy_limit()));
        row("Square", std::to_string(now.square_num()), std::to_string(was.square_num()));
    }
    // The unlock item: the first feature from the role's level on.
    auto table = config::ProtoManager::Instance().getProto<LevelUpUnlockConfig>();
    LevelUpUnlockConfig::Record cfg = table ? table->firstFrom(player.level) : nullptr;
    if (mUnlockItem) mUnlockItem->gameObject()->setActive(cfg != nullptr);
    mSkipTo.clear();
    mUnlocked = false;
    if (cfg && !unlockFrameName(cfg->iconcolor()).empty()) {
        mUnlocked = player.level >= cfg->level();
        mSkipTo = cfg->skipto();
        setLabel(root, "Center/Unlock/Name", cfg->unlockmodulename());
        setLabel(root, "Center/Unlock/Tip", mUnlocked ? cfg->unlocktip() : cfg->locktip());
        setLabel(root, "Center/Unlock/Desc", mUnlocked ? cfg->unlockdesc() : cfg->lockdesc());
        setLabel(root, "Center/Unlock/Frame", unlockFrameName(cfg->iconcolor()));
    }
    setLabel(root, "Center/GoOn", core::LanguageUtil::Get("HeroEvoComplete_GoOn"));
    mIsAnimationEnd = false;
    engine::Ref<LevelUpResultPopup> self(this);
    script::FTimer::addTimer(static_cast<float>(kGateSeconds), *this, [self] {
        if (self) self->mIsAnimationEnd = true;
    });
}

void LevelUpResultPopup::onClickUnlock() {
    if (mUnlocked && !mSkipTo.empty() && growthServices().jumpToModule) {
        growthServices().jumpToModule(mSkipTo);
        return;
    }
    close();
}

void LevelUpResultPopup::close() {
    ui::PanelManager& panels = ui::PanelManager::Instance();
    panels.ClosePopup(std::string("panels/Effect_LevelUp_Popup"));
    panels.ClosePopup(gameObject());
    core::MsgManager::Instance().SendMsg(core::MsgID::CLOSE_LEVEL_UP_PANEL);
}

bool LevelUpResultPopup::onBackKey() {
    close();
    return true;
}

// ---- LevelUpUnlockConfig ---------------------------------------------------------------------

LevelUpUnlockConfig::LevelUpUnlockConfig()
    : TableLoader(config::ConfigFile::levelup_module_unlock_config, config::TableRead::OnDemand) {
    for (const Record& row : getAllRecords()) {
        mConfigs.emplace(row->level(), row);  // the first row of a level wins
        maxLevel = std::max(maxLevel, row->level());
    }
}

LevelUpUnlockConfig::Record LevelUpUnlockConfig::GetLevelupUnlockConfig(int level) {
    auto it = mConfigs.find(level);
    if (it != mConfigs.end()) return it->second;
    Record row = getRecord(level);
    if (row) mConfigs.emplace(level, row);
    return row;
}

LevelUpUnlockConfig::Record LevelUpUnlockConfig::firstFrom(int level) {
    for (int l = std::max(level, 0); l <= maxLevel; ++l) {
        if (Record r = GetLevelupUnlockConfig(l)) return r;
    }
    return nullptr;
}

void installLevelUpCheck() {
    itemsServices().checkLevelUp = [](float delay1, float delay2) {
        return LevelUpResultPopup::CheckLevelUp(delay1, delay2);
    };
    battle::resultServices().checkLevelUp = [](int32_t delay1, int32_t delay2) {
        return LevelUpResultPopup::CheckLevelUp(static_cast<float>(delay1),
                                                static_cast<float>(delay2));
    };
}

}  // namespace features

namespace {
[[maybe_unused]] const bool kSlotsDeclared =
    core::SlotTable<features::GrowthServices>("features::GrowthServices", &features::growthServices)
        .slot("jumpToModule", "features/home", &features::GrowthServices::jumpToModule)
        .declare();
// Back to its defaults with the rest of the layer (features::services().reset()).
[[maybe_unused]] const bool kFiledGrowthServices = features::services().onReset(
    "features::GrowthServices", [] { features::growthServices() = {}; });
}  // namespace
