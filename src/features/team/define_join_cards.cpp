/*
 * The cards of the bond pages: the master hero, a partner hero, a needed item or soul, and a tip
 * with a hero and two texts, plus the formatting of bond values. The master card draws its own
 * frame, name and loaded picture, while the others create a shared card widget under mRoot on
 * first use and refill it afterwards. The setters may be called repeatedly: the id last shown is
 * remembered, and the hero and item cards skip the costly part when it has not changed. A negative
 * id stands for an empty slot and shows the default object instead.
 */
#include "features/team/define_join_cards.h"

#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_series_config.h"
#include "app/player_data.h"
#include "assets/textures/texture_loader.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/texture.h"
#include "engine/transform.h"
#include "features/heroes/hero_card.h"
#include "features/heroes/hero_card_tables.h"
#include "features/items/hero_picture.h"
#include "features/items/pack_data.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "protocol/module_hero.pb.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/card_creater.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::team {

namespace {

constexpr int kItemCardType = 2;  // a plain item card
constexpr int kSoulCardType = 5;  // an item card with the soul mark
constexpr engine::Color kShort{1, 0, 0, 1};
constexpr engine::Color kEnough{1, 1, 1, 1};

// Does nothing for an unbound reference, so callers can switch optional parts without a check.
void shown(const engine::Ref<engine::GameObject>& go, bool value) {
    if (go) go->setActive(value);
}

}  // namespace

// ---- DefineJoinMasterCard ----

void DefineJoinMasterCard::describe(engine::Fields& f) {
    f.ref("mDefault", &DefineJoinMasterCard::mDefault)
        .ref("mCardGroup", &DefineJoinMasterCard::mCardGroup)
        .ref("mTexture", &DefineJoinMasterCard::mTexture)
        .ref("mFrame", &DefineJoinMasterCard::mFrame)
        .ref("mLabelName", &DefineJoinMasterCard::mLabelName);
}

// Takes a position in the player's hero list, not a hero id. A position without a hero, or a hero
// with a negative id, shows the empty slot; mHeroId is kept then, so the same hero coming back is
// shown again without reloading its picture.
void DefineJoinMasterCard::setHeroInfo(int heroPos) {
    mHeroPos = heroPos;
    const module_hero::PBHero* hero = app::PlayerData::Instance().getHeroPkgInfoAt(heroPos);
    if (hero == nullptr) {
        shown(mDefault, true);
        shown(mCardGroup, false);
        return;
    }
    const int heroId = hero->base_info().hero_id();
    shown(mDefault, heroId < 0);
    shown(mCardGroup, heroId >= 0);
    HeroId(heroId);
}

void DefineJoinMasterCard::HeroId(int heroId) {
    if (heroId < 0 || heroId == mHeroId) return;
    mHeroId = heroId;
    app::hero_data::HeroConfig::DataPtr record = app::hero_data::heroRecord(heroId);
    // The soul id comes from the first hero of the series, not from the hero shown. A missing
    // record gives -1 here and ends as soul id 0.
    const int first = record ? app::hero_data::firstHeroOfSeries(record->seriesId) : -1;
    app::hero_data::HeroConfig::DataPtr firstRecord =
        first > 0 ? app::hero_data::heroRecord(first) : nullptr;
    mSoulId = firstRecord ? firstRecord->SoulID : 0;
    refresh();
}

void DefineJoinMasterCard::refresh() {
    app::hero_data::HeroConfig::DataPtr record = app::hero_data::heroRecord(mHeroId);
    if (!record) {
        engine::Log::error(" can not find hero data by heroId :  " + std::to_string(mHeroId));
        return;
    }
    // Only qualities 5 and 6 have a frame here; any other stops before the frame, name or picture
    // is touched, which leaves the card as it was.
    if (record->color != 5 && record->color != 6) {
        engine::Log::error(" the hero color is Error (only orange and red is true)");
        return;
    }
    if (mFrame) mFrame->setSpriteName(record->color == 5 ? "card_frame_orange" : "card_frame_red");
    ui::setText(mLabelName, record->heroName);
    const std::optional<heroes::HeroPicture> picture = heroes::herotables::picture(record->resId);
    if (!picture) {
        engine::Log::error(" can not find resData by resId :  " + std::to_string(record->resId));
        return;
    }
    engine::Ref<DefineJoinMasterCard> self(this);
    assets::TextureLoader::Load<int>(
        picture->battleImage,
        [self](std::shared_ptr<engine::Texture2D> texture, int) {
            if (!texture) return;
            if (!self) {
                // The card went while the picture loaded.
                assets::TextureLoader::Unload(texture);
                return;
            }
            self->onTexture(std::move(texture));
        },
        record->resId);
}

void DefineJoinMasterCard::onTexture(std::shared_ptr<engine::Texture2D> texture) {
    if (mDestroy) {
        assets::TextureLoader::Unload(texture);
        return;
    }
    // The card holds one loaded texture at a time, so the old picture is given back before the new
    // one takes its place.
    if (m_texture) assets::TextureLoader::Unload(m_texture);
    m_texture = std::move(texture);
    if (mTexture) mTexture->setMainTexture(m_texture);
}

void DefineJoinMasterCard::onDestroy() {
    // Set first, so that a picture still loading is unloaded by onTexture rather than stored in a
    // destroyed card.
    mDestroy = true;
    if (m_texture) assets::TextureLoader::Unload(m_texture);
    m_texture.reset();
}

// ---- DefineJoinCards ----

void DefineJoinCards::describe(engine::Fields& f) {
    f.ref("mDefault", &DefineJoinCards::mDefault)
        .ref("mRoot", &DefineJoinCards::mRoot)
        .ref("mLabelName", &DefineJoinCards::mLabelName);
}

void DefineJoinCards::setHeroInfo(int heroId, int index) {
    mIndex = index;
    if (heroId < 0) {
        // Storing the negative id makes the next real hero count as a change, even the one shown
        // before; without it the name cleared below would not be written again.
        mHeroId = heroId;
        shown(mDefault, true);
        if (mCard) mCard->gameObject()->setActive(false);
        ui::setText(mLabelName, std::string());
        return;
    }
    shown(mDefault, false);
    if (mCard) mCard->gameObject()->setActive(true);
    if (heroId == mHeroId) return;
    mHeroId = heroId;
    // The small card is created once, for the first real hero, and later heroes reuse it.
    if (!mCard && mRoot) {
        if (heroes::HeroCard* card = heroes::HeroCard::attachSmallCard(*mRoot, kCardDepth))
            mCard = engine::Ref<heroes::HeroCard>(card);
    }
    if (!mCard) return;
    // The card must get its hero first, because the name and its colour are read back from it.
    mCard->heroId(heroId);
    if (mLabelName) {
        mLabelName->setText(mCard->CardName());
        mLabelName->setColor(core::ConstDefine::GetColor(mCard->CardColor()));
    }
}

// ---- DefineItemCards ----

void DefineItemCards::describe(engine::Fields& f) {
    f.ref("mDefault", &DefineItemCards::mDefault)
        .ref("mRoot", &DefineItemCards::mRoot)
        .ref("mLabelCount", &DefineItemCards::mLabelCount);
}

void DefineItemCards::setItemInfo(int itemId, bool isSoul, int needCount) {
    if (itemId < 0) {
        mItemId = itemId;
        mIssoul = isSoul;
        shown(mDefault, true);
        if (mCard) mCard->gameObject()->setActive(false);
        if (mLabelCount) mLabelCount->gameObject()->setActive(false);
        return;
    }
    shown(mDefault, false);
    if (mCard) mCard->gameObject()->setActive(true);
    if (mLabelCount) {
        // A need below 1 hides the count, for slots that only show the item.
        mLabelCount->gameObject()->setActive(needCount >= 1);
        if (needCount >= 1) {
            // Souls and items are counted in different places, so isSoul must match the kind of id
            // passed. Owning 3 of 5 is written in red, owning 5 of 5 in white.
            const int owned = isSoul ? app::PlayerData::Instance().getSoulNumBySoulId(itemId)
                                     : items::PackData::Instance().GetPropNumById(itemId, true);
            mLabelCount->setText(core::LanguageUtil::Get("Common_Num1OfNum2",
                                                         {std::to_string(owned), std::to_string(needCount)}));
            mLabelCount->setColor(owned < needCount ? kShort : kEnough);
        }
    }
    // The same number can be an item or a soul, so a change of kind alone also refills the card.
    // The count above is updated before this check, so a repeated call with the same item still
    // shows the current amount.
    const bool changed = itemId != mItemId || isSoul != mIssoul;
    mIssoul = isSoul;
    if (!changed) return;
    mItemId = itemId;
    if (!mCard && mRoot) {
        if (ui::CardBase* card =
                ui::CardCreater::CreateCard(itemId, itemId, isSoul ? kSoulCardType : kItemCardType)) {
            // The new card is fitted to the root: its local position and scale are reset, it takes
            // the root's layer, and its widgets are moved to the depth these slots use.
            card->transform().setParent(mRoot.get(), false);
            card->transform().setLocalPosition({0, 0, 0});
            card->transform().setLocalScale({1, 1, 1});
            card->gameObject()->setLayer(mRoot->gameObject()->layer());
            ui::UIWidgetDepthFixer::setBaseDepth(*card->gameObject(), kCardDepth);
            mCard = card;
        }
        return;
    }
    if (mCard) {
        // An existing card is switched to the new item instead of creating a second one under the
        // root.
        if (auto maker = ui::CardCreater::installed()) maker->setItem(*mCard, itemId, isSoul);
    }
}

// ---- DefineJoinTips ----

void DefineJoinTips::describe(engine::Fields& f) {
    f.ref("mRoot", &DefineJoinTips::mRoot)
        .ref("mLabelName", &DefineJoinTips::mLabelName)
        .ref("mLabelDesc", &DefineJoinTips::mLabelDesc);
}

// Keeps no id of its own: each call passes the hero on and rewrites both texts, while the small
// card is created only once.
void DefineJoinTips::setHeroJoinInfo(int heroId, const std::string& title, const std::string& desc) {
    if (!mCard && mRoot) {
        if (heroes::HeroCard* card =
                heroes::HeroCard::attachSmallCard(*mRoot, DefineJoinCards::kCardDepth))
            mCard = engine::Ref<heroes::HeroCard>(card);
    }
    if (mCard) mCard->heroId(heroId);
    ui::setText(mLabelName, title);
    ui::setText(mLabelDesc, desc);
}

std::string joinValueText(int value, bool percentage) {
    if (!percentage) return std::to_string(value);
    // Uses as few decimals as the value needs, with percentages held in hundredths: 1200 gives 12,
    // 1250 gives 12.5 and 1234 gives 12.34.
    const int decimals = value % 100 == 0 ? 0 : (value % 10 == 0 ? 1 : 2);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals,
                  static_cast<double>(static_cast<float>(value) * 0.01f));
    return core::LanguageUtil::Get("EquipProps_PropsValue0", {buffer});
}

}  // namespace features::team
