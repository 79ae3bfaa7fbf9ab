/*
 * Fills a talent list and a support-slot card from the config tables and the player's data. For
 * the list, SetTalentDetails turns a series' records into rows, SetContent replaces the bars, and
 * InitInfoBar reports the text height that decides where the next bar goes. The card does all its
 * work in the Index setter, which reads the player's data only at that moment, so a changed team
 * or level shows once the index is set again.
 */
#include "features/team/team_card_widgets.h"

#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_talent_config.h"
#include "app/hero_data/hero_team.h"
#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/heroes/hero_card.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/widget.h"
#include "protocol/module_hero.pb.h"
#include "ui/framework/widget_ops.h"

namespace features::team {

// ---- TpDetailInfosBar ----

void TpDetailInfosBar::describe(engine::Fields& f) {
    f.ref("mLabelTitle", &TpDetailInfosBar::mLabelTitle).ref("mLabelDes", &TpDetailInfosBar::mLabelDes);
}

// The height is read after the text is set, so it belongs to the new text. Without a description
// label it is 0 and the next row moves down by the 10 unit gap alone.
int TpDetailInfosBar::InitInfoBar(const std::string& title, const std::string& des) {
    // Square brackets the font draws (the full-width lenticular ones it has no glyph for).
    if (mLabelTitle) mLabelTitle->setText("[" + title + "]");
    if (mLabelDes) mLabelDes->setText(des);
    return mLabelDes ? mLabelDes->height() : 0;
}

// ---- TpDetailInfoTalent ----

void TpDetailInfoTalent::describe(engine::Fields& f) {
    f.ref("mWidget", &TpDetailInfoTalent::mWidget)
        .ref("mFramWidget", &TpDetailInfoTalent::mFramWidget)
        .ref("mTpTalentBar", &TpDetailInfoTalent::mTpTalentBar);
}

// Builds one row per record of the series that has a talent, in the order the config gives them. A
// missing table leaves the rows empty, and SetContent then answers kEmptyHeight.
float TpDetailInfoTalent::SetTalentDetails(int seriesId, int evo) {
    std::vector<ItemDataCom> rows;
    auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
    auto records = heroes ? heroes->getHerosDataBySeriesId(seriesId) : std::nullopt;
    if (records) {
        auto talents =
            config::ProtoManager::Instance().getProto<app::hero_data::HeroTalentConfig>();
        for (const app::hero_data::HeroConfig::DataPtr& hero : *records) {
            if (!hero || hero->talentId == 0) continue;
            auto talent = talents ? talents->getHeroTalentData(hero->talentId) : nullptr;
            if (!talent) continue;
            // A talent opens at its own record's evolution: with evo 2, a record of evolution 2 is
            // open and one of evolution 3 is locked.
            const bool locked = evo < hero->evolution;
            rows.push_back({talent->talentName,
                            std::string(locked ? kLockedColour : kOpenColour) +
                                core::LanguageUtil::Get("HeroDetail_Talent_Lock",
                                                        {talent->desc, std::to_string(hero->evolution)})});
        }
    }
    return SetContent(rows);
}

float TpDetailInfoTalent::SetContent(const std::vector<ItemDataCom>& datas) {
    // Every fill makes its bars anew; the previous fill's bars go, so no stale row stays drawn
    // under the new ones.
    for (const engine::Ref<TpDetailInfosBar>& bar : m_bars)
        if (bar) engine::destroyNow(bar->gameObject());
    m_bars.clear();
    if (datas.empty()) {
        if (mTpTalentBar) mTpTalentBar->gameObject()->setActive(false);
        return kEmptyHeight;
    }
    // Offsets run downwards as negative numbers. Two rows with texts 30 and 50 high sit at -10 and
    // -50 and leave the offset at -110, so mWidget is set to 130 and mFramWidget to 200; the
    // answer is 145 if mWidget reports the 130 back.
    float offset = -10;
    if (mTpTalentBar) {
        engine::GameObject* tpl = mTpTalentBar->gameObject();
        // Switched on before copying so the copies start active, then hidden again after the loop
        // because the template itself is not a row.
        tpl->setActive(true);
        for (const ItemDataCom& row : datas) {
            engine::GameObject* copy = engine::instantiate(*tpl, gameObject());
            TpDetailInfosBar* bar = copy ? copy->getComponent<TpDetailInfosBar>() : nullptr;
            if (bar == nullptr) continue;
            copy->transform().setLocalScale({1, 1, 1});
            copy->transform().setLocalPosition({0, offset, 0});
            m_bars.emplace_back(bar);
            offset -= static_cast<float>(bar->InitInfoBar(row.name, row.desc)) + 10;
        }
        tpl->setActive(false);
    }
    const int down = static_cast<int>(offset);
    if (mWidget) mWidget->setHeight(20 - down);
    if (mFramWidget) mFramWidget->setHeight(90 - down);
    return static_cast<float>((mWidget ? mWidget->height() : 20 - down) + 15);
}

// ---- SupportCard ----

void SupportCard::describe(engine::Fields& f) {
    f.ref("mCardRoot", &SupportCard::mCardRoot)
        .ref("mUnlock", &SupportCard::mUnlock)
        .ref("mLock", &SupportCard::mLock)
        .ref("mLabelTip", &SupportCard::mLabelTip)
        .ref("mHeroName", &SupportCard::mHeroName);
}

void SupportCard::Index(int value) {
    mIndex = value;
    const app::PlayerData& player = app::PlayerData::Instance();
    // -1 stands for no support team or a negative index; any position below 1 is treated as an
    // empty slot.
    mHeroPos = player.heroSupportTeam && value >= 0 ? player.heroSupportTeam->getHeroPosAtSupportTeamIndex(value) : -1;
    if (mHeroPos < 1) {
        if (mHeroName) mHeroName->setText("");
        // A card refilled for an emptied slot no longer shows the hero it held.
        if (m_card) m_card->gameObject()->setActive(false);
        // A negative index clears the name and hides the card but leaves the lock and unlock
        // objects as they were.
        if (value < 0) return;
        // Support slots follow six earlier positions in the unlock numbering: slot 0 is checked as
        // position 6, slot 2 as position 8.
        const bool open = player.UnlockTeamPos(value + 6);
        ui::setShown(mLock, !open);
        ui::setShown(mUnlock, open);
        if (!open && mLabelTip)
            mLabelTip->setText(
                core::LanguageUtil::Get("TeamPos_UnlockLevel", {std::to_string(player.UnlockLevelByPos(value + 6))}));
        return;
    }
    const module_hero::PBHero* hero = player.getHeroPkgInfoAt(mHeroPos);
    if (hero == nullptr) return;
    const int heroId = hero->base_info().hero_id();
    // One card per slot card, refilled in place, so refills do not pile cards up.
    if (!m_card) {
        if (heroes::HeroCard* card =
                heroes::HeroCard::createHeroCard(heroes::HeroCard::CardSize::Embattle)) {
            card->transform().setParent(mCardRoot ? mCardRoot.get() : &transform(), false);
            card->transform().setLocalPosition({0, 0, 0});
            card->transform().setLocalScale({1, 1, 1});
            card->gameObject()->setLayer(gameObject()->layer());
            m_card = card;
        }
    }
    if (m_card) {
        m_card->gameObject()->setActive(true);
        m_card->heroId(heroId);
    }
    if (mHeroName) {
        // Position 1 shows the player's own role name instead of the config name. It is escaped so
        // that brackets in it are drawn as text and not read as label markup.
        if (mHeroPos == 1) {
            mHeroName->setText(gui::escapeMarkup(player.roleName));
        } else {
            auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
            auto record = heroes ? heroes->getHeroConfigData(heroId) : nullptr;
            mHeroName->setText(record ? record->heroName : std::string());
        }
    }
    ui::setShown(mUnlock, false);
    ui::setShown(mLock, false);
}

}  // namespace features::team
