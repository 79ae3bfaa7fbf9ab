// The fragment compose popup ("panels/partner/EquipFragmentComposePopup": "infofragment" the
// fragment's record, "fragmentPos" its bag position): the fragment's card, how many the bag holds
// of how many one piece takes, and the card of the piece they make. Compose goes through the
// pending-request guard; the count is read again from the bag grid on every bag notice, and each
// success plays the compose effect.
#pragma once

#include <memory>

#include "core/msg_id.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "net/pending_request.h"
#include "protocol/module_props.pb.h"
#include "ui/framework/panel_base.h"

namespace db_configs {
class equip_compose_config;
}
namespace gui {
class UILabel;
}

namespace features::items {
class PackItemBase;
}  // namespace features::items
namespace features::equipment {

class EquipFragmentComposePopup : public ui::PanelBase {  // the component's template name
public:
    static constexpr const char* kPath = "panels/partner/EquipFragmentComposePopup";
    static constexpr double kEffectSeconds = 0.8;
    static constexpr double kComposeTimeout = 10.0;
    // The compose effect's id in the UI effect table.
    static constexpr int kEffectId = 9000000;

    // The fragment's card and the card of the piece it makes.
    engine::Ref<items::PackItemBase> _fragment, _compose;
    engine::Ref<engine::GameObject> _composeBtn, _closeBtn, mEffectRoot;
    engine::Ref<gui::UILabel> numLb;

    void initialize(const core::BundlePtr& bundle) override;
    void onClickCompose();
    // The back key closes the popup as its close button does, and counts as handled.
    bool onBackKey() override;
    int owned() const { return mOwned; }
    int required() const;
    const net::PendingRequest& guard() const { return m_guard; }
    // The effect shown now, or null.
    engine::GameObject* effect() const { return mEffect.get(); }
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;
    void refresh() override;

private:
    void onComposeRes(const core::BundlePtr& bundle);

    module_props::PBPropsInfo mFragment;
    int mPos = 0;
    int mOwned = 0;
    engine::Ref<engine::GameObject> mEffect;
    std::shared_ptr<const db_configs::equip_compose_config> mRecord;
    net::PendingRequest m_guard{{core::MsgID::COMPOSE_EQUIP}, kComposeTimeout, "equipment compose"};
};

}  // namespace features::equipment
