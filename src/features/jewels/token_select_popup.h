// The keepsake choice of the upgrade tab ("panels/TokenSelectPopup", {"SelectedPos", "Callback",
// "Index"}): a row per free bag keepsake with its experience, up to nine chosen, the count and
// the experience they give; OK hands the choice back, back and close return nothing.
#pragma once

#include <functional>
#include <vector>

#include "engine/fields.h"
#include "engine/math.h"
#include "engine/object.h"
#include "features/items/pack_popup.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIButton;
class UILabel;
}  // namespace gui

namespace features::jewels {

// One row: the bag keepsake's card, its experience and the selection mark. Presses and drags go
// to the object two parents up, so that the list scrolls from a row.
class TokenSelectItem : public items::PackItemBase {  // the component's template name
public:
    engine::Ref<engine::GameObject> mSelect;
    engine::Ref<gui::UILabel> mLabelExp;
    std::function<void(TokenSelectItem&)> mCallback;

    void SetData(const items::GridPtr& grid, bool selected);
    void SetSelected(bool selected);
    bool selected() const { return mSelected; }
    int exp() const { return mExp; }
    // Presses and drags go to the list two levels up.
    engine::GameObject* dragRoot() override { return listTwoLevelsUp(); }
    void onClick() override;
    static void describe(engine::Fields& f);

private:
    int mExp = 0;
    bool mSelected = false;
};

class TokenSelectPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/TokenSelectPopup";
    static constexpr int kMaxSelected = 9;
    static constexpr int kRowsShown = 5;
    using OnSelectedCallback = std::function<void(const std::vector<int>& poses, int index)>;

    engine::Ref<gui::UIButton> mBtnOk, mBtnClose;
    engine::Ref<TokenSelectItem> mRowProto;
    engine::Ref<engine::GameObject> mRowRoot;  // its parent carries the touch box of the drag
    engine::Ref<gui::UILabel> mLabelNum, mLabelExp;

    void onRowClick(TokenSelectItem& row);
    void onOkClick();
    const std::vector<int>& selected() const { return mSelected; }
    int expPreview() const { return mExpPreview; }
    bool scrolls() const { return mScrolls; }
    const std::vector<engine::Ref<TokenSelectItem>>& rows() const { return mRows; }
    bool onBackKey() override;
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
    void initialize(const core::BundlePtr& bundle) override;
    void refresh() override;

private:
    void showCounts();

    OnSelectedCallback mCallback;
    std::vector<int> mSelected;
    std::vector<engine::Ref<TokenSelectItem>> mRows;
    engine::Vec2 mRowSize{100, 100};
    int mExpPreview = 0;
    int mIndex = -1;
    bool mScrolls = false;
};

}  // namespace features::jewels
