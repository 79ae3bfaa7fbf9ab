// One entry of a fold-out share list: the target's icon and name, the kind it shares to, and the
// divider line below it, which slides with the entry.
#pragma once

#include <functional>
#include <string>

#include "core/mono_base.h"
#include "engine/fields.h"
#include "engine/object.h"
#include "engine/subscription.h"

namespace gui {
class UILabel;
class UISprite;
}  // namespace gui

namespace features::social {

class ShareItem : public core::MonoBase {
public:
    using Click = std::function<void(ShareItem&)>;
    static constexpr double kAnimSeconds = 0.25;

    engine::Ref<gui::UISprite> _icon;
    engine::Ref<gui::UILabel> _name;
    engine::Ref<engine::Transform> _line;

    int ShareItemId = 0;

    // Fills the entry and remembers where its divider line sits, moving the line to 0.
    void SetData(int id, const std::string& icon, const std::string& name, Click click);
    // Slides the entry to `pos` and its line to its remembered place (unfolded) or to 0.
    void SetAnim(bool active, float pos);
    void onClick() override;
    static void describe(engine::Fields& f);

private:
    Click m_click;
    float m_lineY = 0;
};

}  // namespace features::social
