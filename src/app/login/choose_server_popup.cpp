/*
 * Fills a popup with server rows cloned from a hidden template and reports the row that is
 * clicked. A refresh goes to setContent, which drops the old grid, raises the build number and has
 * clones made in batches; setUpRows then fills those batches, the first one directly and later
 * ones through a callback. The build number ties a batch to the setContent call that asked for it,
 * so late clones of an older grid are discarded. While filling, a row whose id matches the current
 * server is also copied into the separate area. A click passes the server on, clears the
 * connection and closes the popup.
 */
#include "app/login/choose_server_popup.h"

#include "assets/loading/pools.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/drag_forwarder.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/scroll_view.h"
#include "gui/sprite.h"
#include "gui/tweens.h"
#include "net/net_manager.h"
#include "ui/framework/dialogs/frame_tpl.h"
#include "ui/framework/dialogs/position_calc.h"
#include "ui/framework/panel_manager.h"

namespace app {

// The item, delegate and drag flag are stored before the null check, so a row given no item keeps
// the template's look and gets no click handler from here.
void ServerListItemPrefab::initialize(ServerList::ItemPtr item, ServerListItemDelegate onClick,
                                      bool drag) {
    m_item = std::move(item);
    m_onClick = std::move(onClick);
    mDrag = drag;
    if (!m_item) return;
    if (textContent) textContent->setText(m_item->label);
    if (role) role->setActive(m_item->role);
    if (_serverTag) {
        // For None the sprite is hidden and its name left alone, so no sprite name is built for a
        // missing tag.
        _serverTag->gameObject()->setActive(m_item->tag != ServerTag::None);
        if (m_item->tag != ServerTag::None)
            _serverTag->setSpriteName(std::string("txt_server_") + serverTagName(m_item->tag));
    }
    // The handler holds a checked reference rather than a bare pointer, so a click that arrives
    // after the row is gone does nothing.
    engine::Ref<ServerListItemPrefab> self(this);
    gui::UIEventListener::Get(*gameObject())->setOnClick([self](engine::GameObject&) {
        if (self && self->m_onClick) self->m_onClick(*self);
    });
    // Presses and drags on a row of the grid scroll the list; the current-server rows stay put.
    auto* forwarder = gameObject()->getComponent<gui::UIDragScrollView>();
    // A forwarder is added just when dragging is wanted and none exists; one that came with the
    // template is reused, and switched off when drag is false.
    if (drag && !forwarder) forwarder = gameObject()->addComponent<gui::UIDragScrollView>();
    if (forwarder) forwarder->setEnabled(drag);
}

void ServerListItemPrefab::describe(engine::Fields& f) {
    f.value("itemSize", &ServerListItemPrefab::itemSize);
    f.ref("textContent", &ServerListItemPrefab::textContent);
    f.ref("role", &ServerListItemPrefab::role);
    f.ref("_serverTag", &ServerListItemPrefab::_serverTag);
}

void ChooseServerPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("itemPrefab", &ChooseServerPopup::itemPrefab);
    f.ref("_content", &ChooseServerPopup::_content);
    f.ref("mCurrentServer", &ChooseServerPopup::mCurrentServer);
    f.ref("_frameRoot", &ChooseServerPopup::_frameRoot);
    f.ref("_filterButton", &ChooseServerPopup::_filterButton);
    f.ref("_filterState", &ChooseServerPopup::_filterState);
}

// The filter mark starts transparent to agree with mFilterEnable being false. The template is
// hidden so that it does not show as a row itself, which is why its clones are activated after
// they are made. Without a _frameRoot the frame is built on the popup's own transform.
void ChooseServerPopup::bindWidgets() {
    if (_filterState) _filterState->setAlpha(0);
    if (itemPrefab) itemPrefab->gameObject()->setActive(false);
    m_frame = ui::ScrollFrame::Create(_frameRoot ? _frameRoot.get() : &transform());
    if (m_frame) m_frame->SetTitleKey("ServerPopup_Title");
}

void ChooseServerPopup::bindEvents() {
    onClick(_filterButton.get(), [this] { onFilter(); });
    if (m_frame) m_frame->OnButtonCloseClick([this](engine::GameObject&) { close(); });
}

void ChooseServerPopup::initialize(const core::BundlePtr& bundle) {
    if (bundle) {
        mOnSelected = bundle->getValue<std::shared_ptr<ServerSelectedDelegate>>("onSelected");
        mServerList = bundle->getValue<ServerListPtr>("serverlist");
        mServerId = bundle->getValue<int>("server_id");
    }
}

void ChooseServerPopup::refresh() { setContent(); }

void ChooseServerPopup::setContent() {
    for (auto& row : mItems)
        if (row) engine::destroy(row->gameObject());
    // mCurrentItems is left alone here, so the current-server area survives a rebuild of the grid.
    mItems.clear();
    // The number rises before the early return below, so batches still under way go stale even
    // when there is nothing new to build.
    const int build = ++m_build;
    if (!mServerList || !itemPrefab || !_content) return;
    const int count = static_cast<int>(mServerList->servers.size());
    engine::Ref<ChooseServerPopup> self(this);
    auto first = assets::AsyncInstantiate::CreateGameObject(
        count, kFirstRows, kRowsPerFrame, *itemPrefab->gameObject(), _content.get(),
        [self, build](const std::vector<engine::GameObject*>& batch, int start, core::BundlePtr) {
            // The popup can be gone when a later batch arrives; nobody would own these clones
            // then, so they are destroyed on the spot.
            if (!self) {
                for (engine::GameObject* go : batch) engine::destroyNow(go);
                return false;
            }
            return self->setUpRows(batch, start, build);
        });
    // The first batch comes back as the return value instead of through the callback, so it is set
    // up here, starting at index 0.
    if (first) setUpRows(*first, 0, build);
}

// Turns a batch of clones into rows for the servers from `start` on, and returns whether the batch
// belongs to the latest build. With start 10, the clone at k = 1 becomes the row of server 11,
// placed at positions[1], since the positions are worked out for this batch alone.
bool ChooseServerPopup::setUpRows(const std::vector<engine::GameObject*>& batch, int start,
                                  int build) {
    const bool current = build == m_build && mServerList;
    const engine::Vec2 size = itemPrefab ? itemPrefab->itemSize : engine::Vec2{};
    const auto positions = ui::PositionCalc::calcMutiLinePosByIndex(
        2, start, static_cast<int>(batch.size()), size);
    for (size_t k = 0; k < batch.size(); ++k) {
        const int i = start + static_cast<int>(k);
        auto* row = batch[k] ? batch[k]->getComponent<ServerListItemPrefab>() : nullptr;
        // Rows of an earlier build, or beyond the list, are not wanted any more.
        if (!current || !row || i >= static_cast<int>(mServerList->servers.size())) {
            if (batch[k]) engine::destroyNow(batch[k]);
            continue;
        }
        batch[k]->setActive(true);
        const ServerList::ItemPtr& item = mServerList->servers[i];
        row->initialize(item, [this](ServerListItemPrefab& r) { onServerSelected(r); }, true);
        row->transform().setLocalPosition(positions[k]);
        mItems.emplace_back(row);
        // List ids are text while the current id is a number, so they are compared as decimal
        // text: 7 matches "7" but not "07".
        if (item->id == std::to_string(mServerId)) addCurrentServer(item);
    }
    return current;
}

void ChooseServerPopup::addCurrentServer(const ServerList::ItemPtr& item) {
    // The area holds the current server once; a rebuild of the grid does not add it again.
    if (!mCurrentServer || !itemPrefab) return;
    // Rows are compared by server id, not by pointer, so a list with the same id twice still gives
    // one entry here.
    for (auto& shown : mCurrentItems)
        if (shown && shown->serveritem() && shown->serveritem()->id == item->id) return;
    // The area has two slots, and the number of entries is also the index of the next free one:
    // the first row takes positions[0], the second positions[1]. This check keeps that index below
    // 2.
    if (mCurrentItems.size() >= 2) return;
    engine::GameObject* go = engine::instantiate(*itemPrefab->gameObject(), mCurrentServer->gameObject());
    go->transform().setLocalScale({1, 1, 1});
    go->setActive(true);
    auto* row = go->getComponent<ServerListItemPrefab>();
    const auto positions = ui::PositionCalc::calcMutiLinePos(2, 2, itemPrefab->itemSize);
    go->transform().setLocalPosition(positions[mCurrentItems.size()]);
    row->initialize(item, [this](ServerListItemPrefab& r) { onServerSelected(r); }, false);
    mCurrentItems.emplace_back(row);
}

// The delegate runs first, while the row and its item are still in place. Both the shared pointer
// and the function inside it may be empty; the connection is cleared and the popup closed even
// then.
void ChooseServerPopup::onServerSelected(ServerListItemPrefab& row) {
    if (mOnSelected && *mOnSelected && row.serveritem()) (*mOnSelected)(*row.serveritem());
    // The next login connects to the chosen server, even when it is the same one.
    net::NetManager::Instance().Clear();
    close();
}

void ChooseServerPopup::close() {
    ui::PanelManager::Instance().ClosePopup(gameObject());
}

bool ChooseServerPopup::onBackKey() {
    close();
    return true;
}

// Toggles the filter flag and fades its mark. The first press finds wasOn false, so the alpha runs
// from 0 to 1 over one second; the next press runs it from 1 to 0. Presses during a fade are
// ignored, because mIsTweening stays set until the tween ends.
void ChooseServerPopup::onFilter() {
    if (mIsTweening) return;
    mIsTweening = true;
    const bool wasOn = mFilterEnable;
    mFilterEnable = !mFilterEnable;
    if (_filterState) {
        _filterState->setAlpha(wasOn ? 1.0f : 0.0f);
        gui::TweenAlpha* tween = gui::TweenAlpha::Begin(*_filterState->gameObject(), 1.0, wasOn ? 0.0f : 1.0f);
        tween->setMethod(gui::TweenMethod::EaseIn);
        engine::Ref<ChooseServerPopup> self(this);
        // One-shot, so that this handler does not stay behind to fire again at the end of a later
        // fade.
        tween->onFinished.addOneShot([self] {
            if (self) self->mIsTweening = false;
        });
    } else {
        // With no mark there is no tween to release the lock, so it is released at once; otherwise
        // the button would work a single time.
        mIsTweening = false;
    }
    // The rows do not depend on the filter; the grid is built again.
    refresh();
}

}  // namespace app
