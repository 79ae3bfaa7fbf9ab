// The screens that tell the player what was just gained: the gained-items popup (up to five rows,
// closed after 1.5 s) and the amount picker of the item use (between 1 and the smaller of the
// item's limit and the cap), with the item entries it shows.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "features/items/amount_data.h"
#include "gui/label.h"
#include "protocol/module_props.pb.h"
#include "ui/framework/panel_base.h"
#include "ui/widgets/card_base.h"

namespace gui {
class UIButton;
}

namespace features {

class GainPropPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/GainPropPopup";
    static constexpr int kMaxRows = 5;
    static constexpr int kPanelDepth = 950;
    static constexpr double kCloseDelay = 1.5;
    // Hero experience records take no row.
    static constexpr int kHeroExpId = module_props::NUMERICAL_HERO_EXP;
    enum class AdapterType : int32_t { Top = 0, Center = 1, Bottom = 2 };
    // Bundle: "props" (std::vector<module_props::PBPropsInfo>), "callback"
    // (std::function<void()>), "adapter" (AdapterType), "offset" (engine::Vec3).

    engine::Ref<engine::GameObject> _itemParent;
    engine::Ref<engine::GameObject> m_ItemProto;
    float m_ItemDistance = -52;

    void start() override;
    void initialize(const core::BundlePtr& bundle) override;
    void PreDestroy() override;
    void onDestroy() override;

    const std::vector<engine::Ref<engine::GameObject>>& rows() const { return m_rows; }
    static void describe(engine::Fields& f);

private:
    void leave();

    std::function<void()> mCallback;
    AdapterType mType = AdapterType::Top;
    std::vector<engine::Ref<engine::GameObject>> m_rows;
    bool m_left = false;
};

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

    void start() override;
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
    void refresh() override;

private:
    void close();

    AmountCounter m_counter{1, 1};
    std::function<void(int)> mSelected;
};

}  // namespace features
