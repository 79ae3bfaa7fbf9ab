// The paid renaming of an existing role ("panels/RoleRenamePopup"): the popup asks the server for
// the price (1093/1094), lets the player confirm the new name with that price, and sends the
// rename (1091/1092). A confirmation is possible only once the price is known, and a sent rename
// keeps the button off until its answer.
#pragma once

#include <cstdint>
#include <string>

#include "core/bundle.h"
#include "engine/object.h"
#include "ui/framework/panel_base.h"

namespace engine {
class GameObject;
}
namespace gui {
class UIInput;
class UILabel;
}  // namespace gui

namespace app {

struct RoleRenameRequest {
    // 1093: the price of a rename.
    static bool RoleRenameConsumeReq();
    // 1091 with the new name as typed.
    static bool RoleRenameReq(const std::string& name);
};

class RoleRenamePopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/RoleRenamePopup";

    // Asks for the price once the screen is built.
    void start() override;
    bool onBackKey() override;

    // The typed name (not trimmed): refused with a toast when empty or the current name.
    bool checkName();
    // The rename button: checks the name, then asks for confirmation with the price.
    void onRename();
    void ShowAlert();
    // The alert's OK: sends the stored name once.
    void RenameReq();
    void HandleMessage(int32_t msgID, const core::BundlePtr& bundle);
    void SetNewName(const std::string& newName);
    // The price of a rename as the server answered it; confirmations may start.
    void setConsume(int price);
    void ClosePopup();

    // The typed text (empty without a field) and a setter for it.
    std::string newName() const;
    void setNewNameText(const std::string& text);
    bool priceKnown() const { return m_priceKnown; }
    bool renamePending() const { return m_renamePending; }

    std::string _rename;
    int consum = 0;

    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    // The current name and, once known, the price.
    void refresh() override;

private:
    engine::Ref<gui::UILabel> _currentNameLb, _consumeLb;
    engine::Ref<engine::GameObject> _renameBtn, _CloseButton, _maskClick;
    engine::Ref<gui::UIInput> _newName;
    bool m_priceKnown = false;
    bool m_renamePending = false;
};

}  // namespace app
