/*
 * Shows the refining stone of each equipment position of a team member and leads to the screens
 * that deal with it. The view clones one row per position and redraws them all when the team
 * position changes or one of several messages arrives. Each row boils its situation down to a
 * single XiLianRowState, which settles both its texts and what a press on it opens. The stone
 * picture inside a row reacts to being held: pressing fills and shows one tip panel shared by all
 * pictures, and letting go starts its fade, which update then carries out.
 */
#include "features/jewels/tp_xi_lian.h"

#include <string>

#include "app/hero_data/hero_team.h"
#include "config/db_configs.pb.h"
#include "gui/panel.h"
#include "app/player_data.h"
#include "config/module_unlock_config.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/world.h"
#include "features/items/item_config.h"
#include "features/items/pack_data.h"
#include "features/jewels/jewel_net.h"
#include "features/jewels/tp_jewel.h"
#include "features/jewels/xi_lian_net.h"
#include "features/jewels/xi_lian_popup.h"
#include "features/jewels/xi_lian_prefix_config.h"
#include "features/jewels/xi_lian_rules.h"
#include "gui/event_listener.h"
#include "features/jewels/jewel_texts.h"
#include "gui/label.h"
#include "gui/ui_camera.h"
#include "gui/widget.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"

namespace features::jewels {

namespace {

// Positive here and negated where the rows are placed, so they run downwards.
constexpr float kRowPitch = 115.f;
// The kind of the change screen's list: equipment (keepsakes are 2).
constexpr int kChangeEquipment = 1;

// Gives null when the hook is unset or the pack position is 0 or below, so callers have a single
// test for no piece.
items::GridPtr wornPiece(int teamPos, int equipPos) {
    const auto& packPosAt = jewelTeamHooks().equipPackPosAtTeamPos;
    const int packPos = packPosAt ? packPosAt(teamPos, equipPos) : -1;
    return packPos > 0 ? items::PackData::Instance().GetPropByPos(packPos) : nullptr;
}

bool heroAt(int teamPos) {
    const app::PlayerData& player = app::PlayerData::Instance();
    return player.heroTeam && player.heroTeam->getHeroPosAtTeamIndex(teamPos) > 0;
}

// A single reference shared through Get and current. It is a function-local static, so it is made
// on first use, and when it reads null Get builds a new panel.
engine::Ref<XiLianStoneTipPanel>& sharedTip() {
    static engine::Ref<XiLianStoneTipPanel> tip;
    return tip;
}

}  // namespace

// The order of the tests is the rule: each one takes for granted that those before it passed. A
// free piece matters only when none is worn, and the attribute count only when there is a stone:
// two attributes give StoneShort, three give StoneLong.
XiLianRowState xiLianRowState(bool hero, bool unlocked, bool piece, bool freePiece, bool stone, int attrCount) {
    if (!hero) return XiLianRowState::NoHero;
    if (!unlocked) return XiLianRowState::Locked;
    if (!piece) return freePiece ? XiLianRowState::NoPieceHave : XiLianRowState::NoPieceNone;
    if (!stone) return XiLianRowState::NoStone;
    return attrCount < 3 ? XiLianRowState::StoneShort : XiLianRowState::StoneLong;
}

// Positions 1 to 4 follow 10200 + 1000 * position, so 3 gives 13200; any other position gives 0.
// The row's press handler sends the result on as the item to collect.
int xiLianItemSource(int equipPos) {
    switch (equipPos) {
        case 1: return 11200;
        case 2: return 12200;
        case 3: return 13200;
        case 4: return 14200;
        default: return 0;
    }
}

// ---- the shared stone tip --------------------------------------------------------------------

XiLianStoneTipPanel* XiLianStoneTipPanel::current() { return sharedTip().get(); }

// The parent counts only when the panel is created; while the shared one exists it is returned as
// it is, wherever it hangs. A null parent is replaced by the object named "TipsParent".
XiLianStoneTipPanel* XiLianStoneTipPanel::Get(engine::GameObject* parent) {
    if (XiLianStoneTipPanel* tip = sharedTip().get()) return tip;
    if (!parent) parent = engine::GameObject::find("TipsParent");
    engine::GameObject* go = engine::Templates::instantiate(kTemplate, parent);
    XiLianStoneTipPanel* tip = go ? go->getComponent<XiLianStoneTipPanel>() : nullptr;
    if (!tip) {
        engine::Log::error(std::string("stone tip: the template ") + kTemplate + " has no XiLianStoneTipPanel");
        // An instance without the component is destroyed rather than left in the scene. The shared
        // reference is not set on this path, so the next call tries again.
        if (go) engine::destroyNow(go);
        return nullptr;
    }
    if (auto* panel = go->getComponent<gui::UIPanel>()) panel->setDepth(kDepth);
    // Created hidden; SetTeamEquip shows it once its texts are filled.
    go->setActive(false);
    sharedTip() = tip;
    return tip;
}

void XiLianStoneTipPanel::SetTeamEquip(int teamPos, int equipIndex, engine::Vec2 touchPos) {
    // Ends a fade still running from an earlier release. Otherwise update would go on counting and
    // hide the tip that is being shown now.
    mFadeLeft = -1;
    mTouchPos = touchPos;
    const auto stone = inlayStoneAt(teamPos, equipIndex);
    // Everything below reads the stone, so this test has to come first.
    if (!hasStone(stone)) return;
    ui::setText(mName, jewelItemName(stone->stone_props_info_id()));
    ui::setText(mAttrs, xiLianAttrLines(stone->stone_attr_list(), false));
    auto prefixes = config::ProtoManager::Instance().getProto<XiLianPrefixConfig>();
    // The lookup is made for a prefix id above 0. Without an id, a table or a matching row the
    // suit line is set to empty text, which also clears that of the stone shown before.
    auto prefix = prefixes && stone->prefix_id() > 0 ? prefixes->GetXiLianPrefixConfig(stone->prefix_id()) : nullptr;
    ui::setText(mSuit, prefix ? core::LanguageUtil::Get(
                                    "XiLianPopup_SuitInfo",
                                    {prefix->prefixname(),
                                     std::to_string(getSuitCount(teamPos, stone->prefix_id()))})
                              : std::string());
    // The last fade left the alpha at 0, so it must be restored or the panel would be active yet
    // invisible.
    if (auto* widget = gameObject()->getComponent<gui::UIWidget>()) widget->setAlpha(1.f);
    gameObject()->setActive(true);
}

// Does not hide at once but starts the countdown that update runs down. A hidden tip is left
// alone, and a second call during the fade starts it over.
void XiLianStoneTipPanel::HideTips() {
    if (gameObject()->activeSelf()) mFadeLeft = kFadeSeconds;
}

void XiLianStoneTipPanel::update() {
    // A negative value means that no fade is running.
    if (mFadeLeft < 0) return;
    mFadeLeft -= static_cast<float>(world().time().deltaTime());
    if (auto* widget = gameObject()->getComponent<gui::UIWidget>())
        widget->setAlpha(mFadeLeft > 0 ? mFadeLeft / kFadeSeconds : 0.f);
    if (mFadeLeft > 0) return;
    // Back to the resting value, so the next update returns at its first line instead of hiding
    // the panel again.
    mFadeLeft = -1;
    gameObject()->setActive(false);
}

void XiLianStoneTipPanel::describe(engine::Fields& f) {
    items::TipBase::describe(f);
    f.ref("mName", &XiLianStoneTipPanel::mName)
        .ref("mAttrs", &XiLianStoneTipPanel::mAttrs)
        .ref("mSuit", &XiLianStoneTipPanel::mSuit);
}

// ---- the stone picture -----------------------------------------------------------------------

void TpXiLianFixskyStone::start() {
    engine::Ref<TpXiLianFixskyStone> self(this);
    // One subscription brings both the press and the release; onPress tells them apart by the
    // flag.
    m_subs += gui::UIEventListener::Get(*gameObject())->subscribePress(
        [self](engine::GameObject&, bool pressed) { if (self) self->onPress(pressed); }, this);
}

void TpXiLianFixskyStone::setStatus(int teamPos, int equipIndex, bool click) {
    mTeamPos = teamPos;
    mEquipIndex = equipIndex;
    mClick = click;
    const auto stone = inlayStoneAt(teamPos, equipIndex);
    // An id of 0 stands for no stone: it blanks the name, hides the picture and makes onPress
    // ignore a press.
    mStoneId = hasStone(stone) ? stone->stone_props_info_id() : 0;
    ui::setText(mName, mStoneId > 0 ? jewelItemName(mStoneId) : std::string());
    gameObject()->setActive(mStoneId > 0);
}

// The press reads the stored position and stone id, so setStatus must have run before a tip can
// appear.
void TpXiLianFixskyStone::onPress(bool pressed) {
    if (pressed) {
        if (mStoneId <= 0) return;
        if (XiLianStoneTipPanel* tip = XiLianStoneTipPanel::Get(mTipsParent.get()))
            tip->SetTeamEquip(mTeamPos, mEquipIndex, gui::UICamera::lastTouchPosition());
        return;
    }
    // Uses current instead of Get, so a release does not create a panel just to hide it. It also
    // skips the stone id test, so a tip still goes away if the stone was removed while it was
    // held.
    if (XiLianStoneTipPanel* tip = XiLianStoneTipPanel::current()) tip->HideTips();
}

void TpXiLianFixskyStone::describe(engine::Fields& f) { f.ref("mName", &TpXiLianFixskyStone::mName); }

// ---- a row -----------------------------------------------------------------------------------

void TpXiLianMysticalEquipItem::start() {
    engine::Ref<TpXiLianMysticalEquipItem> self(this);
    // Without a button of its own, the whole row takes the click.
    engine::GameObject* button = mBtn ? mBtn.get() : gameObject();
    m_subs += gui::UIEventListener::Get(*button)->subscribeClick(
        [self](engine::GameObject&) { if (self) self->onClick(); }, this);
}

// Gathers the facts, turns them into mRowState and then writes the texts for that state. The state
// is kept because onClick acts on it later without looking at the data again.
void TpXiLianMysticalEquipItem::setData(int teamPos, int equipPos) {
    mTeamPos = teamPos;
    mEquipPos = equipPos;
    if (!heroAt(teamPos)) {
        engine::Log::warning(" the teamPos is Errow : " + std::to_string(teamPos));
        // Set before leaving, so that a press on this row does nothing instead of following the
        // state of an earlier team member.
        mRowState = XiLianRowState::NoHero;
        return;
    }
    auto unlocks = config::ProtoManager::Instance().getProto<config::ModuleUnlockConfig>();
    // Without the table the default level applies, so the row can still decide between locked and
    // open.
    const int unlockLevel = unlocks ? unlocks->GetModuleUnlockLevel("EQUIP_UNLOCK")
                                    : config::ModuleUnlockConfig::DEFAULT_REQUIRE_LEVEL;
    const bool unlocked = app::PlayerData::Instance().level >= unlockLevel;
    items::GridPtr piece = wornPiece(teamPos, equipPos);
    // The bag is searched only when nothing is worn, as the answer has no effect otherwise.
    const bool freePiece =
        !piece && !items::PackData::Instance().getEquippkgInfoByPos(equipPos).empty();
    const auto stone = inlayStoneAt(teamPos, equipPos);
    // The attribute list is read only once hasStone has confirmed the stone; without one the count
    // is 0.
    const int attrs = hasStone(stone) ? stone->stone_attr_list().stone_attr_size() : 0;
    mRowState = xiLianRowState(true, unlocked, piece != nullptr, freePiece, hasStone(stone), attrs);

    ui::setShown(mLock, mRowState == XiLianRowState::Locked);
    ui::setText(mName,
                piece ? jewelItemName(piece->props().props_info().props_info_id()) : std::string());
    if (mStone) mStone->setStatus(teamPos, equipPos, piece != nullptr);
    // Rows are reused for other team members, so each case reached here writes all three texts,
    // with empty ones where there is nothing to say. A case that left one out would keep the
    // previous member's text.
    switch (mRowState) {
        case XiLianRowState::Locked:
            ui::setText(mState, core::LanguageUtil::Get("HeroTeamPopup_Common_Unlock",
                                                        {std::to_string(unlockLevel)}));
            ui::setText(mAttr, "");
            ui::setText(mBtnText, "");
            break;
        case XiLianRowState::NoPieceHave:
        case XiLianRowState::NoPieceNone: {
            const bool have = mRowState == XiLianRowState::NoPieceHave;
            ui::setText(mState, core::LanguageUtil::Get(have ? "HeroTeamPopup_Equip_EquipHave"
                                                             : "HeroTeamPopup_Equip_EquipNone"));
            ui::setText(mAttr, "");
            ui::setText(mBtnText, core::LanguageUtil::Get(have ? "HeroTeamPopup_Equip_ToEquip"
                                                               : "HeroTeamPopup_Common_ToGet"));
            break;
        }
        case XiLianRowState::NoStone:
            ui::setText(mState,
                        core::LanguageUtil::Get("HeroTeamPopup_XiLian_MysticalProperty_None"));
            ui::setText(mAttr, "");
            ui::setText(mBtnText, core::LanguageUtil::Get("HeroTeamPopup_Jewel_ToJewel"));
            break;
        case XiLianRowState::StoneShort:
        case XiLianRowState::StoneLong: {
            ui::setText(mState, core::LanguageUtil::Get("HeroTeamPopup_XiLian_MysticalProperty"));
            ui::setText(mAttr, xiLianAttrLines(stone->stone_attr_list(), false));
            ui::setText(mBtnText, core::LanguageUtil::Get("HeroTeamPopup_XiLian_ToXiLian"));
            // The attribute block sits at the marker for its length.
            const engine::Ref<engine::GameObject>& marker =
                mRowState == XiLianRowState::StoneShort ? mAttrShort : mAttrLong;
            // Copies the local position, which puts the text on the marker when both have the same
            // parent. If either is missing, the text stays where it is.
            if (marker && mAttr) mAttr->gameObject()->transform().setLocalPosition(marker->transform().localPosition());
            break;
        }
        // Not reached through the call above, which passes true for the hero; it completes the
        // switch over the states.
        case XiLianRowState::NoHero:
            break;
    }
}

// Follows the state of the last setData call. No piece but a free one in the bag opens the change
// screen, no piece at all the screen for collecting one, and a worn piece the refining popup.
void TpXiLianMysticalEquipItem::onClick() {
    ui::PanelManager& panels = ui::PanelManager::Instance();
    core::BundlePtr bundle = core::Bundle::create();
    switch (mRowState) {
        case XiLianRowState::NoHero:
        case XiLianRowState::Locked:
            return;
        case XiLianRowState::NoPieceHave:
            // The key spelling differs between the screens: "teamPos" and "index" here, "TeamPos"
            // and "XiLianIndex" for the refining popup. They must not be unified on this side
            // alone.
            bundle->setValue("teamPos", mTeamPos);
            bundle->setValue("index", mEquipPos);
            bundle->setValue("type", kChangeEquipment);
            panels.ShowPopup("panels/EquipChangePopup", bundle);
            return;
        case XiLianRowState::NoPieceNone:
            bundle->setValue("item_id", xiLianItemSource(mEquipPos));
            panels.ShowPopup("panels/ItemCollectPopup", bundle);
            return;
        case XiLianRowState::NoStone:
        case XiLianRowState::StoneShort:
        case XiLianRowState::StoneLong:
            bundle->setValue("TeamPos", mTeamPos);
            bundle->setValue("XiLianIndex", mEquipPos);
            // A piece without a stone opens the popup on the Change tab, one with a stone on the
            // XiLian tab.
            bundle->setValue("TabIndex", static_cast<int>(mRowState == XiLianRowState::NoStone
                                                              ? XiLianPopup::TabIndex::Change
                                                              : XiLianPopup::TabIndex::XiLian));
            panels.ShowPopup(XiLianPopup::kPath, bundle);
            return;
    }
}

void TpXiLianMysticalEquipItem::describe(engine::Fields& f) {
    f.ref("mName", &TpXiLianMysticalEquipItem::mName)
        .ref("mState", &TpXiLianMysticalEquipItem::mState)
        .ref("mAttr", &TpXiLianMysticalEquipItem::mAttr)
        .ref("mBtnText", &TpXiLianMysticalEquipItem::mBtnText)
        .ref("mAttrShort", &TpXiLianMysticalEquipItem::mAttrShort)
        .ref("mAttrLong", &TpXiLianMysticalEquipItem::mAttrLong)
        .ref("mStone", &TpXiLianMysticalEquipItem::mStone)
        .ref("mLock", &TpXiLianMysticalEquipItem::mLock)
        .ref("mDot", &TpXiLianMysticalEquipItem::mDot)
        .ref("mBtn", &TpXiLianMysticalEquipItem::mBtn);
}

// ---- the view --------------------------------------------------------------------------------

void TpXiLian::start() {
    engine::Ref<TpXiLian> self(this);
    // The template row is hidden; its copies are switched on one by one in onRefresh.
    if (mRowProto) mRowProto->gameObject()->setActive(false);
    if (mBtnSuit)
        m_subs += gui::UIEventListener::Get(*mBtnSuit)->subscribeClick(
            [self](engine::GameObject&) { if (self) self->onClickSuit(); }, this);
    if (mBtnBag)
        m_subs += gui::UIEventListener::Get(*mBtnBag)->subscribeClick(
            [](engine::GameObject&) { ui::PanelManager::Instance().ShowPopup("panels/PackPopup"); }, this);
    // The results, an upgrade-all and any bag change redraw the rows, on whatever scene the
    // panel is shown (the upgrade-all result popup is the equipment view's).
    for (int id : {core::MsgID::MAINMENU_EQUIPNOTIFY, core::MsgID::EQUIP_INLAY_STONE, core::MsgID::EQUIP_XI_LIAN,
                   core::MsgID::EQUIP_REPLACE_XI_LIAN_ATTR, core::MsgID::PACK_UPDATE, core::MsgID::EQUIP_UPGRATE_All})
        m_subs += core::MsgManager::Instance().subscribe(
            id, [self](int32_t, const core::BundlePtr&) { if (self) self->onRefresh(); }, this, "TpXiLian");
}

void TpXiLian::InitInfos(int teamPos) {
    mTeamPos = teamPos;
    onRefresh();
}

// Makes the rows on the first call that finds none and just refills them afterwards, so the
// messages that lead here do not pile up copies.
void TpXiLian::onRefresh() {
    if (mRows.empty() && mRowProto && mRowRoot) {
        for (int i = 0; i < kStoneEquipPositions; ++i) {
            engine::GameObject* copy = engine::instantiate(*mRowProto->gameObject(), mRowRoot.get());
            auto* row = copy ? copy->getComponent<TpXiLianMysticalEquipItem>() : nullptr;
            if (!row) continue;
            copy->setActive(true);
            // The rows sit at 0, -115, -230 and so on.
            copy->transform().setLocalPosition(engine::Vec3(0, -kRowPitch * static_cast<float>(i), 0));
            // The pictures create the shared tip, but the place for it is known to the view, so it
            // is handed down here.
            if (row->mStone) row->mStone->mTipsParent = mTipsParent;
            mRows.emplace_back(row);
        }
    }
    for (std::size_t i = 0; i < mRows.size(); ++i)
        if (TpXiLianMysticalEquipItem* row = mRows[i].get()) row->setData(mTeamPos, static_cast<int>(i) + 1);
}

// Keys start at 0 here although positions start at 1, and a missing key turns the dot off. Until
// onRefresh has made the rows there is nothing to set.
void TpXiLian::onRefreshStatus(const team::TeamPosStatus& status) {
    for (std::size_t i = 0; i < mRows.size(); ++i) {
        TpXiLianMysticalEquipItem* row = mRows[i].get();
        if (!row || !row->mDot) continue;
        auto it = status.mDicEquipAndTokens.find(static_cast<int>(i));
        row->mDot->setActive(it != status.mDicEquipAndTokens.end() && it->second);
    }
}

void TpXiLian::onClickSuit() {
    for (int pos = 1; pos <= kStoneEquipPositions; ++pos) {
        if (!hasStone(inlayStoneAt(mTeamPos, pos))) continue;
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("TeamPos", mTeamPos);
        ui::PanelManager::Instance().ShowPopup("panels/SuitInfoPopup", bundle);
        // The first stone found is enough; without this return the popup would be requested again
        // for each further stone, and the toast would follow.
        return;
    }
    ui::PanelManager::Instance().ShowToast(
        ui::ToastData(core::LanguageUtil::Get("HeroTeamPopup_XiLian_BtnSuitInfo_None"), kXiLianToastSeconds));
}

void TpXiLian::describe(engine::Fields& f) {
    // Adds the base class's fields before those of this view.
    team::HeroTeamBase::describe(f);
    f.ref("mRowProto", &TpXiLian::mRowProto)
        .ref("mRowRoot", &TpXiLian::mRowRoot)
        .ref("mBtnSuit", &TpXiLian::mBtnSuit)
        .ref("mBtnBag", &TpXiLian::mBtnBag)
        .ref("mTipsParent", &TpXiLian::mTipsParent);
}

}  // namespace features::jewels
