/*
 * Fills two lists, a hero's bonds and a series' talents. Both SetContent overloads of the bond
 * list turn their source into rows, note which kind the rows are and end in onSetDetails, where
 * the base class draws them. The talent list runs from SetTalentDetails, which turns config
 * records into rows, to its own SetContent, which gives each row a bar and fills it through
 * InitInfoBar. The height it answers is worked out from the row count, not measured from the bars.
 */
#include "features/heroes/hero_detail_views.h"

#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_talent_config.h"
#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/call_if_set.h"
#include "core/language_util.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "features/heroes/hero_join_widgets.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/widget.h"
#include "protocol/module_card_luck.pb.h"
#include "protocol/module_hero.pb.h"

namespace features::heroes {

// ---- TpDetailJoins ----

void TpDetailJoins::describe(engine::Fields& f) {
    f.ref("mTpJoinBar", &TpDetailJoins::mTpJoinBar)
        .ref("mBtnJoin", &TpDetailJoins::mBtnJoin)
        .ref("mGoTips", &TpDetailJoins::mGoTips)
        .value("mDistance", &TpDetailJoins::mDistance);
}

void TpDetailJoins::start() {
    if (!mBtnJoin) return;
    engine::Ref<TpDetailJoins> self(this);
    m_subs += gui::UIEventListener::Get(*mBtnJoin)->subscribeClick(
        [self](engine::GameObject&) {
            if (self) self->onClickJoin();
        },
        this);
}

void TpDetailJoins::SetContent(int hId, int heroPos) {
    auto rows = joinrows::tableRows(hId, joinrows::ownActiveSet(heroPos));
    // Cleared before the check, so for a hero without table rows the data is empty while the drawn
    // bars, the mode flag and the button stay as they were.
    mJoinDatas.clear();
    if (!rows) return;  // what was shown stays
    mJoinDatas = std::move(*rows);
    mSpecilJoin = false;
    if (mBtnJoin) mBtnJoin->setActive(false);
    if (mGoTips) mGoTips->setActive(false);
    onSetDetails();
}

void TpDetailJoins::SetContent(const module_card_luck::PBCardLuckInfo& info, int heroPos) {
    const module_hero::PBHero* hero = app::PlayerData::Instance().getHeroPkgInfoAt(heroPos);
    std::optional<int> first;
    // With no hero at this position `first` stays empty, and luckRows still builds the rows from
    // the reply.
    if (hero != nullptr) first = hero->base_info().hero_id();
    mJoinDatas = joinrows::luckRows(info, first);
    mSpecilJoin = true;
    mHeroPos = heroPos;
    if (mBtnJoin) mBtnJoin->setActive(true);
    // The tip stands in for the list, so it shows just when the player has no bonds here.
    if (mGoTips) mGoTips->setActive(mJoinDatas.empty());
    onSetDetails();
}

void TpDetailJoins::onSetDetails() {
    // At the default distance of 144 the player's own bonds pass -144 as the first value and table
    // bonds pass 0; the second is -144 for both.
    JoinListBase::onSetDetails({mSpecilJoin ? -mDistance : 0, -mDistance, false, false});
}

// The position sent is the one stored by the own-bonds SetContent. The table overload leaves
// mHeroPos alone but hides the button.
void TpDetailJoins::onClickJoin() {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("heroPos", mHeroPos);
    core::callIfSet(heroJoinServices().changePanel, kDefineJoinPanel, bundle);
}

// ---- talents ----

void TpTeamTalentBar::describe(engine::Fields& f) {
    f.ref("mLabelTitle", &TpTeamTalentBar::mLabelTitle)
        .ref("mLabelDes", &TpTeamTalentBar::mLabelDes)
        .ref("mLabelUnlockEvo", &TpTeamTalentBar::mLabelUnlockEvo)
        .value("mColorGreen", &TpTeamTalentBar::mColorGreen)
        .value("mColorGray", &TpTeamTalentBar::mColorGray);
}

int TpTeamTalentBar::InitInfoBar(const std::string& title, const std::string& des, int evo) {
    // Both 0 and -1 count as unlocked. An `evo` of 3 gives grey text and an unlock line built with
    // "3".
    const bool unlocked = evo < 1;
    const engine::Color colour = unlocked ? mColorGreen : mColorGray;
    if (mLabelTitle) {
        mLabelTitle->setText(title);
        mLabelTitle->setColor(colour);
    }
    if (mLabelDes) {
        mLabelDes->setText(des);
        mLabelDes->setColor(colour);
    }
    if (mLabelUnlockEvo) {
        // Unlocked bars get an empty text, since a reused bar may still carry the unlock line of
        // an earlier row.
        mLabelUnlockEvo->setText(unlocked ? std::string()
                                          : core::LanguageUtil::Get("HeroEvolution_TalentUnlock",
                                                                    {std::to_string(evo)}));
    }
    return mLabelDes ? mLabelDes->height() : 0;
}

void TpTeamTalent::describe(engine::Fields& f) {
    f.ref("mFramWidget", &TpTeamTalent::mFramWidget).ref("mTpTalentBar", &TpTeamTalent::mTpTalentBar);
}

float TpTeamTalent::SetTalentDetails(int seriesId, int evo) {
    auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
    auto records = heroes ? heroes->getHerosDataBySeriesId(seriesId) : std::nullopt;
    if (!records || records->empty()) return 0;  // nothing changes
    auto talents = config::ProtoManager::Instance().getProto<app::hero_data::HeroTalentConfig>();
    std::vector<ItemDataCom> rows;
    for (const app::hero_data::HeroConfig::DataPtr& hero : *records) {
        // Forms without a talent add no row, so the bars close up instead of leaving a gap.
        if (!hero || hero->talentId == 0) continue;
        auto talent = talents ? talents->getHeroTalentData(hero->talentId) : nullptr;
        if (!talent) continue;
        // Shown at evolution 2, a talent of the evolution 3 form is locked and its row carries 3;
        // shown at 3 it is unlocked and carries -1.
        const bool locked = evo < hero->evolution;
        rows.push_back({talent->talentName, talent->desc, locked ? hero->evolution : -1});
    }
    return SetContent(rows);
}

float TpTeamTalent::SetContent(const std::vector<ItemDataCom>& datas) {
    m_talents = datas;
    const int rows = static_cast<int>(datas.size());
    if (rows == 0) {
        if (mTpTalentBar) mTpTalentBar->gameObject()->setActive(false);
        for (const engine::Ref<TpTeamTalentBar>& bar : mListTalents)
            if (bar) bar->gameObject()->setActive(false);
        // The empty list answers 70, the height of one bar, and leaves the frame at its last
        // height.
        return kBarStep;
    }
    if (mTpTalentBar) {
        engine::GameObject* tpl = mTpTalentBar->gameObject();
        // The template is active while it is copied and hidden again after the loop, so it never
        // stays on screen as an extra row.
        tpl->setActive(true);
        for (int i = 0; i < rows; ++i) {
            // Bars are matched to rows by index. An empty entry counts as missing and gets a new
            // copy in the same place.
            TpTeamTalentBar* bar = i < static_cast<int>(mListTalents.size()) ? mListTalents[i].get() : nullptr;
            if (bar == nullptr) {
                engine::GameObject* copy = engine::instantiate(*tpl, gameObject());
                bar = copy ? copy->getComponent<TpTeamTalentBar>() : nullptr;
                if (bar == nullptr) continue;
                copy->transform().setLocalScale({1, 1, 1});
                // Row 0 sits at -10 and row 2 at -150. The position is set once, at creation,
                // because a bar keeps its index when reused.
                copy->transform().setLocalPosition({0, -10 - kBarStep * static_cast<float>(i), 0});
                if (i < static_cast<int>(mListTalents.size())) {
                    mListTalents[i] = bar;
                } else {
                    mListTalents.emplace_back(bar);
                }
            }
            bar->gameObject()->setActive(true);
            bar->InitInfoBar(datas[i].name, datas[i].desc, datas[i].evolution);
        }
        // Going from five rows to three hides bars 3 and 4 but keeps them for a longer list later.
        for (size_t i = rows; i < mListTalents.size(); ++i)
            if (mListTalents[i]) mListTalents[i]->gameObject()->setActive(false);
        tpl->setActive(false);
    }
    // Three rows make the frame 80 + 210 = 290 high, while the answer below is 45 + 210 = 255.
    if (mFramWidget) mFramWidget->setHeight(80 + static_cast<int>(kBarStep) * rows);
    return 45 + kBarStep * static_cast<float>(rows);
}

}  // namespace features::heroes
