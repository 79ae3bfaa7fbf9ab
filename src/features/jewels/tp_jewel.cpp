/*
 * Drives two displays of jewel slots: the player's own team position, with buttons to other
 * screens, and another player's jewels for viewing. Both reduce the slots to their lowest level,
 * turn that into a resonance level through JewelResonateConfig, and feed the result to the summary
 * label and the glow. In the own-team view InitInfos stores the position and redraws, and the
 * upgrade-all message triggers the same redraw. Slot numbers start at 1 while the vectors start at
 * 0, hence the + 1 in the loops. The registration of the feature's view components also lives
 * here.
 */
#include "features/jewels/tp_jewel.h"

#include "app/game_status.h"
#include "engine/component_types.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "features/items/item_navigation.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "features/jewels/jewel_compose_popup.h"
#include "features/jewels/jewel_inlay_popup.h"
#include "features/jewels/jewel_resonance.h"
#include "features/jewels/jewel_resonate_config.h"
#include "features/jewels/jewel_net.h"
#include "features/jewels/jewel_texts.h"
#include "features/jewels/jewel_transform_popup.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "ui/framework/dialogs/toast.h"
#include "features/jewels/token_panels.h"
#include "features/jewels/tp_xi_lian.h"
#include "gui/label.h"
#include "gui/event_listener.h"
#include "ui/framework/panel_manager.h"

namespace features::jewels {

void TpJewel::applyReviewShielding() {
    // One way: a later call with the translation open returns here and does not bring a hidden
    // button back or restore the moved one.
    if (app::GameStatus::JewelTranslateOpen()) return;
    if (mBtnTransform) mBtnTransform->setActive(false);
    if (mBtnResonate) mBtnResonate->transform().setLocalPosition(engine::Vec3::zero());
}

void TpJewel::start() {
    makeRows();
    applyReviewShielding();
    // Takes plain function pointers, so it serves the static handlers, which need no view. A
    // button absent from the template is skipped.
    auto bind = [this](const engine::Ref<engine::GameObject>& button, void (*fn)()) {
        if (!button) return;
        m_subs += gui::UIEventListener::Get(*button)->subscribeClick([fn](engine::GameObject&) { fn(); }, this);
    };
    bind(mBtnCombine, &TpJewel::onClickCombine);
    bind(mBtnShop, &TpJewel::onClickShop);
    bind(mBtnTransform, &TpJewel::onClickTransform);
    if (mBtnResonate) {
        // This handler reads the team position, so it holds a reference to the view and tests it
        // before the call.
        engine::Ref<TpJewel> me(this);
        m_subs += gui::UIEventListener::Get(*mBtnResonate)->subscribeClick(
            [me](engine::GameObject&) { if (me) me->onClickResonate(); }, this);
    }
    // The equipment's upgrade-all result: its popup (the equipment view opens the same one and
    // the popup manager keeps one), then the slots again. Kept while the view manager hides it.
    engine::Ref<TpJewel> self(this);
    // The popup is shown without looking at the view; the test of self guards the redraw alone.
    m_subs += core::MsgManager::Instance().subscribe(
        core::MsgID::EQUIP_UPGRATE_All,
        [self](int32_t, const core::BundlePtr& bundle) {
            ui::PanelManager::Instance().ShowPopup("panels/EquipsUpPopup", bundle);
            if (self) self->onRefresh();
        },
        this, "TpJewel");
}

void TpJewel::InitInfos(int teamPos) {
    mTeamPos = teamPos;
    onRefresh();
}

// Called from both start and onRefresh, so the rows exist whichever comes first; isFirst keeps the
// second call from cloning them again.
void TpJewel::makeRows() {
    if (!isFirst) return;
    isFirst = false;
    if (!mEquipProto) return;
    engine::GameObject* proto = mEquipProto->gameObject();
    // The template is switched on while it is copied so that the copies come out active, and
    // hidden again after the loop.
    proto->setActive(true);
    for (std::size_t i = 0; i < mJewels.size(); ++i) {
        engine::GameObject* copy = engine::instantiate(*proto, mTransRoot ? mTransRoot.get() : gameObject());
        auto* row = copy ? copy->getComponent<team::TpEquipDragItem>() : nullptr;
        if (!row) continue;
        copy->setName("Row" + std::to_string(i + 1));
        copy->transform().setLocalScale(engine::Vec3::one());
        // The pitch is negative, so rows run downwards: 0, -105, -210, -315 for four slots.
        copy->transform().setLocalPosition({0, kRowPitch * static_cast<float>(i), 0});
        mDragItems.emplace_back(row);
    }
    proto->setActive(false);
}

void TpJewel::onRefresh() {
    makeRows();
    // A negative result means there is no level to work with: the level stays -1 and the glow is
    // hidden below. Zero is a real result and still goes through the table.
    const int lowest = onCalJewelResonateLevel(mTeamPos);
    int level = -1;
    if (lowest >= 0) {
        auto table = config::ProtoManager::Instance().getProto<JewelResonateConfig>();
        // Without the table the level falls back to 0, not to the -1 that stands for no level.
        level = table ? table->getResonateLevel(lowest) : 0;
    }
    if (gui::UILabel* tip = mLabelResonateTip.get()) tip->setText(onCalResonateProperty(level));
    std::vector<engine::GameObject*> icons;
    for (std::size_t k = 0; k < mJewels.size(); ++k) {
        TpJewelShow* show = mJewels[k].get();
        if (!show) continue;
        show->onInitEquip(mTeamPos, static_cast<int>(k) + 1);
        // Null slots are left out, so the index in icons need not match the slot number.
        icons.push_back(show->gameObject());
    }
    for (std::size_t k = 0; k < mDragItems.size(); ++k)
        if (team::TpEquipDragItem* row = mDragItems[k].get())
            row->onInitEquip(team::TpEquipDragItem::EquipType::Jewel, mTeamPos,
                             static_cast<int>(k) + 1);
    if (lowest < 0)
        mGlow.hide();
    else
        mGlow.onCheckResonateEffect(level, icons);
}

void TpJewel::onRefreshStatus(const team::TeamPosStatus& status) {
    for (std::size_t k = 0; k < mGoRedDots.size(); ++k) {
        // The record's keys start at 0, unlike the slot numbers given to onInitEquip. A missing
        // key switches the dot off, so no dot stays on from an earlier record.
        auto it = status.mDicJewels.find(static_cast<int>(k));
        if (mGoRedDots[k]) mGoRedDots[k]->setActive(it != status.mDicJewels.end() && it->second);
    }
}

void TpJewel::onClickCombine() {
    ui::PanelManager::Instance().ShowPopup(JewelComposePopup::kPath);
}

void TpJewel::onClickShop() {
    items::ItemEntries::run(items::entry::GemShop, nullptr);
}

// The comparison is exact: "close" with an entry gives false, while "Close", an empty text or no
// entry at all gives true.
bool TpJewel::transformOpens(const std::string& status, bool hasEntry) {
    return !hasEntry || status != "close";
}

void TpJewel::onClickTransform() {
    constexpr const char* key = "Jewel_Transform_Open_Status";
    if (!transformOpens(core::LanguageUtil::Get(key), core::LanguageUtil::ContainsKey(key))) {
        ui::PanelManager::Instance().ShowToast(ui::ToastData(core::LanguageUtil::Get("Common_Open_Soon"), 0.8f));
        return;
    }
    ui::PanelManager::Instance().ShowPopup(JewelTransformPopup::kPath);
}

void TpJewel::onClickResonate() {
    const auto& count = jewelTeamHooks().jewelCountAtTeamPos;
    // Three filled slots still give the toast and four open the screen. An unset hook counts as
    // not filled.
    if (!count || count(mTeamPos) <= 3) {
        ui::PanelManager::Instance().ShowToast(ui::ToastData(core::LanguageUtil::Get("Equip_UnhaveJewel_All"), 0.6f));
        return;
    }
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("teamPos", mTeamPos);
    ui::PanelManager::Instance().ShowPopup("panels/JewelResonatePopup", bundle);
}

void TpJewel::describe(engine::Fields& f) {
    team::HeroTeamBase::describe(f);
    f.ref("mBtnCombine", &TpJewel::mBtnCombine)
        .ref("mBtnShop", &TpJewel::mBtnShop)
        .ref("mBtnTransform", &TpJewel::mBtnTransform)
        .ref("mBtnResonate", &TpJewel::mBtnResonate)
        .refs("mJewels", &TpJewel::mJewels)
        .refs("mGoRedDots", &TpJewel::mGoRedDots)
        .ref("mLabelResonateTip", &TpJewel::mLabelResonateTip)
        .ref("mEquipProto", &TpJewel::mEquipProto)
        .ref("mTransRoot", &TpJewel::mTransRoot);
}

// Replaces the whole picture: the map is emptied first so that slots of a hero shown before do not
// linger. The map is keyed by the entry's type, which the labels look up as their index plus 1.
void UserJewels::InitInfos(const module_hero::PBHeroDetailInfo& Info) {
    mJewels.clear();
    for (const module_hero::PBHeroPropsInfo& entry : Info.jewel_list().props_info()) mJewels[entry.type()] = entry;
    for (std::size_t k = 0; k < mShows.size(); ++k) {
        gui::UILabel* label = mShows[k].get();
        if (!label) continue;
        auto it = mJewels.find(static_cast<int>(k) + 1);
        // An entry with is_unlock set is treated as having no jewel to show: its label is blank
        // here and onCalJewels returns 0 for it.
        const bool shown = it != mJewels.end() && !it->second.is_unlock();
        // A jewel whose props_param1 is 5 reads as its name followed by " +5".
        label->setText(shown ? jewelItemName(it->second.props_info().props_info_id()) + " +" +
                                   std::to_string(it->second.props_info().props_param1())
                             : std::string());
    }
    const int lowest = onCalJewels(mJewels);
    int level = -1;
    if (lowest >= 0) {
        auto table = config::ProtoManager::Instance().getProto<JewelResonateConfig>();
        level = table ? table->getResonateLevel(lowest) : 0;
    }
    if (gui::UILabel* tip = mLabelResonateTip.get()) tip->setText(onCalResonateProperty(level));
    std::vector<engine::GameObject*> icons;
    // The glow is attached to the labels' own objects, since this view has no slot icons.
    for (const auto& show : mShows)
        if (show) icons.push_back(show->gameObject());
    mGlow.onCheckResonateEffect(level, icons);
}

// Levels 4, 2 and 7 take lowest from -1 to 4, then 2, and leave it at 2. One entry with is_unlock
// set ends the search with 0, whatever the others hold.
int UserJewels::onCalJewels(const std::map<int, module_hero::PBHeroPropsInfo>& jewels) {
    if (jewels.empty()) return -1;
    int lowest = -1;
    for (const auto& [type, entry] : jewels) {
        if (entry.is_unlock()) return 0;
        const int level = entry.props_info().props_param1();
        // The negative start value stands for nothing seen yet, so the first level is taken as it
        // is.
        if (lowest < 0 || level < lowest) lowest = level;
    }
    return lowest;
}

void UserJewels::describe(engine::Fields& f) {
    team::UserBase::describe(f);
    f.refs("mShows", &UserJewels::mShows).ref("mLabelResonateTip", &UserJewels::mLabelResonateTip);
}

// Each string repeats its class name. Views defined in other files of the feature are included, so
// one call covers them.
void registerJewelTeamViews() {
    engine::ComponentTypes::add<TpJewel>("TpJewel");
    engine::ComponentTypes::add<TpJewelShow>("TpJewelShow");
    engine::ComponentTypes::add<UserJewels>("UserJewels");
    engine::ComponentTypes::add<TpXiLian>("TpXiLian");
    engine::ComponentTypes::add<TpXiLianMysticalEquipItem>("TpXiLianMysticalEquipItem");
    engine::ComponentTypes::add<TpXiLianFixskyStone>("TpXiLianFixskyStone");
    engine::ComponentTypes::add<XiLianStoneTipPanel>("XiLianStoneTipPanel");
    engine::ComponentTypes::add<TpTokenShow>("TpTokenShow");
}

}  // namespace features::jewels
