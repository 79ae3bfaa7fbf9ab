// The upgrade-all result ("panels/EquipsUpPopup", opened with the reply's bundle {"teamPos",
// "levels"}): one row per piece whose level rose, with its levels and its first attribute before
// and after, and the slot's progress toward its next resonance level. The rules are in
// EquipsUpData, built from the slot's list, the bag and the resonance table.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/fields.h"
#include "engine/object.h"
#include "protocol/module_hero.pb.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UILabel;
}

namespace ui {
class ExperienceBar;
}

namespace features::equipment {

// One row's data: the piece and its levels before and after.
struct EchangeInfoData {
    int itemId = 0;
    int oldLevel = 0;
    int newLevel = 0;
};

struct EquipsUpData {
    std::vector<EchangeInfoData> rows;
    // The resonance progress: P of T toward resonance level `nextLevel`; `max` at the top.
    int progress = 0;
    int target = 0;
    int nextLevel = 0;
    bool max = false;

    // A worn piece as the popup reads it: none when its grid or item is missing.
    struct Piece {
        int itemId = 0;
        int level = 0;
    };
    // One resonance row (level and its equipment threshold), ascending.
    struct Threshold {
        int resonateLevel = 0;
        int equipLevel = 0;
    };
    // None (the popup closes silently) when the old levels do not match the worn entries one
    // for one, a piece is missing, or no level rose. The old levels pair with the worn entries
    // (bag position of at least 1) in list order, as the server lists them.
    static std::optional<EquipsUpData> build(const module_hero::PBHeroPropsPosList* list,
                                             const std::vector<int>& oldLevels,
                                             const std::function<std::optional<Piece>(int packPos)>& pieceAt,
                                             const std::vector<Threshold>& thresholds);
};

class EquipUpInfoItem : public core::MonoBase {  // the component's template name
public:
    engine::Ref<gui::UILabel> mLabelName, mLabelBLevel, mLabelALevel, mLabelAttr;
    void setData(const EchangeInfoData& data);
    const EchangeInfoData& data() const { return mData; }
    static void describe(engine::Fields& f);

private:
    EchangeInfoData mData;
};

class EquipsUpPopup : public ui::PanelBase {  // the component's template name
public:
    static constexpr const char* kPath = "panels/EquipsUpPopup";
    static constexpr float kRowSpacing = 140.f;
    // The frame's size: the four rows, the resonance line and the close button inside it.
    static constexpr int kFrameWidth = 600;
    static constexpr int kFrameHeight = 800;

    // The tutorial finds the frame's close button by this key.
    static constexpr const char* kCloseKey = "equipsup_btnclose";

    engine::Ref<EquipUpInfoItem> mProto;
    engine::Ref<engine::GameObject> mRowRoot;
    engine::Ref<gui::UILabel> mLabelResonate, mLabelProgress;
    engine::Ref<engine::GameObject> mBtnClose;
    engine::Ref<ui::ExperienceBar> mResonateBar;
    // The effect played once when the popup opens: a copy under the rows, for 2 s.
    engine::Ref<engine::GameObject> mEffectUp;
    static constexpr double kEffectSeconds = 2.0;

    void initialize(const core::BundlePtr& bundle) override;
    const std::optional<EquipsUpData>& data() const { return mData; }
    const std::vector<engine::Ref<EquipUpInfoItem>>& rows() const { return mRows; }
    // The back key closes the popup as its close button does, and counts as handled.
    bool onBackKey() override;
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
    void refresh() override;

private:
    void close();

    int mTeamPos = -1;
    std::optional<EquipsUpData> mData;
    std::vector<engine::Ref<EquipUpInfoItem>> mRows;
    bool mEffectPlayed = false;
};

}  // namespace features::equipment
