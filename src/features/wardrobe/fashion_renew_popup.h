// The fashion renewal ("panels/FashionRenewPopup"): the first two of the server's renewal
// offers, in the server's order, each with its first cost item and its days; OK sends the chosen
// offer's own index and closes (so it cannot be sent twice), and without a choice a toast asks
// for one. The gain popup ("panels/GainFashionPopup") shows a renewed fashion for 1.5 s.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "engine/object.h"
#include "gui/label.h"
#include "ui/framework/panel_base.h"

namespace module_fashion {
class PBMsgRenewFashionInfoRes;
}
namespace module_props {
class PBPropsInfo;
}

namespace features::wardrobe {

class FashionRenewItem : public engine::Behaviour {
public:
    void SetData(const module_props::PBPropsInfo& material, std::function<void(FashionRenewItem*)> click,
                 int index, int day);
    void setSelected(bool selected);  // OnItemSelect
    bool selected() const { return m_selected; }
    int index() const { return m_index; }
    int MaterialNum() const { return m_materialNum; }
    void onClick();

private:
    int m_index = 0;
    int m_materialNum = 0;
    bool m_selected = false;
    std::function<void(FashionRenewItem*)> mClick;
};

class FashionRenewPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/FashionRenewPopup";

    void initialize(const core::BundlePtr& bundle) override;
    void refreshPanel(const core::BundlePtr&) override {}
    bool onBackKey() override;
    void onItemClick(FashionRenewItem* item);
    void onClickOk();
    // The offers shown (0 to 2), and the chosen offer's index (0: none).
    int shown() const;
    int chosenIndex() const { return m_selected ? m_index : 0; }
    FashionRenewItem* item(int i) const { return m_items[static_cast<std::size_t>(i)]; }

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    void close();

    std::array<FashionRenewItem*, 2> m_items{};
    gui::UILabel* m_content = nullptr;
    engine::GameObject* m_btnOk = nullptr;
    engine::GameObject* m_btnBack = nullptr;
    int m_fashionId = 0;
    int m_index = 0;
    bool m_selected = false;
};

class GainFashionPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/GainFashionPopup";
    static constexpr double kLifetime = 1.5;
    void initialize(const core::BundlePtr& bundle) override;

protected:
    void bindWidgets() override;

private:
    engine::GameObject* m_iconRoot = nullptr;
    gui::UILabel* m_tips = nullptr;
};

}  // namespace features::wardrobe
