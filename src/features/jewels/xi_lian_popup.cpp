#include "features/jewels/xi_lian_popup.h"

#include <string>

#include "config/db_configs.pb.h"
#include "config/properity_config.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/templates.h"
#include "engine/world.h"
#include "features/jewels/jewel_net.h"
#include "features/items/item_config.h"
#include "features/items/item_type.h"
#include "features/items/pack_data.h"
#include "features/jewels/xi_lian_prefix_config.h"
#include "features/jewels/xi_lian_rules.h"
#include "gui/button.h"
#include "gui/event_listener.h"
#include "features/jewels/jewel_texts.h"
#include "gui/label.h"
#include "protocol/module_hero.pb.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/ui_effect_config.h"

namespace features {

namespace {

constexpr float kToastSeconds = 0.8f;
constexpr float kStoneSpacing = 100.f;
constexpr float kStoneScale = 0.85f;

void toast(const std::string& key) {
    ui::PanelManager::Instance().ShowToast(ui::ToastData(core::LanguageUtil::Get(key), kToastSeconds));
}

std::shared_ptr<const config::ProperityConfig::ProperityConfigData> attrRow(int type) {
    auto attrs = config::ProtoManager::Instance().getProto<config::ProperityConfig>();
    return attrs ? attrs->getProperity(type) : nullptr;
}

engine::Subscription onTap(engine::GameObject* go, std::function<void()> fn, const engine::Object* owner) {
    if (!go) return {};
    return gui::UIEventListener::Get(*go)->subscribeClick([fn = std::move(fn)](engine::GameObject&) { fn(); }, owner);
}

}  // namespace

std::string xiLianAttrLines(const module_props::PBInlayStoneAttrList& list, bool ranges) {
    std::string text;
    for (int i = 0; i < list.stone_attr_size(); ++i) {
        const module_props::PBInlayStoneAttr& attr = list.stone_attr(i);
        if (i > 0) text += "\n";
        auto row = attrRow(attr.attr_type());
        if (!row) continue;
        text += row->properityName + " +" + xiLianValueText(attr.attr_type(), attr.attr_value());
        if (!ranges) continue;
        if (attr.min_value() != attr.max_value())
            text += " (" + xiLianValueText(attr.attr_type(), attr.min_value()) + "~" +
                    xiLianValueText(attr.attr_type(), attr.max_value()) + ")";
        else
            text += " (" + xiLianValueText(attr.attr_type(), attr.max_value()) + ")";
    }
    return text;
}

std::string xiLianPendingLines(const module_props::PBInlayStoneAttrList& current,
                               const module_props::PBInlayStoneAttrList& pending) {
    const std::vector<bool> up = xiLianUpFlags(current, pending);
    std::string text;
    for (int i = 0; i < pending.stone_attr_size(); ++i) {
        const module_props::PBInlayStoneAttr& attr = pending.stone_attr(i);
        if (i > 0) text += "\n";
        auto row = attrRow(attr.attr_type());
        if (!row) continue;
        text += row->properityName + " +" + xiLianValueText(attr.attr_type(), attr.attr_value()) +
                (up[static_cast<std::size_t>(i)] ? " \u2191" : " \u2193");
    }
    return text;
}

// ---- the reroll tab --------------------------------------------------------------------------

void XiLianXiLianPanel::start() {
    engine::Ref<XiLianXiLianPanel> self(this);
    m_subs += onTap(mBtnSilver.get(), [self] { if (self) self->onClickXiLian(XiLianType::Silver); }, this);
    m_subs += onTap(mBtnGold.get(), [self] { if (self) self->onClickXiLian(XiLianType::Gold); }, this);
    m_subs += onTap(mBtnAccept.get(), [self] { if (self) self->onClickAccept(); }, this);
    m_subs += onTap(mBtnLock.get(), [self] { if (self) self->onClickLock(); }, this);
}

void XiLianXiLianPanel::SetData(int teamPos, int index) {
    mTeamPos = teamPos;
    mIndex = index;
    const auto stone = inlayStoneAt(teamPos, index);
    if (!hasStone(stone)) {
        setLabelText(mCurrent, "");
        setLabelText(mPending, "");
        setLabelText(mSuit, "");
        return;
    }
    setLabelText(mCurrent, core::LanguageUtil::Get("XiLianPopup_Propertys") + "\n" +
                          xiLianAttrLines(stone->stone_attr_list(), true));
    setLabelText(mPending, stone->xi_lian_attr_list().stone_attr_size() > 0
                          ? core::LanguageUtil::Get("XiLianPopup_XiLianedPropertys") + "\n" +
                                xiLianPendingLines(stone->stone_attr_list(), stone->xi_lian_attr_list())
                          : std::string());
    auto prefixes = config::ProtoManager::Instance().getProto<XiLianPrefixConfig>();
    auto prefix = prefixes && stone->prefix_id() > 0 ? prefixes->GetXiLianPrefixConfig(stone->prefix_id()) : nullptr;
    if (!prefix) {
        setLabelText(mSuit, "");
    } else {
        const int count = getSuitCount(teamPos, stone->prefix_id());
        std::string suit = core::LanguageUtil::Get("XiLianPopup_SuitInfo",
                                                   {prefix->prefixname(), std::to_string(count)});
        for (auto [pieces, type, value] : {std::tuple{2, prefix->property1type(), prefix->property1value()},
                                          {4, prefix->property2type(), prefix->property2value()}}) {
            auto row = attrRow(type);
            if (!row) continue;
            suit += "\n" + core::LanguageUtil::Get("XiLianPopup_SuitProperty",
                                                   {std::to_string(pieces), row->properityName,
                                                    xiLianValueText(type, value)});
        }
        setLabelText(mSuit, suit);
    }
    showCost();
}

void XiLianXiLianPanel::SetPrices(const module_hero::PBMsgEnterEquipXiLianRes& prices) {
    mPrices = std::make_shared<const module_hero::PBMsgEnterEquipXiLianRes>(prices);
    showCost();
}

void XiLianXiLianPanel::showCost() {
    if (!mPrices) {
        setLabelText(mCost, "");
        return;
    }
    const std::string silver = "#icon_yinding#" + std::to_string(mPrices->silver_xi_lian());
    std::string gold = "#icon_jinding#" + std::to_string(mPrices->gold_xi_lian() + (mLocked ? mPrices->gold_lock_attr() : 0));
    std::string lock = mLocked ? " + #icon_jinding#" + std::to_string(mPrices->gold_lock_attr()) : std::string();
    setLabelText(mCost, core::LanguageUtil::Get("XiLianPopup_XiLianConsume", {silver + lock, gold}));
}

void XiLianXiLianPanel::onClickXiLian(XiLianType type) {
    if (!hasStone(inlayStoneAt(mTeamPos, mIndex))) {
        toast("XiLianPopup_CanNotChangeXiLianButton_TipDes");
        return;
    }
    mType = type;
    XiLianRequests::EquipXiLian(mTeamPos, mIndex, static_cast<int>(type), mLocked, &mBtnStatus);
}

void XiLianXiLianPanel::onClickAccept() {
    const auto stone = inlayStoneAt(mTeamPos, mIndex);
    // Accepting with nothing rerolled would only be refused by the server.
    if (!hasStone(stone) || stone->xi_lian_attr_list().stone_attr_size() == 0) {
        toast("XiLianPopup_NothingToAccept_TipDes");
        return;
    }
    XiLianRequests::EquipChangeXiLianAttr(mTeamPos, mIndex, &mBtnStatus);
}

void XiLianXiLianPanel::onClickLock() {
    mLocked = !mLocked;
    if (mBtnLock)
        if (engine::GameObject* check = mBtnLock->findChild("Check")) check->setActive(mLocked);
    showCost();
}

void XiLianXiLianPanel::describe(engine::Fields& f) {
    f.ref("mCurrent", &XiLianXiLianPanel::mCurrent)
        .ref("mPending", &XiLianXiLianPanel::mPending)
        .ref("mCost", &XiLianXiLianPanel::mCost)
        .ref("mSuit", &XiLianXiLianPanel::mSuit)
        .ref("mBtnSilver", &XiLianXiLianPanel::mBtnSilver)
        .ref("mBtnGold", &XiLianXiLianPanel::mBtnGold)
        .ref("mBtnAccept", &XiLianXiLianPanel::mBtnAccept)
        .ref("mBtnLock", &XiLianXiLianPanel::mBtnLock);
}

// ---- the inlay tab ---------------------------------------------------------------------------

void XiLianChangePanel::start() {
    engine::Ref<XiLianChangePanel> self(this);
    m_subs += onTap(mBtnInlay.get(), [self] { if (self) self->onClickInlay(); }, this);
    if (mStoneProto) mStoneProto->setActive(false);
}

void XiLianChangePanel::SetData(int teamPos, int index) {
    mTeamPos = teamPos;
    mIndex = index;
    // The marker sits on a stone cell: it moves back before the cells go.
    if (mMarker && mStoneRoot) mMarker->transform().setParent(&mStoneRoot->transform(), false);
    for (const auto& stone : mStones)
        if (stone) engine::destroyNow(stone.get());
    mStones.clear();
    mStonePoses.clear();
    mSelectedPos = -1;
    if (mMarker) mMarker->setActive(false);
    const auto stone = inlayStoneAt(teamPos, index);
    setLabelText(mCurrent, hasStone(stone) ? jewelItemName(stone->stone_props_info_id()) : std::string());
    if (!mStoneProto || !mStoneRoot) return;
    float spacing = kStoneSpacing;
    if (auto* box = mStoneProto->getComponent<engine::BoxCollider>(); box && box->size().x > 0) spacing = box->size().x;
    const GridList grids = PackData::Instance().GetPropsByType(ItemType::FixSky, false);
    for (std::size_t k = 0; k < grids.size(); ++k) {
        engine::GameObject* copy = engine::instantiate(*mStoneProto, mStoneRoot.get());
        if (!copy) continue;
        copy->setActive(true);
        copy->transform().setLocalPosition(engine::Vec3(spacing * static_cast<float>(k), 0, 0));
        copy->transform().setLocalScale(engine::Vec3(kStoneScale, kStoneScale, kStoneScale));
        if (engine::GameObject* name = copy->findChild("Name"))
            if (auto* label = name->getComponent<gui::UILabel>())
                label->setText(jewelItemName(grids[k]->props().props_info().props_info_id()));
        engine::Ref<XiLianChangePanel> self(this);
        const int at = static_cast<int>(k);
        m_subs += onTap(copy, [self, at] { if (self) self->onSelect(at); }, this);
        mStones.emplace_back(copy);
        mStonePoses.push_back(grids[k]->pos());
    }
}

void XiLianChangePanel::SetPrices(const module_hero::PBMsgEnterEquipXiLianRes& prices) {
    setLabelText(mCost, "#icon_yinding#" + std::to_string(prices.silver_inlay()));
}

void XiLianChangePanel::onSelect(int k) {
    if (k < 0 || k >= static_cast<int>(mStonePoses.size())) return;
    mSelectedPos = mStonePoses[k];
    if (mMarker && mStones[k]) {
        mMarker->setActive(true);
        mMarker->transform().setParent(&mStones[k]->transform(), false);
        mMarker->transform().setLocalPosition(engine::Vec3(1, 1, 1));
    }
}

void XiLianChangePanel::onClickInlay() {
    if (mSelectedPos < 0) {
        toast("XiLianPopup_ClickInlay_NotSelectMerital_TipDes");
        return;
    }
    XiLianRequests::EquipInlayStone(mTeamPos, mIndex, mSelectedPos, &mBtnStatus);
}

void XiLianChangePanel::describe(engine::Fields& f) {
    f.ref("mStoneProto", &XiLianChangePanel::mStoneProto)
        .ref("mStoneRoot", &XiLianChangePanel::mStoneRoot)
        .ref("mMarker", &XiLianChangePanel::mMarker)
        .ref("mCost", &XiLianChangePanel::mCost)
        .ref("mCurrent", &XiLianChangePanel::mCurrent)
        .ref("mBtnInlay", &XiLianChangePanel::mBtnInlay);
}

// ---- the screen ------------------------------------------------------------------------------

void XiLianPopup::initialize(const core::BundlePtr& bundle) {
    if (!bundle) return;
    if (bundle->getTypeOf("TeamPos")) mTeamPos = bundle->getValue<int>("TeamPos");
    if (bundle->getTypeOf("XiLianIndex")) mIndex = bundle->getValue<int>("XiLianIndex");
    if (mIndex < 1 || mIndex > kStoneEquipPositions) mIndex = 1;
    mTab = bundle->getTypeOf("TabIndex") && bundle->getValue<int>("TabIndex") == static_cast<int>(TabIndex::Change)
               ? TabIndex::Change
               : TabIndex::XiLian;
}

void XiLianPopup::bindEvents() {
    onClick(mBtnClose.get(), [] { ui::PanelManager::Instance().ClosePopup(kPath); });
    onClick(mTabXiLian.get(), [this] { SwitchTab(TabIndex::XiLian); });
    onClick(mTabChange.get(), [this] { SwitchTab(TabIndex::Change); });
    for (std::size_t i = 0; i < mNavs.size(); ++i)
        onClick(mNavs[i].get(), [this, i] { SelectIndex(static_cast<int>(i) + 1); });
    subscribe(core::MsgID::EQUIP_ENTER_XILIAN, [this](int32_t, const core::BundlePtr& bundle) {
        if (!bundle || !bundle->getTypeOf("Res")) return;
        auto res = bundle->getValue<std::shared_ptr<const module_hero::PBMsgEnterEquipXiLianRes>>("Res");
        if (!res) return;
        if (mXiLianPanel) mXiLianPanel->SetPrices(*res);
        if (mChangePanel) mChangePanel->SetPrices(*res);
    });
    // The results come with the bag notice before the reply; any bag change redraws too.
    for (int id : {core::MsgID::MAINMENU_EQUIPNOTIFY, core::MsgID::EQUIP_INLAY_STONE, core::MsgID::EQUIP_XI_LIAN,
                   core::MsgID::EQUIP_REPLACE_XI_LIAN_ATTR, core::MsgID::PACK_UPDATE})
        subscribe(id, [this](int32_t, const core::BundlePtr&) { redraw(); });
    // An inlay or a reroll landed: the refining effect.
    for (int id : {core::MsgID::EQUIP_INLAY_STONE, core::MsgID::EQUIP_XI_LIAN})
        subscribe(id, [this](int32_t, const core::BundlePtr&) {
            ui::placeUIEffect(kRefineEffectId, mEffectRoot ? mEffectRoot.get() : gameObject(), kRefineEffectLife);
        });
}

void XiLianPopup::refresh() {
    XiLianRequests::EquipEnterXiLian();
    SwitchTab(mTab);
}

void XiLianPopup::SelectIndex(int index) {
    if (index < 1 || index > kStoneEquipPositions) return;
    mIndex = index;
    SwitchTab(mTab);
}

void XiLianPopup::SwitchTab(TabIndex tab) {
    if (tab == TabIndex::XiLian && !hasStone(inlayStoneAt(mTeamPos, mIndex))) {
        toast("XiLianPopup_CanNotChangeXiLianButton_TipDes");
        tab = TabIndex::Change;
    }
    mTab = tab;
    redraw();
}

void XiLianPopup::redraw() {
    const bool reroll = mTab == TabIndex::XiLian;
    if (mXiLianPanel) mXiLianPanel->gameObject()->setActive(reroll);
    if (mChangePanel) mChangePanel->gameObject()->setActive(!reroll);
    for (auto [button, on] : {std::pair{mTabXiLian.get(), reroll}, {mTabChange.get(), !reroll}})
        if (button)
            if (engine::GameObject* mark = button->gameObject()->findChild("On")) mark->setActive(on);
    setLabelText(mTitle, core::LanguageUtil::Get(reroll ? "XiLianPopup_Title" : "XiLianPopup_Inlay_Title"));
    for (std::size_t i = 0; i < mNavs.size(); ++i) {
        engine::GameObject* nav = mNavs[i].get();
        if (!nav) continue;
        const auto& packPosAt = jewelTeamHooks().equipPackPosAtTeamPos;
        GridPtr piece = packPosAt ? PackData::Instance().GetPropByPos(packPosAt(mTeamPos, static_cast<int>(i) + 1)) : nullptr;
        if (engine::GameObject* name = nav->findChild("Name"))
            if (auto* label = name->getComponent<gui::UILabel>())
                label->setText(piece ? jewelItemName(piece->props().props_info().props_info_id()) : std::string());
        if (static_cast<int>(i) + 1 == mIndex && mNavMarker) {
            mNavMarker->transform().setParent(&nav->transform(), false);
            mNavMarker->transform().setLocalPosition(engine::Vec3(0, 0, 0));
        }
    }
    if (reroll && mXiLianPanel) mXiLianPanel->SetData(mTeamPos, mIndex);
    if (!reroll && mChangePanel) mChangePanel->SetData(mTeamPos, mIndex);
}

bool XiLianPopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(kPath);
    return true;
}

void XiLianPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("mXiLianPanel", &XiLianPopup::mXiLianPanel)
        .ref("mChangePanel", &XiLianPopup::mChangePanel)
        .ref("mTabXiLian", &XiLianPopup::mTabXiLian)
        .ref("mTabChange", &XiLianPopup::mTabChange)
        .ref("mBtnClose", &XiLianPopup::mBtnClose)
        .refs("mNavs", &XiLianPopup::mNavs)
        .ref("mNavMarker", &XiLianPopup::mNavMarker)
        .ref("mTitle", &XiLianPopup::mTitle)
        .ref("mEffectRoot", &XiLianPopup::mEffectRoot);
}

}  // namespace features
