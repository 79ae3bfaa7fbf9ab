/*
 * Runs two popups. In the first, the pages under _itemRoot are filtered and ordered by the role's
 * advert ids, then slid in one at a time; a page only reports its next and forward clicks, and the
 * popup decides which pages move. mStatus is the gate both directions share: it is false while a
 * page slides in, and clicks arriving then are dropped. The second popup is filled from a bundle
 * whose keys are all optional, and showGiftPreview builds such a bundle from a plain struct.
 */
#include "features/activities/promotion_popup.h"

#include <algorithm>
#include <map>

#include "app/player_data.h"
#include "core/bundle.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/items/items_services.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/tweens.h"
#include "protocol/module_core.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"

namespace features::activities {

namespace {
constexpr int kShopTypeCommon = 1;
constexpr int kShopViewNormal = 1;
}  // namespace

void PromotionItem::describe(engine::Fields& f) {
    f.ref("_btnNext", &PromotionItem::_btnNext)
        .ref("_btnForward", &PromotionItem::_btnForward)
        .ref("_btnJump", &PromotionItem::_btnJump)
        .value("_jumpTarget", &PromotionItem::_jumpTarget)
        .value("_promotionId", &PromotionItem::_promotionId);
}

void PromotionItem::start() {
    // Subscribes once: a second start would otherwise add the handlers again, and one click would
    // then run a callback twice.
    if (!m_clicks.empty()) return;
    // The handlers test this handle before touching the page, then test the callback, so a page
    // that no popup has wired ignores its next and forward buttons.
    engine::Ref<PromotionItem> self(this);
    if (_btnNext) m_clicks += _btnNext->onClicked.subscribe([self] {
        if (self && self->onNext) self->onNext(*self);
    });
    if (_btnForward) m_clicks += _btnForward->onClicked.subscribe([self] {
        if (self && self->onForward) self->onForward(*self);
    });
    if (_btnJump) m_clicks += _btnJump->onClicked.subscribe([self] {
        if (self) self->onJump();
    });
}

// Opens the shop only for the Shop target and only if the items module has installed its service.
// The popup closes in either case, by path because the page holds no reference to it.
void PromotionItem::onJump() {
    if (_jumpTarget == static_cast<int32_t>(JumpTarget::Shop) && items::itemsServices().shopGetInfo)
        items::itemsServices().shopGetInfo(kShopTypeCommon, kShopViewNormal);
    ui::PanelManager::Instance().ClosePopup(PromotionPopup::kPath);
}

void PromotionPopup::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
    f.ref("_itemRoot", &PromotionPopup::_itemRoot);
}

// Sorts by using the place in advertIds as the multimap key. With adverts {7, 3} and pages 3, 9,
// 7, page 3 gets place 1, page 7 place 0 and page 9 is dropped, giving 7, 3. Pages sharing an id
// share a key and keep their incoming order, which a plain map would lose.
std::vector<PromotionItem*> PromotionPopup::matchPages(const std::vector<PromotionItem*>& pages,
                                                       const std::vector<int32_t>& advertIds) {
    std::multimap<std::size_t, PromotionItem*> byPlace;
    for (PromotionItem* page : pages) {
        auto it = std::find(advertIds.begin(), advertIds.end(), page->_promotionId);
        if (it != advertIds.end()) byPlace.emplace(static_cast<std::size_t>(it - advertIds.begin()), page);
    }
    std::vector<PromotionItem*> out;
    for (auto& [place, page] : byPlace) out.push_back(page);
    return out;
}

void PromotionPopup::initialize(const core::BundlePtr&) {
    const app::PlayerData& player = app::PlayerData::Instance();
    std::vector<int32_t> ids;
    // Without advert data the id list stays empty, so no page matches and the popup closes itself
    // below.
    if (player.AdvertData) ids.assign(player.AdvertData->advert_id().begin(), player.AdvertData->advert_id().end());
    std::vector<PromotionItem*> found;
    if (_itemRoot)
        for (int i = 0; i < _itemRoot->transform().childCount(); ++i)
            if (auto* page = _itemRoot->transform().child(i)->gameObject()->getComponent<PromotionItem>())
                found.push_back(page);
    engine::Ref<PromotionPopup> self(this);
    for (PromotionItem* page : found) {
        // Parks every page one slide to the right and hides it, including those that match no
        // advert, so that none of them stays visible from the template.
        page->transform().setLocalPosition({kSlideX, 0, 0});
        page->gameObject()->setActive(false);
        page->onNext = [self](PromotionItem& p) {
            if (self) self->next(&p);
        };
        // The forward button leads to the previous page, not the following one.
        page->onForward = [self](PromotionItem& p) {
            if (self) self->back(p);
        };
    }
    // Only pages that match an advert are paged through; none matched: nothing to show.
    const std::vector<PromotionItem*> shown = matchPages(found, ids);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // mIndex must equal the page's position in mItems, since next and back find the neighbour
        // by adding or subtracting one.
        shown[i]->mIndex = static_cast<int>(i);
        shown[i]->gameObject()->setActive(true);
        mItems.emplace_back(shown[i]);
    }
    if (mItems.empty()) {
        close();
        return;
    }
    // A null origin means that no page leaves and page 0 slides in.
    next(nullptr);
}

// Slides along x only, keeping the page's current y and z.
void PromotionPopup::onMove(PromotionItem& page, float to, std::function<void()> done) {
    engine::Vec3 p = page.transform().localPosition();
    gui::TweenPosition* tween = gui::TweenPosition::Begin(*page.gameObject(), mDuration, {to, p.y, p.z});
    // With no tween there is no finish event, so done runs at once; otherwise the page would not
    // be hidden or the gate would stay shut.
    if (!tween) {
        if (done) done();
        return;
    }
    tween->onFinished.set(std::move(done));
}

// With three pages, next from index 0 sends page 0 to -640 and brings page 1 to 0; from index 2, 2
// + 1 equals the size and the popup closes.
void PromotionPopup::next(PromotionItem* from) {
    if (!mStatus) return;
    int k = 0;
    if (from) {
        if (static_cast<int>(mItems.size()) == from->mIndex + 1) {
            close();
            return;
        }
        engine::Ref<PromotionItem> leaving(from);
        mStatus = false;
        onMove(*from, -kSlideX, [leaving] {
            if (leaving) leaving->gameObject()->setActive(false);
        });
        k = std::min(from->mIndex + 1, static_cast<int>(mItems.size()) - 1);
    }
    mStatus = false;
    PromotionItem* target = mItems[static_cast<std::size_t>(k)].get();
    // Reopens the gate when the target page is gone, because no slide will follow to do it.
    if (!target) {
        mStatus = true;
        return;
    }
    target->gameObject()->setActive(true);
    engine::Ref<PromotionPopup> self(this);
    // The arriving page's slide reopens the gate; the leaving page's slide only hides that page.
    onMove(*target, 0, [self] {
        if (self) self->mStatus = true;
    });
}

// Mirror of next: the page leaves to +640, where a later next will fetch it, and the previous one
// returns from -640, where next left it. Going back from page 0 closes the popup.
void PromotionPopup::back(PromotionItem& from) {
    if (!mStatus) return;
    if (from.mIndex == 0) {
        close();
        return;
    }
    mStatus = false;
    engine::Ref<PromotionItem> leaving(&from);
    onMove(from, kSlideX, [leaving] {
        if (leaving) leaving->gameObject()->setActive(false);
    });
    PromotionItem* target = mItems[static_cast<std::size_t>(from.mIndex - 1)].get();
    if (!target) {
        mStatus = true;
        return;
    }
    target->gameObject()->setActive(true);
    engine::Ref<PromotionPopup> self(this);
    onMove(*target, 0, [self] {
        if (self) self->mStatus = true;
    });
}

void PromotionPopup::close() { ui::PanelManager::Instance().ClosePopup(gameObject()); }

bool PromotionPopup::onBackKey() {
    close();
    return true;
}

// ---- the gift check ----

void CheckGiftPopup::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
    f.ref("_closeBtn", &CheckGiftPopup::_closeBtn)
        .ref("_OkBtn", &CheckGiftPopup::_OkBtn)
        .ref("_maskBtn", &CheckGiftPopup::_maskBtn)
        .ref("_topLabel", &CheckGiftPopup::_topLabel)
        .ref("_titleLabel", &CheckGiftPopup::_titleLabel)
        .ref("_spriteTaked", &CheckGiftPopup::_spriteTaked)
        .ref("_item", &CheckGiftPopup::_item)
        .ref("_itemTips", &CheckGiftPopup::_itemTips);
}

void CheckGiftPopup::bindEvents() {
    onClick(_closeBtn.get(), [this] { close(); });
    onClick(_maskBtn.get(), [this] { close(); });
    onClick(_OkBtn.get(), [this] {
        // The callback runs before the popup is closed, and it may be empty.
        if (mCallback) mCallback();
        close();
    });
}

// A missing key leaves its widget as the template has it. The type read for each key must match
// the type stored, as showGiftPreview does.
void CheckGiftPopup::initialize(const core::BundlePtr& bundle) {
    if (!bundle) return;
    if (bundle->contains("callback")) mCallback = bundle->getValue<std::function<void()>>("callback");
    if (bundle->contains("title") && _topLabel) _topLabel->setText(bundle->getValue<std::string>("title"));
    if (bundle->contains("talk") && _titleLabel) _titleLabel->setText(bundle->getValue<std::string>("talk"));
    if (bundle->contains("status") && _OkBtn) {
        const int status = bundle->getValue<int>("status");
        // Status 1 gives an enabled OK, 0 a visible but disabled one, and 2 hides OK and shows the
        // taken sprite instead.
        _OkBtn->setIsEnabled(status == 1);
        ui::setShown(_OkBtn, status != 2);
        ui::setShown(_spriteTaked, status == 2);
    }
    if (bundle->contains("ok") && _OkBtn)
        if (auto* label = _OkBtn->gameObject()->getComponentInChildren<gui::UILabel>())
            label->setText(bundle->getValue<std::string>("ok"));
    if (!bundle->contains("props") || !_item) return;
    const auto props = bundle->getValue<std::vector<module_props::PBPropsInfo>>("props");
    const int n = static_cast<int>(props.size());
    if (n < 1) return;
    // The template card is hidden and only copied; each copy is activated after it has been
    // filled.
    _item->gameObject()->setActive(false);
    // Centres the row on x = 0. Three cards start at (130 - 390) * 0.5 = -130 and sit at -130, 0
    // and 130; two sit at -65 and 65; a single card sits at 0.
    const float startX = (kStep - static_cast<float>(n) * kStep) * 0.5f;
    for (int i = 0; i < n; ++i) {
        engine::GameObject* go = engine::instantiate(*_item->gameObject(), _item->gameObject()->parent());
        go->transform().setLocalScale({1.2f, 1.2f, 1});
        go->transform().setLocalPosition({startX + kStep * static_cast<float>(i), 0, 0});
        auto* card = go->getComponent<items::ItemCtrlBase>();
        card->_isShowBundle = true;
        card->setBundlePanel(_itemTips.get());
        card->setType(props[static_cast<std::size_t>(i)].props_type());
        card->setItemId(props[static_cast<std::size_t>(i)].props_info_id());
        card->setItemNum(props[static_cast<std::size_t>(i)].props_num());
        card->setIsUseItemColor(true);
        go->setActive(true);
        mCards.emplace_back(card);
    }
}

void CheckGiftPopup::close() { ui::PanelManager::Instance().ClosePopup(gameObject()); }

// Sets no "talk" key, so the talk line keeps the template's text. An empty ok is left out for the
// same effect on the button's caption.
void showGiftPreview(GiftPreview preview) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("title", std::move(preview.title));
    bundle->setValue("status", preview.status);
    if (!preview.ok.empty()) bundle->setValue("ok", std::move(preview.ok));
    bundle->setValue("props", std::move(preview.props));
    bundle->setValue("callback", std::move(preview.claim));
    ui::PanelManager::Instance().ShowPopup("panels/CheckGiftPopup", bundle);
}

bool CheckGiftPopup::onBackKey() {
    close();
    return true;
}

void registerPromotionComponents() {
    engine::ComponentTypes::add<PromotionItem>("PromotionItem");
    engine::ComponentTypes::add<PromotionPopup>("PromotionPopup");
    engine::ComponentTypes::add<CheckGiftPopup>("CheckGiftPopup");
}

}  // namespace features::activities
