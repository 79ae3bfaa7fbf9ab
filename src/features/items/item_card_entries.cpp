/*
 * Fills the list entries that show a player's hero or a hero soul on a small hero card. The first
 * setData call hooks up the touch callbacks and builds the card; later calls reuse both and
 * rewrite the content. The hero entry reads its record and team membership from PlayerData, while
 * the soul entry finds its hero through the soul and hero config tables. Both put the hero on the
 * card through setHeroCardId, so no hero appears until initCardRoot has made a card. The marks
 * become children of the card and follow its movement and scale.
 */
#include "features/items/item_card_entries.h"

#include <algorithm>

#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_team.h"
#include "app/hero_data/soul_config.h"
#include "features/items/item_card_maker.h"
#include "features/items/item_list_entries.h"
#include "features/items/table_loader_of.h"
#include "gui/event_listener.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "gui/tweens.h"
#include "protocol/module_hero.pb.h"
#include "ui/widgets/card_creater.h"

namespace features::items {

namespace {

constexpr engine::Vec3 kCardAt{50, -50, 0};
constexpr engine::Vec3 kSelectedAt{50, -45, 0};
constexpr float kSelectedScale = 1.1f;

// Hands the object's click and gestures to the entry's callbacks.
template <typename E>
void bindTouches(E& entry) {
    // The lambdas hold a Ref and test it on every event, so a touch that arrives after the entry
    // is gone does nothing. The callback is also looked up at that moment, so the list may set or
    // replace it after binding, and an empty one is skipped.
    engine::GameObject& go = *entry.gameObject();
    engine::Ref<E> self(&entry);
    gui::UIEventListener::Get(go)->setOnClick([self](engine::GameObject&) {
        if (E* e = self.get(); e && e->mClick) e->mClick(*e);
    });
    ui::UIGesture* gesture = ui::UIGesture::Get(go);
    gesture->onSlide = [self](engine::GameObject&, ui::UIGesture::Directions d, engine::Vec2 v) {
        if (E* e = self.get(); e && e->mSlide) e->mSlide(*e, d, v);
    };
    gesture->onDrag_ = [self](engine::GameObject&, engine::Vec2 v) {
        if (E* e = self.get(); e && e->mDrag) e->mDrag(*e, v);
    };
    gesture->onPress_ = [self](engine::GameObject&, bool pressed) {
        if (E* e = self.get(); e && e->mPress) e->mPress(*e, pressed);
    };
}

// Returns null when the creator delivers no card; both initCardRoot methods then leave mCard empty
// and try again on the next setData.
ui::CardBase* placeHeroCard(engine::GameObject& parent, bool saturation) {
    ui::CardBase* card = ui::CardCreater::CreateHeroCard(0, false, saturation);
    if (card == nullptr) return nullptr;
    card->gameObject()->setParent(&parent, false);
    card->gameObject()->transform().setLocalPosition(kCardAt);
    card->gameObject()->transform().setLocalScale(engine::Vec3::one());
    return card;
}

void moveUnder(engine::GameObject* mark, ui::CardBase& card) {
    if (mark) mark->setParent(card.gameObject(), true);
}

}  // namespace

// ---- the hero entry ----

void ItemCardHero::setData(int packpos, bool /*selected*/, int index) {
    // m_bound keeps a refilled entry from attaching its handlers again.
    if (!m_bound) {
        m_bound = true;
        bindTouches(*this);
    }
    mPackPos = packpos;
    const auto& fresh = app::PlayerData::Instance().newHeroPos;
    // The new mark depends only on the pack position being listed in newHeroPos, so it is settled
    // before the hero record is looked up.
    isNew = std::find(fresh.begin(), fresh.end(), packpos) != fresh.end();
    onShowNewIcon();
    initCardRoot(false);
    mListNum = index;
    if (const module_hero::PBHero* hero = app::PlayerData::Instance().getHeroPkgInfoAt(packpos)) {
        mHeroId = hero->base_info().hero_id();
        mLevel = hero->base_info().hero_level();
        mGetTime = hero->base_info().get_time();
    }
    onShowIcon();
}

void ItemCardHero::initCardRoot(bool /*selected*/) {
    if (mCard) return;
    ui::CardBase* card = placeHeroCard(*gameObject(), false);
    if (card == nullptr) return;
    mCard = card;
    moveUnder(mIconArm.get(), *card);
    moveUnder(mIconProtect.get(), *card);
    if (engine::Transform* level = mIconLevel.get()) moveUnder(level->gameObject(), *card);
}

void ItemCardHero::onShowIcon() {
    if (mPackPos < 0) return;
    app::PlayerData& player = app::PlayerData::Instance();
    // A negative team index means the hero is not in that team, and a missing team counts the same
    // way.
    isArm = player.heroTeam && player.heroTeam->getTeamIndex(mPackPos) >= 0;
    isSupport = player.heroSupportTeam && player.heroSupportTeam->getTeamIndex(mPackPos) >= 0;
    const module_hero::PBHero* hero = player.getHeroPkgInfoAt(mPackPos);
    isProtection = hero && hero->base_info().is_protect();
    if (ui::CardBase* card = mCard.get()) setHeroCardId(*card, mHeroId, false);
    if (gui::UILabel* level = heroLevel.get()) level->setText(std::to_string(mLevel));
    // One pass switches on at most one mark: membership of either team comes before protection, so
    // a protected hero in the support team gets mIconArm.
    if (isArm || isSupport) {
        if (engine::GameObject* arm = mIconArm.get()) arm->setActive(true);
    } else if (isProtection) {
        if (engine::GameObject* protect = mIconProtect.get()) protect->setActive(true);
    } else {
        if (engine::GameObject* arm = mIconArm.get()) arm->setActive(false);
        if (engine::GameObject* protect = mIconProtect.get()) protect->setActive(false);
    }
}

void ItemCardHero::onShowNewIcon() {
    if (engine::GameObject* mark = mIconNew.get()) mark->setActive(isNew);
}

void ItemCardHero::setProtection(bool value) {
    isProtection = value;
    onShowIcon();
}

void ItemCardHero::setNewhero(bool value) {
    isNew = value;
    onShowNewIcon();
}

std::string ItemCardHero::CheckNameLength(const std::string& name, bool isEvo) {
    return ItemListHero::CheckNameLength(name, isEvo);
}

void ItemCardHero::describe(engine::Fields& f) {
    f.ref("heroLevel", &ItemCardHero::heroLevel)
        .ref("mIconProtect", &ItemCardHero::mIconProtect)
        .ref("mIconArm", &ItemCardHero::mIconArm)
        .ref("mIconNew", &ItemCardHero::mIconNew)
        .ref("mIconLevel", &ItemCardHero::mIconLevel)
        .ref("evoName", &ItemCardHero::evoName);
}

// ---- the soul entry ----

void ItemCardSoul::setData(const module_props::PBPropsGrid2& soul, bool selected, int index) {
    if (!m_bound) {
        m_bound = true;
        bindTouches(*this);
    }
    initCardRoot(selected);
    mListNum = index;
    // The soul entry reads the grid's props_id as the soul id.
    mSoulId = soul.props().props_info().props_id();
    // The soul id leads to the texts in two steps: the soul record gives HeroId and the required
    // Count, the hero record gives name and colour. A missing record ends the fill at that step
    // and leaves the later widgets unchanged.
    auto souls = loader<app::hero_data::SoulConfig>();
    auto record = souls ? souls->getSoulConfigDataBySoulId(mSoulId) : nullptr;
    if (!record) return;
    mHeroId = record->HeroId;
    if (ui::CardBase* card = mCard.get()) setHeroCardId(*card, mHeroId, false);
    const int needed = record->Count;
    const int held = soul.has_props() ? soul.props().props_info().props_num() : 0;
    auto heroes = loader<app::hero_data::HeroConfig>();
    auto hero = heroes ? heroes->getHeroConfigData(mHeroId) : nullptr;
    if (!hero) return;
    if (gui::UILabel* name = heroName.get()) {
        name->setText(CheckNameLength(hero->heroName));
        name->setColor(core::ConstDefine::GetColor(hero->color));
    }
    // With 50 needed, 30 held leaves the count without a colour tag and isOk hidden; 50 held adds
    // the [00fc00] tag and shows isOk.
    const bool enough = held >= needed;
    if (gui::UILabel* count = soulCount.get()) {
        count->setText((enough ? "[00fc00]" : "") +
                       core::LanguageUtil::Get("Common_Num1OfNum2",
                                               {std::to_string(held), std::to_string(needed)}));
    }
    if (engine::GameObject* ok = isOk.get()) ok->setActive(enough);
}

// The selected flag counts only on the call that creates the card. It applies the enlarged pose at
// once, without a tween, and sets isSelect so that a following setSelected(true) has nothing to
// do.
void ItemCardSoul::initCardRoot(bool selected) {
    if (mCard) return;
    ui::CardBase* card = placeHeroCard(*gameObject(), true);
    if (card == nullptr) return;
    mCard = card;
    // The marks are attached before the scale changes, so the selected pose applies to them as
    // well.
    moveUnder(isOk.get(), *card);
    moveUnder(soulIcon.get(), *card);
    moveUnder(soulDiWen.get(), *card);
    if (selected) {
        isSelect = true;
        card->gameObject()->transform().setLocalScale(engine::Vec3::one() * kSelectedScale);
        card->gameObject()->transform().setLocalPosition(kSelectedAt);
    }
}

// Moves between the two poses with tweens of duration 0.3: selecting raises y from -50 to -45 and
// scales from 1.0 to 1.1, deselecting goes back. Without a card only the flag changes.
void ItemCardSoul::setSelected(bool select) {
    if (isSelect == select) return;
    if (ui::CardBase* card = mCard.get()) {
        engine::GameObject& go = *card->gameObject();
        auto* move = gui::TweenPosition::Begin(go, 0.3, select ? kSelectedAt : kCardAt);
        auto* scale = gui::TweenScale::Begin(
            go, 0.3, engine::Vec3::one() * (select ? kSelectedScale : 1.0f));
        for (gui::UITweener* tween : {static_cast<gui::UITweener*>(move),
                                      static_cast<gui::UITweener*>(scale)}) {
            if (tween == nullptr) continue;
            tween->setMethod(gui::TweenMethod::EaseInOut);
            tween->onFinished.clear();
        }
    }
    isSelect = select;
}

// A repeated value returns early, which spares the two searches through the card's children. Those
// searches also reach the marks that initCardRoot moved under the card, so they change together
// with the picture.
void ItemCardSoul::setSaturation(bool sa) {
    if (isSaturation == sa) return;
    isSaturation = sa;
    ui::CardBase* card = mCard.get();
    if (card == nullptr) return;
    for (gui::UISprite* sprite : card->gameObject()->getComponentsInChildren<gui::UISprite>(true)) {
        sprite->setSaturation(sa ? 1.f : 0.f);
    }
    for (gui::UITexture* texture :
         card->gameObject()->getComponentsInChildren<gui::UITexture>(true)) {
        texture->setSaturation(sa ? 1.f : 0.f);
    }
}

std::string ItemCardSoul::CheckNameLength(const std::string& name) {
    return ItemListHero::CheckNameLength(name, false);
}

void ItemCardSoul::describe(engine::Fields& f) {
    f.ref("isOk", &ItemCardSoul::isOk)
        .ref("soulIcon", &ItemCardSoul::soulIcon)
        .ref("soulDiWen", &ItemCardSoul::soulDiWen)
        .ref("heroName", &ItemCardSoul::heroName)
        .ref("soulCount", &ItemCardSoul::soulCount);
}

}  // namespace features::items
