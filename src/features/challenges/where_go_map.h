// The where-to-go hunt's page of the activity-battles hub: the chain of nodes (a passed node
// toasts, an open one opens its gate popup with the difficulties to choose), the resets left and
// the reset with its price, the progress, the jigsaw, and the boss offer once it is whole. The
// gate popup starts the node fight at the chosen difficulty.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/msg_id.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "features/activities/active_battle_popup.h"
#include "features/challenges/where_go_info.h"
#include "net/pending_request.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIButton;
class UILabel;
class UISprite;
}  // namespace gui

namespace features::challenges {

namespace where_go_rules {
// The drag root's y that brings the current node into view: r = current / count; only past the
// first six nodes' share does the map move, to x - 2x r with x = 290 on screens up to 960 high,
// else 180. Otherwise the y stays.
float mapPositionY(int curIndex, int count, float uiHeight, float currentY);
}  // namespace where_go_rules

// One node of the map.
class MapItem : public core::MonoBase {
public:
    engine::Ref<gui::UILabel> _name;
    engine::Ref<engine::GameObject> _new, _passed, _locked, _star;
    // The drop holder of a boss node: the piece it drops, or the soul mark without a drop.
    engine::Ref<engine::GameObject> _drop, _soulMark;
    engine::Ref<gui::UISprite> _dropPicture;
    // The light over a locked node, faded out when the node opens (optional).
    engine::Ref<engine::GameObject> _light;
    UIMapItemData data;
    bool mIsLock = true;
    int32_t mBossId = -1;  // the node's boss, when its battle has one
    // A node takes a boss only while it has none (a later refresh passes -1). With `anim` the
    // node is about to play its unlock: its light stays as it is until the unlock has faded it.
    void SetData(const UIMapItemData& item, int32_t bossId = -1, bool anim = false);
    // Hides every star, then shows the first `count` (large ones on a boss node).
    void SetStars(int32_t count);
    // The unlock: `effect` plays on the node, the light fades out over `delay` seconds, then the
    // node shows its state and `done` runs.
    void PlayUnlockAni(engine::GameObject& effect, float delay, std::function<void()> done);
    bool IsBoss() const { return mBossId > 0; }
    int32_t GetId() const { return data.mapIndex; }
    static void describe(engine::Fields& f);

private:
    engine::Subscription m_unlock;
};

class WhereGoMapPopup : public activities::ActiveTemplateBase {
public:
    static constexpr float kStartY = 445;
    static constexpr float kNodePitch = 110;
    static constexpr float kFirstNodeY = -900;
    static constexpr const char* kUnlockEffect = "effects/UI/whereyougo/whereyougo_star";
    static constexpr const char* kCurrentEffect = "effects/UI/whereyougo/whereyougo_always";
    static constexpr float kUnlockDelay = 0.4f;
    engine::Ref<gui::UIButton> _btnReset, _btnPintu;
    // The dot of the lines between nodes (a line item of the map).
    engine::Ref<engine::GameObject> _dotTemplate;
    engine::Ref<gui::UILabel> _leftTimes, _progress, _desc;
    engine::Ref<engine::GameObject> _dragRoot, _nodeTemplate, _resetDot, _pintuDot;
    engine::Ref<IrregularFrag> _pintu;
    engine::Ref<engine::GameObject> _pintuCell;
    bool showFnished = false;

    void start() override;
    void onDestroy() override;
    void refreshMapData();
    void refreshLeftTimes();
    void resetProgess();
    void setMapPosition(const UIMapData& data);
    void refreshPintu();
    void OnReset();
    // A tap on the jigsaw: the finished popup when all nine kinds are held, else the jigsaw
    // popup with the pieces held.
    void OpenJigsaw();
    void EnterWhereGateInfo(const UIMapItemData& data);
    // Offers the boss fight through the battle information popup; its fight goes out once
    // until the battle starts or the server refuses.
    static void OpenPintuPopup();
    // Clears the cells, shows each piece held (count above 0) in its slot, then marks what the
    // last won fight brought: with onlyNew the kinds new to the player, else every piece it
    // brought.
    static void refreshPintu(IrregularFrag& pintu,
                             const std::vector<module_props::PBPropsInfo>& frag, bool onlyNew);
    const std::vector<engine::Ref<MapItem>>& nodes() const { return m_nodes; }
    // The lines drawn, by name.
    const std::map<std::string, engine::Ref<engine::GameObject>>& lines() const { return m_lines; }
    engine::GameObject* unlockEffect() const { return m_unlockEffect.get(); }
    engine::GameObject* currentEffect() const { return m_currentEffect.get(); }
    static void describe(engine::Fields& f);

private:
    engine::GameObject* mapObject() const;
    void loadEffects();
    // The gate id of the line leading to a node: its first choice's hunt record, 0 for none.
    static int32_t gateIdOf(const UIMapItemData& item);
    // Draws the line leading to the node (replacing one of the same name); animated lines
    // unlock the node once drawn.
    void ShowEffect(const UIMapItemData& item, bool animated);
    void clearLines();
    void onNewLineDrawn(int32_t mapIndex);
    // The current-node effect on the new node, hidden when no node is new.
    void placeCurrentEffect();
    // Redraws the nodes after a fight: the new node's line drawn, then its unlock.
    void refreshMap(const UIMapData& data);
    std::map<std::string, engine::Ref<engine::GameObject>> m_lines;
    engine::Ref<engine::GameObject> m_unlockEffect, m_currentEffect;
    void HandleMessage(int32_t msgId, const core::BundlePtr& bundle);
    std::vector<engine::Ref<MapItem>> m_nodes;
    engine::Subscriptions m_subs;
    net::PendingRequest m_resetGuard{{core::MsgID::WHEREGO_RESETTIMES_REFRESH}, 0, "hunt reset"};
};

// The node's difficulties: each entry fights the node at its difficulty once opened.
class WhereGoGateInfoPopup : public ui::PanelBase {
public:
    static constexpr const char* kPath = "panels/activeBattle/ActiveWhereGoGateInfoPopup";
    static constexpr float PosOffset = 180;
    UIMapItemData data;
    void OnClickEntry(int32_t battleId, int32_t difficulty);
    // The back key closes the popup as its close button does, and counts as handled.
    bool onBackKey() override;
    const net::PendingRequest& fightGuard() const { return m_guard; }
    static void describe(engine::Fields& f);

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void initialize(const core::BundlePtr& bundle) override;
    void refresh() override;

private:
    engine::Ref<engine::GameObject> m_entryRoot, m_entryTemplate, m_stageBg, m_stagePicture;
    engine::Ref<gui::UILabel> m_desc, m_title;
    engine::Ref<gui::UIButton> m_close;
    std::string _lastStageImage;
    void showStage();
    std::vector<engine::Ref<engine::GameObject>> m_entries;
    net::PendingRequest m_guard{{core::MsgID::FIGHT_START}, 0, "hunt node fight"};
};

void registerWhereGoScreens();

}  // namespace features::challenges
