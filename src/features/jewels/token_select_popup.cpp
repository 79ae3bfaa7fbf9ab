/*
 * Builds a list of selectable keepsake rows and keeps three things in step: the marks on the rows,
 * the list of chosen bag positions and the running experience total. The bundle brings the earlier
 * choice in, refresh clones a row per free keepsake and marks those already chosen, and each row
 * reports its press back to the popup, which decides on it. OK passes the positions to the
 * caller's callback and closes the popup.
 */
#include "features/jewels/token_select_popup.h"

#include <algorithm>

#include "core/bundle.h"
#include "core/language_util.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/templates.h"
#include "engine/world.h"
#include "engine/transform.h"
#include "features/jewels/jewel_texts.h"
#include "features/jewels/token_popup.h"
#include "gui/button.h"
#include "gui/label.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"

namespace features::jewels {

// A null grid leaves the row as it was. The experience is stored before anything asks for exp(),
// since refresh adds it to the total right after this call.
void TokenSelectItem::SetData(const items::GridPtr& grid, bool selected) {
    if (!grid) return;
    setItem(*grid);
    mExp = grid->props().props_info().props_param2();
    ui::setText(mLabelExp, core::LanguageUtil::Get("TokenPopup_Exp", {std::to_string(mExp)}));
    SetSelected(selected);
}

// Changes just this row's flag and mark; whoever calls it must bring the popup's position list and
// total in line, as onRowClick does.
void TokenSelectItem::SetSelected(bool selected) {
    mSelected = selected;
    ui::setShown(mSelect, selected);
}

// The row does not toggle itself, because the limit on the number chosen is known to the popup.
void TokenSelectItem::onClick() {
    if (mCallback) mCallback(*this);
}

void TokenSelectItem::describe(engine::Fields& f) {
    items::PackItemBase::describe(f);
    f.ref("mSelect", &TokenSelectItem::mSelect).ref("mLabelExp", &TokenSelectItem::mLabelExp);
}

void TokenSelectPopup::initialize(const core::BundlePtr& bundle) {
    if (!bundle) return;
    mSelected = bundle->getValue<std::vector<int>>("SelectedPos");
    mCallback = bundle->getValue<OnSelectedCallback>("Callback");
    // "Index" is optional: without it mIndex keeps its value, -1 from the start, and that is what
    // the callback receives.
    if (bundle->getTypeOf("Index")) mIndex = bundle->getValue<int>("Index");
}

void TokenSelectPopup::bindEvents() {
    onClick(mBtnOk.get(), [this] { onOkClick(); });
    onClick(mBtnClose.get(), [this] { onBackKey(); });
}

void TokenSelectPopup::refresh() {
    for (const auto& row : mRows)
        if (row) engine::destroyNow(row->gameObject());
    // The total is rebuilt from zero with the rows, otherwise each refresh would add the chosen
    // experience again.
    mRows.clear();
    mExpPreview = 0;
    if (mRowProto) {
        if (auto* box = mRowProto->gameObject()->getComponent<engine::BoxCollider>())
            mRowSize = {box->size().x, box->size().y};
        mRowProto->gameObject()->setActive(false);
    }
    if (mRowProto && mRowRoot) {
        engine::Ref<TokenSelectPopup> self(this);
        for (const items::GridPtr& grid : freeTokenGrids(-1)) {
            engine::GameObject* copy = engine::instantiate(*mRowProto->gameObject(), mRowRoot.get());
            auto* row = copy ? copy->getComponent<TokenSelectItem>() : nullptr;
            if (!row) continue;
            copy->setActive(true);
            // Placed by the number of rows made so far, so a copy that failed leaves no gap. With
            // the default size of 100 the rows sit at 0, -100, -200.
            copy->transform().setLocalPosition({0, -mRowSize.y * static_cast<float>(mRows.size()), 0});
            copy->transform().setLocalScale(engine::Vec3::one());
            const bool chosen = std::find(mSelected.begin(), mSelected.end(), grid->pos()) != mSelected.end();
            row->SetData(grid, chosen);
            if (chosen) mExpPreview += row->exp();
            row->mCallback = [self](TokenSelectItem& r) {
                if (self) self->onRowClick(r);
            };
            mRows.emplace_back(row);
        }
    }
    mScrolls = static_cast<int>(mRows.size()) > kRowsShown;
    if (mRowRoot)
        if (engine::GameObject* scroll = mRowRoot->parent())
            if (auto* box = scroll->getComponent<engine::BoxCollider>()) box->setEnabled(mScrolls);
    showCounts();
}

void TokenSelectPopup::showCounts() {
    ui::setText(mLabelNum, core::LanguageUtil::Get("TokenPopup_SelectNum",
                                                   {std::to_string(mSelected.size())}));
    ui::setText(mLabelExp,
                core::LanguageUtil::Get("TokenPopup_ExpPerview", {std::to_string(mExpPreview)}));
}

void TokenSelectPopup::onRowClick(TokenSelectItem& row) {
    // The limit stops a tenth choice but lets a chosen row be released.
    if (!row.selected() && static_cast<int>(mSelected.size()) >= kMaxSelected) return;
    row.SetSelected(!row.selected());
    // The flag has already been flipped here, so true means the row was just added.
    if (row.selected()) {
        mSelected.push_back(row.Pos());
        mExpPreview += row.exp();
    } else {
        std::erase(mSelected, row.Pos());
        mExpPreview -= row.exp();
    }
    showCounts();
}

void TokenSelectPopup::onOkClick() {
    // The callback may close or reopen screens: take what it needs first.
    OnSelectedCallback callback = mCallback;
    const std::vector<int> chosen = mSelected;
    const int index = mIndex;
    // From here on just locals and the static path are used, so the callback may even destroy this
    // popup.
    if (callback) callback(chosen, index);
    ui::PanelManager::Instance().ClosePopup(kPath);
}

bool TokenSelectPopup::onBackKey() {
    ui::PanelManager::Instance().ClosePopup(kPath);
    return true;
}

void TokenSelectPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("mBtnOk", &TokenSelectPopup::mBtnOk)
        .ref("mBtnClose", &TokenSelectPopup::mBtnClose)
        .ref("mRowProto", &TokenSelectPopup::mRowProto)
        .ref("mRowRoot", &TokenSelectPopup::mRowRoot)
        .ref("mLabelNum", &TokenSelectPopup::mLabelNum)
        .ref("mLabelExp", &TokenSelectPopup::mLabelExp);
}

}  // namespace features::jewels
