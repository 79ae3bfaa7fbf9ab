// The award hub's kitchen page ("panels/award/AwardTemplateKitchen"): the meal windows of the
// day, earliest first, with the open one marked, the energy a meal gives, the meal pictures and
// two eat targets (the button and the dish). The state comes from the info reply only; an eat
// reply plays the eat effect and re-arms the targets, and the new state follows the activity
// notice. A refused or unanswered eat re-arms the targets too.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/mono_base.h"
#include "core/msg_id.h"
#include "engine/object.h"
#include "features/activities/award_popup.h"
#include "net/pending_request.h"

namespace engine {
class Texture2D;
}
namespace gui {
class UILabel;
class UITexture;
}  // namespace gui
namespace module_active {
class PBEmperorKitchenInfo;
class PBEmperorKitchenTimeSpace;
}  // namespace module_active

namespace features::events {

// One meal window's row, cloned from the page's hidden row template. Field and member names
// are spelled as the page's template gives them.
class AwardTemplateKitchenDetail : public core::MonoBase {
public:
    engine::Ref<gui::UILabel> _detail;
    engine::Ref<engine::GameObject> _toggle;
    int32_t BeginTime = 0;

    // The title key's text with the colour (green in the open window) and the two times.
    void setData(const module_active::PBEmperorKitchenTimeSpace& span, bool inSpace, const std::string& title);
    // "h:mm" of seconds after midnight.
    static std::string calcTime(int seconds);
    static void describe(engine::Fields& f);
};

class AwardTemplateKitchen : public activities::AwardTemplateBase {
public:
    // The component's named-message handler stays visible beside the click callback below.
    using engine::Component::onClick;
    static constexpr const char* kPath = "panels/award/AwardTemplateKitchen";
    static constexpr int kEatSound = 3006;
    static constexpr int kEatEffect = 4000000;
    static constexpr const char* kEffectSound = "audio/sound/zb_jinjie";
    // The meal pictures, one per texture widget in order.
    static constexpr const char* kMealPictures[] = {"textures/award/icon_zhou.png", "textures/award/icon_kitchen.png",
                                                    "textures/award/icon_yuebing.png"};
    static constexpr float kRowStep = 32;

    // Field names spelled as the page's template gives them.
    engine::Ref<engine::GameObject> _btnOk, _btnChicken;
    engine::Ref<engine::GameObject> _effectRoot;
    std::vector<engine::Ref<gui::UITexture>> _kitchenTexs;
    engine::Ref<gui::UILabel> _talkText, _energy;
    engine::Ref<AwardTemplateKitchenDetail> _timeDetail;
    engine::Ref<engine::GameObject> _detailRoot;

    void start() override;
    // Binds the eat targets, asks for the windows, follows the kitchen's messages and loads
    // the meal pictures.
    void setData(const activities::AwardPopup::AwardClass& info) override;
    void setPage(const module_active::PBEmperorKitchenInfo& info);
    void OnEat();
    // A new eat effect under the effect root (when the effect table has it) and its sound.
    void creatEffect();
    // The loader's answer for picture `index`.
    void onLoaded(std::shared_ptr<engine::Texture2D> texture, size_t index);

    bool eatPending() const { return mEat.pending(); }
    const std::vector<engine::Ref<AwardTemplateKitchenDetail>>& rows() const { return mDetails; }
    const std::string& effectTemplate() const { return mEffectObj; }
    void onDestroy() override;
    static void describe(engine::Fields& f);

private:
    void setBtnActive(bool active);
    void onClick(engine::GameObject* target);

    // Re-armed by the eat reply, any refusal or a time-out.
    net::PendingRequest mEat{{core::MsgID::KITCHEN_RESULT}, 8, "kitchen meal"};
    // The eat effect's template path, set when the effect table and the template have it.
    std::string mEffectObj;
    std::vector<engine::Ref<AwardTemplateKitchenDetail>> mDetails;
    std::vector<std::shared_ptr<engine::Texture2D>> m_pictures;
};

void registerKitchenPage();

}  // namespace features::events
