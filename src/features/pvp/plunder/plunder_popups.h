// The plunder screens' small popups: the treasure (keepsake) detail, the fragment detail with
// its plunder action, the plunder-token purchase, the avoid-war popup and a confirmation with
// the plunder picture.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "assets/textures/held_picture.h"
#include "core/bundle.h"
#include "engine/object.h"
#include "net/pending_request.h"
#include "protocol/module_shop.pb.h"
#include "ui/framework/panel_base.h"

namespace engine {
class Texture2D;
}
namespace gui {
class UITexture;
}
namespace ui {
class CardBase;
class ScrollFrame;
}  // namespace ui

namespace features::pvp {

// Plunder's popups hold their loose pictures with the shared holder.
using assets::HeldPicture;

inline constexpr const char* kPlunderAlertPopup = "panels/PlunderAlertPopup";

// {"TokenId", "TokenLevel"}: the keepsake's value, name with level and description.
class PlunderDetailPopup : public ui::PanelBase {
public:
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void PreDestroy() override;
    const std::string& picturePath() const { return m_picture; }
    const HeldPicture& background() const { return m_background; }
    // The value text of a keepsake attribute: hundredths of a percent, or a whole number.
    static std::string valueText(bool percent, int value);

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    void close();
    engine::Ref<ui::ScrollFrame> m_frame;
    std::string m_picture;  // the treasure's big picture, held while shown
    HeldPicture m_background;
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
    void PreDestroy() override;
    void OnClickOk();
    const HeldPicture& picture() const { return m_picture; }

protected:
    void bindEvents() override;

private:
    void close();
    FCallBack mCallback;
    HeldPicture m_picture;
    bool m_closed = false;
};

void registerPlunderPopupComponents();

}  // namespace features::pvp
