// The activity-battle panel ("panels/ActiveBattlePanel"): every battle activity the registry
// lists, and the lucky cat, one row each in the table's sort order, with its picture, attempts
// and lock state. A row of an open activity opens the activity-battles hub at that activity
// (the guild boss and the lucky cat go to their own entries); a locked row answers with the
// open level. Rows keep their activity id and look its cell up each time.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/subscription.h"
#include "ui/framework/panel_base.h"

namespace engine {
class Texture2D;
}
namespace gui {
class UIButton;
class UILabel;
class UITexture;
}  // namespace gui

namespace features::activities {

// The attempts text of a row: the key and its arguments (none when the row keeps its text).
struct ActiveCountText {
    std::string key;
    std::vector<std::string> args;
};
// By activity: the where-go map's progress, the tower's chapter and stage (a stage the table
// lacks keeps the text), the lucky cat's purchases, else the attempts left of the maximum.
// `towerStageIndex` gives the stage's index in its chapter, or none.
std::optional<ActiveCountText> activeCountText(int32_t activeId, int32_t redPoint, int32_t maxNum,
                                               const std::vector<int32_t>& params,
                                               const std::function<std::optional<int32_t>(int32_t, int32_t)>& towerStageIndex);

class ActiveBattleItem : public core::MonoBase {
public:
    static constexpr int kGuildBoss = 52;
    void SetData(int32_t activeId);
    int32_t activeId() const { return mActiveId; }
    bool IsOpen() const { return mIsOpen; }
    void setIsOpen(bool open);
    void calcCount();
    void OnClick();
    void onClick() override { OnClick(); }
    void onDrag(engine::Vec2 delta) override;
    void onPress(bool pressed) override;
    void start() override;
    void onDestroy() override;
    static void describe(engine::Fields& f);

    engine::Ref<gui::UITexture> _background;
    engine::Ref<gui::UILabel> _count, _tipLabel, _LockLabel, _openDeily;
    engine::Ref<engine::GameObject> _DragObject;

private:
    void onTexture(std::shared_ptr<engine::Texture2D> texture);
    int32_t mActiveId = 0;
    int32_t mOpenLevel = 100;
    bool mIsOpen = false;
    bool mDestroy = false;
    std::shared_ptr<engine::Texture2D> mTexture;
    engine::Subscriptions m_subs;
};

class ActiveBattlePanel : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/ActiveBattlePanel";
    static constexpr int kOpenSound = 5001;
    // The rows' activities: the battle activities the registry lists plus the lucky cat, by the
    // table's sort key.
    static std::vector<int32_t> rowIds();
    const std::vector<engine::Ref<ActiveBattleItem>>& rows() const { return mRows; }
    bool onBackKey() override;
    void onEnable() override;
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override;

private:
    engine::Ref<ActiveBattleItem> _item;
    engine::Ref<engine::GameObject> _itemRoot;
    engine::Ref<gui::UIButton> _btnClose;
    engine::Ref<gui::UILabel> activeRefreshTip, _topTitle;
    std::vector<engine::Ref<ActiveBattleItem>> mRows;
    bool mBuilt = false;
};

void registerActiveBattlePanel();

}  // namespace features::activities
