// The server choice popup ("panels/ChooseServerPopup"): every server of the list in a
// two-column grid, the current server shown apart above it. Picking a row hands the server to
// the login screen and closes the connection, so that the next login connects to the choice.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/login/server_list.h"
#include "engine/math.h"
#include "ui/framework/panel_base.h"

namespace engine {
class Transform;
}
namespace gui {
class UILabel;
class UISprite;
}  // namespace gui

namespace ui {
class ScrollFrame;
}

namespace app {

// One row of the grid (a component of the row template).
class ServerListItemPrefab : public engine::Behaviour {
public:
    using ServerListItemDelegate = std::function<void(ServerListItemPrefab&)>;

    // Fills the row: label, role mark, tag sprite ("txt_server_" + tag name; hidden for None);
    // with `drag` the row's presses and drags scroll the list around it.
    void initialize(ServerList::ItemPtr item, ServerListItemDelegate onClick, bool drag);
    const ServerList::ItemPtr& serveritem() const { return m_item; }

    engine::Vec2 itemSize{300, 80};
    engine::Ref<gui::UILabel> textContent;
    engine::Ref<engine::GameObject> role;
    engine::Ref<gui::UISprite> _serverTag;
    bool mDrag = false;

    static void describe(engine::Fields& f);

private:
    ServerList::ItemPtr m_item;
    ServerListItemDelegate m_onClick;
};

class ChooseServerPopup : public ui::PanelBase {
public:
    using ServerSelectedDelegate = std::function<void(const ServerList::ServerListItem&)>;
    static constexpr const char* kPath = "panels/ChooseServerPopup";
    // Rows made in the frame the popup opens, then per frame.
    static constexpr int kFirstRows = 10;
    static constexpr int kRowsPerFrame = 2;

    // Bundle: "serverlist" (ServerListPtr), "server_id" (int), "onSelected"
    // (shared_ptr<ServerSelectedDelegate>).
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;

    // Builds the server grid again (the screen's refresh draws through it).
    void setContent();
    void onServerSelected(ServerListItemPrefab& row);
    void onFilter();
    void close();

    engine::Ref<ServerListItemPrefab> itemPrefab;
    engine::Ref<engine::Transform> _content;
    engine::Ref<engine::Transform> mCurrentServer;
    engine::Ref<engine::Transform> _frameRoot;
    engine::Ref<engine::GameObject> _filterButton;
    engine::Ref<gui::UISprite> _filterState;

    std::shared_ptr<ServerSelectedDelegate> mOnSelected;
    ServerListPtr mServerList;
    int mServerId = 0;
    std::vector<engine::Ref<ServerListItemPrefab>> mItems;
    std::vector<engine::Ref<ServerListItemPrefab>> mCurrentItems;
    bool mFilterEnable = false;
    bool mIsTweening = false;

    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    // The grid of servers and the current-server area.
    void refresh() override;

private:
    bool setUpRows(const std::vector<engine::GameObject*>& batch, int start, int build);
    void addCurrentServer(const ServerList::ItemPtr& item);

    int m_build = 0;
    engine::Ref<ui::ScrollFrame> m_frame;
};

}  // namespace app
