// The team-mission screens: the hub "panels/PvePanel" with its mission map page, the room list
// "panels/PveTeamInfoPopup", the room "panels/PveMyTeamPopup", the wave-passed popup
// "panels/PvePassMissionPopup" and the mission win popup "panels/PveBattleWinPopup". All of
// them read PvePlayerData and the mission definitions and act through the event's requests.
// Member names are those the event's screens use.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/textures/held_picture.h"
#include "core/mono_base.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "features/campaign/pve_result_title.h"
#include "ui/framework/panel_base.h"

namespace gui {
class UIButton;
class UILabel;
class UIPanel;
class UISprite;
class UITexture;
class UIWidget;
}  // namespace gui
namespace module_define {
class PBRoomBriefInfo;
}
namespace module_bitch {
class PBBitchRoomMemberInfo;
}
namespace module_battle {
class PBBattleDrop;
}

namespace features::campaign {

class BigMapLine;
class BigMapLineItem;
class MapLanternControllerView;
struct PveMissionItem;

// One mission node of the map.
class PveMapItem : public core::MonoBase {
public:
    enum MissionType : int32_t { Pass = 0, Next = 1, Not = 2 };
    int32_t mapId = 0;
    void SetData(const PveMissionItem& pbc, const std::string& battleName);
    int32_t GetId() const { return mapId; }
    void SetStatus(int32_t status);
    void SetArrow(bool flag);
    void SetLightStatus(bool flag);
    int32_t status() const { return m_status; }
    void start() override;

private:
    engine::GameObject* part(const char* name);
    int32_t m_status = -1;
    engine::Subscriptions m_subs;
};

// The map page the hub copies: nodes by mission number, the lines between them, the arrow.
class PveMapPage : public core::MonoBase {
public:
    float topLimite = 253;
    float bottomLimite = 892;

    void createMap();
    void refreshMap(int32_t index);
    void UpdateNowMap(int32_t index);
    void SetArrow(int32_t index);
    void UpdateAllMissionStatus();
    void MapMove();
    void SetMapItemCover();
    // The map's offset for a node, kept inside the page's limits.
    float clampedY(const PveMapItem& target) const;
    PveMapItem* node(int32_t num) const;
    // The current 0-based mission index: the room's inside a room, else the own one.
    static int32_t position();
    // Fills the lantern with one face per mission and turns it to `index`; when the lantern
    // showed another mission before, the old one slides out and the refilled one in.
    static void ShowLantern(MapLanternControllerView& lantern, int32_t index, int32_t previous);
    // Moves the map so that the node of the 0-based mission index is in view.
    void FocusMission(int32_t index);

private:
    void drawLines(int32_t index, bool animateLast);
    void ShowEffect(PveMapItem& gateItem, int32_t battleId, bool isAni);
    void onNewLineDrawn(int32_t mapId);
    std::map<int32_t, engine::Ref<PveMapItem>> _MapItemDic;
};

class PvePanel : public ui::PanelBase {
public:
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    PveMapPage* currentMap() const { return _currentMap.get(); }

protected:
    void bindWidgets() override;
    void bindEvents() override;
    void refresh() override {}

private:
    static bool inBattle();
    void refreshMapData();
    PveMapPage* CreateGatePage();
    void UpdateMapInfo();
    void leave();
    // The arrow on the map and the lantern turned to the same mission.
    void showMission(int32_t index);

    engine::Ref<gui::UIButton> createBtn, quickJoinBtn, joinBtn, backBtn, shuomingBtn;
    engine::Ref<engine::GameObject> _Map;
    engine::Ref<PveMapPage> _currentMap;
    engine::Ref<MapLanternControllerView> _lantern;
    int32_t m_lanternAt = -1;
};

// One row of the room list.
class PveTeamItem : public core::MonoBase {
public:
    int32_t roomId = 0;
    void SetItemData(const module_define::PBRoomBriefInfo* room);
    void SetUIStatusDefault();
    void OnClickJoin();
    void start() override;

private:
    engine::GameObject* part(const char* name);
    std::shared_ptr<module_define::PBRoomBriefInfo> roomInfo;
    engine::Subscriptions m_subs;
};

class PveTeamInfoPopup : public ui::PanelBase {
public:
    static constexpr int kRows = 10;
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    const std::vector<engine::Ref<PveTeamItem>>& rows() const { return itemList; }
    int32_t requestType() const { return type; }

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    void CreateRootItem();
    void UpdateRoomInfo();
    void OnClickRadio(int32_t newType);

    engine::Ref<engine::GameObject> rowTemplate, roomRoot;
    engine::Ref<gui::UIButton> preBtn, nextBtn, refreshBtn, canJoin, all, closeBtn;
    std::vector<engine::Ref<PveTeamItem>> itemList;
    bool isCanClick = true;
    int32_t type = 1;
    engine::Subscription m_throttle;
};

// One member place of the room.
class PveMyTeamItem : public core::MonoBase {
public:
    int32_t roleId = -1;
    void SetData(const module_bitch::PBBitchRoomMemberInfo* role);
    void SetUIDefualt();
    void SetSequence(int32_t sort);
    void SetStatus(int32_t status);
    void start() override;

private:
    engine::GameObject* part(const char* name);
    bool isMe() const;
    engine::Subscriptions m_subs;
};

class PveMyTeamPopup : public ui::PanelBase {
public:
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void PreDestroy() override;
    const std::vector<engine::Ref<PveMyTeamItem>>& places() const { return itemList; }
    // The mission's picture, a downloaded one, held while the room shows it.
    const assets::HeldPicture& missionPicture() const { return m_picture; }

protected:
    void bindWidgets() override;
    void bindEvents() override;
    // UpdateRoomUI.
    void refresh() override;

private:
    void CreateRoom();
    void SynchronizePlayerStatus();
    void SetCardStatus();
    void UpdatePlayerFightSequence();
    void SetMissionName(const PveMissionItem& item);
    void SetMissionPicture(const PveMissionItem& item);
    void UpdateMissionCard(const std::vector<int32_t>& npcList);
    void OnClickInvite(int32_t channel);
    void OnClickFight();
    void OnClickCloseBtn();

    engine::Ref<gui::UIButton> fightBtn, worldInvite, guildInvite, teamSort, closeBtn;
    engine::Ref<engine::GameObject> itemPref, root, missionRoot;
    engine::Ref<gui::UILabel> titleLabel, missionLabel, rightLevel;
    engine::Ref<gui::UITexture> tex;
    std::vector<engine::Ref<PveMyTeamItem>> itemList;
    assets::HeldPicture m_picture;
};

// The mission title and the wave cards' marks the two result popups share.
class PvePassMissionPopup : public ui::PanelBase {
public:
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override { return false; }
    int itemCount() const { return static_cast<int>(itemList.size()); }
    void update() override;

protected:
    void bindWidgets() override;
    void refresh() override {}

private:
    void CreateItem();
    void startAnim(double delay);
    void SetItemStatus(int32_t t);
    void timeFinished();

    engine::Ref<engine::GameObject> itemTemplate, dropRoot, cdObject;
    engine::Ref<gui::UIPanel> subPanel;
    std::vector<engine::Ref<engine::GameObject>> itemList;
    PveTitleMotion m_title;
};

// One member row of the win popup: the member's marks and level and the drop strip, paged
// three at a time by 100 units.
class PveResultItem : public core::MonoBase {
public:
    static constexpr int perpage = 3;
    int itemCount = 0;
    int maxStep = 0;
    int index = 0;
    bool isCanClick = true;

    void CreateDropItem(const module_battle::PBBattleDrop* drop);
    void OnClickPreBtn();
    void OnClickNextBtn();
    void start() override;
    void update() override;

private:
    void moveStrip(float dx);
    engine::Subscriptions m_subs;
    float m_from = 0, m_to = 0;
    double m_elapsed = -1;
};

class PveBattleWinPopup : public ui::PanelBase {
public:
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override { return false; }
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    void update() override;

protected:
    void bindWidgets() override;
    void refresh() override {}

private:
    void CreateItem(const std::vector<module_battle::PBBattleDrop>& awardList);
    void startAnim(double delay);
    void timeFinished();

    engine::Ref<engine::GameObject> rowTemplate, dropRoot, cdObject, faceAni, faceRoot;
    engine::Ref<gui::UISprite> titleSprite;
    engine::Ref<gui::UIPanel> subPanel;
    PveTitleMotion m_title;
    std::vector<engine::Ref<engine::GameObject>> m_rows;
};

// "panels/PveBattleInfoPopup" (bundle "num": the mission number): the mission's title, level,
// waves with the boss marked, awards, background and talk, grey when the player passed it.
class PveBattleInfoPopup : public ui::PanelBase {
public:
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;
    void PreDestroy() override;
    // The stage background and the enemy's picture, downloaded ones, held while the popup shows them.
    const assets::HeldPicture& stagePicture() const { return m_stageBg; }
    const assets::HeldPicture& enemyPicture() const { return m_picture; }

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    engine::Ref<gui::UILabel> titleLabel, rightLevel, npcTalk;
    engine::Ref<engine::GameObject> enemyRoot, dropRoot, dropItem, bossFlag, defeatFlags, stageBg;
    engine::Ref<gui::UITexture> tex;
    engine::Ref<gui::UIButton> closeBtn;
    assets::HeldPicture m_stageBg, m_picture;
};

// "panels/PveExplainPopup": the rules, the opening times and one row per mission.
class PveExplainPopup : public ui::PanelBase {
public:
    void initialize(const core::BundlePtr& bundle) override;
    bool onBackKey() override;

protected:
    void bindWidgets() override;
    void bindEvents() override;

private:
    engine::Ref<gui::UILabel> Info, opentime;
    engine::Ref<engine::GameObject> itemPre, itemRoot;
    engine::Ref<gui::UIButton> closeBtn;
};

// The picture of a mission's enemy team: the team's leader's battle picture and its portrait
// rectangle (pixels from the top left); an empty path when a record is missing.
struct PveMissionPicture {
    std::string path;
    float x = 0, y = 0, w = 0, h = 0;
};
PveMissionPicture pveMissionPicture(int32_t npcId);

// "Pve_Mession" with the mission's ordinal word from "Gift_Day" and a blank, or empty when the
// list has no word at the mission's number.
std::string pveOrdinalPrefix(int32_t num);

void registerPveComponents();
// Fills the battle screen's team-mission tip (the HUD's slot for the team replays).
void PveFightMissionTip(engine::GameObject& tip);

// The player's guild id, 0 outside a guild.
int32_t playerGuildId();
bool InGuild();
// The text of a key with {0}, {1}, ... filled in order.
std::string pveText(const std::string& key, const std::vector<std::string>& values = {});

}  // namespace features::campaign
