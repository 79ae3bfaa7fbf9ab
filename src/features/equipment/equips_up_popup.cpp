/*
 * Shows the result of upgrading all worn pieces: a row for each piece whose level rose, and the
 * progress toward the next resonance level. initialize gathers the old levels from the bundle, the
 * worn positions from the current team, the pieces from the bag and the thresholds from the
 * resonance table. EquipsUpData::build turns these into plain data or into nothing, and refresh
 * either draws that data or closes the popup. initialize therefore has to run before refresh, and
 * the bag must already hold the new levels by then.
 */
#include "features/equipment/equips_up_popup.h"

#include "ui/framework/dialogs/frame_tpl.h"

#include <algorithm>

#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "config/db_configs.pb.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/world.h"
#include "engine/log.h"
#include "features/equipment/equip_config_data_tool.h"
#include "features/equipment/equip_resonate_config.h"
#include "features/equipment/equip_team.h"
#include "features/items/item_config.h"
#include "features/items/pack_data.h"
#include "gui/label.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/experience_bar.h"

namespace features::equipment {

// Works purely on its arguments, with the bag reached through pieceAt, so the rules can be run
// without a popup. An empty result means there is nothing to show: a piece was not found, the
// level counts disagree, or no level rose.
std::optional<EquipsUpData> EquipsUpData::build(const module_hero::PBHeroPropsPosList* list,
                                                const std::vector<int>& oldLevels,
                                                const std::function<std::optional<Piece>(int)>& pieceAt,
                                                const std::vector<Threshold>& thresholds) {
    std::vector<Piece> pieces;
    if (list)
        for (const module_hero::PBHeroPropsPos& e : list->props_list()) {
            // Positions below 1 are empty slots and add no piece. With positions 5, 0 and 8 there
            // are two pieces, and oldLevels must then hold two levels in the same order.
            if (e.props_pos() < 1) continue;
            std::optional<Piece> piece = pieceAt ? pieceAt(e.props_pos()) : std::nullopt;
            // Gives up on the whole result instead of skipping the piece, because leaving one out
            // would pair the later pieces with the wrong old levels.
            if (!piece) {
                engine::Log::error(" grid is Null, the Pos is Error : " + std::to_string(e.props_pos()));
                return std::nullopt;
            }
            pieces.push_back(*piece);
        }
    // The loop below indexes both vectors with the same i, so equal sizes are required before it
    // runs.
    if (pieces.size() != oldLevels.size()) {
        engine::Log::errorf("upgrade-all result: {} old levels for {} worn pieces", oldLevels.size(), pieces.size());
        return std::nullopt;
    }
    EquipsUpData data;
    // Unchanged pieces get no row but remain in pieces, since the resonance figures below are
    // taken over the full set.
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i].level > oldLevels[i]) data.rows.push_back({pieces[i].itemId, oldLevels[i], pieces[i].level});
    if (data.rows.empty()) {
        engine::Log::info("the equips have not changed !");
        return std::nullopt;
    }
    // The resonance progress: the lowest level (1 with fewer than four pieces) gives the current
    // row r; the next row n (r again at the top) sets the threshold each piece counts toward.
    int lowest = 1;
    if (pieces.size() >= EquipTeam::kFullSet) {
        lowest = std::min_element(pieces.begin(), pieces.end(),
                                  [](const Piece& a, const Piece& b) { return a.level < b.level; })
                     ->level;
    }
    // Stays at -1 while even the first threshold is above the lowest level. The loop keeps the
    // last match, which is the highest one reached when thresholds ascend.
    int r = -1;  // index of the current row
    for (std::size_t i = 0; i < thresholds.size(); ++i)
        if (thresholds[i].equipLevel <= lowest) r = static_cast<int>(i);
    // With no thresholds the resonance fields keep their defaults, and the rows are still
    // returned.
    if (!thresholds.empty()) {
        // With thresholds 10 and 20 and levels 10, 12, 20 and 25, the lowest is 10, so r is 0 and
        // n is 1. The target is 4 x 20 = 80 and the progress 10 + 12 + 20 + 20 = 62, since a piece
        // counts no further than the threshold.
        const int n = std::min(r + 1, static_cast<int>(thresholds.size()) - 1);
        const Threshold& next = thresholds[static_cast<std::size_t>(n)];
        data.nextLevel = next.resonateLevel;
        data.target = EquipTeam::kFullSet * next.equipLevel;
        for (const Piece& p : pieces) data.progress += std::min(p.level, next.equipLevel);
        // At the last row n equals r, so the two levels match and the top is reached. The test on
        // r comes first because -1 is not a usable index.
        data.max = r >= 0 && thresholds[static_cast<std::size_t>(r)].equipLevel == next.equipLevel;
    }
    return data;
}

// ---- rows ------------------------------------------------------------------------------------

void EquipUpInfoItem::describe(engine::Fields& f) {
    f.ref("mLabelName", &EquipUpInfoItem::mLabelName)
        .ref("mLabelBLevel", &EquipUpInfoItem::mLabelBLevel)
        .ref("mLabelALevel", &EquipUpInfoItem::mLabelALevel)
        .ref("mLabelAttr", &EquipUpInfoItem::mLabelAttr);
}

// Every label is optional: one that is not set is skipped and the others are still filled. An item
// without a record shows an empty name.
void EquipUpInfoItem::setData(const EchangeInfoData& data) {
    mData = data;
    auto items = config::ProtoManager::Instance().getProto<items::ItemConfig>();
    auto record = items ? items->getItemConfigData(data.itemId) : nullptr;
    if (gui::UILabel* name = mLabelName.get()) name->setText(record ? record->ItemName : std::string());
    if (gui::UILabel* b = mLabelBLevel.get())
        b->setText(core::LanguageUtil::Get("Eqyuos_Up5_bLevel", {std::to_string(data.oldLevel)}));
    if (gui::UILabel* a = mLabelALevel.get())
        a->setText(core::LanguageUtil::Get("Eqyuos_Up5_aLevel", {std::to_string(data.newLevel)}));
    if (gui::UILabel* attr = mLabelAttr.get()) {
        // The attributes are recomputed from the tables for both levels, so the text shows what
        // the level alone gives, without refining. Only the first attribute is displayed, and the
        // text is blank if either level yields none.
        const std::vector<base::AttrPair> before =
            EquipConfigDataTool::GetBasicAttrList(data.itemId, data.oldLevel);
        const std::vector<base::AttrPair> after =
            EquipConfigDataTool::GetBasicAttrList(data.itemId, data.newLevel);
        std::string text;
        if (!before.empty() && !after.empty()) {
            text = EquipTeam::GetValueProper(before[0].type, before[0].value).value_or("") + " -> " +
                   EquipTeam::GetValueProper(after[0].type, after[0].value).value_or("");
        }
        attr->setText(text);
    }
}

// ---- popup -----------------------------------------------------------------------------------

void EquipsUpPopup::describe(engine::Fields& f) {
    // The base class adds its own fields first; dropping this call would leave them out of the
    // description.
    ui::PanelBase::describe(f);
    f.ref("mProto", &EquipsUpPopup::mProto)
        .ref("mRowRoot", &EquipsUpPopup::mRowRoot)
        .ref("mLabelResonate", &EquipsUpPopup::mLabelResonate)
        .ref("mLabelProgress", &EquipsUpPopup::mLabelProgress)
        .ref("mBtnClose", &EquipsUpPopup::mBtnClose)
        .ref("mResonateBar", &EquipsUpPopup::mResonateBar)
        .ref("mEffectUp", &EquipsUpPopup::mEffectUp);
}

bool EquipsUpPopup::onBackKey() {
    close();
    return true;
}

void EquipsUpPopup::bindEvents() {
    onClick(mBtnClose.get(), [this] { close(); });
    // The frame is attached to the child named Center when there is one, otherwise to the popup's
    // own object.
    engine::GameObject* center = gameObject()->findChild("Center");
    if (ui::RectFrame* frame = ui::RectFrame::Create(&(center ? *center : *gameObject()).transform())) {
        // The callback holds a Ref instead of this, so it can test whether the popup is still
        // there before closing it.
        engine::Ref<EquipsUpPopup> self(this);
        frame->OnButtonCloseClick([self](engine::GameObject&) {
            if (self) self->close();
        });
        frame->SetTitleKey("Equips_Up5_Title");
        frame->SetButtonCloseKey(kCloseKey);
        frame->isUseFrameBoxCollider(false);
        // The frame is the popup's body: it holds the rows, the resonance and the close button.
        frame->ResizeWidth(kFrameWidth);
        frame->ResizeHeight(kFrameHeight);
        // Places the button near the top right corner, measured from the frame's centre. A frame
        // of 600 by 800 would put it at (270, 368), so it follows a change of the size constants.
        if (engine::GameObject* close = frame->m_btnClose.get())
            close->transform().setLocalPosition({kFrameWidth / 2 - 30.f, kFrameHeight / 2 - 32.f, 0});
    }
}

void EquipsUpPopup::initialize(const core::BundlePtr& bundle) {
    std::vector<int> levels;
    if (bundle) {
        // A bundle without a team position gives -1, while a missing bundle leaves mTeamPos as it
        // was and the levels empty.
        mTeamPos = bundle->contains("teamPos") ? bundle->getValue<int>("teamPos") : -1;
        levels = bundle->getValue<std::vector<int>>("levels");
    }
    const EquipTeam* team = currentEquipTeam();
    std::vector<EquipsUpData::Threshold> thresholds;
    if (auto table = config::ProtoManager::Instance().getProto<EquipResonateConfig>()) {
        table->getResonateLevel(0);  // reads the rows
        for (const auto& row : table->rows())
            if (row) thresholds.push_back({row->resonateLevel, row->equipLevel});
    }
    // Without a team the list is null and there are no pieces. build then returns nothing, whether
    // the sizes differ or there are simply no rows, and refresh closes the popup.
    mData = EquipsUpData::build(
        team ? team->getEquipPosAtTeamIndex(mTeamPos) : nullptr, levels,
        [](int pos) -> std::optional<EquipsUpData::Piece> {
            items::GridPtr grid = items::PackData::isInstance()
                                      ? items::PackData::Instance().GetPropByPos(pos)
                                      : nullptr;
            if (!grid) return std::nullopt;
            // The current level is read from props_param1 of the bag entry and compared with the
            // old level from the bundle.
            const module_props::PBPropsInfo& info = grid->props().props_info();
            return EquipsUpData::Piece{info.props_info_id(), info.props_param1()};
        },
        thresholds);
}

void EquipsUpPopup::refresh() {
    if (!mData) {
        // Closed silently, once the manager has finished opening it.
        engine::Ref<EquipsUpPopup> self(this);
        // Deferred with a zero delay, so close runs after this call has returned. The Ref covers a
        // popup that has gone by then.
        invoke(0.0, [self] {
            if (self) self->close();
        });
        return;
    }
    // Rows are kept between refreshes and only the shortfall is created. A failed copy still adds
    // an empty entry, so the size grows on each pass and the loop ends.
    while (mRows.size() < mData->rows.size() && mProto) {
        engine::GameObject* copy = engine::instantiate(*mProto->gameObject(), mRowRoot ? mRowRoot.get() : gameObject());
        if (copy) copy->setName("Row" + std::to_string(mRows.size() + 1));  // each row found by its own path
        mRows.emplace_back(copy ? copy->getComponent<EquipUpInfoItem>() : nullptr);
    }
    // Hidden after the copying, as the template itself is not one of the rows.
    if (mProto) mProto->gameObject()->setActive(false);
    // Goes over all the rows ever made, not just those needed now, so that leftovers from a longer
    // list are hidden. The second size test must come before mData->rows[i] is read.
    for (std::size_t i = 0; i < mRows.size(); ++i) {
        EquipUpInfoItem* row = mRows[i].get();
        if (!row) continue;
        row->gameObject()->setActive(i < mData->rows.size());
        if (i >= mData->rows.size()) continue;
        // Rows are stacked downward from the root: row 0 sits at its origin and row 2 two spacings
        // below it.
        row->gameObject()->transform().setLocalPosition({0, -kRowSpacing * static_cast<float>(i), 0});
        row->setData(mData->rows[i]);
    }
    if (gui::UILabel* label = mLabelResonate.get())
        label->setText(mData->max ? core::LanguageUtil::Get("Equips_Up5_ResonateMax")
                                  : core::LanguageUtil::Get("Equips_Up5_ResonateLevel", {std::to_string(mData->nextLevel)}));
    if (gui::UILabel* progress = mLabelProgress.get())
        progress->setText(core::LanguageUtil::Get("Common_Num1OfNum2",
                                                  {std::to_string(mData->progress), std::to_string(mData->target)}));
    if (ui::ExperienceBar* bar = mResonateBar.get()) bar->setValue(mData->progress, mData->target);
    // The flag is set before the effect is created, so it is tried once per popup even if refresh
    // runs again or the copy fails.
    if (mEffectUp && !mEffectPlayed) {
        mEffectPlayed = true;
        engine::GameObject* parent = mRowRoot ? mRowRoot.get() : gameObject();
        if (engine::GameObject* effect = engine::instantiate(*mEffectUp, parent)) {
            effect->setActive(true);
            effect->transform().setLocalPosition({0, -200, 0});
            effect->transform().setLocalScale({1, 1, 1});
            // The effect is handed over for timed removal, so the popup keeps no pointer to it.
            engine::World::current().destroy(effect, kEffectSeconds);
        }
    }
}

// The close button, the frame's button, the back key and the empty result all end here, so the
// manager is told of the closing whichever way it happens.
void EquipsUpPopup::close() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

}  // namespace features::equipment
