/*
 * Turns a team position's slot entries into the texts and rows of the resonance popup. The
 * bundle's team position gives the hero position; each refresh then reads the slot list and the
 * jewel package again and hands the jewels found to a build step, which works out levels and
 * bonuses without touching a widget. Drawing copies that state into the labels, jewel rows and
 * bonus rows. When an input is missing, the refresh stops before drawing and the widgets keep what
 * they had.
 */
#include "features/jewels/jewel_resonate_popup.h"

#include <algorithm>

#include "app/hero_data/hero_team.h"
#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "engine/game_object.h"
#include "features/jewels/jewel_net.h"
#include "features/jewels/jewel_resonate_config.h"
#include "gui/label.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_props.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"

namespace features::jewels {

namespace {

// A row's bonuses whose attribute id is above 0, first bonus first; none without a row.
std::vector<std::pair<int, int>> bonusesOf(const JewelResonateConfig::JewelResonateData* row) {
    // The result is packed: with property1 at 0 and property2 at 7, the second bonus becomes
    // element 0, so an index here is not the property's number.
    std::vector<std::pair<int, int>> out;
    if (!row) return out;
    if (row->property1 > 0) out.emplace_back(row->property1, row->value1);
    if (row->property2 > 0) out.emplace_back(row->property2, row->value2);
    return out;
}

}  // namespace

JewelResonateState JewelResonateState::build(const std::vector<std::optional<Jewel>>& entries, int heroPos,
                                             JewelResonateConfig& table) {
    JewelResonateState s;
    std::optional<int> lowest;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // A gap is skipped but still uses up its index: levels 5, none, 3 give places 1 and 3 and
        // a lowest level of 3.
        if (!entries[i]) continue;
        // The first level found seeds the minimum; starting from 0 would leave the lowest at 0 for
        // any set of positive levels.
        lowest = std::min(lowest.value_or(entries[i]->level), entries[i]->level);
        s.mListDatas.push_back({heroPos, static_cast<int>(i) + 1, entries[i]->itemId, entries[i]->level});
    }
    s.mCenterLevel = lowest.value_or(0);
    s.mResoLevel = table.getResonateLevel(s.mCenterLevel);
    s.mNextResoLevel = s.mResoLevel + 1;
    auto current = table.GetJewelResonateData(s.mResoLevel);
    s.hasCurrent = current != nullptr;
    if (current) {
        s.threshold = current->equipLevel;
    } else {
        // Without a current row the next step is the table's first level, not the current level
        // plus one.
        s.mNextResoLevel = table.getMinResonateLevel();
    }
    auto next = table.GetJewelResonateData(s.mNextResoLevel);
    // A missing next row is what marks the highest level. An empty table ends here too, with both
    // levels and the row threshold at 0.
    s.mIsMax = next == nullptr;
    if (next) s.nextThreshold = next->equipLevel;
    const std::vector<std::pair<int, int>> now = bonusesOf(current.get());
    const std::vector<std::pair<int, int>> then = bonusesOf(next.get());
    // Bonuses pair up by index, and the current ones decide the count. Now (7, 100) with next (7,
    // 150) and (9, 50) gives one row, 7 from 100 to 150; with no current bonus both next ones
    // appear, each with 0 as its present value.
    const std::size_t count = now.empty() ? then.size() : now.size();
    for (std::size_t r = 0; r < count; ++r) {
        const int id = r < now.size() ? now[r].first : then[r].first;
        s.bonuses.push_back({id, r < now.size() ? now[r].second : 0, r < then.size() ? then[r].second : 0});
    }
    return s;
}

void JewelResonatePopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("mGoValues", &JewelResonatePopup::mGoValues)
        .ref("mTransRoot", &JewelResonatePopup::mTransRoot)
        .ref("mLabelTitle1", &JewelResonatePopup::mLabelTitle1)
        .ref("mLabelTitleValue1", &JewelResonatePopup::mLabelTitleValue1)
        .ref("mLabelTitle2", &JewelResonatePopup::mLabelTitle2)
        .ref("mLabelTitleValue2", &JewelResonatePopup::mLabelTitleValue2)
        .refs("mResonateItems", &JewelResonatePopup::mResonateItems);
}

void JewelResonatePopup::bindEvents() {
    // The callback holds a handle and tests it on each click, so it does not call close() through
    // an empty one.
    engine::Ref<JewelResonatePopup> self(this);
    attachResonateFrame(*gameObject(), "JewelResonatePopup_title", [self] { if (self) self->close(); }, kFrameHeight);
}

void JewelResonatePopup::initialize(const core::BundlePtr& bundle) {
    mTeamPos = bundle && bundle->contains("teamPos") ? bundle->getValue<int>("teamPos") : -1;
    const app::PlayerData& player = app::PlayerData::Instance();
    mHeroPos = player.heroTeam ? player.heroTeam->getHeroPosAtTeamIndex(mTeamPos) : -1;
}

void JewelResonatePopup::InitDatas() {
    // Cleared first, so that an early return leaves refresh() nothing to draw even when an earlier
    // call had succeeded.
    m_hasData = false;
    const auto& entriesAt = jewelTeamHooks().jewelEntriesAtTeamPos;
    const module_hero::PBHeroPropsPosList* list = entriesAt ? entriesAt(mTeamPos) : nullptr;
    auto table = config::ProtoManager::Instance().getProto<JewelResonateConfig>();
    if (mHeroPos < 0 || !list || list->props_list_size() == 0 || !table) return;
    const auto& package = app::PlayerData::Instance().jewelPackage;
    std::vector<std::optional<JewelResonateState::Jewel>> entries;
    for (const module_hero::PBHeroPropsPos& entry : list->props_list()) {
        auto it = package.find(entry.props_pos());
        if (it == package.end()) {
            // The empty entry stays in the list so that the jewels after it keep their own places.
            entries.emplace_back();
            continue;
        }
        const module_props::PBPropsInfo& info = it->second.props().props_info();
        // The record's props_param1 serves as the jewel's level.
        entries.push_back(JewelResonateState::Jewel{info.props_info_id(), info.props_param1()});
    }
    m_state = JewelResonateState::build(entries, mHeroPos, *table);
    m_hasData = true;
}

void JewelResonatePopup::refresh() {
    InitDatas();
    if (!m_hasData) return;
    const JewelResonateState& s = m_state;
    if (s.hasCurrent) {
        ui::setText(mLabelTitle1, core::LanguageUtil::Get("JewelResonatePopup_Resonate_level1", {std::to_string(s.mResoLevel)}));
        ui::setText(mLabelTitleValue1, core::LanguageUtil::Get("JewelResonatePopup_All_Resonate1", {std::to_string(s.threshold)}));
    } else {
        ui::setText(mLabelTitle1, core::LanguageUtil::Get("JewelResonatePopup_Resonate_LevelNull"));
        // With no row reached, the same text carries the lowest jewel level found instead of a
        // threshold.
        ui::setText(mLabelTitleValue1, core::LanguageUtil::Get("JewelResonatePopup_All_Resonate1", {std::to_string(s.mCenterLevel)}));
    }
    // Jewels fill the widgets in the order found, so with a gap in the second entry the third
    // entry's jewel takes the second widget. Widgets beyond the last jewel are left untouched.
    for (std::size_t j = 0; j < mResonateItems.size() && j < s.mListDatas.size(); ++j) {
        engine::GameObject* row = mResonateItems[j].get();
        if (IResonateItem* item = row ? row->getComponent<IResonateItem>() : nullptr)
            item->onInitEquip(s.mListDatas[j], s.rowThreshold(), resonateType::Jewel);
    }
    // At the highest level the next part keeps the template's text.
    if (!s.mIsMax) {
        ui::setText(mLabelTitle2, core::LanguageUtil::Get("JewelResonatePopup_Resonate_level2", {std::to_string(s.mNextResoLevel)}));
        ui::setText(mLabelTitleValue2, core::LanguageUtil::Get("JewelResonatePopup_All_Resonate2", {std::to_string(s.nextThreshold)}));
    }
    for (std::size_t r = 0; r < s.bonuses.size(); ++r)
        if (IResonateValues* row = resonateValueRow(mValues, mGoValues.get(), mTransRoot.get(), r))
            row->onInitValue(s.bonuses[r].propetyId, s.bonuses[r].value1, s.bonuses[r].value2);
}

void JewelResonatePopup::close() {
    ui::PanelManager::Instance().ClosePopup(kPath);
}

bool JewelResonatePopup::onBackKey() {
    close();
    return true;
}

}  // namespace features::jewels
