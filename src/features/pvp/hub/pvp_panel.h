// The PvP hub ("panels/PvpPanel"): one entry per row of the PvP table that is listed for the
// player, with its picture, tip, count or status line and lock, each sending its feature's
// entry request on a tap.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "config/db_configs_fwd.h"
#include "core/mono_base.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "ui/framework/panel_base.h"

namespace engine {
class Texture2D;
}
namespace gui {
class UILabel;
class UIButton;
class UITexture;
}  // namespace gui

namespace features::pvp {

inline constexpr const char* kMainMenuPanel = "panels/MainMenuPanel";

class PvpItem : public core::MonoBase {
public:
    // Fills the entry; a null record leaves it untouched.
    void SetData(int pvpType, std::shared_ptr<const db_configs::pvp_config> config);
    void calcCount();
    void OnClick();
    void OnDrag(engine::Vec2 delta);
    void OnPress(bool pressed);
    int pvpType() const { return mPvpType; }
    bool IsOpen() const { return mIsOpen; }
    void setIsOpen(bool open);

    // The status texts of the two guild-match rows.
    static std::string getGuildMatchStat(int stat);
    static std::string getGuildGlobalMatchStat(int stat, int matchType);

protected:
    void awake() override;
    void onDestroy() override;

private:
    gui::UILabel* label(const char* path);
    void onBackground(std::shared_ptr<engine::Texture2D> texture);
    std::shared_ptr<engine::Texture2D> m_texture;
    std::shared_ptr<const db_configs::pvp_config> mConfig;
    int mPvpType = 0;
    std::string mCountFormat;
    int mMaxNum = 0;
    bool mIsOpen = false;
    engine::Subscriptions m_subs;
};

class PvpPanel : public ui::PanelBase {
public:
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    // The entries made, in list order.
    std::vector<PvpItem*> items() const;
    static std::vector<std::shared_ptr<const db_configs::pvp_config>> listedRows();

protected:
    // Draws over the main scene: the build waits until it has loaded.
    void awake() override;
    void bindWidgets() override;
    void bindEvents() override;

private:
    void CreateItems();
    engine::Ref<engine::GameObject> m_template, m_parent;
    engine::Ref<gui::UIButton> m_btnClose;
    std::vector<engine::Ref<PvpItem>> m_items;
    float mItemSize = 0;
    bool m_built = false;
};

}  // namespace features::pvp
