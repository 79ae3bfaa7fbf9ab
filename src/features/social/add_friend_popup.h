// The add-a-friend-by-id dialog ("panels/friends/AddFriend"): the typed text is read as a
// decimal role id; an empty field does nothing, anything that is not 1 to 2147483647 is
// refused with a toast and nothing is sent.
#pragma once

#include "engine/object.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIInput;
}

namespace features::social {

class AddFriendPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/friends/AddFriend";

    engine::Ref<gui::UIInput> m_input;
    engine::Ref<engine::GameObject> m_btnOk, m_btnClose;

    // Sends the add request for the typed id; false when nothing was sent.
    bool onOk();
    bool onBackKey() override;
    static void describe(engine::Fields& f);

protected:
    void bindEvents() override;

private:
    void close();
};

}  // namespace features::social
