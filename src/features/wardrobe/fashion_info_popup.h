// The fashion information ("panels/FashionInfoPopup"): a fashion's name and bonuses, the pieces
// of its suit (masked where the player does not hold them) and the suit's bonuses; for a fashion
// the player does not own, the way to the where-to-get popup. Opened by the fashion carousel
// with "fashionStatus", "fashionId", "myfashions" and "fashionSuitPro".
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "app/fashion_data/fashion_config.h"
#include "app/fashion_data/fashion_manager.h"
#include "features/wardrobe/fashion_mine.h"
#include "gui/label.h"
#include "ui/framework/panel_base.h"

namespace features::wardrobe {

class FashionInfoPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/FashionInfoPopup";
    static constexpr int kSlots = 4;
    static constexpr int pLabelStartX = -320;
    static constexpr int pLabelRange = 640;
    // A suit bonus pair as the carousel hands it over (type, value).
    using PropertiesData = std::pair<int, int>;

    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void SetPropertiesLabe(const app::fashion_data::FashionConfig::FashionConfigData& cfgData);
    void CreatFashionCard(const std::vector<int>& fashions);
    void SetSuitPropsLabel(const std::vector<PropertiesData>& list);
    bool CheckFashionIsMine(int fashionId) const;
    // The label x of bonus i of n.
    static int labelX(int i, int n) { return pLabelStartX + pLabelRange * (i + 1) / (n + 1); }
    int piecesShown() const;
    bool masked(int slot) const;
    // A bonus as the fashion screens write it: percentage kinds as a percentage.
    static std::string propertyText(int type, int value);

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    void close();

    int mFashionId = 0;
    FashionMine::FashionStatus state = FashionMine::FashionStatus::Other;
    app::fashion_data::FashionList myFashionList;
    engine::GameObject* btnGet = nullptr;
    engine::GameObject* btnClose = nullptr;
    gui::UILabel* _name = nullptr;
    std::array<gui::UILabel*, 4> labels{};
    std::array<gui::UILabel*, 4> suitProLabels{};
    std::array<engine::GameObject*, kSlots> _iconRoots{};
    std::array<gui::UILabel*, kSlots> _names{};
    std::array<engine::GameObject*, kSlots> _masks{};
    engine::GameObject* effectLab = nullptr;
    engine::GameObject* noPropertiesLab = nullptr;
    engine::GameObject* noFasProper = nullptr;
    engine::GameObject* noSuitProProper = nullptr;
};

}  // namespace features::wardrobe
