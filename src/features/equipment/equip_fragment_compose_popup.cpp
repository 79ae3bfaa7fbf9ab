/*
 * Shows one fragment stack from the bag beside the piece it composes, and sends the compose
 * request for it. The opening bundle supplies the fragment, its bag position and, through the item
 * id, the recipe; refresh then re-reads the owned count and repaints both cards and the counter. A
 * bag notice leads straight to refresh, while a successful compose reply first places the effect
 * and opens the gain popup.
 */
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
#include "features/items/pack_popup.h"
#include "ui/widgets/ui_effect_config.h"
#include "engine/world.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_hero.pb.h"
#include "ui/framework/panel_manager.h"

namespace features::equipment {

void EquipFragmentComposePopup::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
    f.ref("_fragment", &EquipFragmentComposePopup::_fragment)
        .ref("_compose", &EquipFragmentComposePopup::_compose)
        .ref("_composeBtn", &EquipFragmentComposePopup::_composeBtn)
        .ref("_closeBtn", &EquipFragmentComposePopup::_closeBtn)
        .ref("mEffectRoot", &EquipFragmentComposePopup::mEffectRoot)
        .ref("numLb", &EquipFragmentComposePopup::numLb);
}

int EquipFragmentComposePopup::required() const { return mRecord ? mRecord->composerequirenum() : 0; }

void EquipFragmentComposePopup::initialize(const core::BundlePtr& bundle) {
    if (!bundle) return;
    mFragment = bundle->getValue<module_props::PBPropsInfo>("infofragment");
    mPos = bundle->getValue<int>("fragmentPos");
    // The recipe table is keyed by the fragment's item id.
    auto table = config::ProtoManager::Instance().getProto<EquipComposeConfig>();
    // A missing table or recipe leaves mRecord null, which required() turns into 0 and
    // onClickCompose into a logged refusal.
    mRecord = table ? table->getEquipCompose(mFragment.props_info_id()) : nullptr;
}

bool EquipFragmentComposePopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
    return true;
}

void EquipFragmentComposePopup::bindEvents() {
    onClick(_composeBtn.get(), [this] { onClickCompose(); });
    onClick(_closeBtn.get(), [this] { ui::PanelManager::Instance().ClosePopup(gameObject()); });
    subscribe(core::MsgID::COMPOSE_EQUIP, [this](int32_t, const core::BundlePtr& b) { onComposeRes(b); });
    subscribe(core::MsgID::PACK_UPDATE, [this](int32_t, const core::BundlePtr&) { refresh(); });
}

void EquipFragmentComposePopup::refresh() {
    items::GridPtr grid =
        items::PackData::isInstance() ? items::PackData::Instance().GetPropByPos(mPos) : nullptr;
    // The position alone does not prove that the fragment is still there, so the item id is
    // compared too. If position 7 held 30 fragments and now holds another item, the count becomes
    // 0 instead of that item's number.
    mOwned = grid && grid->props().props_info().props_info_id() == mFragment.props_info_id()
                 ? grid->props().props_info().props_num()
                 : 0;
    if (items::PackItemBase* fragment = _fragment.get())
        fragment->setItem(mFragment.props_id(), mFragment.props_info_id(), mFragment.props_type(), mOwned, mPos);
    auto items = config::ProtoManager::Instance().getProto<items::ItemConfig>();
    const int made = mRecord ? mRecord->composeitemid() : 0;
    auto record = items && made > 0 ? items->getItemConfigData(made) : nullptr;
    // The result card is painted only when both the recipe and the item's own record were found;
    // otherwise it stays as it was.
    if (items::PackItemBase* compose = _compose.get(); compose && record)
        compose->setItem(made, made, record->ItemType, 0, 0);
    if (gui::UILabel* l = numLb.get())
        l->setText(core::LanguageUtil::Get("Common_Num1OfNum2", {std::to_string(mOwned), std::to_string(required())}));
}

void EquipFragmentComposePopup::onClickCompose() {
    if (!mRecord) {
        engine::Log::error("no compose record for fragment " + std::to_string(mFragment.props_info_id()));
        return;
    }
    // The request names the stack by its bag position; the answer arrives as COMPOSE_EQUIP, the
    // message m_guard is built with.
    EquipRequests::EquipCompoundReq(mPos, m_guard);
}

void EquipFragmentComposePopup::onComposeRes(const core::BundlePtr& bundle) {
    auto res = bundle ? bundle->getValue<std::shared_ptr<const module_hero::PBMsgEquipFragmentComposeRes>>("res") : nullptr;
    // A reply without a drop list is not treated as a success: no effect, no gain popup and no
    // refresh.
    if (!res || !res->has_drop_list()) return;
    // A second success replaces the running effect at once.
    if (mEffect) engine::destroyNow(mEffect.get());
    // Without mEffectRoot the effect hangs on the popup itself. A failed load is only logged, so
    // the gain popup below still opens.
    mEffect = engine::Ref<engine::GameObject>(ui::placeUIEffect(kEffectId, mEffectRoot ? mEffectRoot.get() : gameObject(),
                                                                kEffectSeconds));
    if (!mEffect) engine::Log::error("the compose effect " + std::to_string(kEffectId) + " cannot be loaded");
    // The reply is const and shared, so its items are copied into a vector that can be moved into
    // the bundle.
    std::vector<module_props::PBPropsInfo> props(res->drop_list().props_list().begin(), res->drop_list().props_list().end());
    core::BundlePtr gained = core::Bundle::create();
    gained->setValue("props", std::move(props));
    ui::PanelManager::Instance().ShowPopup("panels/GainPropPopup", gained);
    refresh();
}

}  // namespace features::equipment
