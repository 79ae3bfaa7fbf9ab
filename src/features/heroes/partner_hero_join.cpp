/*
 * Runs a two-tab page whose tabs are built on first show and afterwards merely scaled between 0
 * and 1. The team tab is a stack of expandable entries: a click starts a change of height,
 * update() restacks the column while mTweening is set, and the callback given to each entry leads
 * to TweeningEnd(), which clears it. The advice tab sorts its data once and then receives its
 * tiles in batches. Each batch finds its data by start index, so the sorted vector must keep its
 * order and size while tiles are still arriving.
 */
#include "features/heroes/partner_hero_join.h"

#include <algorithm>
#include <limits>

#include "config/db_configs.pb.h"

#include "assets/loading/pools.h"
#include "config/proto_manager.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "app/hero_data/hero_config.h"
#include "features/heroes/hero_join_widgets.h"
#include "gui/event_listener.h"
#include "ui/framework/dialogs/position_calc.h"
#include "ui/widgets/ui_dragable_object.h"
#include "ui/widgets/ui_radio_button.h"

namespace features::heroes {

namespace {

constexpr double kRestrictDelay = 0.05;

void setScale(const engine::Ref<engine::Transform>& t, float s) {
    if (t) t->setLocalScale({s, s, s});
}

// A missing config table gives every hero the same lowest value, so adviceBefore() then falls
// through to the hero id instead of failing.
int aptitudeOf(int heroId) {
    auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
    auto record = heroes ? heroes->getHeroConfigData(heroId) : nullptr;
    return record ? record->aptitude : std::numeric_limits<int>::min();
}

}  // namespace

void PartnerHeroJoin::describe(engine::Fields& f) {
    f.ref("m_tabJoin", &PartnerHeroJoin::m_tabJoin)
        .ref("m_tabAdvice", &PartnerHeroJoin::m_tabAdvice)
        .ref("m_heroProto", &PartnerHeroJoin::m_heroProto)
        .ref("m_heroParent", &PartnerHeroJoin::m_heroParent)
        .ref("m_adviceProto", &PartnerHeroJoin::m_adviceProto)
        .ref("m_adviceParent", &PartnerHeroJoin::m_adviceParent)
        .ref("m_heroRoot", &PartnerHeroJoin::m_heroRoot)
        .ref("m_adviceRoot", &PartnerHeroJoin::m_adviceRoot);
}

void PartnerHeroJoin::InitPage() {
    // mTabIndex starts at None, so this call gets past the equality check and builds the team tab.
    setTabIndex(TabIndex::TabJoin);
    engine::Ref<PartnerHeroJoin> self(this);
    auto wire = [&](const engine::Ref<ui::UIRadioButton>& tab, TabIndex index) {
        if (!tab) return;
        m_subs += gui::UIEventListener::Get(*tab->gameObject())
                      ->subscribeClick(
                          [self, index](engine::GameObject&) {
                              if (self) self->setTabIndex(index);
                          },
                          this);
    };
    wire(m_tabJoin, TabIndex::TabJoin);
    wire(m_tabAdvice, TabIndex::TabAdvice);
}

void PartnerHeroJoin::setTabIndex(TabIndex value) {
    if (value == mTabIndex) return;
    mTabIndex = value;
    if (m_tabAdvice) m_tabAdvice->setIsChecked(value == TabIndex::TabAdvice);
    if (m_tabJoin) m_tabJoin->setIsChecked(value == TabIndex::TabJoin);
    if (value == TabIndex::TabAdvice) {
        if (!mAdviceInited) InitHeroJoinAdvice();
        // The tab is hidden by scale while its active flag is left alone, so its entries stay as
        // they were and need no rebuild when it is shown again.
        setScale(m_heroRoot, 0);
        setScale(m_adviceRoot, 1);
    } else if (value == TabIndex::TabJoin) {
        if (!mJoinInited) InitTeamHeroJoin();
        setScale(m_heroRoot, 1);
        setScale(m_adviceRoot, 0);
        engine::Ref<PartnerHeroJoin> self(this);
        // The page may be gone when the delayed call runs, hence the second test of the reference
        // inside the lambda.
        invoke(kRestrictDelay, [self] {
            if (self) self->ClickTeamItemCallback();
        });
    }
}

void PartnerHeroJoin::InitTeamHeroJoin() {
    // Set before the checks, so a page without a prototype or parent does not try again on later
    // tab switches.
    mJoinInited = true;
    if (!m_heroProto || !m_heroParent) return;
    const std::vector<HeroTeamJoinData> datas = HeroJoinCalc::Instance().GetHeroTeamJoinDatas();
    engine::Ref<PartnerHeroJoin> self(this);
    for (size_t k = 0; k < datas.size(); ++k) {
        engine::GameObject* go = engine::instantiate(*m_heroProto, m_heroParent->gameObject());
        if (go == nullptr) continue;
        go->setActive(true);
        go->transform().setLocalScale({1, 1, 1});
        // Starting places for closed entries: 0, -152, -304 and so on. From the first click on,
        // restack() works from real heights instead.
        go->transform().setLocalPosition({0, static_cast<float>(k) * ITEM_POSY, 0});
        auto* simple = go->getComponent<HeroJoinSimple>();
        if (simple == nullptr) continue;
        simple->SetData(datas[k], static_cast<int>(k));
        simple->SimpleClick = [self](HeroJoinSimple& item) {
            if (self) self->onClickTeamItem(item);
        };
        simple->setCallBack([self] {
            if (self) self->TweeningEnd();
        });
        mJoinSimples.emplace_back(simple);
    }
}

void PartnerHeroJoin::onClickTeamItem(HeroJoinSimple& item) {
    // Clicks are ignored while a change of height runs; TweeningEnd() lets them through again.
    if (mTweening) return;
    mTweening = true;
    // Open entries other than the clicked one are closed first, so at most one stays open. A click
    // on the open entry closes it and leaves none.
    for (const engine::Ref<HeroJoinSimple>& entry : mJoinSimples) {
        if (entry && entry.get() != &item && entry->IsShowDetail()) entry->setIsShowDetail(false);
    }
    item.setIsShowDetail(!item.IsShowDetail());
}

// The first entry stays put and each next one hangs below it by the height above plus ITEM_SPACE.
// With the first at 0 and heights of 142 and 300, the second lands at -152 and the third at -462.
// A lost entry ends the pass, since its height is needed for those below.
void PartnerHeroJoin::restack() {
    if (mJoinSimples.size() < 2 || !mJoinSimples[0]) return;
    const engine::Vec3 first = mJoinSimples[0]->transform().localPosition();
    float y = first.y;
    for (size_t k = 0; k + 1 < mJoinSimples.size(); ++k) {
        if (!mJoinSimples[k] || !mJoinSimples[k + 1]) return;
        y = y - static_cast<float>(mJoinSimples[k]->ItemHeight()) - ITEM_SPACE;
        mJoinSimples[k + 1]->transform().setLocalPosition({first.x, y, first.z});
    }
}

void PartnerHeroJoin::update() {
    if (mTweening) restack();
}

void PartnerHeroJoin::TweeningEnd() {
    // This last pass uses the final heights and has to happen here, because update() stops
    // restacking once the flag is cleared.
    restack();
    mTweening = false;
    ClickTeamItemCallback();
}

void PartnerHeroJoin::ClickTeamItemCallback() {
    if (!m_heroRoot) return;
    if (auto* drag = m_heroRoot->gameObject()->getComponent<ui::UIDragableObject>()) drag->Restrict();
}

bool PartnerHeroJoin::adviceBefore(const HeroJoinAdviceData& a, const HeroJoinAdviceData& b) {
    if (a.heroIds.size() != b.heroIds.size()) return a.heroIds.size() > b.heroIds.size();
    // The order of states rests on the enumerators' numeric values, so renumbering them would
    // reorder the list.
    if (a.status != b.status) return static_cast<int>(a.status) > static_cast<int>(b.status);
    const int aptA = aptitudeOf(a.heroId);
    const int aptB = aptitudeOf(b.heroId);
    if (aptA != aptB) return aptA > aptB;
    return a.heroId > b.heroId;
}

void PartnerHeroJoin::InitHeroJoinAdvice() {
    mAdviceInited = true;
    heroJoinAdviceDatas = HeroJoinCalc::Instance().GetHeroJoinAdviceDatas(-1);
    // Sorting comes before the widget checks and before any tile exists: adviceDatas() is then in
    // order even without tiles, and tile indexes match it.
    std::sort(heroJoinAdviceDatas.begin(), heroJoinAdviceDatas.end(), &adviceBefore);
    if (!m_adviceProto || !m_adviceParent || heroJoinAdviceDatas.empty()) return;
    engine::Ref<PartnerHeroJoin> self(this);
    auto first = assets::AsyncInstantiate::CreateGameObject(
        static_cast<int>(heroJoinAdviceDatas.size()), kAdviceFirstBatch, kAdvicePerFrame,
        *m_adviceProto, m_adviceParent.get(), nullptr,
        [self](const std::vector<engine::GameObject*>& batch, int start, core::BundlePtr) {
            return self ? self->asyncCallback(batch, start) : false;
        });
    // The first batch is the return value and is filled here; later ones arrive through the lambda
    // with their own start index.
    if (first) asyncCallback(*first, 0);
}

bool PartnerHeroJoin::asyncCallback(const std::vector<engine::GameObject*>& batch, int startIndex) {
    const std::vector<engine::Vec3> positions = ui::PositionCalc::calcMutiLinePosByIndex(
        1, startIndex, static_cast<int>(batch.size()), ITEM_ADVICE);
    for (size_t k = 0; k < batch.size(); ++k) {
        engine::GameObject* go = batch[k];
        if (go == nullptr) continue;
        go->setActive(true);
        if (k < positions.size()) go->transform().setLocalPosition(positions[k]);
        // Positions are counted within the batch, data across the whole list: tile 2 of a batch
        // starting at 6 shows entry 8.
        const size_t index = static_cast<size_t>(startIndex) + k;
        if (index >= heroJoinAdviceDatas.size()) {
            engine::Log::error("Index error.");
            continue;
        }
        if (auto* advice = go->getComponent<HeroJoinAdvice>()) advice->SetData(heroJoinAdviceDatas[index]);
    }
    return true;
}

void registerPartnerHeroJoin() {
    engine::ComponentTypes::add<PartnerHeroJoin>("PartnerHeroJoin");
}

}  // namespace features::heroes
