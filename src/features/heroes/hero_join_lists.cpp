/*
 * Turns bond rows into columns of bars with member cards. A SetContent picks the source of the
 * rows, the player-defined bonds if there are any and otherwise the config table, and stores them
 * in mJoinDatas. JoinListBase::onSetDetails then clones or reuses one bar per row, and each bar's
 * onSetJoinInfo fills its texts and clones its cards. Row, bar and card are paired by index
 * throughout. HeroJoinInfos relies on this when it refreshes: it walks the bonds in the order they
 * were built and changes only their colours.
 */
#include "features/heroes/hero_join_lists.h"

#include <cmath>

#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_join_config.h"
#include "app/hero_data/hero_series_config.h"
#include "app/hero_data/hero_team.h"
#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/heroes/hero_join_widgets.h"
#include "features/items/hero_picture.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "gui/widget.h"
#include "protocol/module_card_luck.pb.h"
#include "protocol/module_hero.pb.h"

namespace features::heroes {

namespace {

void setSaturation(const engine::Ref<gui::UISprite>& sprite, bool on) {
    if (sprite) sprite->setSaturation(on ? 1.0f : 0.0f);
}

// Counts raw entries, including those without a series id.
bool hasLuck(const module_hero::PBHero* hero) {
    return hero && hero->has_luck_info() && hero->luck_info().card_luck_size() > 0;
}

}  // namespace

// ---- bars ----

void JoinBarBase::describe(engine::Fields& f) {
    f.ref("mTransRoot", &JoinBarBase::mTransRoot)
        .ref("mGoHeroJoinCard", &JoinBarBase::mGoHeroJoinCard)
        .ref("mLabelTitle", &JoinBarBase::mLabelTitle)
        .ref("mLabelDes", &JoinBarBase::mLabelDes)
        .ref("mSpriteLeft", &JoinBarBase::mSpriteLeft)
        .value("mColorGreen", &JoinBarBase::mColorGreen)
        .value("mColorBlack", &JoinBarBase::mColorBlack);
}

// Filling and refreshing both colour the bar through this virtual, so a subclass with more
// ornaments only has to extend it.
void JoinBarBase::colour(bool active) {
    if (mLabelTitle) mLabelTitle->setColor(active ? mColorGreen : kInactive);
    if (mLabelDes) mLabelDes->setColor(active ? mColorBlack : kInactive);
    setSaturation(mSpriteLeft, active);
}

// A null series list stands for the player's own teams. `member` is not checked here, so callers
// must keep it below the size of mHeroOrItems.
bool JoinBarBase::cardInColour(const JoinDetailData& data, size_t member) const {
    return joinrows::memberInColour(data.IsHeros, data.IsActive, data.mHeroOrItems[member],
                                    memberSeries ? &*memberSeries : nullptr);
}

int JoinBarBase::onSetJoinInfo(const JoinDetailData& data) {
    colour(data.IsActive);
    if (mLabelTitle) mLabelTitle->setText(data.mTitle);
    if (mLabelDes) mLabelDes->setText(data.mDes);
    // Only the references go. The old card objects leave when a bar's cardRoot() replaces the root
    // they hang under.
    m_cards.clear();
    engine::Transform* root = cardRoot();
    if (mGoHeroJoinCard && root != nullptr) {
        // The copies are never switched on themselves, so the template is active while they are
        // made and hidden again afterwards.
        mGoHeroJoinCard->setActive(true);
        const int n = static_cast<int>(data.mHeroOrItems.size());
        for (int i = 0; i < n; ++i) {
            engine::GameObject* copy = engine::instantiate(*mGoHeroJoinCard, root->gameObject());
            auto* card = copy ? copy->getComponent<HeroJoinCard>() : nullptr;
            if (card == nullptr) continue;
            copy->transform().setLocalScale({kCardScale, kCardScale, kCardScale});
            // The row ends one step left of the root: three cards stand at -210, -140 and -70.
            copy->transform().setLocalPosition({static_cast<float>(i - n) * kCardStep, 0, 0});
            if (data.IsHeros) {
                card->SetHeroData(data.mHeroOrItems[i]);
            } else {
                card->SetEquipId(data.mHeroOrItems[i]);
            }
            card->SetValidStatus(cardInColour(data, i));
            // onRefershActive finds a card by its member's index, so cards must be added in member
            // order.
            m_cards.emplace_back(card);
        }
        mGoHeroJoinCard->setActive(false);
    }
    // Asked last, because a bar's height may depend on the text set above.
    return filledHeight();
}

void TpDetailJoinBar::describe(engine::Fields& f) {
    JoinBarBase::describe(f);
    f.ref("mSpriteRight", &TpDetailJoinBar::mSpriteRight);
}

void TpDetailJoinBar::colour(bool active) {
    JoinBarBase::colour(active);
    setSaturation(mSpriteRight, active);
}

// Earlier cards are not removed here, so a second fill would add new ones beside them.
engine::Transform* TpDetailJoinBar::cardRoot() {
    return mTransRoot.get();
}

// The height follows the text: a label 40 high gives 60 + 180 = 240, and no label gives 200.
int TpDetailJoinBar::filledHeight() const {
    const int text = mLabelDes ? mLabelDes->height() : 0;
    return static_cast<int>(std::trunc(static_cast<float>(text) + 20)) + 180;
}

// Changes colours only, leaving texts and cards as they were filled. The loop ends at the shorter
// of the two lists, as a card that could not be cloned is missing from m_cards.
void TpDetailJoinBar::onRefershActive(const JoinDetailData& data) {
    colour(data.IsActive);
    for (size_t i = 0; i < data.mHeroOrItems.size() && i < m_cards.size(); ++i) {
        if (m_cards[i]) m_cards[i]->SetValidStatus(cardInColour(data, i));
    }
}

void TpTeamJoinBar::describe(engine::Fields& f) {
    JoinBarBase::describe(f);
    f.ref("mFrameWidget", &TpTeamJoinBar::mFrameWidget);
}

// mTransRoot itself never receives cards and serves as the clean pattern. Destroying the previous
// copy takes the last hero's cards with it, and the new copy is put at the same place under the
// same parent. Null means the bar is filled without cards.
engine::Transform* TpTeamJoinBar::cardRoot() {
    if (!mTransRoot) return nullptr;
    if (mRoot) engine::destroyNow(mRoot->gameObject());
    engine::Transform* parent = mTransRoot->parent();
    engine::GameObject* copy =
        engine::instantiate(*mTransRoot->gameObject(), parent ? parent->gameObject() : nullptr);
    if (copy == nullptr) return nullptr;
    copy->transform().setLocalScale({1, 1, 1});
    copy->transform().setLocalPosition(mTransRoot->localPosition());
    copy->setActive(true);
    mRoot = &copy->transform();
    return mRoot.get();
}

int TpTeamJoinBar::filledHeight() const {
    return mFrameWidget ? mFrameWidget->height() : 0;
}

// ---- the column ----

std::vector<JoinBarBase*> JoinListBase::shownBars() const {
    std::vector<JoinBarBase*> shown;
    for (const engine::Ref<JoinBarBase>& bar : m_bars)
        if (bar && bar->gameObject()->activeSelf()) shown.push_back(bar.get());
    return shown;
}

// Places row i at firstY + step x i, so three rows in the default layout stand at 0, -110 and
// -220. The returned height depends only on the number of rows, here 390, even when there is no
// template to clone.
float JoinListBase::onSetDetails(const JoinListLayout& layout) {
    const int rows = static_cast<int>(mJoinDatas.size());
    if (!layout.reuseBars) {
        for (const engine::Ref<JoinBarBase>& bar : m_bars)
            if (bar) engine::destroyNow(bar->gameObject());
        m_bars.clear();
    }
    if (mTpJoinBar) {
        engine::GameObject* tpl = mTpJoinBar->gameObject();
        tpl->setActive(true);
        for (int i = 0; i < rows; ++i) {
            const float y = layout.firstY + layout.step * static_cast<float>(i);
            // Null for a row that never had a bar and also for one whose bar is gone; both get a
            // new clone below.
            JoinBarBase* bar = i < static_cast<int>(m_bars.size()) ? m_bars[i].get() : nullptr;
            if (bar == nullptr) {
                engine::GameObject* copy = engine::instantiate(*tpl, gameObject());
                bar = copy ? copy->getComponent<JoinBarBase>() : nullptr;
                if (bar == nullptr) continue;
                copy->transform().setLocalScale({1, 1, 1});
                if (i < static_cast<int>(m_bars.size())) {
                    // A lost bar is replaced in its own place, so that m_bars[i] goes on matching
                    // mJoinDatas[i].
                    m_bars[i] = bar;
                } else {
                    m_bars.emplace_back(bar);
                }
            }
            // A reused bar may have been hidden by an earlier, shorter fill.
            bar->gameObject()->setActive(true);
            bar->transform().setLocalPosition({tpl->transform().localPosition().x, y, 0});
            // Must be set before the fill, which already colours the member cards by it.
            bar->memberSeries = m_memberSeries;
            bar->onSetJoinInfo(mJoinDatas[i]);
        }
        // Surplus bars are hidden and kept for a longer list later: with five bars and three rows,
        // the last two go dark.
        for (size_t i = rows; i < m_bars.size(); ++i)
            if (m_bars[i]) m_bars[i]->gameObject()->setActive(false);
        tpl->setActive(false);
    }
    if (layout.sizeBackground && mWidgetBg) {
        // The fraction is cut off: three rows give 401.5, so the height becomes 401.
        mWidgetBg->setHeight(static_cast<int>(std::trunc(kBackgroundBase + kRowStep * rows)));
    }
    return kRowStep * static_cast<float>(rows) + 60;
}

// ---- TpTeamJoins ----

void TpTeamJoins::describe(engine::Fields& f) {
    f.ref("mTpJoinBar", &TpTeamJoins::mTpJoinBar).ref("mWidgetBg", &TpTeamJoins::mWidgetBg);
}

void TpTeamJoins::SetContent(int hId, int heroPos) {
    auto rows = joinrows::tableRows(hId, joinrows::ownActiveSet(heroPos));
    mJoinDatas.clear();
    // A missing result differs from an empty one: an empty list goes on to onSetDetails, which
    // hides every bar.
    if (!rows) return;  // what was shown stays
    mJoinDatas = std::move(*rows);
    onSetDetails();
}

void TpTeamJoins::SetContent(const module_card_luck::PBCardLuckInfo& info, int heroId) {
    mJoinDatas = joinrows::luckRows(info, joinrows::ownSeriesFirstHero(heroId));
    onSetDetails();
}

// ---- UserJoins ----

void UserJoins::describe(engine::Fields& f) {
    // The template is stored in the shared mTpJoinBar but described under the name mUserJoinBar.
    f.ref("mUserJoinBar", &UserJoins::mTpJoinBar).ref("mWidgetBg", &UserJoins::mWidgetBg);
}

// Player-defined bonds take the place of the table's. setUserSeries has to come before this call,
// because the bars take over the series while they are filled.
void UserJoins::SetContent(const module_hero::PBHeroDetailInfo& info) {
    const int heroId = info.simple_info().hero_id();
    if (info.has_luck_info() && info.luck_info().card_luck_size() > 0) {
        SetContent(info.luck_info(), heroId);
        return;
    }
    // Leaves both the rows and the bars as they were, whereas a failed table lookup below clears
    // the rows.
    if (!info.has_join_list()) {
        engine::Log::error("  the User Join Info is Null");
        return;
    }
    auto rows = joinrows::tableRows(heroId, joinrows::activeSetOf(&info.join_list()));
    mJoinDatas.clear();
    if (!rows) return;
    mJoinDatas = std::move(*rows);
    onSetDetails();
}

void UserJoins::SetContent(const module_card_luck::PBCardLuckInfo& info, int heroId) {
    // The id goes in unchanged, where TpTeamJoins passes the first hero of the series instead.
    mJoinDatas = joinrows::luckRows(info, heroId);
    onSetDetails();
}

// ---- HeroJoinInfos ----

void HeroJoinInfos::describe(engine::Fields& f) {
    f.ref("mLabelTitle", &HeroJoinInfos::mLabelTitle).ref("mTpJoinBar", &HeroJoinInfos::mTpJoinBar);
}

// A failed lookup leaves m_built false, so a later call tries again.
float HeroJoinInfos::SetContent(int teamPos) {
    app::PlayerData& player = app::PlayerData::Instance();
    // -1 stands for having no team and fails the same test as an empty slot.
    const int packPos = player.heroTeam ? player.heroTeam->getHeroPosAtTeamIndex(teamPos) : -1;
    const module_hero::PBHero* hero = packPos > 0 ? player.getHeroPkgInfoAt(packPos) : nullptr;
    if (hero == nullptr) {
        engine::Log::error("can not find hero packPos : " + std::to_string(packPos));
        return 0;
    }
    // A repeated call answers 0 and not the height of the first one, so the caller has to keep
    // that.
    if (m_built) return 0;
    const int heroId = hero->base_info().hero_id();
    app::hero_data::HeroConfig::DataPtr record = app::hero_data::heroRecord(heroId);
    if (!record) {
        engine::Log::error("can not find heroId : " + std::to_string(heroId));
        return 0;
    }
    if (mLabelTitle) {
        // Slot 0 shows the player's role name; the other slots show the hero's name from its
        // record.
        mLabelTitle->setText(core::LanguageUtil::Get(
            "HeroSupPopup_Heros_Join",
            {teamPos == 0 ? player.roleName : record->heroName}));
    }
    // Bars start at 0 and go down by 110, are cloned anew, and leave the background alone. Two
    // rows stand at 0 and -110 and answer a height of 280.
    const JoinListLayout layout{0, -kRowStep, false, false};
    if (hasLuck(hero)) {
        mJoinDatas = joinrows::luckRows(hero->luck_info(), joinrows::ownSeriesFirstHero(heroId));
    } else {
        auto rows = joinrows::tableRows(heroId, joinrows::ownActiveSet(packPos));
        if (!rows) {
            engine::Log::error("can not find seriesId : " + std::to_string(record->seriesId));
            return 0;
        }
        mJoinDatas = std::move(*rows);
    }
    m_built = true;
    return onSetDetails(layout);
}

// Builds the section if that hasn't happened yet, dropping the height. Afterwards only the
// activity is brought up to date: title, texts and cards stay those of the first build.
void HeroJoinInfos::RefresContent(int teamPos) {
    if (!m_built) {
        SetContent(teamPos);
        return;
    }
    app::PlayerData& player = app::PlayerData::Instance();
    const int packPos = player.heroTeam ? player.heroTeam->getHeroPosAtTeamIndex(teamPos) : -1;
    const module_hero::PBHero* hero = packPos > 0 ? player.getHeroPkgInfoAt(packPos) : nullptr;
    if (hero == nullptr) {
        engine::Log::error("can not find hero packPos : " + std::to_string(packPos));
        return;
    }
    // Answers false only when there is no row k. The row's state is updated even if its bar is
    // missing or of another kind.
    auto recolour = [this](size_t k, bool active) {
        if (k >= mJoinDatas.size()) return false;
        mJoinDatas[k].IsActive = active;
        if (k < m_bars.size() && m_bars[k]) {
            if (auto* bar = dynamic_cast<TpDetailJoinBar*>(m_bars[k].get()))
                bar->onRefershActive(mJoinDatas[k]);
        }
        return true;
    };
    if (hasLuck(hero)) {
        size_t k = 0;
        for (const module_card_luck::PBCardLuck& luck : hero->luck_info().card_luck()) {
            // Skipped entries must not advance k, or the later ones would colour the wrong bars.
            // With series ids 0, 5 and 7, the entry for 5 goes to row 0 and the one for 7 to row
            // 1.
            if (luck.hero_series_id() <= 0) continue;
            recolour(k++, luck.is_activate());
        }
        return;
    }
    const int heroId = hero->base_info().hero_id();
    app::hero_data::HeroConfig::DataPtr record = app::hero_data::heroRecord(heroId);
    if (!record) {
        engine::Log::error("can not find heroId : " + std::to_string(heroId));
        return;
    }
    app::hero_data::HeroSeriesConfig::DataPtr series = app::hero_data::seriesOfHero(heroId);
    if (!series) {
        engine::Log::error("can not find seriesId : " + std::to_string(record->seriesId));
        return;
    }
    const std::set<int> active = joinrows::ownActiveSet(packPos);
    // A copy, since equipment ids are added behind the hero bonds to repeat the row order. With
    // hero bonds 1 and 2 and equipment bonds 8 and 9, where 8 has no text, the ids are 1, 2, 9 and
    // bond 9 is row 2.
    std::vector<int> ids = series->heroJoins;
    const HeroJoinServices& services = heroJoinServices();
    for (int id : series->equipJoins) {
        // Ids without a record made no row when the section was built.
        if (services.equipJoinText && services.equipJoinText(id)) ids.push_back(id);
    }
    for (size_t k = 0; k < ids.size(); ++k) {
        // More ids than rows means the two no longer match, so the refresh stops here; rows
        // already handled keep their new colours.
        if (!recolour(k, active.count(ids[k]) > 0)) {
            engine::Log::error("Join refresh is Errow ");
            return;
        }
    }
}

}  // namespace features::heroes
