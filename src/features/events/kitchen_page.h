// The award hub's kitchen page ("panels/award/AwardTemplateKitchen"): the meal windows of the
// day, earliest first, with the open one marked, the energy a meal gives, and the eat button.
// The state comes from the info reply only; an eat reply re-arms the button and the new state
// follows the activity notice. A refused or unanswered eat re-arms the button too.
#pragma once

#include <vector>

#include "core/msg_id.h"
#include "engine/object.h"
#include "features/activities/award_popup.h"
#include "net/pending_request.h"

namespace gui {
class UILabel;
}
namespace module_active {
class PBEmperorKitchenInfo;
}

namespace features {

class AwardTemplateKitchen : public AwardTemplateBase {
public:
    static constexpr const char* kPath = "panels/award/AwardTemplateKitchen";
    static constexpr int kEatSound = 3006;
    static constexpr float kRowStep = 32;

    engine::Ref<engine::GameObject> _btnOk, _timeDetail, _detailRoot, _energyRoot;
    engine::Ref<gui::UILabel> _talkText, _energy;

    void start() override;
    void OnEat();
    void setPage(const module_active::PBEmperorKitchenInfo& info);
    bool eatPending() const { return mEat.pending(); }
    const std::vector<engine::Ref<engine::GameObject>>& rows() const { return mDetails; }
    static void describe(engine::Fields& f);

private:
    void setBtnActive(bool active);
    // Re-armed by the eat reply, any refusal or a time-out.
    net::PendingRequest mEat{{core::MsgID::KITCHEN_RESULT}, 8, "kitchen meal"};
    std::vector<engine::Ref<engine::GameObject>> mDetails;
};

void registerKitchenPage();

}  // namespace features
