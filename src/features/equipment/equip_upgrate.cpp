#include "features/equipment/equip_upgrate.h"

#include "assets/audio_manager.h"

#include "app/player_data.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_manager.h"
#include "engine/component_types.h"
#include "config/db_configs.pb.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/world.h"
#include "engine/log.h"
#include "features/equipment/equip_change_popup.h"
#include "features/equipment/equip_config.h"
#include "features/equipment/equip_detail_popup.h"
#include "features/equipment/equip_evolution.h"
#include "features/equipment/equip_jing_lian.h"
#include "features/equipment/equip_top_list.h"
#include "features/equipment/equip_fragment_compose_popup.h"
#include "features/equipment/equip_resonate_popup.h"
#include "features/equipment/equip_tab_rules.h"
#include "features/equipment/equip_team.h"
#include "features/equipment/equip_upgrade_cost_config.h"
#include "features/equipment/equipment_net.h"
#include "features/equipment/equips_up_popup.h"
#include "features/items/item_config.h"
#include "features/items/pack_data.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "ui/framework/panel_manager.h"

namespace features {

// ---- steps -----------------------------------------------------------------------------------

void EquipUpSteps::start(std::vector<int> crits, int level) {
    mCrits = std::move(crits);
    mUpCount = static_cast<int>(mCrits.size());
    mLevel = level;
}

EquipUpSteps::Step EquipUpSteps::next() {
    const std::size_t i = mCrits.size() - static_cast<std::size_t>(mUpCount);
    const int c = std::max(mCrits[i], 0);
    --mUpCount;
    mLevel += 1 + c;
    return {"bao_" + std::to_string(c + 1), mLevel, c};
}

// ---- the upgrade view ------------------------------------------------------------------------

EquipPriceView EquipUpgrate::priceView(int cost, std::int64_t silver, int level, int playerLevel, int qualityLevel) {
    EquipPriceView view;
    view.nextLevel = level >= qualityLevel ? "-" : std::to_string(level + 1);
    if (cost < 1) {
        view.price = "-";
        return view;
    }
    view.price = std::to_string(cost);
    view.glow = silver >= cost && level < playerLevel;
    return view;
}

void EquipUpgrate::describe(engine::Fields& f) {
    EquipBase::describe(f);
    f.ref("mEffectUpItem", &EquipUpgrate::mEffectUpItem)
        .ref("mTransRoot", &EquipUpgrate::mTransRoot)
        .ref("mLabelCurLevel", &EquipUpgrate::mLabelCurLevel)
        .ref("mLabelNextLevel", &EquipUpgrate::mLabelNextLevel)
        .ref("mLabelCost", &EquipUpgrate::mLabelCost)
        .ref("mBtnUp", &EquipUpgrate::mBtnUp)
        .ref("mBtnAutoUp", &EquipUpgrate::mBtnAutoUp)
        .ref("mGoGlow", &EquipUpgrate::mGoGlow)
        .ref("mSpriteCrit", &EquipUpgrate::mSpriteCrit);
}

void EquipUpgrate::start() {
    engine::Ref<EquipUpgrate> self(this);
    auto click = [&](const engine::Ref<engine::GameObject>& go, int type) {
        if (!go) return;
        m_subs += gui::UIEventListener::Get(*go)->subscribeClick(
            [self, type](engine::GameObject&) {
                if (self) self->onClickUp(type);
            },
            this);
    };
    click(mBtnUp, module_hero::E_UPGRADE_EQUIP_COMMON);
    click(mBtnAutoUp, module_hero::E_UPGRADE_EQUIP_AUTO);
    m_subs += core::MsgManager::Instance().subscribe(
        core::MsgID::EQUIP_UPGRATE_FINISH,
        [self](int32_t, const core::BundlePtr& bundle) {
            if (self) self->onUpgradeReply(bundle);
        },
        this, "EquipUpgrate");
    if (mSpriteCrit) mSpriteCrit->gameObject()->setActive(false);
}

void EquipUpgrate::onDisable() {
    // Leaving the view drops the steps still to play.
    mSteps.stop();
    mUping = false;
    cancelInvokes();
}

void EquipUpgrate::show(int teamPos, int index) {
    mTeamPos = teamPos;
    mIndex = index;
    mSteps.stop();
    mUping = false;
    cancelInvokes();
    refresh();
}

void EquipUpgrate::RefreshInfos(int teamPos, int index, const GridPtr& /*props*/) { show(teamPos, index); }

void EquipUpgrate::dropEffect() {
    if (mUpgrateEffect1) engine::destroy(mUpgrateEffect1.get());
    mUpgrateEffect1 = {};
}

void EquipUpgrate::onChangeTab(mEquipSelectCallBack callBack) {
    dropEffect();
    mSteps.stop();
    mUping = false;
    cancelInvokes();
    if (mSpriteCrit) mSpriteCrit->gameObject()->setActive(false);
    if (callBack) callBack();
}

void EquipUpgrate::refresh() {
    const EquipTeam* team = currentEquipTeam();
    const int pos = team ? team->getEquipPackPosAtTeamPos(mTeamPos, mIndex) : -1;
    GridPtr grid = pos >= 1 && PackData::isInstance() ? PackData::Instance().GetPropByPos(pos) : nullptr;
    if (!grid) {
        engine::Log::error(" grid is Null, the Pos is Error : " + std::to_string(pos));
        for (auto* label : {mLabelCurLevel.get(), mLabelNextLevel.get(), mLabelCost.get()})
            if (label) label->setText("-");
        if (mGoGlow) mGoGlow->setActive(false);
        return;
    }
    const module_props::PBPropsInfo& info = grid->props().props_info();
    mShownLevel = info.props_param1();
    auto equips = config::ProtoManager::Instance().getProto<EquipConfig>();
    auto record = equips ? equips->getEquipConfigData(info.props_info_id()) : nullptr;
    auto costs = config::ProtoManager::Instance().getProto<EquipUpgradeCostConfig>();
    const int cost = costs ? costs->GetCostSilver(mIndex, mShownLevel, info.props_info_id())
                           : EquipUpgradeCostConfig::kNoPrice;
    const app::PlayerData& player = app::PlayerData::Instance();
    const EquipPriceView view =
        priceView(cost, player.silver, mShownLevel, player.level, record ? record->qualityLevel : mShownLevel);
    if (gui::UILabel* label = mLabelCurLevel.get()) label->setText(std::to_string(mShownLevel));
    if (gui::UILabel* label = mLabelNextLevel.get()) label->setText(view.nextLevel);
    if (gui::UILabel* label = mLabelCost.get()) label->setText(view.price);
    if (mGoGlow) mGoGlow->setActive(view.glow);
}

void EquipUpgrate::onClickUp(int type) {
    if (mUping || mTeamPos < 0) return;
    EquipRequests::EquipUpgrate(mTeamPos, type, mIndex, m_guard);
}

void EquipUpgrate::onUpgradeReply(const core::BundlePtr& bundle) {
    if (!gameObject()->activeInHierarchy()) return;
    std::vector<int> crits = bundle ? bundle->getValue<std::vector<int>>("Crit") : std::vector<int>{};
    if (crits.empty()) {
        refresh();
        return;
    }
    mSteps.start(std::move(crits), mShownLevel);
    mUping = true;
    playStep();
}

void EquipUpgrate::playStep() {
    // The step before has finished: its effect goes.
    dropEffect();
    if (!mSteps.running()) {
        mUping = false;
        if (mSpriteCrit) mSpriteCrit->gameObject()->setActive(false);
        refresh();
        return;
    }
    const EquipUpSteps::Step step = mSteps.next();
    mShownLevel = step.level;
    if (gui::UILabel* label = mLabelCurLevel.get()) label->setText(std::to_string(step.level));
    if (mSpriteCrit) {
        mSpriteCrit->gameObject()->setActive(true);
        mSpriteCrit->setSpriteName(step.sprite);
    }
    engine::Ref<EquipUpgrate> self(this);
    if (mEffectUpItem && mTransRoot) {
        if (engine::GameObject* copy = engine::instantiate(*mEffectUpItem, mTransRoot.get())) {
            copy->setActive(true);
            copy->transform().setLocalPosition({0, 0, 10});
            copy->transform().setLocalScale({1, 1, 1});
            mUpgrateEffect1 = engine::Ref<engine::GameObject>(copy);
        }
        invoke(0.2, [] {
            if (auto* audio = assets::AudioManager::existing()) audio->PlayOneShortSound("audio/sound/zb_qianghua");
        });
    }
    invoke(EquipUpSteps::kStepSeconds, [self] {
        if (self) self->playStep();
    });
}

void registerEquipmentScreens() {
    engine::ComponentTypes::add<EquipFragmentComposePopup>("EquipFragmentComposePopup");
    engine::ComponentTypes::add<ResonateItem>("ResonateItem");
    engine::ComponentTypes::add<EquipResonatePopup>("EquipResonatePopup");
    engine::ComponentTypes::add<EquipListGrids>("EquipListGrids");
    engine::ComponentTypes::add<EquipChangePopup>("EquipChangePopup");
    engine::ComponentTypes::add<EquipUpgrate>("EquipUpgrate");
    engine::ComponentTypes::add<EquipDetails>("EquipDetails");
    engine::ComponentTypes::add<MaterialItem>("MaterialItem");
    engine::ComponentTypes::add<EquipEvolution>("EquipEvolution");
    engine::ComponentTypes::add<EquipJLItem>("EquipJLItem");
    engine::ComponentTypes::add<EquipJingLian>("EquipJingLian");
    engine::ComponentTypes::add<TpEquipItem>("TpEquipItem");
    engine::ComponentTypes::add<EquipTopList>("EquipTopList");
    engine::ComponentTypes::add<EquipDetailPopup>("EquipDetailPopup");
    engine::ComponentTypes::add<EquipUpInfoItem>("EquipUpInfoItem");
    engine::ComponentTypes::add<EquipsUpPopup>("EquipsUpPopup");
}

}  // namespace features
