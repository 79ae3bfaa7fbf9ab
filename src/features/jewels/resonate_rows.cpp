/*
 * Supplies two building blocks for resonance popups: value rows copied from a template as they are
 * needed, and a scrolling frame with a title and close button. The caller owns the row list, and a
 * row made once is handed out again on later calls. Nothing here removes or hides rows beyond the
 * one asked for.
 */
#include "features/jewels/resonate_rows.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "ui/framework/dialogs/frame_tpl.h"

namespace features::jewels {

namespace {
constexpr float kValueRowPitch = -30.f;
}

IResonateValues* resonateValueRow(std::vector<engine::Ref<engine::GameObject>>& rows, engine::GameObject* proto,
                                  engine::GameObject* root, std::size_t r) {
    // Fills the whole gap up to r, so asking for row 2 of an empty list makes rows 0, 1 and 2, the
    // last at y -60.
    while (rows.size() <= r) {
        if (!proto) {
            engine::Log::error("resonance popup: no value row template");
            return nullptr;
        }
        engine::GameObject* copy = engine::instantiate(*proto, root ? root : proto->parent());
        if (!copy) return nullptr;
        const std::size_t i = rows.size();
        copy->setName("Value" + std::to_string(i + 1));  // each row found by its own path
        copy->setActive(true);
        copy->transform().setLocalPosition({0, kValueRowPitch * static_cast<float>(i), 0});
        copy->transform().setLocalScale(engine::Vec3::one());
        rows.emplace_back(copy);
    }
    engine::GameObject* row = rows[r].get();
    IResonateValues* values = row ? row->getComponent<IResonateValues>() : nullptr;
    if (row && !values) engine::Log::error("resonance popup: " + row->name() + " is no value row");
    return values;
}

void attachResonateFrame(engine::GameObject& popup, const std::string& titleKey, std::function<void()> onClose,
                         int height) {
    engine::GameObject* center = popup.findChild("Center");
    ui::ScrollFrame* frame = ui::ScrollFrame::Create(&(center ? *center : popup).transform());
    if (!frame) return;
    // onClose is moved into the handler because the click comes after this call has returned.
    frame->OnButtonCloseClick([onClose = std::move(onClose)](engine::GameObject&) {
        if (onClose) onClose();
    });
    frame->SetTitleKey(titleKey);
    frame->ResizeHeight(height);
}

}  // namespace features::jewels
