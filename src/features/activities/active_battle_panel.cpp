/*
 * Shows the list of activities and the rows in it. The panel clones one template row for each id
 * from rowIds and hands it the id through SetData; the row then loads its picture, fills its
 * labels and works out its open state and count. ACTIVE_DATA_REFRESH makes a row recount from the
 * shared ActiveData registry, without the panel being involved. A click leads to a toast, another
 * screen or the activity's popup, depending on the open state and the id.
 */
#include "features/activities/active_battle_panel.h"

#include <algorithm>

#include "assets/audio_manager.h"
#include "assets/scenes/scene_manager.h"
#include "assets/textures/texture_loader.h"
#include "config/db_configs.pb.h"
#include "config/module_unlock_config.h"
#include "config/proto_manager.h"
#include "config/table_loader.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render/texture.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/activities/active_battle_config.h"
#include "features/activities/active_battle_popup.h"
#include "features/activities/active_data.h"
#include "features/items/item_navigation.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/texture_widget.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"

namespace features::activities {

// Picks the language key and arguments of a row's count label, without touching any widget. An
// empty result means the label should keep its text. For the tower with params {2, 5}, redPoint 3
// and a lookup that gives 14, the arguments are "2", "14", "3", "0".
std::optional<ActiveCountText> activeCountText(
    int32_t activeId, int32_t redPoint, int32_t maxNum, const std::vector<int32_t>& params,
    const std::function<std::optional<int32_t>(int32_t, int32_t)>& towerStageIndex) {
    auto n = [](int64_t v) { return std::to_string(v); };
    const bool two = params.size() >= 2;
    // With fewer than two params this activity falls through to the plain count at the end.
    if (activeId == ACTIVE_FIND_EMPEROR && two)
        return ActiveCountText{"ActiveBattlePanel_Count_Where", {n(params[0]), n(params[1]), n(redPoint), n(maxNum)}};
    if (activeId == ACTIVE_TOWER) {
        if (!two) return ActiveCountText{"ActiveBattlePanel_Count", {n(redPoint), "0"}};
        // Chapter 0 with stage 0 gets its own text and skips the lookup.
        if (params[0] == 0 && params[1] == 0)
            return ActiveCountText{"Tower_ActiveBattleItem_None", {"0", "0", n(redPoint), "0"}};
        const auto index = towerStageIndex ? towerStageIndex(params[0], params[1]) : std::nullopt;
        if (!index) return std::nullopt;
        return ActiveCountText{"Tower_ActiveBattleItem", {n(params[0]), n(*index), n(redPoint), "0"}};
    }
    return ActiveCountText{"ActiveBattlePanel_Count", {n(redPoint), n(maxNum)}};
}

namespace {

// Turns a chapter and stage id into the stage index by a linear search; the first matching row
// wins. The table is asked for on every call, so this is meant for occasional refreshes, not for
// each frame.
std::optional<int32_t> towerStageIndex(int32_t chapter, int32_t stage) {
    const auto rows =
        config::readWholeTable<db_configs::tower_stage_config>(config::ConfigFile::tower_stage_config, false);
    if (!rows) return std::nullopt;
    for (const auto& row : *rows)
        if (row && row->towerchapterid() == chapter && row->towerstageid() == stage) return row->towerstageindex();
    return std::nullopt;
}

// May be null, so every caller checks it before asking for a row.
ActiveBattleConfig* battleTable() {
    return config::ProtoManager::Instance().getProto<ActiveBattleConfig>().get();
}

}  // namespace

// ---- a row ----

void ActiveBattleItem::setIsOpen(bool open) {
    // The lock label and the count are never switched on together: one shows when open, the other
    // when locked.
    mIsOpen = open;
    if (_LockLabel) _LockLabel->gameObject()->setActive(!open);
    if (_count) _count->gameObject()->setActive(open);
}

void ActiveBattleItem::start() {
    engine::Ref<ActiveBattleItem> self(this);
    m_subs += core::MsgManager::Instance().subscribe(
        core::MsgID::ACTIVE_DATA_REFRESH,
        [self](int32_t, const core::BundlePtr&) {
            // The handler holds a Ref and checks it, so a message that arrives after the row is
            // destroyed does nothing.
            if (self) self->calcCount();
        },
        gameObject(), "ActiveBattleItem");
}

// Binds the row to an activity. The id is stored before the table lookup, so later refreshes and
// clicks use it even when the table has no entry; the picture and labels are then left as they
// were.
void ActiveBattleItem::SetData(int32_t activeId) {
    mActiveId = activeId;
    ActiveBattleConfig* table = battleTable();
    const ActiveBattleConfig::ActiveBattleData* row = table ? table->getActiveBattleData(activeId) : nullptr;
    if (!row) {
        engine::Log::error("ActiveBattleConfig can not find active : " + std::to_string(activeId));
        return;
    }
    auto unlocks = config::ProtoManager::Instance().getProto<config::ModuleUnlockConfig>();
    // Must be set before the lock label below, which prints it. Level 100 is used when the unlock
    // table is unavailable.
    mOpenLevel = unlocks ? unlocks->GetModuleUnlockLevel(activeTypeName(activeId)) : 100;
    engine::Ref<ActiveBattleItem> self(this);
    assets::TextureLoader::Load<int>(
        row->ActiveBattlePanelTex,
        [self](std::shared_ptr<engine::Texture2D> texture, int) {
            // The picture may arrive after the row is gone. It is then unloaded here, since no row
            // is left to release it.
            if (self) {
                self->onTexture(std::move(texture));
            } else if (texture) {
                assets::TextureLoader::Unload(texture);
            }
        },
        0);
    if (_tipLabel) _tipLabel->setText(core::LanguageUtil::Get("ActiveBattlePanel_Tip", {row->AwardDesc}));
    if (_LockLabel)
        _LockLabel->setText(core::LanguageUtil::Get("ActiveBattle_Lock_Tip", {std::to_string(mOpenLevel)}));
    if (_openDeily) _openDeily->setText(row->OpenTimeDetail);
    calcCount();
}

// Takes over one loaded picture. It is either kept in mTexture until onDestroy or the next
// picture, or unloaded at once when the row is being destroyed or has no background widget.
void ActiveBattleItem::onTexture(std::shared_ptr<engine::Texture2D> texture) {
    if (!texture) return;
    if (mDestroy || !_background) {
        assets::TextureLoader::Unload(texture);
        return;
    }
    // A second SetData brings a second picture; the first is released so that the row holds just
    // one.
    if (mTexture) assets::TextureLoader::Unload(mTexture);
    mTexture = texture;
    _background->setShaderName("Unlit/Transparent Colored");
    _background->setMainTexture(texture);
    _background->setDimensions(texture->width(), texture->height());
}

void ActiveBattleItem::calcCount() {
    const ActiveData::ActiveCell* cell = ActiveData::Instance().getActive(mActiveId);
    // An activity missing from the registry counts as locked, and its count text is left alone.
    setIsOpen(cell && cell->getActiveOpen() == ActiveData::UnLockStatus::OPEN);
    if (!cell) return;
    ActiveBattleConfig* table = battleTable();
    const ActiveBattleConfig::ActiveBattleData* row = table ? table->getActiveBattleData(mActiveId) : nullptr;
    const int32_t maxNum = row ? row->ActiveMaxNum : 0;
    // The attempts left as the server sent them (open or not).
    const int32_t red = cell->ActiveOpenData.red_point();
    const std::vector<int32_t> params(cell->ActiveOpenData.param().begin(), cell->ActiveOpenData.param().end());
    const auto text = activeCountText(mActiveId, red, maxNum, params, towerStageIndex);
    // No text, as for a tower stage missing from the table, leaves the label unchanged.
    if (text && _count) _count->setText(core::LanguageUtil::Get(text->key, text->args));
}

// The checks run in order: a locked row gives only a toast, then two ids go to their own screens,
// and all others open the popup. GUIDE_NEXT is sent only on the popup path.
void ActiveBattleItem::OnClick() {
    ActiveBattleConfig* table = battleTable();
    const ActiveBattleConfig::ActiveBattleData* row = table ? table->getActiveBattleData(mActiveId) : nullptr;
    if (!mIsOpen) {
        ui::PanelManager::Instance().ShowToast(ui::ToastData(
            core::LanguageUtil::Get("ActiveBattlePanel_LevelNotEnough",
                                    {row ? row->ActiveBattleName : std::string(), std::to_string(mOpenLevel)}),
            1.f));
        return;
    }
    if (mActiveId == kGuildBoss) {
        items::navEnter(items::entry::GuildBoss);
        return;
    }
    if (mActiveId == ACTIVE_LUCKY_CAT) {
        // When that panel is already the current one, the click does nothing.
        if (ui::PanelManager::Instance().GetCurrentScenePath() != "panels/LuckyCatPanel") {
            auto bundle = core::Bundle::create();
            bundle->setValue("value", 1);
            items::navEnter(items::entry::LuckyCatBuy, bundle);
        }
        return;
    }
    auto bundle = core::Bundle::create();
    bundle->setValue("ActiveId", mActiveId);
    ui::PanelManager::Instance().ShowPopup(ActiveBattlePopup::kPath, bundle);
    core::MsgManager::Instance().SendMsg(core::MsgID::GUIDE_NEXT);
}

void ActiveBattleItem::onDrag(engine::Vec2 delta) {
    // Passes the drag to the components of another object. The row's own object is excluded
    // because its components include this one, and the call would recurse without end.
    if (!_DragObject || _DragObject.get() == gameObject()) return;
    for (engine::Component* c : _DragObject->components()) c->onDrag(delta);
}

void ActiveBattleItem::onPress(bool pressed) {
    if (!_DragObject || _DragObject.get() == gameObject()) return;
    for (engine::Component* c : _DragObject->components()) c->onPress(pressed);
}

// The flag goes up first, so onTexture unloads a picture that still arrives. The widget lets go of
// the texture before it is unloaded, and dropping the subscriptions ends the refresh messages.
void ActiveBattleItem::onDestroy() {
    mDestroy = true;
    if (mTexture) {
        if (_background) _background->setMainTexture(nullptr);
        assets::TextureLoader::Unload(mTexture);
        mTexture.reset();
    }
    m_subs.reset();
}

void ActiveBattleItem::describe(engine::Fields& f) {
    f.ref("_background", &ActiveBattleItem::_background)
        .ref("_count", &ActiveBattleItem::_count)
        .ref("_tipLabel", &ActiveBattleItem::_tipLabel)
        .ref("_LockLabel", &ActiveBattleItem::_LockLabel)
        .ref("_DragObject", &ActiveBattleItem::_DragObject)
        .ref("_openDeily", &ActiveBattleItem::_openDeily);
}

// ---- the panel ----

std::vector<int32_t> ActiveBattlePanel::rowIds() {
    // ACTIVE_LUCKY_CAT is left out of the table loop and added once afterwards, so it gets a row
    // even when the table does not list it. Other ids need both a table entry and a registry
    // entry.
    std::vector<int32_t> ids;
    ActiveData& registry = ActiveData::Instance();
    ActiveBattleConfig* table = battleTable();
    if (table)
        for (int id : table->activeIds())
            if (id != ACTIVE_LUCKY_CAT && registry.getActive(id)) ids.push_back(id);
    if (registry.getActive(ACTIVE_LUCKY_CAT)) ids.push_back(ACTIVE_LUCKY_CAT);
    auto sortOf = [table](int32_t id) -> std::optional<int> {
        const auto* row = table ? table->getActiveBattleData(id) : nullptr;
        return row ? std::optional<int>(row->ActiveSort) : std::nullopt;
    };
    // A row without a table entry compares equal to every other.
    std::stable_sort(ids.begin(), ids.end(), [&](int32_t a, int32_t b) {
        // Lower sort keys come first and equal keys keep their order: keys 20, 10, 20 give the
        // second id, then the first, then the third.
        const auto sa = sortOf(a), sb = sortOf(b);
        return sa && sb && *sa < *sb;
    });
    return ids;
}

// The init count is raised before the scene change is asked for, so the decrease in the callback
// has its match even if the callback runs at once.
void ActiveBattlePanel::onEnable() {
    // The panel draws over the main scene: it starts once that scene has loaded.
    increaseInitCount();
    engine::Ref<ActiveBattlePanel> self(this);
    assets::SceneManager::ChangeScene(assets::SceneManager::SCENE_MAIN, [self] {
        if (!self) return;
        self->decreaseInitCount();
        if (auto* audio = assets::AudioManager::Instance()) audio->PlayAudio(kOpenSound);
    });
}

void ActiveBattlePanel::bindWidgets() {
    // The template lies under the same root that receives its clones, which is why refresh hides
    // it once the rows exist.
    _item = bind<ActiveBattleItem>("List/ItemRoot/Item");
    _itemRoot = bindObject("List/ItemRoot");
    _btnClose = bind<gui::UIButton>("BtnClose");
    activeRefreshTip = bind<gui::UILabel>("RefreshTip");
    _topTitle = bind<gui::UILabel>("TopTitle");
}

void ActiveBattlePanel::bindEvents() {
    onClick(_btnClose.get(), [this] { onBackKey(); });
}

// The two titles are set on every call, but the rows are built once. Later changes reach them
// through their own refresh message, so an activity that joins the registry afterwards gets no new
// row here.
void ActiveBattlePanel::refresh() {
    if (activeRefreshTip) activeRefreshTip->setText(core::LanguageUtil::Get("Active_Refresh_Label"));
    if (_topTitle) _topTitle->setText(core::LanguageUtil::Get("Active_Title"));
    // mBuilt is set only after this check, so a call without the template or root does not use up
    // the single build.
    if (mBuilt || !_item || !_itemRoot) return;
    mBuilt = true;
    // The row spacing is the height of the template's collider: at 120, rows sit at y 0, -120 and
    // -240. Without a collider it stays 0 and all rows share one position.
    float pitch = 0;
    if (auto* box = _item->gameObject()->getComponent<engine::BoxCollider>()) pitch = box->size().y;
    _item->gameObject()->setActive(true);
    const std::vector<int32_t> ids = rowIds();
    for (size_t i = 0; i < ids.size(); ++i) {
        engine::GameObject* go = engine::instantiate(*_item->gameObject(), _itemRoot.get());
        if (!go) continue;
        go->setName("Item" + std::to_string(ids[i]));
        // The position follows the index in ids, so a clone that failed leaves a gap instead of
        // shifting the rows after it.
        go->transform().setLocalPosition({0, -static_cast<float>(i) * pitch, 0});
        go->transform().setLocalScale({1, 1, 1});
        auto* row = go->getComponent<ActiveBattleItem>();
        if (!row) continue;
        row->SetData(ids[i]);
        mRows.emplace_back(row);
    }
    _item->gameObject()->setActive(false);
}

// Shared by the close button and the back key; both lead to the main menu.
bool ActiveBattlePanel::onBackKey() {
    ui::PanelManager::Instance().ChangePanel("panels/MainMenuPanel");
    return true;
}

// Adds no fields of its own, since the panel's widgets are found by path in bindWidgets.
void ActiveBattlePanel::describe(engine::Fields& f) {
    ui::PanelBase::describe(f);
}

void registerActiveBattlePanel() {
    engine::ComponentTypes::add<ActiveBattlePanel>("ActiveBattlePanel");
    engine::ComponentTypes::add<ActiveBattleItem>("ActiveBattleItem");
}

}  // namespace features::activities
