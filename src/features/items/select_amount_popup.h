// The amount picker of the item use ("panels/SelectAmountPopup"): between 1 and the smaller of
// the item's limit and the cap, with the entries of the item and of the key it needs.
#pragma once

#include <functional>
#include <string>

#include "engine/object.h"
#include "features/items/amount_data.h"
#include "gui/label.h"
#include "ui/framework/panel_base.h"
#include "ui/widgets/card_base.h"

namespace gui {
class UIButton;
}

namespace features::items {

// The entry of one item in the amount picker: its card, name and count.
class UseItem : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> _cardRoot;
    engine::Ref<gui::UILabel> _name;
    engine::Ref<gui::UILabel> _num;

    // Shows the item (the card of the props record) and returns its name.
    std::string setData(int id, int infoId, int type, int num);
    ui::CardBase* card() const { return m_card.get(); }
    static void describe(engine::Fields& f);

private:
    engine::Ref<ui::CardBase> m_card;
};

class SelectAmountPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/SelectAmountPopup";

    engine::Ref<gui::UILabel> _selectNum;
    engine::Ref<UseItem> _item1;
    engine::Ref<UseItem> _item2;
    engine::Ref<gui::UILabel> _tip;
    engine::Ref<gui::UILabel> _btnTitle;
    engine::Ref<gui::UIButton> _btnBack;
    engine::Ref<gui::UIButton> _btnUse;
    engine::Ref<gui::UIButton> _btnCancel;
    engine::Ref<gui::UIButton> _btnSub;
    engine::Ref<gui::UIButton> _btnSubTen;
    engine::Ref<gui::UIButton> _btnPlus;
    engine::Ref<gui::UIButton> _btnPlusTen;

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void onCountPlus();
    void onCountPlusTen();
    void onCountSub();
    void onCountSubTen();
    void onBtnClick();
    int count() const { return m_counter.count(); }
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
    void refresh() override;

private:
    void close();

    AmountData m_data;
    AmountCounter m_counter{1, 1};
    std::function<void(int)> mSelected;
};

}  // namespace features::items
