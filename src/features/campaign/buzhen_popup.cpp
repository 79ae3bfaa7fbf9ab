/*
 * Runs the six-square formation screen, from drawing a team to sending each swap. initialize picks
 * where the team comes from and where swaps go, bindWidgets fills the board with holders, and
 * refresh writes mTeam into them. A press on a card reaches onHeroPress through the holder's
 * SwapCardHandle; the board then moves the holders and calls back commitSquareChanges, which reads
 * the new layout and hands it to mSubmit. mTeam stays as it was until a message brings a new team.
 * Holders change squares, so a square's holder is asked of the board, not of mBuZhenItems.
 */
#include "features/campaign/buzhen_popup.h"

#include <string>

#include "app/player_data.h"
#include "assets/atlas/render_texture_atlas.h"
#include "core/const_define.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "features/campaign/campaign_services.h"
#include "app/hero_data/hero_team.h"
#include "features/base/layer_services.h"
#include "features/heroes/hero_card.h"
#include "features/heroes/hero_orientation.h"
#include "features/team/team_requests.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/sprite.h"
#include "protocol/module_hero.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/button_base.h"
#include "ui/widgets/ui_dragable_object.h"

namespace features::campaign {

namespace {

constexpr int kCardBaseDepth = 10;

int& sharedClearCount() {
    static int count = -1;
    return count;
}

core::MsgManager& bus() {
    return core::MsgManager::Instance();
}

}  // namespace

// ---- the square holder ----

void BuZhenItem::describe(engine::Fields& f) {
    f.ref("_cardRoot", &BuZhenItem::_cardRoot)
        .ref("_spritesLevel", &BuZhenItem::_spritesLevel)
        .ref("_levelRoot", &BuZhenItem::_levelRoot)
        .ref("_orientationRoot", &BuZhenItem::_orientationRoot)
        .ref("_textName", &BuZhenItem::_textName)
        .ref("_orientationCircle", &BuZhenItem::_orientationCircle)
        .ref("_orientationIcon", &BuZhenItem::_orientationIcon)
        .ref("_textOrder", &BuZhenItem::_textOrder)
        .refs("_emptyHideObjects", &BuZhenItem::_emptyHideObjects);
}

void BuZhenItem::awake() {
    ensureHandle();
}

// Called from awake and again from setHero, so the handle is on the card root before setHero adds
// the drag behaviour, whichever of the two runs first. Later calls return at once because mHandle
// is set.
void BuZhenItem::ensureHandle() {
    if (mHandle || !_cardRoot) return;
    // Before the drag behaviour, so that a press is judged before the drag sees it.
    auto* handle = _cardRoot->gameObject()->addComponent<SwapCardHandle>();
    handle->holder = this;
    // onPress is looked up at the time of the call, so the popup can assign it after the handle
    // exists; with none assigned a press counts as refused.
    handle->onHolderPress = [this](SwapBoardHolder&, bool pressed) {
        return onPress && onPress(*this, pressed);
    };
    handle->onHolderDrag = [this](SwapBoardHolder&) {
        if (onDrag) onDrag(*this);
    };
    mHandle = engine::Ref<SwapCardHandle>(handle);
}

bool BuZhenItem::magnified() const {
    return mHandle && mHandle->magnified();
}

// Builds the card and its drag behaviour on first use and reuses them afterwards, so refresh can
// call it repeatedly. mValid then decides whether the card shows, can be touched and has its
// labels visible.
void BuZhenItem::setHero(int heroId, bool isPlayer) {
    if (!_cardRoot) return;
    ensureHandle();
    if (!mCard)
        mCard = engine::Ref<heroes::HeroCard>(
            heroes::HeroCard::attachSmallCard(*_cardRoot, kCardBaseDepth));
    if (mCard) {
        if (isPlayer) {
            mCard->setHeroCard(heroId, heroId, app::PlayerData::Instance().fashionId);
        } else {
            mCard->heroId(heroId);
        }
    }
    mValid = heroId >= 1 && mCard && mCard->valid();
    if (mCard) mCard->gameObject()->setActive(mValid);
    if (!mDrag) {
        auto* drag = _cardRoot->gameObject()->addComponent<ui::UICoreDragableObject>();
        drag->target = _cardRoot;
        drag->dragEffect = ui::UICoreDragableObject::DragEffect::None;
        mDrag = engine::Ref<ui::UICoreDragableObject>(drag);
    }
    // Without a hero the card cannot be picked up, yet the holder stays on the board, so another
    // card can still be dropped on this square.
    mDrag->setEnabled(mValid);
    // An empty square takes no touch.
    if (auto* collider = _cardRoot->gameObject()->getComponent<engine::BoxCollider>())
        collider->setEnabled(mValid);
    if (mValid) {
        const int color = mCard->CardColor();
        if (_orientationCircle) {
            if (color < 1 || color > 6) engine::Log::error("BuZhenItem unprocessed color.");
            _orientationCircle->setSpriteName(heroes::HeroOrientation::ringSprite(color));
        }
        if (_orientationIcon) {
            if (auto info = heroes::herotables::hero(mCard->heroId())) {
                _orientationIcon->setSpriteName(
                    std::string(core::ConstDefine::GetOrientationSpriteName(info->orientationId)));
                _orientationIcon->makePixelPerfect();
            }
        }
        if (_textName) {
            // Names are shown as they are, never read as markup.
            _textName->setText(gui::escapeMarkup(
                isPlayer ? app::PlayerData::Instance().roleName : mCard->CardName()));
            _textName->setColor(core::ConstDefine::GetColor(color));
        }
    }
    if (_levelRoot) _levelRoot->setActive(mValid);
    if (_orientationRoot) _orientationRoot->setActive(mValid);
    for (const auto& go : _emptyHideObjects)
        if (go) go->setActive(mValid);
}

bool BuZhenItem::isHaveHero() const {
    return mCard && mCard->heroId() > 0;
}

void BuZhenItem::setLevel(int value) {
    mLevel = value;
    if (_spritesLevel) _spritesLevel->setText(std::to_string(value));
}

void BuZhenItem::setOrder(int value) {
    mOrder = value;
    if (_textOrder) _textOrder->setText(std::to_string(value));
}

void BuZhenItem::cardMoveTo(engine::Vec3 position, double duration) {
    if (_cardRoot) SwapBoard::cardMoveTo(*_cardRoot, position, duration);
}

// ---- the popup ----

void BuZhenPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("buttonOK", &BuZhenPopup::buttonOK)
        .ref("_mask", &BuZhenPopup::_mask)
        .ref("buzhenItemTemplate", &BuZhenPopup::buzhenItemTemplate)
        .refs("points", &BuZhenPopup::points);
}

int BuZhenPopup::clearCount() {
    return sharedClearCount();
}

void BuZhenPopup::resetClearCount() {
    sharedClearCount() = -1;
}

BuZhenItem* BuZhenPopup::itemAt(int square) const {
    return dynamic_cast<BuZhenItem*>(mBoard.holderAt(square));
}

void BuZhenPopup::bindWidgets() {
    if (buzhenItemTemplate) buzhenItemTemplate->gameObject()->setActive(false);
    // One square holder per anchor, copied from the template's holder.
    std::vector<engine::Transform*> anchors;
    for (const auto& p : points) anchors.push_back(p ? p.get() : nullptr);
    // Brings the list to six entries whatever the layout supplies: with four points, squares 4 and
    // 5 get null anchors and stay without a holder; points beyond the sixth are dropped.
    anchors.resize(mBuZhenItems.size(), nullptr);
    mBoard.setFrame(cachedTransform());
    // Has to come before the place() calls below, since it sizes the board and empties its
    // squares.
    mBoard.setAnchors(anchors);
    for (size_t i = 0; i < mBuZhenItems.size(); ++i) {
        if (!buzhenItemTemplate || !anchors[i]) {
            engine::Log::error("BuZhenPopup: square " + std::to_string(i) +
                               " has no anchor or holder template");
            continue;
        }
        engine::GameObject* go =
            engine::instantiate(*buzhenItemTemplate->gameObject(), anchors[i]->gameObject());
        auto* item = go ? go->getComponent<BuZhenItem>() : nullptr;
        if (!item) continue;
        go->transform().setLocalPosition(engine::Vec3::zero());
        go->transform().setLocalRotation(engine::Quat::identity());
        go->transform().setLocalScale({1, 1, 1});
        go->setActive(true);
        mBuZhenItems[i] = engine::Ref<BuZhenItem>(item);
        mBoard.place(static_cast<int>(i), item);
        // Names count from 1 while squares count from 0, so the lesson's squares 2 and 4 become
        // buzhen_point_3 and buzhen_point_5.
        ui::ButtonBase::Creat(go, "buzhen_point_" + std::to_string(i + 1));
    }
}

void BuZhenPopup::bindEvents() {
    onClick(buttonOK ? buttonOK->getComponent<gui::UIButton>() : nullptr, [this] {
        close();
        if (campaignServices().guideRunning()) bus().SendMsg(core::MsgID::GUIDE_NEXT);
    });
    onClick(_mask ? _mask->getComponent<gui::UIButton>() : nullptr,
            [this] { ui::PanelManager::Instance().ClosePopup(gameObject(), 0.1, this); });
    for (const engine::Ref<BuZhenItem>& item : mBuZhenItems) {
        if (!item) continue;
        item->onPress = [this](BuZhenItem& h, bool pressed) { return onHeroPress(h, pressed); };
        item->onDrag = [this](BuZhenItem& h) { onHeroDrag(h); };
    }
    subscribe(core::MsgID::UPDATE_HERO_TEAM, [this](int32_t, const core::BundlePtr&) {
        if (mInFlight > 0) --mInFlight;
        takePlayerTeam();
        refresh();
    });
    subscribe(core::MsgID::UPDATE_BUZHEN_POPUP, [this](int32_t, const core::BundlePtr& bundle) {
        if (bundle && bundle->contains("team")) {
            if (auto team =
                    bundle->getValue<std::shared_ptr<const app::hero_data::HeroTeam>>("team"))
                mTeam = std::move(team);
        }
        refresh();
    });
    // The squares show each swap before the server accepts it: a refused formation request
    // puts back the team the server holds.
    subscribe(core::MsgID::ON_SERVER_ERROR, [this](int32_t, const core::BundlePtr&) {
        // Ignored unless a request of this popup is open. cancel() runs before the redraw so that
        // a card being dragged is let go before its holder is given another hero.
        if (mOwnSubmit || mInFlight <= 0) return;
        --mInFlight;
        mBoard.cancel();
        takePlayerTeam();
        refresh();
    });
}

// Takes a copy, so mTeam keeps showing the same formation until the next call even if the player's
// team object changes. A missing team becomes an empty one instead of null, and an opener's own
// team is left alone.
void BuZhenPopup::takePlayerTeam() {
    if (mOwnSubmit) return;
    const auto& team = app::PlayerData::Instance().heroTeam;
    mTeam = team ? std::make_shared<const app::hero_data::HeroTeam>(*team)
                 : std::make_shared<const app::hero_data::HeroTeam>(module_hero::PBHeroTeamList{});
}

// With a "data" entry the opener's team and submit routine are used, and mInFlight is not raised
// because the counting sits in the default routine. A null team in the entry becomes an empty one,
// so refresh has something to draw.
void BuZhenPopup::initialize(const core::BundlePtr& bundle) {
    std::shared_ptr<app::hero_data::BuZhenData> data =
        bundle && bundle->contains("data")
            ? bundle->getValue<std::shared_ptr<app::hero_data::BuZhenData>>("data")
            : nullptr;
    if (data) {
        engine::Log::warning("run here");
        mOwnSubmit = true;
        mTeam =
            data->team
                ? data->team
                : std::make_shared<const app::hero_data::HeroTeam>(module_hero::PBHeroTeamList{});
        mSubmit = data->submit;
    } else {
        mOwnSubmit = false;
        takePlayerTeam();
        mSubmit = [this](const std::vector<int>& heroposes, const std::vector<int>& squareposes) {
            if (team::TeamRequests::HeroSetSquare(heroposes, squareposes)) ++mInFlight;
        };
    }
}

// Goes by square through the board, because after a swap the index in mBuZhenItems no longer tells
// where a holder stands. Order numbers count the filled squares: with heroes on 0, 2 and 5 they
// read 1, 2 and 3.
void BuZhenPopup::refresh() {
    if (!mTeam) return;
    app::PlayerData& player = app::PlayerData::Instance();
    const int leader = mTeam->getHeroPosAtTeamIndex(0);
    int order = 1;
    for (int s = 0; s < static_cast<int>(mBuZhenItems.size()); ++s) {
        BuZhenItem* item = itemAt(s);
        if (!item) continue;
        const int p = mTeam->getHeroPosAtSquareIndex(s);
        // Set before the pack lookup, so a hero with no record leaves the square looking empty
        // while heroPos still holds the position and the next commit sends it.
        item->heroPos = p;
        if (p < 0) {
            item->setHero(-1, false);
            continue;
        }
        auto record = player.heroPackage.find(p);
        if (record == player.heroPackage.end()) {
            engine::Log::warning("BuZhenPopup: no hero at pack position " + std::to_string(p) +
                                 " for square " + std::to_string(s));
            item->setHero(-1, false);
            continue;
        }
        const module_hero::PBHeroBaseInfo& base = record->second.base_info();
        if (p == leader) {
            item->setHero(app::PlayerData::getFaceId(base.hero_id(), player.cur_face_id, true), true);
        } else {
            item->setHero(base.hero_id(), false);
        }
        item->setLevel(base.hero_level());
        item->setOrder(order++);
    }
    bus().SendMsg(core::MsgID::UPDATE_BUZHEN_BUTTON);
}

bool BuZhenPopup::guided() const {
    CampaignServices& services = campaignServices();
    return services.guideRunning() && services.guideTriggerType() == kGuideTrigger;
}

bool BuZhenPopup::onHeroPress(BuZhenItem& item, bool pressed) {
    // Must precede setPolicy: a second finger on another card would otherwise replace the policy
    // of the running drag.
    if (mBoard.current() && mBoard.current() != &item) return false;
    if (pressed) {
        // The policy is chosen when a drag begins and holds until it ends.
        SwapCommitPolicy policy;
        policy.commit = [this](int, int) { commitSquareChanges(); };
        if (guided()) {
            // The lesson: square 2's card onto square 4, once, without previews.
            policy.previews = false;
            policy.mayPress = [](int square) { return square == kGuidePressSquare; };
            policy.mayDrop = [](int, int to) { return to == kGuideDropSquare; };
            // After the swap the board stays locked, so even when guided() no longer holds, a
            // later press is refused until setAnchors runs again.
            policy.holdAfterSwap = true;
        }
        mBoard.setPolicy(std::move(policy));
        return mBoard.press(item, true);
    }
    // Taken from the drag's own policy rather than from guided(), so a guide that starts or stops
    // during the drag does not change how its release is handled.
    const bool lesson = mBoard.policy().holdAfterSwap;
    const bool swapped = mBoard.press(item, false);
    if (!lesson) return true;
    if (swapped) bus().SendMsg(core::MsgID::GUIDE_COMPLETE_BUZHEN);
    return false;
}

void BuZhenPopup::onHeroDrag(BuZhenItem&) {
    mBoard.drag();
}

// Runs inside the board's swap, after both holders were placed, so itemAt gives the new layout.
// heroPos travels with its holder: pack position 7 dragged from square 0 to square 3, with the
// other squares empty, gives -1, -1, -1, 7, -1, -1. mTeam is still the formation from before the
// swap.
void BuZhenPopup::commitSquareChanges() {
    std::array<int, 6> squares;
    squares.fill(-1);
    for (int s = 0; s < static_cast<int>(squares.size()); ++s) {
        BuZhenItem* item = itemAt(s);
        if (item && item->heroPos >= 0) squares[static_cast<size_t>(s)] = item->heroPos;
    }
    const app::hero_data::HeroTeam empty{module_hero::PBHeroTeamList{}};
    const team::FormationArrays arrays =
        team::TeamRequests::formationArrays(mTeam ? *mTeam : empty, squares);
    campaignServices().playSound(kDropSound);
    if (mSubmit) mSubmit(arrays.heroposes, arrays.squareposes);
}

void BuZhenPopup::close() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

bool BuZhenPopup::onBackKey() {
    close();
    return true;
}

// The count is shared by all popups of this class: from -1 it becomes 3 and drops to 2, then 1,
// then 0, and the fourth destruction reaches -1 and clears the atlas. The next one starts again
// from 3.
void BuZhenPopup::onDestroy() {
    int& count = sharedClearCount();
    if (count < 0) count = clear_destroys;
    --count;
    if (count < 0) {
        if (auto* atlas = assets::RenderTextureAtlas::existing()) atlas->clear();
    }
    PanelBase::onDestroy();
}

}  // namespace features::campaign

// Back to its defaults with the rest of the layer (features::base::services().reset()).
namespace {
// Initialised for its side effect, filing the reset; the value itself is not read.
[[maybe_unused]] const bool kFiledBuzhenPopup0 =
    features::base::services().onReset("features::BuZhenPopup clear count",
                                       [] { features::campaign::BuZhenPopup::resetClearCount(); });
}  // namespace
