// The change popup ("panels/EquipChangePopup": "teamPos", "index", "type" HeroBagType): the
// pieces of one wear position (or keepsakes of one slot) the slot could put on, except those it
// wears itself, unworn first, then by colour, level and id, each with who wears it now. Wear
// sends the one entry (2084, or 2120 for a keepsake) and closes at once.
#pragma once

#include <string>
#include <vector>

#include "engine/fields.h"
#include "engine/object.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UILabel;
}

namespace features::equipment {

enum class HeroBagType : int { None = 0, Equip = 1, Token = 2 };

// One candidate piece as the rows show it.
struct EquipChangeRow {
    int packPos = 0;
    int itemId = 0;
    int color = 0;
    int level = 0;
    int wearerTeamPos = -1;  // -1: nobody wears it
};

// Unworn before worn, then higher colour, higher level, higher id; the bag position last.
bool EquipSortbyEquiped(const EquipChangeRow& a, const EquipChangeRow& b);
// Keepsakes are ordered by the same keys.
bool TokenSortbyEquiped(const EquipChangeRow& a, const EquipChangeRow& b);

class EquipListGrids : public core::MonoBase {  // the component's template name
public:
    engine::Ref<gui::UILabel> mLabelName, mLabelLevel, mLabelWearer;
    engine::Ref<engine::GameObject> mBtnEquip;

    // `wearerName`: the wearer's name as drawn (already escaped), empty for an unworn piece.
    void setData(const EquipChangeRow& row, const std::string& wearerName);
    const EquipChangeRow& row() const { return mRow; }
    static void describe(engine::Fields& f);

private:
    EquipChangeRow mRow;
};

class EquipChangePopup : public ui::PanelBase {  // the component's template name
public:
    static constexpr const char* kPath = "panels/EquipChangePopup";
    static constexpr float kTopY = 320.f;
    static constexpr float kRowStep = 160.f;
    // Rows enter from this x, each after the one before.
    static constexpr float kSlideFrom = 640.f;
    static constexpr double kSlideSeconds = 0.3;
    static constexpr double kSlideStagger = 0.02;

    engine::Ref<EquipListGrids> mProto;
    engine::Ref<engine::GameObject> mRowRoot, mBtnClose;
    engine::Ref<gui::UILabel> mLabelTitle;

    // The rows of `candidates` slot `teamPos` may wear: pieces it wears itself are left out;
    // the rest in the order above.
    static std::vector<EquipChangeRow> rowsFor(int teamPos, std::vector<EquipChangeRow> candidates);
    // The wearer's name as a row shows it: the role's name (markup escaped) for team slot 0,
    // else the hero's name; empty when nobody wears it or the hero has no record.
    static std::string wearerName(int wearerTeamPos);

    void initialize(const core::BundlePtr& bundle) override;
    const std::vector<EquipChangeRow>& shown() const { return mShown; }
    const std::vector<engine::Ref<EquipListGrids>>& rows() const { return mRows; }
    void onClickWear(const EquipChangeRow& row);
    // The back key closes the popup as its close button does, and counts as handled.
    bool onBackKey() override;
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
    void refresh() override;

private:
    std::vector<EquipChangeRow> candidates() const;

    int mTeamPos = -1;
    int mIndex = 1;
    HeroBagType mType = HeroBagType::Equip;
    std::vector<EquipChangeRow> mShown;
    std::vector<engine::Ref<EquipListGrids>> mRows;
};

}  // namespace features::equipment
