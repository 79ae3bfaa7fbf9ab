// The role-competition screen ("panels/VieRolePanel"): the server tells a player who claimed a
// role name before the server opened (1083) which role is theirs and when the server opens;
// the screen shows the role and sends the player back to the login screen.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/bundle.h"
#include "engine/object.h"
#include "protocol/module_core.pb.h"
#include "ui/framework/panel_base.h"

namespace assets {
class ResourceTexSpecify;
}  // namespace assets
namespace engine {
class GameObject;
class Texture2D;
}  // namespace engine
namespace gui {
class UILabel;
class UITexture;
}  // namespace gui

namespace app {

using RoleListNotice = std::shared_ptr<module_core::PBMsgRoleListNotify>;

class VieRolePanel : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/VieRolePanel";

    // Handler of 1083: switches the scene screen to this one with {"VieRoleRes": notice,
    // "IsAlert": not on the login screen}, wherever the player is.
    static void VieRoleName(const RoleListNotice& notice);
    // The opening time of the notice as the player reads it ("OpenServerTime"); `begin` 0 or
    // below gives the zero date.
    static std::string openTimeText(const module_core::PBMsgRoleListNotify& notice);
    // How the handler switches the scene screen: the panel manager's ChangePanel unless
    // replaced (tests watch the switch there); an empty function restores the default.
    static std::function<void(const std::string& path, core::BundlePtr bundle)>& changeScene();

    void onEnable() override;
    void start() override;
    // Bundle: "VieRoleRes" (the notice) and "IsAlert"; without a notice the player goes back to
    // the login screen. Opens the alert the bundle asks for and starts the picture loads.
    void initialize(const core::BundlePtr& bundle) override;
    void onDestroy() override;

    // Loads the pattern and the role's portrait.
    void Init();
    // The alert with the opening time; its OK leads back to the login screen. The back key
    // does not close it.
    void VieRoleSuccessTip(const RoleListNotice& notice);
    void onSubmit();

    RoleListNotice res;
    std::shared_ptr<module_core::PBRoleInfo> roleInfo;

    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    // The opening time and the role's name.
    void refresh() override;

private:
    engine::Ref<gui::UITexture> mRoleTex, topRightTex;
    engine::Ref<engine::GameObject> buttonSubmit;
    engine::Ref<gui::UILabel> mRoleName, mTip;
    engine::Ref<assets::ResourceTexSpecify> _background;
    std::shared_ptr<engine::Texture2D> m_roleTexture, m_patternTexture;
    bool mDestroy = false;
};

}  // namespace app
