#include "features/equipment/equip_fragment_compose_popup.h"

#include <vector>

#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "features/equipment/equip_compose_config.h"
#include "features/equipment/equipment_net.h"
#include "features/items/item_config.h"
#include "features/items/pack_data.h"
#include "gui/label.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_hero.pb.h"
#include "ui/framework/panel_manager.h"

namespace features {

void EquipFragmentComposePopup::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
    f.ref("mLabelName", &EquipFragmentComposePopup::mLabelName)
        .ref("mLabelCount", &EquipFragmentComposePopup::mLabelCount)
        .ref("mLabelResult", &EquipFragmentComposePopup::mLabelResult)
        .ref("mBtnCompose", &EquipFragmentComposePopup::mBtnCompose)
        .ref("mBtnClose", &EquipFragmentComposePopup::mBtnClose)
        .ref("mGoEffect", &EquipFragmentComposePopup::mGoEffect);
}

int EquipFragmentComposePopup::required() const { return mRecord ? mRecord->composerequirenum() : 0; }

void EquipFragmentComposePopup::initialize(const core::BundlePtr& bundle) {
    if (!bundle) return;
    mFragment = bundle->getValue<module_props::PBPropsInfo>("infofragment");
    mPos = bundle->getValue<int>("fragmentPos");
    // The recipe table is keyed by the fragment's item id.
    auto table = config::ProtoManager::Instance().getProto<EquipComposeConfig>();
    mRecord = table ? table->getEquipCompose(mFragment.props_info_id()) : nullptr;
}

void EquipFragmentComposePopup::bindEvents() {
    onClick(mBtnCompose.get(), [this] { onClickCompose(); });
    onClick(mBtnClose.get(), [this] { ui::PanelManager::Instance().ClosePopup(gameObject()); });
    subscribe(core::MsgID::COMPOSE_EQUIP, [this](int32_t, const core::BundlePtr& b) { onComposeRes(b); });
    subscribe(core::MsgID::PACK_UPDATE, [this](int32_t, const core::BundlePtr&) { refresh(); });
    if (mGoEffect) mGoEffect->setActive(false);
}

void EquipFragmentComposePopup::refresh() {
    GridPtr grid = PackData::isInstance() ? PackData::Instance().GetPropByPos(mPos) : nullptr;
    mOwned = grid && grid->props().props_info().props_info_id() == mFragment.props_info_id()
                 ? grid->props().props_info().props_num()
                 : 0;
    auto items = config::ProtoManager::Instance().getProto<ItemConfig>();
    auto name = [&](int id) {
        auto record = items && id > 0 ? items->getItemConfigData(id) : nullptr;
        return record ? record->ItemName : std::string();
    };
    if (gui::UILabel* l = mLabelName.get()) l->setText(name(mFragment.props_info_id()));
    if (gui::UILabel* l = mLabelCount.get())
        l->setText(core::LanguageUtil::Get("Common_Num1OfNum2", {std::to_string(mOwned), std::to_string(required())}));
    if (gui::UILabel* l = mLabelResult.get()) l->setText(name(mRecord ? mRecord->composeitemid() : 0));
}

void EquipFragmentComposePopup::onClickCompose() {
    if (!mRecord) {
        engine::Log::error("no compose record for fragment " + std::to_string(mFragment.props_info_id()));
        return;
    }
    EquipRequests::EquipCompoundReq(mPos, m_guard);
}

void EquipFragmentComposePopup::onComposeRes(const core::BundlePtr& bundle) {
    auto res = bundle ? bundle->getValue<std::shared_ptr<const module_hero::PBMsgEquipFragmentComposeRes>>("res") : nullptr;
    if (!res || !res->has_drop_list()) return;
    // A second success replaces the running effect at once.
    if (mEffectCall != 0) cancelInvoke(mEffectCall);
    if (mGoEffect) {
        mGoEffect->setActive(false);
        mGoEffect->setActive(true);
        engine::Ref<EquipFragmentComposePopup> self(this);
        mEffectCall = invoke(kEffectSeconds, [self] {
            if (!self) return;
            self->mEffectCall = 0;
            if (self->mGoEffect) self->mGoEffect->setActive(false);
        });
    }
    std::vector<module_props::PBPropsInfo> props(res->drop_list().props_list().begin(), res->drop_list().props_list().end());
    core::BundlePtr gained = core::Bundle::create();
    gained->setValue("props", std::move(props));
    ui::PanelManager::Instance().ShowPopup("panels/GainPropPopup", gained);
    refresh();
}

}  // namespace features
