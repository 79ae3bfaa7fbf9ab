// The lucky cat's screen ("panels/LuckyCatPanel") over the 3D scene "map_xr_02": the offer of
// buying silver with gold, one purchase (either one-purchase button, or a downward pull of the
// cat's paw) or up to ten at once, the time-limited bonus with its countdown or the time of the
// next one, and for each purchase the cat's animation, the silver flying up digit by digit and
// the critical banner. The role updates are held from the click until the cat stands again (or
// the purchase is refused or times out), so the top bar counts up with the coins.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "features/events/lucky_cat.h"
#include "ui/framework/panel_base.h"

namespace engine {
class GameObject;
}
namespace gui {
class UILabel;
class UISprite;
}  // namespace gui
namespace module_shop {
class PBMsgMoneyGoodsInfoNotify;
}

namespace features::events {

class LuckyCatController;

class LuckyCatPanel : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/LuckyCatPanel";
    static constexpr const char* kBackPath = "panels/ActiveBattlePanel";
    static constexpr const char* kScene = "map_xr_02";
    static constexpr double kMoneyShowSeconds = 0.8;
    static constexpr float kMoneyRise = 150;
    static constexpr float kBaoJiFromScale = 0.3f;

    void onEnable() override;
    void initialize(const core::BundlePtr& bundle) override;
    void update() override;
    void onDestroy() override;
    bool onBackKey() override;

    void RefreshLuckCatInfo(const std::shared_ptr<const module_shop::PBMsgMoneyGoodsInfoNotify>& notify);
    void activeClose();
    bool checkLucky();
    void onLucky1();
    void onLucky10();
    void onBack();
    // The paw was pulled: one purchase, as the one-purchase button.
    void onLucky() { onLucky1(); }
    // The cat stands again: the role updates of the purchases it paid out arrive.
    void onLuckyFinish();
    void playGetMoney();
    void PlayShowMoney(int64_t money, double delay, double showTime);
    void PlayBaoJi(int crit, double delay, double showTime);
    void onPlayBaoJi(int crit, double showTime);
    static std::vector<std::string> getSpritesNamebyPower(int64_t money);

    const LuckyCatPurchase& purchase() const { return *mPurchase; }
    LuckyCatController* cat() const { return mCatController.get(); }
    bool bonusCounting() const { return addPresent; }
    double bonusLeft() const { return activeLeftTime; }

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override;

private:
    void onSceneLoaded();
    void onBought(const core::BundlePtr& bundle);
    void showLeftTime();

    engine::Ref<engine::GameObject> buttonBack, buttonLucky1, buttonLucky10, buttonLowVipLucky1;
    engine::Ref<gui::UILabel> textCost10, textCost1, textLowCost1, textButtonLucky10, textGetMonery, textNotify,
        textAddPresent, textAddPresent2, textActiveLeftTime, textActiveNext, textNotifyVip;
    engine::Ref<gui::UISprite> iconNumber1, iconNumber2;
    engine::Ref<engine::GameObject> wndGetMonery, wndOneTimes, wndTenTimes, wndBaoJI, wndMoney,
        wndActiveLeftTime, wndActiveNext;
    engine::Vec3 mBaoJiScale{1, 1, 1};

    engine::Ref<LuckyCatController> mCatController;
    // The last offer notice (its bonus is read from it).
    std::shared_ptr<const module_shop::PBMsgMoneyGoodsInfoNotify> mNotify;
    int32_t mCurLuckyNum = 0;
    std::vector<int32_t> mBaoJiList;
    struct Drop {
        int32_t type = 0;  // the drop type: 1 is a currency, shown as a flying number
        int64_t num = 0;
    };
    std::vector<Drop> mDropList;
    double activeLeftTime = 0;
    bool addPresent = false;
    std::unique_ptr<LuckyCatPurchase> mPurchase = std::make_unique<LuckyCatPurchase>();
};

// Registers the panel and the cat's controller with the component types.
void registerLuckyCatPanel();

}  // namespace features::events
