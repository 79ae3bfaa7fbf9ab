// The lucky cat's screen ("panels/LuckyCatPanel"): the offer of buying silver with gold, one
// purchase or up to ten at once. The cat's draw-and-pay animation is a timed stand-in here; the
// role updates are held from the click until the cat has paid out (or the purchase is refused
// or times out), so the top bar counts up with the coins.
#pragma once

#include <memory>

#include "features/events/lucky_cat.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UILabel;
}

namespace features {

class LuckyCatPanel : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/LuckyCatPanel";
    static constexpr const char* kBackPath = "panels/ActiveBattlePanel";
    // How long the cat plays a purchase before it has paid out.
    static constexpr double kCatSeconds = 2.5;

    void initialize(const core::BundlePtr& bundle) override;
    void update() override;
    bool onBackKey() override;

    void onLucky1();
    void onLucky10();
    void onBack();
    const LuckyCatPurchase& purchase() const { return *mPurchase; }

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override;

private:
    bool checkLucky();
    void onBought(const core::BundlePtr& bundle);

    gui::UILabel* textNotify = nullptr;
    gui::UILabel* textNotifyVip = nullptr;
    gui::UILabel* textGetMonery = nullptr;
    gui::UILabel* textCost1 = nullptr;
    gui::UILabel* textCost10 = nullptr;
    gui::UILabel* textButtonLucky10 = nullptr;
    engine::GameObject* buttonLucky1 = nullptr;
    engine::GameObject* buttonLucky10 = nullptr;
    engine::GameObject* buttonBack = nullptr;
    std::unique_ptr<LuckyCatPurchase> mPurchase = std::make_unique<LuckyCatPurchase>();
    // Seconds left of each purchase the cat is still paying out, oldest first.
    std::vector<double> mCatLeft;
};

void registerLuckyCatPanel();

}  // namespace features
