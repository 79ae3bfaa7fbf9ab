/*
 * Builds a strip of activity icons and swaps one page per activity beneath it. A fill, first from
 * `initialize` and later on each data refresh, reconciles icons and pages with the list from
 * `buildList`, then makes its choice through `onAwardClick`, the same gate that taps and arrow
 * steps use. That gate checks the lock status, moves the highlight, shows the page at once or with
 * a slide, and scrolls the strip. `mCurAwardId`, `mCurIndex` and `mPerAward` hold the current
 * activity, its place in `mIcons` and its page, while `mSetDataing` blocks further choices until a
 * slide ends. Background textures belong to the texture loader, so each path that drops one hands
 * it back.
 */
#include "features/activities/icon_strip_hub.h"

#include <algorithm>
#include <cmath>

#include "assets/textures/texture_loader.h"
#include "config/module_unlock_config.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "engine/render/texture.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/atlas.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "gui/panel_depth.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "gui/tweens.h"
#include "script/animation_curve_manager.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/screen_shot.h"
#include "ui/widgets/ui_dragable_object.h"

namespace features::activities {

// ---- HubPage ----

void HubPage::setBackgroundPath(const std::string& path) {
    // The path is kept even when no load starts, so `backgroundPath()` reports it whether or not
    // the page has an active background widget.
    mPath = path;
    if (!_background1 || path.empty() || !_background1->gameObject()->activeSelf()) return;
    engine::Ref<HubPage> self(this);
    // The load can finish after the page is gone. The callback therefore tests a Ref instead of
    // using a bare `this`, and returns a texture nobody will show.
    assets::TextureLoader::Load<std::string>(
        path,
        [self](std::shared_ptr<engine::Texture2D> texture, std::string loadedPath) {
            if (self) {
                self->onLoaded(std::move(texture), loadedPath);
            } else if (texture) {
                assets::TextureLoader::Unload(texture);
            }
        },
        path);
}

// Takes over one loader reference: from here the texture is either kept in `mLoaded` until it is
// replaced or the page ends, or unloaded at once. A null texture, as from a failed load, leaves
// the present background as it is.
void HubPage::onLoaded(std::shared_ptr<engine::Texture2D> texture, const std::string& path) {
    if (!texture) return;
    (void)path;
    if (mDestroy || !_background1) {
        assets::TextureLoader::Unload(texture);
        return;
    }
    // A second background replaces the first, which goes back to the loader.
    if (mLoaded) assets::TextureLoader::Unload(mLoaded);
    // Copied, not moved, because the widget takes the pointer on the next line and `mLoaded` must
    // still hold it for the later unload.
    mLoaded = texture;
    _background1->setMainTexture(std::move(texture));
}

// The shift is relative, so repeating a depth changes nothing. With the hub at 28, a page panel at
// 5 and a nested one at 7, the shift is 27 - 5 = 22, giving 27 and 29.
void HubPage::setPanelDepth(int mainDepth) {
    auto* own = gameObject()->getComponent<gui::UIPanel>();
    if (!own) return;
    // The panels nested in the page (its lists, covers) move with it, keeping their places
    // above it: left at their template depths they would lie under the hub's veil, which takes
    // every touch no page control takes.
    gui::shiftPanelDepths(*gameObject(), (mainDepth - 1) - own->depth());
}

void HubPage::onDestroy() {
    // Set first, so that a texture arriving from now on is refused by `onLoaded` and not stored in
    // a page that will no longer release it.
    mDestroy = true;
    if (mLoaded) {
        // The widget lets go of the texture before the loader gets it back, so it does not go on
        // drawing one that has been unloaded.
        if (_background1) _background1->setMainTexture(nullptr);
        assets::TextureLoader::Unload(mLoaded);
        mLoaded.reset();
    }
    m_subs.reset();
}

void HubPage::describe(engine::Fields& f) {
    f.ref("_background1", &HubPage::_background1);
}

// ---- HubIcon ----

engine::GameObject* HubIcon::part(const char* path) {
    // Icon parts are optional: a template without the named child yields null, and the setters
    // then update only their stored value.
    engine::Transform* child = transform().find(path);
    return child ? child->gameObject() : nullptr;
}

void HubIcon::setAwardName(const std::string& name) {
    awardName = name;
    if (auto* go = part("AwardName"))
        if (auto* label = go->getComponent<gui::UILabel>()) label->setText(name);
}

void HubIcon::setRedDot(int32_t value) {
    redDot = value;
    if (auto* dot = part("RedDot")) dot->setActive(value > 0);
}

// Reads the lock status through `shownSprite`, so `setUnLockStatus` must run first; otherwise the
// sprite reflects the previous status. If the atlas lacks the sprite, the image keeps its old name
// and size.
void HubIcon::setAwardIcon(const std::string& sprite) {
    awardIcon = sprite;
    auto* go = part("AwardImg");
    auto* image = go ? go->getComponent<gui::UISprite>() : nullptr;
    if (!image || !image->atlas()) return;
    const std::string& shown = shownSprite();
    const gui::UISpriteData* data = image->atlas()->getSprite(shown);
    if (!data) return;
    image->setSpriteName(shown);
    image->setDimensions(data->width, data->height);
}

const std::string& HubIcon::shownSprite() const {
    // Static because the function returns a reference; a local string would be gone by the time
    // the caller reads it.
    static const std::string lock = kLockSprite;
    const bool locked = unLockStatus == UnLockStatus::LEVEL ||
                        unLockStatus == UnLockStatus::NotUntilTime ||
                        unLockStatus == UnLockStatus::OverTime;
    return locked ? lock : awardIcon;
}

void HubIcon::Select(bool on) {
    if (auto* frame = part("Select")) frame->setActive(on);
    if (auto* frame = part("Select2")) frame->setActive(on);
}

bool HubIcon::selected() const {
    engine::Transform* frame = const_cast<HubIcon*>(this)->transform().find("Select");
    return frame && frame->gameObject()->activeSelf();
}

void HubIcon::onClick() {
    // A user's tap passes `click` as true, which allows the slide and makes a tap on the current
    // icon do nothing. The callback's result is not needed here.
    if (callback) callback(*this, true);
}

void HubIcon::onDrag(engine::Vec2 delta) {
    if (!_awardPopup) return;
    // `_awardPopup` is the strip panel given in `createIcon`. The icon takes the touch in front of
    // that panel, so the panel's components receive the drag from here; the `c != this` test
    // prevents an icon from calling itself.
    for (engine::Component* c : _awardPopup->components())
        if (c != this) c->onDrag(delta);
}

void HubIcon::onPress(bool pressed) {
    if (!_awardPopup) return;
    for (engine::Component* c : _awardPopup->components())
        if (c != this) c->onPress(pressed);
}

void HubIcon::describe(engine::Fields& f) {
    f.ref("_awardPopup", &HubIcon::_awardPopup);
}

// ---- IconStripHub ----

void IconStripHub::setShown(engine::GameObject* page, bool shown) {
    if (!page) return;
    const float s = shown ? 1.f : 0.f;
    // Scale is used instead of deactivation, so a hidden page stays active and its first setup
    // need not be repeated.
    page->transform().setLocalScale({s, s, s});
}

std::vector<HubIcon*> IconStripHub::icons() const {
    std::vector<HubIcon*> out;
    // A Ref is empty once its icon has been destroyed, so the result can be shorter than `mIcons`.
    for (const auto& [id, ref] : mIcons)
        if (ref) out.push_back(ref.get());
    return out;
}

HubIcon* IconStripHub::icon(int32_t id) const {
    for (const auto& [iconId, ref] : mIcons)
        if (iconId == id && ref) return ref.get();
    return nullptr;
}

engine::GameObject* IconStripHub::pageObject(int32_t id) const {
    auto it = mPages.find(id);
    return it == mPages.end() || !it->second ? nullptr : it->second.get();
}

engine::Transform* IconStripHub::iconRoot() const {
    return _iconRoot ? _iconRoot.get() : nullptr;
}

const HubEntry* IconStripHub::entry(int32_t id) const {
    for (const HubEntry& e : mEntries)
        if (e.id == id) return &e;
    return nullptr;
}

void IconStripHub::bindWidgets() {
    _awardPanel = bindObject("Strip/AwardPanel");
    if (engine::GameObject* root = bindObject("Strip/AwardPanel/IconRoot")) _iconRoot = &root->transform();
    _awardIcon = bindObject("Strip/AwardPanel/IconRoot/AwardIcon");
    _itemRoot = bindObject("Pages");
    _btnBack = bind<gui::UIButton>("BtnBack");
    _leftBtn = bind<gui::UIButton>("BtnLeft");
    _rightBtn = bind<gui::UIButton>("BtnRight");
    if (engine::Transform* title = gameObject()->transform().find("ActiveName"))
        _activeName = title->gameObject()->getComponent<gui::UILabel>();
    if (_awardPanel) _iconDrag = _awardPanel->getComponent<ui::UIDragableObject>();
    if (_awardIcon) {
        // The collider's width is the pitch used both for placing icons and for scrolling. Without
        // a collider it stays 0 and all icons land on the same x.
        if (auto* box = _awardIcon->getComponent<engine::BoxCollider>()) mIconWidth = box->size().x;
        _awardIcon->setActive(false);
    }
    // The root's x before any scrolling is the rest position. `scrollTarget` measures from it and
    // does not go to the right of it, so it must be read before the strip first moves.
    if (_iconRoot) mIconStartPositionX = _iconRoot->localPosition().x;
    if (_awardPanel)
        if (auto* panel = _awardPanel->getComponent<gui::UIPanel>())
            mPanelWidth = panel->finalClipRegion().z;
}

void IconStripHub::bindEvents() {
    onClick(_btnBack.get(), [this] { onBackKey(); });
    onClick(_leftBtn.get(), [this] { selectItem(false); });
    onClick(_rightBtn.get(), [this] { selectItem(true); });
    subscribe(core::MsgID::ACTIVE_DATA_REFRESH,
              [this](int32_t, const core::BundlePtr&) { refreshData(); });
}

void IconStripHub::initialize(const core::BundlePtr& bundle) {
    // The requested id is only a wish: `setAwardData` resets it to -1 if it is unlisted or not
    // open, and the first open activity then takes its place.
    mCurAwardId = askedId(bundle);
    mEntries = buildList();
    setAwardData(false);
}

void IconStripHub::refreshData() {
    mEntries = buildList();
    // When the current activity has left the list, the first one listed is proposed; an empty list
    // gives -1. `setAwardData` still checks that the proposal is open.
    if (!entry(mCurAwardId)) mCurAwardId = mEntries.empty() ? -1 : mEntries.front().id;
    setAwardData(true);
}

void IconStripHub::setAwardData(bool refresh) {
    // 1. The current choice holds only while its activity is listed and open.
    if (mCurAwardId != -1 &&
        (!entry(mCurAwardId) ||
         ActiveData::Instance().CheckActiveOpen(mCurAwardId) != UnLockStatus::OPEN))
        mCurAwardId = -1;
    if (!mIconsMade) {
        // 2. The first fill makes every icon.
        mIconsMade = true;
        for (const HubEntry& e : mEntries) createIcon(e);
    } else {
        // 3. Later fills drop the icons (and pages) of activities that left, then update the
        // others in place, their lock status and sprite included, and add the new ones.
        for (auto it = mIcons.begin(); it != mIcons.end();) {
            if (entry(it->first)) {
                ++it;
                continue;
            }
            // Destroyed at once, so the departed icon is already gone when the remaining ones are
            // repositioned below.
            if (it->second) engine::destroyNow(it->second->gameObject());
            if (auto page = mPages.find(it->first); page != mPages.end()) {
                if (page->second) {
                    // The shown page is forgotten before it is destroyed, so the next choice does
                    // not try to hide or slide it.
                    if (mPerAward == page->second) mPerAward = {};
                    engine::destroyNow(page->second.get());
                }
                mPages.erase(page);
            }
            // `erase` returns the following element, which is why the loop header does not advance
            // the iterator itself.
            it = mIcons.erase(it);
        }
        for (const HubEntry& e : mEntries) {
            if (HubIcon* existing = icon(e.id)) {
                if (mCurAwardId == -1) mCurAwardId = e.id;
                applyIcon(*existing, e);
            } else {
                createIcon(e);
            }
        }
    }
    // 4. Positions along the strip, each icon a step in front of the strip's drag area so that
    // a touch on it reaches the icon and not the area behind it.
    for (const auto& [id, ref] : mIcons)
        if (ref) ref->transform().setLocalPosition({static_cast<float>(ref->RealSort) * mIconWidth, 0, kIconZ});
    // 5. The current icon is chosen without a click; without one nothing is shown.
    if (mCurAwardId != -1)
        if (HubIcon* current = icon(mCurAwardId)) onAwardClick(*current, false, refresh);
    // Runs after the choice, and also when nothing could be chosen, so the hook sees the final
    // icons even for an empty list.
    resetStrip(mEntries.size());
}

void IconStripHub::applyIcon(HubIcon& icon, const HubEntry& e) {
    icon.awardId = e.id;
    // The status comes before `setAwardIcon`, which picks between the lock and the activity's own
    // sprite by it.
    icon.setUnLockStatus(ActiveData::Instance().CheckActiveOpen(e.id));
    icon.setAwardName(e.name);
    icon.setRedDot(e.redDot);
    icon.RealSort = e.realSort;
    icon.setAwardIcon(e.icon);
    icon.openTimeDetail = e.openTimeDetail;
}

void IconStripHub::createIcon(const HubEntry& e) {
    if (!_awardIcon || !_iconRoot) return;
    // The template is active only while it is copied: the copy starts active, and the template
    // itself stays out of the strip.
    _awardIcon->setActive(true);
    engine::GameObject* go = engine::instantiate(*_awardIcon, _iconRoot->gameObject());
    _awardIcon->setActive(false);
    if (!go) return;
    go->setName("AwardIcon" + std::to_string(e.id));
    go->transform().setLocalScale({1, 1, 1});
    auto* made = go->getComponent<HubIcon>();
    if (!made) {
        engine::Log::error(templateName() + ": the icon template has no icon component");
        engine::destroyNow(go);
        return;
    }
    // Without a valid request, the first open activity in list order becomes current. For statuses
    // LEVEL, OPEN, OPEN the second is taken, and the third finds `mCurAwardId` already set.
    if (ActiveData::Instance().CheckActiveOpen(e.id) == UnLockStatus::OPEN && mCurAwardId == -1)
        mCurAwardId = e.id;
    made->Select(false);
    applyIcon(*made, e);
    made->setEffect(e.effect);
    made->_awardPopup = _awardPanel;
    // The icon holds the hub through a Ref, so a tap that outlives the hub returns false instead
    // of reaching a destroyed object.
    engine::Ref<IconStripHub> self(this);
    made->callback = [self](HubIcon& tapped, bool click) {
        return self ? self->onAwardClick(tapped, click) : false;
    };
    // Appended in creation order, while the x position follows `RealSort`. `mCurIndex` and the
    // arrows count along this list, not along the positions.
    mIcons.emplace_back(e.id, engine::Ref<HubIcon>(made));
}

// The single entry for choosing an activity. A refusal returns false before the highlight,
// `mCurAwardId` or the page changes, except for an unlisted activity, which is noticed only after
// the highlight loop.
bool IconStripHub::onAwardClick(HubIcon& tapped, bool click, bool refresh) {
    // While a slide runs, choices are ignored, those of a refresh included, so two slides cannot
    // compete for the same pages.
    if (tapped.awardId == -1 || mSetDataing) return false;
    const int32_t id = tapped.awardId;
    switch (tapped.status()) {
        case UnLockStatus::NONE:
            return false;
        case UnLockStatus::LEVEL: {
            auto unlocks = config::ProtoManager::Instance().getProto<config::ModuleUnlockConfig>();
            // 100 is the level shown in the toast when the unlock table is not available.
            const int level = unlocks ? unlocks->GetModuleUnlockLevel(activeTypeName(id)) : 100;
            ui::PanelManager::Instance().ShowToast(ui::ToastData::ToastShort(core::LanguageUtil::Get(
                "Active_Level_UnLock", {std::to_string(level), tapped.AwardName()})));
            return false;
        }
        case UnLockStatus::NotUntilTime:
        case UnLockStatus::OverTime:
            if (!timeLockedOpens()) {
                ui::PanelManager::Instance().ShowToast(ui::ToastData::ToastShort(tapped.openTimeDetail));
                return false;
            }
            break;
        case UnLockStatus::OPEN:
            break;
    }
    // Only a tap on the current icon stops here. A fill chooses with `click` false and goes on, so
    // the page, title and scroll are brought up to date for the same activity.
    if (click && id == mCurAwardId) return false;
    bool fromRight = false;
    int32_t i = 0;
    for (const auto& [iconId, ref] : mIcons) {
        if (!ref) continue;
        if (iconId == id) {
            // A tab that is already selected stays so (a second Select(true) would clear it).
            if (!ref->selected()) ref->Select(true);
            // Compared before `mCurIndex` is overwritten. Going from index 1 to 3 gives true and
            // the page enters from the right; from 3 to 1 it enters from the left. The initial -1
            // counts as left of every icon.
            fromRight = mCurIndex < i;
            mCurIndex = i;
        } else {
            ref->Select(false);
        }
        ++i;
    }
    const HubEntry* chosen = entry(id);
    if (!chosen) {
        onUnlisted();
        return false;
    }
    mCurAwardId = id;
    if (_activeName) _activeName->setText(chosen->name);
    if (click && ui::ScreenShot::Shotable())
        setBattleDataAnim(*chosen, fromRight);
    else
        setBattleData(*chosen, click);
    // Scrolls by `RealSort`, since that is what placed the icon; the index in `mIcons` may differ.
    iconMove(tapped.RealSort);
    afterChoice(*chosen, click, refresh);
    return true;
}

// Works in strip units from the rest position, taking `x` and `startX` as zero or negative. For
// width 100, startX -200 and panel 450, an unscrolled strip shows 0 to 450. Icon 5 ends at 600, so
// the target is 450 - 600 - 200 = -350, which shows 150 to 600.
std::optional<float> IconStripHub::scrollTarget(const ScrollInput& in, int32_t sort) {
    const float seen = std::fabs(in.x) - std::fabs(in.startX);
    const float left = static_cast<float>(sort) * in.iconWidth;
    float target = 0;
    if (left < seen) {
        // The icon starts left of the visible range, so the strip moves right until its left edge
        // fits. From x -350 with startX -200, 150 units are scrolled off; icon 0 gives 150 - 0 -
        // 350 = -200, the rest position.
        target = seen - left + in.x;
    } else {
        const float right = static_cast<float>(sort + 1) * in.iconWidth;
        const float seen2 = seen + in.panelWidth;
        if (right <= seen2) return std::nullopt;
        target = seen2 - right + in.x;
    }
    if (target == 0) return std::nullopt;
    // Keeps the strip from resting right of its start. Dragged to x -100 with startX -200, width
    // 100 and panel 450, icon 3 gives 350 - 400 - 100 = -150, which becomes -200.
    return std::min(target, in.startX);
}

void IconStripHub::iconMove(int32_t sort) {
    if (!_iconRoot) return;
    const auto target =
        scrollTarget({mIconWidth, _iconRoot->localPosition().x, mIconStartPositionX, mPanelWidth}, sort);
    if (!target) return;
    // A drag's spring also moves the root, so it is cancelled before the tween starts, and again
    // when it ends, to keep the strip on the target.
    if (_iconDrag) _iconDrag->CancelSpring();
    engine::Vec3 p = _iconRoot->localPosition();
    auto* tween = gui::TweenPosition::Begin(*_iconRoot->gameObject(), kPageChangeDuration, {*target, p.y, p.z});
    if (!tween) return;
    tween->onFinished.clear();
    engine::Ref<ui::UIDragableObject> drag = _iconDrag;
    tween->onFinished.addOneShot([drag] {
        if (drag) drag->CancelSpring();
    });
}

// Returns the cached page or makes a new one; null means no template path, an unknown template or
// no parent for pages. A new page is not cached here: when `made` is true the caller must run
// `setupPage`, or the next choice would create a duplicate.
engine::GameObject* IconStripHub::takePage(const HubEntry& e, bool& made) {
    made = false;
    if (engine::GameObject* cached = pageObject(e.id)) return cached;
    const std::string path = pageTemplate(e.id);
    if (path.empty() || !engine::Templates::exists(path) || !_itemRoot) return nullptr;
    engine::GameObject* page = engine::Templates::instantiate(path, _itemRoot.get());
    if (!page) return nullptr;
    // Two activities on one template (the list pages, the cool platform and the challenge): the
    // later page carries its activity in its name, so that a path reaches each of them.
    for (const auto& [id, other] : mPages) {
        if (other && other.get() != page && other->name() == page->name()) {
            // The first page keeps the template's name. If "ListPage" is already in use, the page
            // of activity 9 becomes "ListPage_9".
            page->setName(page->name() + "_" + std::to_string(e.id));
            break;
        }
    }
    made = true;
    engine::Resources::unloadUnusedAssets();
    return page;
}

void IconStripHub::setupPage(engine::GameObject& page, const HubEntry& e) {
    // Registered before the setup calls, so `pageObject` already finds the page while
    // `setPageData` runs.
    mPages[e.id] = engine::Ref<engine::GameObject>(&page);
    if (auto* base = page.getComponent<HubPage>()) {
        base->setBackgroundPath(e.background);
        // Before the first `SetDepth` the hub has no stored depth, so the root's current one is
        // used; `SetDepth` later corrects all cached pages.
        base->setPanelDepth(mDepthSet ? mDepth : rootDepth());
    }
    setPageData(page, e);
}

void IconStripHub::setBattleData(const HubEntry& e, bool click) {
    (void)click;
    bool made = false;
    engine::GameObject* page = takePage(e, made);
    // Any choice hides the page shown before (a tap on a page-less activity too), so that a
    // refresh that moves the choice never leaves two pages on screen.
    if (mPerAward && mPerAward.get() != page) setShown(mPerAward.get(), false);
    if (!page) {
        mPerAward = {};
        return;
    }
    page->setActive(true);
    page->transform().setParent(&_itemRoot->transform(), false);
    // A cached page may still stand 640 units to one side after sliding out, so it is put back in
    // the centre before it is shown.
    page->transform().setLocalPosition({0, 0, 0});
    setShown(page, true);
    mPerAward = engine::Ref<engine::GameObject>(page);
    if (made) setupPage(*page, e);
}

// Slides the new page in while the old one leaves on the opposite side. With `fromRight`, the new
// page goes from 640 to 0 and the old one from 0 to -640.
void IconStripHub::setBattleDataAnim(const HubEntry& e, bool fromRight) {
    bool made = false;
    engine::GameObject* page = takePage(e, made);
    // Without a page the one shown before stays.
    if (!page) return;
    page->setActive(true);
    page->transform().setParent(&_itemRoot->transform(), false);
    page->transform().setLocalPosition({fromRight ? kSlideX : -kSlideX, 0, 0});
    setShown(page, true);
    // Null when nothing was shown or when the page is the same one; the latter must not be slid
    // out and hidden by its own entrance.
    engine::GameObject* shown = mPerAward && mPerAward.get() != page ? mPerAward.get() : nullptr;
    if (shown) shown->transform().setLocalPosition({0, 0, 0});
    if (made) setupPage(*page, e);
    if (shown) slide(*shown, {fromRight ? -kSlideX : kSlideX, 0, 0}, false, false);
    // Must be set before the entrance starts: without a tween, `slide` finishes immediately and
    // clears the flag, and setting it afterwards would leave the hub refusing choices.
    mSetDataing = true;
    slide(*page, {0, 0, 0}, true, true);
    mPerAward = engine::Ref<engine::GameObject>(page);
}

// Moves a page and, at the end, shows or hides it by `finishActive`. Only the entering page passes
// `clearsFlag`, so the leaving page's end does not unlock choices early.
void IconStripHub::slide(engine::GameObject& page, engine::Vec3 to, bool finishActive, bool clearsFlag) {
    auto* tween = gui::TweenPosition::Begin(page, kPageChangeDuration, to);
    // Both hub and page are held as Refs because either can be destroyed while the tween runs;
    // each is tested before use.
    engine::Ref<IconStripHub> self(this);
    engine::Ref<engine::GameObject> target(&page);
    auto finish = [self, target, finishActive, clearsFlag] {
        if (target) setShown(target.get(), finishActive);
        if (self && clearsFlag) self->mSetDataing = false;
    };
    if (!tween) {
        finish();
        return;
    }
    if (auto curve = script::AnimationCurveManager::Instance().GetAnimationCurve(
            script::AnimationCurveManager::Method::Linear))
        tween->setAnimationCurve(*curve);
    // Removes callbacks still attached to the tween, so that an earlier slide's ending, such as
    // hiding this page, does not run after this one.
    tween->onFinished.clear();
    tween->onFinished.addOneShot(finish);
}

void IconStripHub::selectItem(bool next) {
    if (mSetDataing) return;
    const int32_t last = static_cast<int32_t>(mIcons.size()) - 1;
    // The arrows stop at both ends and do not wrap. With four icons, `last` is 3: next does
    // nothing at index 3, and previous does nothing at 0 or at the initial -1.
    if ((!next && mCurIndex <= 0) || (next && mCurIndex >= last)) return;
    const int32_t target = next ? mCurIndex + 1 : mCurIndex - 1;
    if (target < 0 || target > last || !mIcons[static_cast<size_t>(target)].second) return;
    // Counts as a tap, so the step may slide and is subject to the same lock checks. A refused
    // neighbour leaves `mCurIndex` where it was.
    onAwardClick(*mIcons[static_cast<size_t>(target)].second, true, false);
}

void IconStripHub::SetDepth(int depth) {
    // The hub sits 8 above the depth it is given, its strip one above that and its pages one
    // below. A call with 20 gives hub 28, strip 29 and page panels 27.
    const int hubDepth = depth + 8;
    if (mDepthSet && mDepth == hubDepth) return;
    mDepthSet = true;
    mDepth = hubDepth;
    auto* own = gameObject()->getComponent<gui::UIPanel>();
    if (!own) return;
    // The hub's panels move as a block, so the pages' panels keep their places below it.
    ui::PanelBase::SetDepth(mDepth);
    auto* strip = _awardPanel ? _awardPanel->getComponent<gui::UIPanel>() : nullptr;
    if (!strip) return;
    if (strip->depth() != mDepth + 1) strip->setDepth(mDepth + 1);
    // The clip width is read again here, since `scrollTarget` relies on the strip's present
    // visible width.
    mPanelWidth = strip->finalClipRegion().z;
    for (auto& [id, page] : mPages)
        if (page)
            if (auto* base = page->getComponent<HubPage>()) base->setPanelDepth(mDepth);
}

bool IconStripHub::onBackKey() {
    // The hook runs while the hub is still open; the popup is closed only afterwards. The back
    // button takes this same path.
    onBack();
    close();
    return true;
}

void IconStripHub::close() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

void IconStripHub::onDestroy() {
    ui::PanelBase::onDestroy();
    // Comes after the base class's teardown, so that assets released by it can be unloaded too.
    engine::Resources::unloadUnusedAssets();
}

void IconStripHub::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
}

}  // namespace features::activities
