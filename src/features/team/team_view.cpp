/*
 * Builds and drives the frame of the hero team popup: a manager copies tab views from templates
 * and switches between them, while a strip of entries chooses the team position. The entries are
 * copies of one prototype, built by the first strip call that needs them. A click on an occupied
 * entry goes through OnClickState to the strip, which moves the selection mark and then tells
 * SelectItem. A view learns of a position only through InitInfos. Entries read app::PlayerData
 * when refreshed, so a change of team or level shows after the next onRefreshData.
 */
#include "features/team/team_view.h"

#include <algorithm>
#include <string>

#include "app/player_data.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "features/heroes/hero_card.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "gui/tweens.h"
#include "protocol/module_hero.pb.h"
#include "ui/framework/ui_config.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/button_base.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::team {

namespace {

void setScale(engine::Transform& t, float s) {
    t.setLocalScale({s, s, s});
}

}  // namespace

// ---- HeroTeamBase ----

void HeroTeamBase::describe(engine::Fields& f) {
    // The property carries the enum as its number, so renumbering tpType would change the meaning
    // of template data.
    f.property<HeroTeamBase, int>(
        "mType", [](const HeroTeamBase& b) { return static_cast<int>(b.mType); },
        [](HeroTeamBase& b, int v) { b.mType = static_cast<tpType>(v); });
}

// ---- TpManager ----

int TpManager::mainDepth() const {
    return mPanelMain ? mPanelMain->depth() : 0;
}

// Makes a new copy on every call; viewOf is what keeps it to one per type. The loop runs on after
// the first match so that further templates of the type get logged.
HeroTeamBase* TpManager::getTemplebyType(tpType type) {
    const HeroTeamBase* chosen = nullptr;
    for (const auto& base : mHeroBases) {
        if (!base || base->mType != type) continue;
        if (!chosen) {
            chosen = base.get();
        } else {
            // A second live copy would keep its own message registrations and act twice.
            engine::Log::warning("TpManager: view type " + std::to_string(static_cast<int>(type)) +
                                 " has more than one template; '" + base->gameObject()->name() +
                                 "' is left out");
        }
    }
    if (!chosen || !mTransRoot) return nullptr;
    engine::GameObject* copy = engine::instantiate(*chosen->gameObject(), mTransRoot->gameObject());
    if (!copy) return nullptr;
    // The copy is switched on whatever the template's own state, and its position and scale are
    // reset so that it sits at the origin of the view root.
    copy->setActive(true);
    copy->transform().setLocalPosition({0, 0, 0});
    setScale(copy->transform(), 1);
    return copy->getComponent<HeroTeamBase>();
}

// An entry whose reference has become empty counts as absent: the view is made again and replaces
// it in the map.
HeroTeamBase* TpManager::viewOf(tpType type) {
    auto it = mDicTypeBase.find(type);
    if (it != mDicTypeBase.end() && it->second) return it->second.get();
    HeroTeamBase* view = getTemplebyType(type);
    if (view) mDicTypeBase[view->mType] = engine::Ref<HeroTeamBase>(view);
    return view;
}

void TpManager::onInitBasePart(tpType type, int teamPos) {
    // Stored ahead of both early returns, so curTeamPos() follows the request even when the shown
    // view stays and gets no InitInfos call.
    mCurTeamPos = teamPos;
    if (mCurBase && mCurBase->mType == type) return;
    // A type without a template leaves the shown view as it is.
    HeroTeamBase* view = viewOf(type);
    if (!view) {
        engine::Log::warning("TpManager: no view template of type " +
                             std::to_string(static_cast<int>(type)));
        return;
    }
    // The old view is scaled to zero only once the new one is known to exist, so a failed switch
    // never leaves the popup blank.
    if (mCurBase) {
        auto shown = mDicTypeBase.find(mCurBase->mType);
        if (shown != mDicTypeBase.end() && shown->second) setScale(shown->second->transform(), 0);
    }
    setScale(view->transform(), 1);
    // The depth is read from the main panel at each switch, and it is set before InitInfos fills
    // the view, the same order as in onInitPackPos.
    view->setDepth(mainDepth());
    mCurBase = engine::Ref<HeroTeamBase>(view);
    view->InitInfos(mCurTeamPos);
}

void TpManager::onInitPackPos(int teamPos, bool force) {
    // A forced call is for showing again: it neither compares the position with mCurTeamPos nor
    // records it there.
    if (force) {
        // Before the first view exists there is nothing to hand the position to.
        if (mCurBase) mCurBase->InitInfos(teamPos);
        return;
    }
    if (teamPos == mCurTeamPos) return;
    mCurTeamPos = teamPos;
    // The first template's type decides the default view. No scaling is needed here, because a new
    // copy already leaves getTemplebyType at scale one.
    if (!mCurBase) {
        const HeroTeamBase* first = mHeroBases.empty() ? nullptr : mHeroBases.front().get();
        HeroTeamBase* view = first ? viewOf(first->mType) : nullptr;
        if (!view) return;
        mCurBase = engine::Ref<HeroTeamBase>(view);
        view->setDepth(mainDepth());
    }
    mCurBase->InitInfos(teamPos);
}

void TpManager::onRefreshStatus(const TeamPosStatus& status) {
    // A status that arrives before a view exists is dropped, not kept for later.
    if (mCurBase) mCurBase->onRefreshStatus(status);
}

void TpManager::describe(engine::Fields& f) {
    f.ref("mPanelMain", &TpManager::mPanelMain)
        .ref("mTransRoot", &TpManager::mTransRoot)
        .refs("mHeroBases", &TpManager::mHeroBases);
}

// ---- TpHeroItem ----

void TpHeroItem::onRefreshData(int teamPos) {
    // Done before the support branch so that every entry gets its button, named by position:
    // position 3 gives "heroteam_tpheroteam_3".
    ui::ButtonBase::Creat(gameObject(), "heroteam_tpheroteam_" + std::to_string(teamPos));
    app::PlayerData& player = app::PlayerData::Instance();
    // The support slot stores -1 as its position and leaves mPosEmpty and mPosLock untouched,
    // which is why onClick has to test mSupport first. The slot opens at the exact level: with an
    // unlock level of 30, level 29 shows the lock and level 30 does not.
    if (teamPos >= 6) {
        mSupport = true;
        mTeamPos = -1;
        const int open = player.UnlockLevelByPos(6);
        ui::setText(mLabelSupportLevel,
                core::LanguageUtil::Get("TeamPos_UnlockLevel", {std::to_string(open)}));
        const bool locked = player.level < open;
        ui::setShown(mGoLockSupport, locked);
        ui::setShown(mGoUnlockSupport, !locked);
        return;
    }
    mSupport = false;
    mTeamPos = teamPos;
    // The team maps a team index to a place in the hero package. A negative place, or no team at
    // all, means the position is empty.
    const int heroPos = player.heroTeam ? player.heroTeam->getHeroPosAtTeamIndex(teamPos) : -1;
    mPosEmpty = heroPos < 0;
    ui::setShown(mGoEmptyPos, mPosEmpty);
    // The card is only switched off for an empty position, so it can be reused when a hero is
    // placed there again.
    if (mHeroCard) mHeroCard->gameObject()->setActive(!mPosEmpty);
    // The unlock level matters only here; an occupied position counts as unlocked whatever the
    // player's level.
    if (mPosEmpty) {
        const int open = player.UnlockLevelByPos(teamPos);
        mPosLock = player.level < open;
        ui::setShown(mGoOnTeamIcon, !mPosLock);
        ui::setShown(mGoLockIcon, mPosLock);
        if (mPosLock)
            ui::setText(mLabelUnlockLevel,
                    core::LanguageUtil::Get("TeamPos_UnlockLevel", {std::to_string(open)}));
        ui::setText(mLabelLevel, std::string());
        return;
    }
    mPosLock = false;
    // Attached when the position is first seen occupied, then kept. If attaching fails, the next
    // refresh tries again.
    if (!mHeroCard) {
        heroes::HeroCard* card = heroes::HeroCard::attachSmallCard(*cachedTransform(), 5);
        if (card) {
            setScale(card->transform(), 0.85f);
            mHeroCard = engine::Ref<heroes::HeroCard>(card);
        }
    }
    const module_hero::PBHero* hero = player.getHeroPkgInfoAt(heroPos);
    // Without hero data, the card and the level label keep what they showed before.
    if (!hero || !mHeroCard) return;
    const int heroId = hero->base_info().hero_id();
    // Position 0 is the role, whose card also takes the player's fashion; the other positions need
    // only the hero id.
    if (teamPos == 0)
        mHeroCard->setHeroCard(heroId, heroId, player.fashionId);
    else
        mHeroCard->heroId(heroId);
    ui::setText(mLabelLevel, std::to_string(hero->base_info().hero_level()));
}

void TpHeroItem::setStateSelect(bool value) {
    // An unchanged value draws nothing. A new entry starts as not selected, so the prototype's
    // select icon has to start hidden: setStateSelect(false) on a fresh entry would not hide it.
    if (mStateSelect == value) return;
    mStateSelect = value;
    onChangeState();
}

void TpHeroItem::onChangeState() {
    ui::setShown(mGoSelectIcon, mStateSelect);
}

void TpHeroItem::setDot(bool value) {
    ui::setShown(mGoRedDot, value);
}

void TpHeroItem::onClick() {
    app::PlayerData& player = app::PlayerData::Instance();
    TeamServices& services = teamServices();
    // The level is read again at the click, so a level gained since the last refresh opens the
    // popup even while the lock is still drawn.
    if (mSupport) {
        if (player.level >= player.UnlockLevelByPos(6))
            services.showPopup("panels/HeroSupportPopup", nullptr);
        return;
    }
    if (!mPosEmpty) {
        if (OnClickState) OnClickState(mTeamPos, true);
        return;
    }
    if (mPosLock) return;
    auto bundle = core::Bundle::create();
    // Compares the position with the number of heroes owned. With three heroes in the package,
    // empty positions 3 to 5 lead to the collect popup, while an empty position 2 offers a hero
    // change.
    if (mTeamPos >= static_cast<int>(player.heroPackage.size())) {
        bundle->setValue("item_id", 403);
        services.showPopup("panels/ItemCollectPopup", bundle);
        return;
    }
    bundle->setValue("hero", 1);  // HeroStatus Team
    bundle->setValue("teamIndex", mTeamPos);
    services.showPopup("panels/partner/PartnerChangePopup", bundle);
    // The guide moves on only after the popup has been asked for, and only from this branch.
    if (services.isGuiding()) core::MsgManager::Instance().SendMsg(core::MsgID::GUIDE_NEXT);
}

void TpHeroItem::onPress(bool pressed) {
    // The test is for exactly 0, so the support slot, whose position is -1, still scrolls the row.
    if (mTeamPos == 0 || !mGoDragObject) return;
    engine::deliver(*mGoDragObject, engine::Message::press(pressed));
}

void TpHeroItem::onDrag(engine::Vec2 delta) {
    if (mTeamPos == 0 || !mGoDragObject) return;
    engine::deliver(*mGoDragObject, engine::Message::drag(delta));
}

void TpHeroItem::describe(engine::Fields& f) {
    f.ref("mGoEmptyPos", &TpHeroItem::mGoEmptyPos)
        .ref("mGoOnTeamIcon", &TpHeroItem::mGoOnTeamIcon)
        .ref("mGoLockIcon", &TpHeroItem::mGoLockIcon)
        .ref("mGoLockSupport", &TpHeroItem::mGoLockSupport)
        .ref("mGoUnlockSupport", &TpHeroItem::mGoUnlockSupport)
        .ref("mGoSelectIcon", &TpHeroItem::mGoSelectIcon)
        .ref("mGoRedDot", &TpHeroItem::mGoRedDot)
        .ref("mGoDragObject", &TpHeroItem::mGoDragObject)
        .ref("mLabelLevel", &TpHeroItem::mLabelLevel)
        .ref("mLabelUnlockLevel", &TpHeroItem::mLabelUnlockLevel)
        .ref("mLabelSupportLevel", &TpHeroItem::mLabelSupportLevel);
}

// ---- TpTeamTopHeros ----

void TpTeamTopHeros::onInitInfo() {
    if (init) return;
    // Set before the prototype check, so a strip without a prototype stays empty and later calls
    // do not try again.
    init = true;
    if (!mGoHeroItem) return;
    engine::GameObject& proto = *mGoHeroItem->gameObject();
    // The prototype is active while it is copied and switched off at the end, leaving only the
    // copies on screen.
    proto.setActive(true);
    engine::Ref<TpTeamTopHeros> self(this);
    // The handler tests its reference before using it, so a click does nothing once that reference
    // is empty.
    auto select = [self](int teamPos, bool callBack) {
        if (self) self->onSelectIndex(teamPos, callBack);
    };
    // Entries are appended in the order of the calls, and the rest of the class uses the index in
    // mHeroItems as the team position. Both roots therefore have to be set, and the calls have to
    // stay in ascending order of position.
    auto make = [&](engine::Transform* parent, engine::Vec3 pos, int teamPos) -> TpHeroItem* {
        engine::GameObject* copy =
            parent ? engine::instantiate(proto, parent->gameObject()) : nullptr;
        TpHeroItem* entry = copy ? copy->getComponent<TpHeroItem>() : nullptr;
        if (!entry) return nullptr;
        // Named by team position, so that a script or a dump tells the entries apart.
        copy->setName(teamPos < MAX_SLOT - 1 ? "Pos" + std::to_string(teamPos) : std::string("Support"));
        copy->transform().setLocalPosition(pos);
        setScale(copy->transform(), 1);
        // Entries of the row get a base depth of 5; the role's entry keeps the depths of the
        // prototype.
        if (teamPos > 0) ui::UIWidgetDepthFixer::setBaseDepth(*copy, 5);
        entry->onRefreshData(teamPos);
        entry->OnClickState = select;
        mHeroItems.emplace_back(entry);
        return entry;
    };
    // Marked directly, because mCurIndex already is 0 and onSelectIndex(0) would return at once.
    // SelectItem is not told of this first selection.
    if (TpHeroItem* role = make(mTransRoleRoot.get(), {0, 0, 0}, 0)) role->setStateSelect(true);
    // Six entries, 95 units apart: position 1 lies at x 0, position 2 at 95, and position 6, the
    // support slot, at 475.
    for (int k = 0; k < MAX_SLOT - 1; ++k) make(mTransRoot.get(), {k * mDistance, 0, 0}, k + 1);
    if (mTransRoot) {
        mTopRootGo = engine::Ref<engine::GameObject>(mTransRoot->gameObject());
        mRootOffsetY = mTransRoot->localPosition().y;
    }
    proto.setActive(false);
}

// Builds the strip if needed and answers null for an index out of range, so callers may pass a
// position unchecked.
TpHeroItem* TpTeamTopHeros::item(int index) {
    onInitInfo();
    if (index < 0 || index >= static_cast<int>(mHeroItems.size())) return nullptr;
    return mHeroItems[index].get();
}

void TpTeamTopHeros::onRefreshData() {
    onInitInfo();
    for (size_t i = 0; i < mHeroItems.size(); ++i)
        if (mHeroItems[i]) mHeroItems[i]->onRefreshData(static_cast<int>(i));
}

void TpTeamTopHeros::onSetRedDot(int team, bool state) {
    if (TpHeroItem* entry = item(team)) entry->setDot(state);
}

void TpTeamTopHeros::onSelectIndex(int teamPos, bool callBack) {
    onInitInfo();
    // While mBtnState is off, selection is blocked for code as well as for clicks, since
    // OnChangeIndex comes through here too.
    if (!mBtnState || teamPos == mCurIndex) return;
    if (TpHeroItem* old = item(mCurIndex)) old->setStateSelect(false);
    if (TpHeroItem* now = item(teamPos)) now->setStateSelect(true);
    // Stored before the listener runs, so that curIndex() already gives the new position inside
    // SelectItem.
    mCurIndex = teamPos;
    if (callBack && SelectItem) SelectItem(teamPos);
}

void TpTeamTopHeros::onSetTransPosition(int p) {
    onInitInfo();
    if (p <= 0 || !mTransRoot) return;
    engine::Vec3 pos = mTransRoot->localPosition();
    // The row moves left by one entry per position and stops at the fourth: p 1 gives x -116, p 2
    // gives -211, and p 4 and above give -401. Position 0 is refused because the role's entry is
    // not in the row.
    pos.x = mStarPos - mDistance * static_cast<float>(std::min(p, 4) - 1);
    mTransRoot->setLocalPosition(pos);
}

void TpTeamTopHeros::ReArrangePosition() {
    onInitInfo();
    if (mCurIndex <= 0 || !mTopRootGo) return;
    const float x = mCurIndex == 1 ? -mDistance : -mDistance * static_cast<float>(mCurIndex - 1);
    // The height is the one noted when the strip was built, so the tween moves the row only
    // sideways. Its finish list is emptied so that no callback runs at the end of the move.
    gui::TweenPosition* tween =
        gui::TweenPosition::Begin(*mTopRootGo, mDuration, {x, mRootOffsetY, 0});
    if (tween) tween->onFinished.clear();
}

void TpTeamTopHeros::describe(engine::Fields& f) {
    f.ref("mTransRoleRoot", &TpTeamTopHeros::mTransRoleRoot)
        .ref("mTransRoot", &TpTeamTopHeros::mTransRoot)
        .ref("mGoHeroItem", &TpTeamTopHeros::mGoHeroItem);
}

// ---- tpPanelAdapt ----

void tpPanelAdapt::init() {
    // The sizes come from a UIConfig on this object or above it; without one the groups stay where
    // the layout put them.
    ui::UIConfig* config = gameObject()->getComponentInParent<ui::UIConfig>();
    if (!config) {
        engine::Log::warning("no UIConfig found !!!");
        return;
    }
    engine::Transform& self = transform();
    engine::Transform* top = self.find("tpTop");
    engine::Transform* center = self.find("tpCenter");
    engine::Transform* bottom = self.find("tpBottom");
    const float C = static_cast<float>(config->CanvasHeight);
    const float F = config->FixedScreenHeight();
    // t is 0 when the screen is as high as the canvas and 1 when it is 176 units higher, and it is
    // not clamped, so margins keep growing beyond that. With a canvas of 960, a screen of 1136 and
    // the default paddings, t is 1 and both margins are 40.
    const float t = (F - C) / (screen_max - screen_min);
    const float T = paddingTop960 + (paddingTop1136 - paddingTop960) * t;
    const float B = paddingBottom960 + (paddingBottom1136 - paddingBottom960) * t;
    auto placeY = [](engine::Transform* node, float y) {
        if (!node) return;
        engine::Vec3 p = node->localPosition();
        p.y = y;
        node->setLocalPosition(p);
    };
    // Half of the extra height goes above the canvas and half below. With canvas 960, screen 1136
    // and margins of 40, the top group lands at 960 + 88 - 40 = 1008, the bottom at 40 - 88 = -48
    // and the center at 480.
    placeY(top, C + (F - C) / 2 - T);
    placeY(bottom, B - (F - C) / 2);
    placeY(center, (B - T) / 2 + C / 2);
}

void tpPanelAdapt::describe(engine::Fields& f) {
    f.value("paddingTop960", &tpPanelAdapt::paddingTop960)
        .value("paddingTop1136", &tpPanelAdapt::paddingTop1136)
        .value("paddingBottom960", &tpPanelAdapt::paddingBottom960)
        .value("paddingBottom1136", &tpPanelAdapt::paddingBottom1136);
}

// ---- TpJoinBtn ----

void TpJoinBtn::InitCard() {
    // A second call keeps the existing card. The reference is set only after a successful attach,
    // so a failed call can be repeated.
    if (mHeroCard || !_transRoot) return;
    heroes::HeroCard* card = heroes::HeroCard::attachSmallCard(*_transRoot, 6);
    if (!card) return;
    card->setCardFrameColor(6);
    mHeroCard = engine::Ref<heroes::HeroCard>(card);
}

void TpJoinBtn::onPress(bool pressed) {
    if (_dragPanel) engine::deliver(*_dragPanel, engine::Message::press(pressed));
}

void TpJoinBtn::onDrag(engine::Vec2 delta) {
    if (_dragPanel) engine::deliver(*_dragPanel, engine::Message::drag(delta));
}

void TpJoinBtn::describe(engine::Fields& f) {
    f.ref("_dragPanel", &TpJoinBtn::_dragPanel).ref("_transRoot", &TpJoinBtn::_transRoot);
}

}  // namespace features::team
