// The plunder screens' small popups: the treasure (keepsake) detail, the fragment detail with
// its plunder action, the plunder-token purchase, the avoid-war popup and a confirmation with
// the plunder picture.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/bundle.h"
#include "engine/object.h"
#include "net/pending_request.h"
#include "protocol/module_shop.pb.h"
#include "ui/framework/panel_base.h"

namespace ui {
class CardBase;
class ScrollFrame;
}  // namespace ui

namespace features {

inline constexpr const char* kPlunderAlertPopup = "panels/PlunderAlertPopup";

// {"TokenId", "TokenLevel"}: the keepsake's value, name with level and description.
class PlunderDetailPopup : public ui::PanelBase {
public:
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void PreDestroy() override;
    const std::string& picturePath() const { return m_picture; }
    // The value text of a keepsake attribute: hundredths of a percent, or a whole number.
    static std::string valueText(bool percent, int value);

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    void close();
    engine::Ref<ui::ScrollFrame> m_frame;
    std::string m_picture;  // the treasure's big picture, held while shown
    bool m_holding = false;
    bool m_closed = false;
};

// {"ItemId", "FragNum", "Plunder", "Enable"}: one fragment and the way to plunder it.
class PlunderFragmentDetailPopup : public ui::PanelBase {
public:
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void onPlunder();

protected:
    void bindEvents() override;

private:
    void close();
    engine::Ref<ui::CardBase> m_card;
    int mItemId = 0;
    bool mPlunder = false;
    bool mStatus = true;
};

// {"Res" = the token goods reply}: buys one plunder token.
class PlunderBuyTokenPopup : public ui::PanelBase {
public:
    void initialize(const core::BundlePtr& bundle) override;
    // The back key is left to the screens below.
    bool onBackKey() override { return false; }
    void OnClickBuy();
    bool buyArmed() const { return mBtnStatus; }

protected:
    void bindEvents() override;

private:
    engine::Ref<ui::CardBase> m_card;
    int mGoosId = 0;  // spelled as the rest of the shop names it
    bool mBtnStatus = true;
};

// {"GoodsInfo"}: uses an avoid-war writ, or buys one.
class PlunderAvoidPopup : public ui::PanelBase {
public:
    PlunderAvoidPopup();
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void Fill(bool first);
    void OnClickUse();
    void OnClickBuy();
    const std::string& format() const { return mFormat; }

protected:
    void bindEvents() override;

private:
    module_shop::PBShopGoodsInfo mAvoidGoodsInfo;
    engine::Ref<ui::CardBase> mCard;
    std::string mFormat;
    bool mBtnStatus = true;
    net::PendingRequest m_use;
};

// {"Callback", "Content", "LeftButtonLabel"?, "RightButtonLabel"?}: a confirmation.
class PlunderAlertPopup : public ui::PanelBase {
public:
    using FCallBack = std::function<void()>;
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void OnClickOk();

protected:
    void bindEvents() override;

private:
    void close();
    FCallBack mCallback;
    bool m_closed = false;
};

void registerPlunderPopupComponents();

}  // namespace features
