/*
 * Draws a hero's schemes and turns button presses into upgrade, reroll and replace requests. The
 * popup reads the hero record afresh for each redraw, counts the open slots, and hands scheme id
 * and level to whichever panel the current tab shows; the panels look up item and level records
 * and keep the ids and cost that the popup reads back before it sends anything. One request guard
 * is shared by the actions, and notices bring the results back into the same drawing methods. Slot
 * counting has to come before the arrows are drawn, and the tab must be set before its data.
 */
#include "features/growth/xinji_popup.h"

#include "app/player_data.h"
#include "assets/atlas/icon_atlas.h"
#include "assets/audio_manager.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "engine/component_types.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/world.h"
#include "features/growth/growth_net.h"
#include "features/growth/xinji_data.h"
#include "features/growth/xinji_skill_config.h"
#include "features/items/item_config.h"
#include "features/items/pack_data.h"
#include "gui/label.h"
#include "gui/texture_widget.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_xinji.pb.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/dialogs/frame_tpl.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/ui_effect_config.h"
#include "ui/widgets/ui_radio_button.h"

namespace features::growth {

namespace {

// Gives null both when the table is not available and when it has no such level. Callers ask for
// level + 1 and take null to mean that the scheme is at its last level.
std::shared_ptr<const XinjiLevelData> levelOf(int id, int level) {
    auto levels = config::ProtoManager::Instance().getProto<XinjiLevelConfig>();
    return levels ? levels->getXinjiLevelConfig(id, level) : nullptr;
}

// A copy of the UI effect under the parent, destroyed after `life` seconds (0: kept).
bool placeEffect(int effectId, engine::GameObject* parent, double life) {
    return ui::placeUIEffect(effectId, parent, life) != nullptr;
}

// Reads the record without a check, so callers must have tested it for null first.
std::string colored(const std::shared_ptr<const items::ItemConfig::ItemConfigData>& item) {
    return core::ConstDefine::GetColoredString(item->ItemName, item->ItemColor);
}

void playSound(int audioId) {
    if (assets::AudioManager* audio = assets::AudioManager::Instance()) audio->PlayAudio(audioId);
}

}  // namespace

// --- the icon ---

bool SchemeIcon::show(const std::string& itemRes, std::initializer_list<gui::UITexture*> textures) {
    // The text itself picks the atlas call: "1203" parses as a whole number and is fetched as hero
    // avatar 1203, while text that does not parse is fetched as an item picture. At most one of
    // m_resId and m_path is set, which is how release() knows what to give back.
    const std::optional<int32_t> avatar = items::ItemConfig::wholeNumber(itemRes);
    if (avatar ? *avatar == m_resId : (!m_path.empty() && itemRes == m_path)) return true;
    // The old picture is given back before the new one is looked up. If the lookup then fails,
    // nothing is held, so the next call with the same text tries again instead of stopping at the
    // early return.
    release();
    if (!assets::IconAtlas::isInstance()) return false;
    assets::IconAtlas& atlas = assets::IconAtlas::Instance();
    std::shared_ptr<engine::Material> material;
    engine::Rect uv;
    const bool found = avatar ? atlas.getHeroAvatar(*avatar, material, uv) : atlas.getItem(itemRes, material, uv);
    if (!found) return false;
    if (avatar) {
        m_resId = *avatar;
    } else {
        m_path = itemRes;
    }
    for (gui::UITexture* t : textures) {
        // Callers pass null when the widget or its texture component was not found; the picture is
        // still held in that case.
        if (!t) continue;
        t->setMaterial(material);
        t->setUvRect(uv);
    }
    return true;
}

// Can be called repeatedly: the fields are reset at the end, so the destructor does nothing more
// after onDestroy() has released. The atlas is only touched while its instance exists, but the
// fields are cleared either way.
void SchemeIcon::release() {
    if (assets::IconAtlas::isInstance()) {
        if (!m_path.empty()) assets::IconAtlas::Instance().releaseItem(m_path);
        if (m_resId >= 0) assets::IconAtlas::Instance().releaseHeroAvatar(m_resId);
    }
    m_path.clear();
    m_resId = -1;
}

// --- the slot button ---

void XinjiNavigationItem::setStatus(int xinjiId, bool unlock, int index, OnXinjiItemClick click) {
    // Slot number, callback and open state are stored before anything can return, so a click on
    // the button works even when the scheme id has no item record.
    mXinjiIndex = index;
    onXinjiClick = std::move(click);
    mIsOpen = unlock;
    if (engine::GameObject* lock = gameObject()->findPath("Lock")) lock->setActive(!unlock);
    engine::GameObject* imgGo = gameObject()->findPath("Img");
    auto* img = imgGo ? imgGo->getComponent<gui::UITexture>() : nullptr;
    // The icon is requested only when the scheme id changes. The tint below is separate from it,
    // since a slot can open while its scheme stays the same.
    if (xinjiId != mXinjiId) {
        mXinjiId = xinjiId;
        auto item = items::itemRecordOf(xinjiId);
        if (!item) return;
        m_icon.show(item->ItemRes, {img});
    }
    if (img) img->setColor(unlock ? engine::Color{1, 1, 1, 1} : core::ConstDefine::_COLOR_GREY);
}

void XinjiNavigationItem::setSelect(bool select) {
    if (engine::GameObject* s = gameObject()->findPath("Select")) s->setActive(select);
}

void XinjiNavigationItem::onClick() {
    if (_tab == XinjiTab::Change || !onXinjiClick) return;
    onXinjiClick(*this);
}

// --- the Upgrade tab ---

engine::GameObject* XinjiUpgradePanel::part(const char* path) { return gameObject()->findPath(path); }

void XinjiUpgradePanel::text(const char* path, const std::string& value) {
    engine::GameObject* go = part(path);
    if (auto* label = go ? go->getComponent<gui::UILabel>() : nullptr) label->setText(value);
}

// Life 0 keeps the effect object under EffectRoot. The counter goes up on each call, whether or
// not the effect could be placed.
void XinjiUpgradePanel::playEffect() {
    ++m_effects;
    placeEffect(kUpgradeEffect, part("EffectRoot"), 0);
}

void XinjiUpgradePanel::setData(int xinjiId, int currentLevel, int index) {
    if (xinjiId == mXinjiId && currentLevel == mXinjiLvl) return;
    // Plays only when the same scheme in the same slot has risen, for example slot 2 going from
    // level 3 to 4. Moving to another slot that holds the same scheme at a higher level stays
    // quiet. The test needs the old values, so it must stay above the three assignments.
    if (xinjiId == mXinjiId && index == mXinjiIndex && currentLevel > mXinjiLvl) playEffect();
    mXinjiLvl = currentLevel;
    mXinjiIndex = index;
    mXinjiId = xinjiId;
    auto item = items::itemRecordOf(xinjiId);
    if (!item) return;
    text("Description", item->ItemDescription());
    engine::GameObject* tex = part("Tex");
    m_icon.show(item->ItemRes, {tex ? tex->getComponent<gui::UITexture>() : nullptr});
    text("Name", item->ItemName);
    if (engine::GameObject* name = part("Name"))
        if (auto* l = name->getComponent<gui::UILabel>()) l->setColor(core::ConstDefine::GetColor(item->ItemColor));
    text("Current/Level", core::LanguageUtil::Get("Xinji_Level_Current", {std::to_string(currentLevel)}));
    text("Next/Level", core::LanguageUtil::Get("Xinji_Level_Next", {std::to_string(currentLevel + 1)}));
    auto now = levelOf(xinjiId, currentLevel);
    auto next = levelOf(xinjiId, currentLevel + 1);
    if (!now) return;
    // hasNext() reports this to the popup, which refuses an upgrade when it is false.
    m_hasNext = next != nullptr;
    if (engine::GameObject* n = part("Next")) n->setActive(m_hasNext);
    // With a next level the present one moves left to x = -134 to leave room beside it; at the
    // last level it stands alone at x = 0.
    if (engine::GameObject* c = part("Current"))
        c->transform().setLocalPosition(m_hasNext ? engine::Vec3{-134, 0, 0} : engine::Vec3{0, 0, 0});
    std::string currentText, nextText;
    float column = 0;
    // A level is described in one of two ways: by the skill's description filled with the level's
    // values, or by an attribute name and value pair. The two layouts also differ in the x
    // position of the description labels, -100 against -80.
    if (now->isSkill) {
        auto skills = config::ProtoManager::Instance().getProto<XinjiSkillConfig>();
        auto skill = skills ? skills->getXinjiSkillConfig(now->XinjiSkillId) : nullptr;
        if (!skill) return;
        const std::size_t count = now->skillValue.size();
        // A skill level without values leaves both texts empty. The next level's text uses the
        // present level's skill description and value count.
        if (count > 0) {
            currentText = core::LanguageUtil::Get("Common_Color", {"fbf7d0", xinji::skillText(*now)});
            if (next)
                nextText = core::LanguageUtil::Get(
                    "Common_Color", {"42df28", xinji::skillTextWith(skill->skilldescript(), *next, count)});
        }
        column = -100;
    } else {
        auto pair = xinji::attributePair(*now);
        if (!pair) return;
        currentText = core::LanguageUtil::Get("Xinji_Property_Current", {pair->first, pair->second});
        if (next) {
            auto nextPair = xinji::attributePair(*next);
            if (nextPair) nextText = core::LanguageUtil::Get("Xinji_Property_Next", {nextPair->first, nextPair->second});
        }
        column = -80;
    }
    text("DescCurrent", currentText);
    if (next) text("DescNext", nextText);
    // Only x is changed; y and z stay as the layout has them.
    for (const char* path : {"DescCurrent", "DescNext"}) {
        if (engine::GameObject* go = part(path)) {
            engine::Vec3 p = go->transform().localPosition();
            p.x = column;
            go->transform().setLocalPosition(p);
        }
    }
    // XinjiExp is a running total, so the price of one level is the difference of two records: 300
    // now and 500 next cost 200. At the last level the cost is 0 and the label shows "-" for it.
    mConsume = next ? next->XinjiExp - now->XinjiExp : 0;
    if (auto exp = items::itemRecordOf(xinji::kXinjiExpItem)) text("ConsumeName", exp->ItemName);
    const int have = app::PlayerData::Instance().xinjiExp;
    // The first argument is the colour of the amount: with a cost of 200, owning 150 gives red and
    // owning exactly 200 gives green. onUpgrade() draws the line at the same place.
    text("Consume", core::LanguageUtil::Get("XinjiPopup_UpgradeConsume",
                                            {have < mConsume ? "ff0000" : "00980b", std::to_string(have),
                                             next ? std::to_string(mConsume) : std::string("-")}));
}

// --- the Change tab ---

engine::GameObject* XinjiChangePanel::part(const char* path) { return gameObject()->findPath(path); }

void XinjiChangePanel::text(const char* path, const std::string& value, std::optional<engine::Color> color) {
    engine::GameObject* go = part(path);
    auto* label = go ? go->getComponent<gui::UILabel>() : nullptr;
    if (!label) return;
    label->setText(value);
    if (color) label->setColor(*color);
}

// The result tells whether the effect could be placed; setData() goes no further with the
// animation when the first one fails.
bool XinjiChangePanel::playEffect(const char* under) { return placeEffect(kEffect, part(under), mEffectTime); }

void XinjiChangePanel::setData(int xinjiId, int level, int targetId, int index) {
    // The stone counts are written before any early return, so they are refreshed even when the
    // scheme or the candidate has no record. One stone of a kind is the need shown: 0 is red, 1 or
    // more is black.
    for (auto [path, stone] : {std::pair{"StoneCount", mXinjiStoneID}, {"SStoneCount", mSXinjiStoneID}}) {
        const int count = items::PackData::Instance().GetPropNumById(stone, true);
        text(path, core::LanguageUtil::Get("Common_Num1OfNum2", {std::to_string(count), "1"}),
             count < 1 ? core::ConstDefine::_COLOR_RED : engine::Color::black());
    }
    // Both ids are stored before the lookups because the popup reads them back through XinJiId()
    // and TargetXinjiId() to decide on the reroll question and the replace.
    mTargetId = targetId;
    mXinjiId = xinjiId;
    auto item = items::itemRecordOf(xinjiId);
    if (!item) return;
    engine::GameObject* tex = part("CurrentTex");
    m_current.show(item->ItemRes, {tex ? tex->getComponent<gui::UITexture>() : nullptr});
    text("CurrentName", item->ItemName, core::ConstDefine::GetColor(item->ItemColor));
    auto now = levelOf(xinjiId, level);
    if (!now) return;
    text("CurrentDesc", xinji::getDescription(*now));
    auto play = [&] {
        if (index == 0) return;
        playSound(kSound);
    };
    // Without a candidate there is nothing to animate, so the sound, if due, plays at once. The
    // popup takes this path after a replace by passing target 0 with index 1.
    if (targetId < 1) {
        if (engine::GameObject* none = part("NoTarget")) none->setActive(true);
        if (engine::GameObject* has = part("HasTarget")) has->setActive(false);
        play();
        return;
    }
    auto target = items::itemRecordOf(targetId);
    if (!target) return;
    text("HasTarget/TargetName", target->ItemName, core::ConstDefine::GetColor(target->ItemColor));
    engine::GameObject* targetTex = part("HasTarget/TargetTex");
    m_target.show(target->ItemRes, {targetTex ? targetTex->getComponent<gui::UITexture>() : nullptr});
    // The candidate has no level of its own here: it is worked out from the experience and level
    // of the present scheme, so the text shows what the slot would have after a replace.
    auto targetLevel = xinji::getTargetLevel(now->XinjiExp, now->XinjiLevel, targetId);
    if (!targetLevel) return;
    text("HasTarget/TargetDesc", xinji::getDescription(*targetLevel));
    if (engine::GameObject* none = part("NoTarget")) none->setActive(false);
    if (engine::GameObject* has = part("HasTarget")) has->setActive(true);
    // The effect runs on the present icon first and on the candidate 0.2 seconds later. If the
    // first cannot be placed, the delayed step and the sound below are both skipped.
    if (!playEffect("CurrentTex")) return;
    // The panel may be destroyed during the delay, so the callback holds a Ref and tests it
    // instead of using a bare this.
    engine::Ref<XinjiChangePanel> self(this);
    invoke(mDelayTime, [self, index] {
        if (!self) return;
        self->playEffect("HasTarget/TargetTex");
        if (index != 0)
            ui::PanelManager::Instance().ShowToast(
                ui::ToastData(core::LanguageUtil::Get("Xinji_Xilian_Finish"), static_cast<float>(mEffectTime)));
    });
    playSound(kSound);
}

// --- the popup ---

XinjiPopup::XinjiPopup()
    // Released by the hero notice or role values (30) and the reroll result; the replace
    // result leaves it to the 30 that follows. Refusals release it too.
    : m_guard({core::MsgID::UPDATE_ROLE_BASE_INFO, core::MsgID::XINJI_CHANGE_NOTIFY}, growthGuardTimeout(),
              "scheme popup") {}

// Paths are relative to the popup's root and must match its layout. The methods below test most of
// these references before use, so a missing widget drops its part of the display.
void XinjiPopup::bindWidgets() {
    _tabUpgrade = bindObject("Center/TabUpgrade");
    _tabChange = bindObject("Center/TabChange");
    _leftArrow = bindObject("Center/LeftArrow");
    _rightArrow = bindObject("Center/RightArrow");
    _frameRoot = bindObject("Center/FrameRoot");
    _XilainSelectIcon = bindObject("Center/SelectIcon");
    _upgradePanel = bind<XinjiUpgradePanel>("Center/UpgradePanel");
    _changePanel = bind<XinjiChangePanel>("Center/ChangePanel");
    _btnUpgrade = bindObject("Center/UpgradePanel/BtnUpgrade");
    _btnReplace = bindObject("Center/ChangePanel/BtnReplace");
    _btnChange = bindObject("Center/ChangePanel/BtnChange");
    _btnHardChange = bindObject("Center/ChangePanel/BtnHardChange");
    // The buttons are named from 1 while the array counts from 0: Item1 is _items[0]. Slot numbers
    // elsewhere in the popup follow the button names.
    for (std::size_t i = 0; i < _items.size(); ++i)
        _items[i] = bind<XinjiNavigationItem>("Center/Items/Item" + std::to_string(i + 1));
}

void XinjiPopup::bindEvents() {
    onClick(_tabChange.get(), [this] { SetIndex(TabIndex::Change); });
    onClick(_tabUpgrade.get(), [this] { SetIndex(TabIndex::Upgrade); });
    onClick(_leftArrow.get(), [this] { step(-1); });
    onClick(_rightArrow.get(), [this] { step(1); });
    onClick(_btnUpgrade.get(), [this] { onUpgrade(); });
    onClick(_btnReplace.get(), [this] { onReplace(); });
    onClick(_btnChange.get(), [this] { onChange(module_xinji::E_XILIAN_TYPE_COMMON); });
    onClick(_btnHardChange.get(), [this] { onChange(module_xinji::E_XILIAN_TYPE_HIGH_GRADE); });
    for (const auto& item : _items) {
        if (!item) continue;
        engine::Ref<XinjiNavigationItem> ref = item;
        onClick(item->gameObject(), [ref] {
            if (ref) ref->onClick();
        });
    }
    // The slots are counted again first, because setData() compares the current slot with
    // mUnlockNum to show the right arrow. Passing false leaves the Change panel's contents as they
    // are and refreshes only its marker. On the Upgrade tab, this redraw is what reveals a raised
    // level and starts its effect.
    subscribe(core::MsgID::UPDATE_ROLE_BASE_INFO, [this](int32_t, const core::BundlePtr&) {
        setNavigation();
        setData(false);
    });
    subscribe(core::MsgID::XINJI_CHANGE_NOTIFY, [this](int32_t, const core::BundlePtr& b) { onXinjiChange(b); });
    subscribe(core::MsgID::XINJI_REPLACE_NOTIFY, [this](int32_t, const core::BundlePtr&) { onXinjiReplace(); });
}

void XinjiPopup::start() {
    if (engine::GameObject* root = gameObject()->findPath("Center/FrameRoot")) {
        // SetIndex() writes the title only if the frame exists, and it returns early for a tab
        // already shown. The frame therefore has to be there before the first tab is set, or the
        // title would stay unset until the tab changes.
        mScrollFrame = ui::ScrollFrame::Create(&root->transform());
        if (mScrollFrame) {
            mScrollFrame->OnButtonCloseClick([this](engine::GameObject&) { onBackKey(); });
        }
    }
    PanelBase::start();
    if (engine::GameObject* marker = gameObject()->findPath("Center/SelectIcon")) {
        // Life 0 keeps the effect under the marker, so it appears and disappears with it.
        if (!placeEffect(kSelectEffect, marker, 0)) engine::Log::warning("can not find effect 8100003 ");
    }
}

// Only stores the opening values; refresh() acts on them, so this must run first. HeroPos is
// required, while slot and tab each fall back to 1.
void XinjiPopup::initialize(const core::BundlePtr& bundle) {
    if (!bundle || !bundle->contains("HeroPos")) {
        // The debug console opens the popup without a hero: there is nothing to show.
        engine::Log::warning("XinjiPopup opened without a hero: closed");
        // The popup is not closed here; refresh() sees the flag and closes it before drawing
        // anything.
        m_closing = true;
        return;
    }
    mHeroPos = bundle->getValue<int>("HeroPos");
    mXinjiIndex = bundle->contains("XinjiIndex") ? bundle->getValue<int>("XinjiIndex") : 1;
    // Later code uses the slot as a 1-based number, so a value such as 0 is replaced by 1 here.
    if (mXinjiIndex < 1 || mXinjiIndex > xinji::kSlotCount) {
        engine::Log::error("XinjiPopup: slot " + std::to_string(mXinjiIndex) + " outside 1 to 4, slot 1 shown");
        mXinjiIndex = 1;
    }
    const int tab = bundle->contains("TabIndex") ? bundle->getValue<int>("TabIndex") : 1;
    // Only the value 2 opens the Change tab; any other number gives Upgrade.
    m_firstTab = tab == static_cast<int>(TabIndex::Change) ? TabIndex::Change : TabIndex::Upgrade;
}

void XinjiPopup::refresh() {
    if (m_closing) {
        ui::PanelManager::Instance().ClosePopup(gameObject());
        return;
    }
    // Must come before SetIndex(), whose redraw of the arrows relies on the count of open slots.
    setNavigation();
    SetIndex(m_firstTab);
}

bool XinjiPopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
    return true;
}

// Null when no hero stands at the position. The record is looked up on each use rather than kept,
// so every redraw sees the current one.
const module_hero::PBHero* XinjiPopup::hero() const { return app::PlayerData::Instance().getHeroPkgInfoAt(mHeroPos); }

void XinjiPopup::toast(const std::string& text, float seconds) {
    ui::PanelManager::Instance().ShowToast(ui::ToastData(text, seconds));
}

// Without a hero the level counts as 0 and the slots show no scheme. If slots opened at levels 10,
// 20, 30 and 40, a level 25 hero would have mUnlockNum = 2. step() uses that count as the highest
// reachable slot, which holds only while a later slot never opens before an earlier one.
void XinjiPopup::setNavigation() {
    const module_hero::PBHero* h = hero();
    const int level = h ? h->base_info().hero_level() : 0;
    mUnlockNum = 0;
    for (std::size_t i = 0; i < _items.size(); ++i) {
        if (!_items[i]) continue;
        const int slot = static_cast<int>(i) + 1;
        const bool open = level >= xinji::unlockLevel(slot);
        if (open) ++mUnlockNum;
        const module_xinji::PBClientXinji* scheme = h ? xinji::schemeAt(*h, slot) : nullptr;
        _items[i]->setStatus(scheme ? scheme->xinji_id() : 0, open, slot,
                             [this](XinjiNavigationItem& item) { onItemClick(item); });
    }
}

// mIndex starts as None, so the first call always draws. Asking again for the tab already shown
// does nothing.
void XinjiPopup::SetIndex(TabIndex tab) {
    if (tab == mIndex) return;
    const module_hero::PBHero* h = hero();
    // Rerolling needs the level that opens the fourth slot. Below it, or without a hero, a toast
    // explains and the request turns into one for the Upgrade tab, which ends here if that tab is
    // already shown.
    if (tab == TabIndex::Change && (!h || h->base_info().hero_level() < xinji::unlockLevel(4))) {
        toast(core::LanguageUtil::Get("Xinji_Xilian_Unlock"), 0.8f);
        tab = TabIndex::Upgrade;
        if (tab == mIndex) return;
    }
    // Set before setData(), which picks the panel to fill from mIndex. The true passed there makes
    // the Change panel load its scheme on entry.
    mIndex = tab;
    const bool change = tab == TabIndex::Change;
    if (auto* radio = _tabChange ? _tabChange->getComponent<ui::UIRadioButton>() : nullptr) radio->setIsChecked(change);
    if (auto* radio = _tabUpgrade ? _tabUpgrade->getComponent<ui::UIRadioButton>() : nullptr) radio->setIsChecked(!change);
    setData(true);
    if (mScrollFrame)
        mScrollFrame->SetTitleText(core::LanguageUtil::Get(change ? "XinjiPopup_Change" : "XinjiPopup_Upgrade"));
    // The panel not in use is scaled to zero rather than deactivated.
    if (_changePanel) _changePanel->transform().setLocalScale(change ? engine::Vec3{1, 1, 1} : engine::Vec3{0, 0, 0});
    if (_upgradePanel) _upgradePanel->transform().setLocalScale(change ? engine::Vec3{0, 0, 0} : engine::Vec3{1, 1, 1});
}

void XinjiPopup::step(int delta) {
    // The arrows do nothing while a request is pending, so the current slot does not move under
    // it.
    if (!btnStatus()) return;
    const int next = mXinjiIndex + delta;
    // The arrows show only within the open slots; a step outside them is refused.
    if (next < 1 || next > mUnlockNum) return;
    mXinjiIndex = next;
    setData(false);
}

// The flag matters only on the Change tab. A slot without a scheme leaves the Upgrade panel as it
// was, though the arrows and the button highlight still follow the slot.
void XinjiPopup::setData(bool isChangeTab) {
    if (_rightArrow) _rightArrow->setActive(mXinjiIndex < mUnlockNum);
    if (_leftArrow) _leftArrow->setActive(mXinjiIndex > 1);
    const module_hero::PBHero* h = hero();
    const module_xinji::PBClientXinji* scheme = h ? xinji::schemeAt(*h, mXinjiIndex) : nullptr;
    if (mIndex == TabIndex::Upgrade) {
        if (_upgradePanel && scheme) _upgradePanel->setData(scheme->xinji_id(), scheme->xinji_lvl(), mXinjiIndex);
        if (_XilainSelectIcon) _XilainSelectIcon->setActive(false);
        for (const auto& item : _items) {
            if (!item) continue;
            // The tab given to the buttons decides whether they react to clicks. On the Change tab
            // they do not, and none is highlighted: the candidate marker takes that role.
            item->setTabIndex(TabIndex::Upgrade);
            item->setSelect(item->XinjiIndex() == mXinjiIndex);
        }
        return;
    }
    setChangeData(isChangeTab);
    for (const auto& item : _items) {
        if (!item) continue;
        item->setTabIndex(TabIndex::Change);
        item->setSelect(false);
    }
}

void XinjiPopup::setChangeData(bool isChangeTab) {
    const module_hero::PBHero* h = hero();
    if (!h) return;
    const int candidateSlot = h->xinji().xilian_xinji_pos();
    // A waiting candidate belongs to the slot that was rerolled, so that slot is shown even when
    // the popup stands on another: candidate slot 3 with current slot 1 shows slot 3. Without one
    // (0) the current slot is used. Index 0 marks this as a plain redraw, not a fresh result.
    if (isChangeTab && _changePanel) {
        const module_xinji::PBClientXinji* scheme =
            xinji::schemeAt(*h, candidateSlot >= 1 ? candidateSlot : mXinjiIndex);
        if (scheme) _changePanel->setData(scheme->xinji_id(), scheme->xinji_lvl(), h->xinji().xilian_xinji_id(), 0);
    }
    const bool shown = h->xinji().xilian_xinji_id() > 0;
    if (_XilainSelectIcon) _XilainSelectIcon->setActive(shown);
    if (shown) placeMarker(candidateSlot);
}

void XinjiPopup::placeMarker(int slot) {
    if (!_XilainSelectIcon) return;
    // Slots count from 1, hence the - 1 on the array. A slot outside the buttons hides the marker,
    // which callers have already switched on.
    if (slot < 1 || slot > static_cast<int>(_items.size()) || !_items[slot - 1]) {
        engine::Log::error("XinjiPopup: no slot button " + std::to_string(slot) + " for the candidate marker");
        _XilainSelectIcon->setActive(false);
        return;
    }
    // Copies a local position between objects with different parents (Center and Center/Items), so
    // the marker lands on the button only while Items itself has no offset, rotation or scale.
    _XilainSelectIcon->transform().setLocalPosition(_items[slot - 1]->transform().localPosition());
}

void XinjiPopup::onItemClick(XinjiNavigationItem& item) {
    if (!item.IsOpen()) {
        toast(core::LanguageUtil::Get("Xinji_Navigation_Lock"), 1.0f);
        return;
    }
    if (item.XinjiIndex() == mXinjiIndex) return;
    mXinjiIndex = item.XinjiIndex();
    setData(false);
}

void XinjiPopup::onUpgrade() {
    if (!btnStatus() || !_upgradePanel) return;
    if (!_upgradePanel->hasNext()) {
        // At the last level there is nothing to raise: the server would only refuse.
        toast(core::LanguageUtil::Get("Xinji_Max_Level"), 0.8f);
        return;
    }
    // The cost comes from the panel as last drawn, so the check uses the same number the player
    // sees.
    const int cost = _upgradePanel->Consume();
    // Too little experience opens the item collect popup with the item and the needed amount, and
    // this popup closes. No request is sent and the guard stays untouched. Owning exactly the cost
    // passes.
    if (app::PlayerData::Instance().xinjiExp < cost) {
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("item_id", xinji::kXinjiExpItem);
        bundle->setValue("max", cost);
        ui::PanelManager::Instance().ShowPopup("panels/ItemCollectPopup", bundle);
        ui::PanelManager::Instance().ClosePopup(gameObject());
        return;
    }
    XinjiRequests::XinjiUpgrade(mHeroPos, mXinjiIndex, m_guard);
}

void XinjiPopup::onChange(int type) {
    if (!btnStatus() || !_changePanel) return;
    const int shown = _changePanel->TargetXinjiId();
    auto item = shown > 0 ? items::itemRecordOf(shown) : nullptr;
    // No candidate, a candidate without an item record, and colours up to purple are rerolled
    // without a question.
    if (!item || item->ItemColor <= core::ConstDefine::COLOR_PURPLE) {
        XinjiRequests::XinjiChange(mHeroPos, mXinjiIndex, type, m_guard);
        return;
    }
    // A reroll discards the candidate: an orange or red one is asked about first.
    auto alert = std::make_shared<ui::AlertData>(
        "", core::LanguageUtil::Get("XinjiPopup_ChangePanel_ChangeTip", {colored(item)}), true);
    alert->setContentColor(engine::Color{1, 1, 1, 1});
    engine::Ref<XinjiPopup> self(this);
    // Runs when the player confirms, by which time the popup may be gone, hence the Ref. Hero
    // position and slot are read at that moment, while the reroll type is the one of the button
    // pressed.
    alert->setOKHandler<int>([self, type](int) {
        if (self) XinjiRequests::XinjiChange(self->mHeroPos, self->mXinjiIndex, type, self->m_guard);
    }, 0);
    ui::PanelManager::Instance().ShowAlert(alert);
}

void XinjiPopup::onReplace() {
    // Both ids must be above 0; the panel starts with -1 for each, so nothing happens before it
    // has been filled or while no candidate is shown. The question names both schemes, so both
    // item records are needed too.
    if (!btnStatus() || !_changePanel || _changePanel->XinJiId() <= 0 || _changePanel->TargetXinjiId() <= 0) return;
    auto now = items::itemRecordOf(_changePanel->XinJiId());
    auto target = items::itemRecordOf(_changePanel->TargetXinjiId());
    if (!now || !target) return;
    auto alert = std::make_shared<ui::AlertData>(
        "", core::LanguageUtil::Get("XinjiPopup_ChangePanel_ReTip", {colored(now), colored(target)}), true);
    alert->setContentColor(engine::Color{1, 1, 1, 1});
    engine::Ref<XinjiPopup> self(this);
    alert->setOKHandler<int>([self](int) {
        if (!self) return;
        // The hero is looked up again on confirmation, since the record may have changed while the
        // question was open.
        const module_hero::PBHero* h = self->hero();
        // The candidate's own slot is the one replaced; the popup's slot may be another.
        const int slot = h && h->xinji().xilian_xinji_pos() >= 1 ? h->xinji().xilian_xinji_pos() : self->mXinjiIndex;
        // The popup moves to the replaced slot only if the request was sent. onXinjiReplace()
        // redraws from mXinjiIndex, so with the candidate in slot 3 and the popup on slot 1 it
        // would otherwise show slot 1.
        if (XinjiRequests::XinjiReplace(self->mHeroPos, slot, self->m_guard)) self->mXinjiIndex = slot;
    }, 0);
    ui::PanelManager::Instance().ShowAlert(alert);
}

void XinjiPopup::onXinjiChange(const core::BundlePtr& bundle) {
    if (!bundle) return;
    mXlIndex = bundle->getValue<int>("index");
    mTargetId = bundle->getValue<int>("targetId");
    auto& heroes = app::PlayerData::Instance().heroPackage;
    auto found = heroes.find(mHeroPos);
    if (found == heroes.end()) return;
    // The reroll reply names the candidate; the hero record keeps it until the next hero notice.
    module_hero::PBHero* h = &found->second;
    // Written into the stored hero so that setChangeData() finds the same candidate when the
    // player leaves the Change tab and returns.
    h->mutable_xinji()->set_xilian_xinji_id(mTargetId);
    h->mutable_xinji()->set_xilian_xinji_pos(mXlIndex);
    const module_xinji::PBClientXinji* scheme = xinji::schemeAt(*h, mXlIndex);
    if (!scheme) {
        engine::Log::warning("can not find xinji by index : " + std::to_string(mXlIndex));
        return;
    }
    // Index 1 marks a fresh result, so the panel also shows the finishing toast.
    if (_changePanel) _changePanel->setData(scheme->xinji_id(), scheme->xinji_lvl(), mTargetId, 1);
    // Switched on before placing, because placeMarker() switches it off again when the slot has no
    // button.
    if (_XilainSelectIcon) _XilainSelectIcon->setActive(true);
    placeMarker(mXlIndex);
}

// The candidate is used up: the marker goes, and target 0 puts the panel into its state without a
// candidate, with the sound for a fresh result.
void XinjiPopup::onXinjiReplace() {
    if (_XilainSelectIcon) _XilainSelectIcon->setActive(false);
    const module_hero::PBHero* h = hero();
    const module_xinji::PBClientXinji* scheme = h ? xinji::schemeAt(*h, mXinjiIndex) : nullptr;
    if (scheme && _changePanel) _changePanel->setData(scheme->xinji_id(), scheme->xinji_lvl(), 0, 1);
}

// Registers the popup together with the slot button and panel types that bindWidgets() looks for
// on its child objects.
void registerXinjiScreens() {
    engine::ComponentTypes::add<XinjiPopup>("XinjiPopup");
    engine::ComponentTypes::add<XinjiNavigationItem>("XinjiNavigationItem");
    engine::ComponentTypes::add<XinjiUpgradePanel>("XinjiUpgradePanel");
    engine::ComponentTypes::add<XinjiChangePanel>("XinjiChangePanel");
}

}  // namespace features::growth
