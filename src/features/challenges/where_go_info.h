// The where-to-go hunt's cache: the jigsaw pieces owned, which of them the last won node fight
// brought, the map's nodes, the reset counters and the highest difficulty open; the map data the
// hunt's screens draw from it; and the jigsaw widget. The hunt's replies fill it; it lives for
// the whole process and the next entry refills it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/mono_base.h"
#include "engine/object.h"
#include "protocol/module_find_emperor.pb.h"
#include "protocol/module_props.pb.h"

namespace features::challenges {

// The counters the hunt's enter reply carries, read and written whole. Field names as the
// server sends them.
struct WhereGoBaseData {
    int32_t remain_reset_num = 0;
    int32_t vip_alarm = 0;
    int32_t next_reset_cost = 0;
    int32_t remain_buy_reset_num = 0;
    int32_t boss_battle_id = 0;
};

// A piece the last won node fight brought: newAdd when the kind was not owned before.
struct NewStatus {
    int32_t fragId = 0;
    bool newAdd = false;
};

enum class LevelType : int32_t { Boss = 0, Item = 1, Normal = 2, Frag = 3 };

// One node of the map as the screens draw it.
struct UIMapItemData {
    int32_t mapIndex = 0;
    std::vector<module_find_emperor::PBOptionalNode> battleDatas;
    std::string name;
    bool isPass = false;
    bool isNew = false;
    int32_t star = 0;
    LevelType type = LevelType::Item;
    std::optional<module_props::PBPropsInfo> drop;
};

struct UIMapData {
    int32_t mapId = 0;
    int32_t curIndex = 0;  // the node to scroll to: the last new one, else the last
    std::vector<UIMapItemData> mapDataArray;
    bool isPassAllLevel() const;
    // The first new node, or one with mapIndex -1.
    UIMapItemData GetNewItem() const;
};

class WhereGoInfo {
public:
    static constexpr int kFragCount = 9;
    static constexpr int PintuRow = 3;
    static constexpr int PintuCol = 3;
    static WhereGoInfo& Instance();
    static void clearInstance();

    // The pieces owned as the server lists them (props_info_id the piece, props_num how many);
    // an absent list is an empty one.
    std::vector<module_props::PBPropsInfo> FragList;
    // The map's nodes in the server's order.
    std::vector<module_find_emperor::PBEmperorBattleStatus> BattleList;
    WhereGoBaseData BaseData;
    // The highest difficulty open (E_EMPEROR_DIFFICULTY_TYPE).
    int32_t Difficulty = 0;
    // The battle being fought is the hunt's boss (recorded when its fight was asked for).
    bool IsBoss = false;
    // The pieces the last won node fight brought.
    std::vector<NewStatus> NewFragList;

    // All nine slots hold a piece with a count.
    bool IsFinished() const;
    // How often the boss may be fought: the scarcest piece's count, 0 before the jigsaw is whole.
    int32_t FightBossNum() const;
    int32_t getPassLevel(int32_t difficulty) const;
    std::shared_ptr<UIMapData> getBattleInfo() const;
    // The node mapIndex becomes the current one; the current ones before it count as passed.
    void setNewStatus(int32_t mapIndex, int32_t difficulty);
    // The first node with the fought node's index takes its drop.
    void refreshNewStatus(const module_find_emperor::PBEmperorBattleStatus& battleInfo);
    // Compares a new piece list with the cached one and records the pieces that are new or
    // grew; keeps the old record when none did.
    void FindNewFrag(const std::vector<module_props::PBPropsInfo>& drop);
    bool isNew(int32_t propsId) const;
    void ClearNewFrag() { NewFragList.clear(); }
    // Posts WHEREGO_BATLLE_STATUS with the nodes, the pieces and fragFinish.
    void refreshMap(bool fragFinish) const;
};

// The jigsaw: rows × columns cells, each a copy of a template with an "Owned" and a "New" mark.
class IrregularFrag : public core::MonoBase {
public:
    // Builds the cells once; later calls change nothing.
    void init(int row, int col, int width, int height, engine::GameObject* cellTemplate);
    bool initialized() const { return !cells.empty(); }
    std::vector<engine::Ref<engine::GameObject>> cells;
};

// The hunt's map page, WhereGoMapPopup, with the jigsaw's fill: where_go_map.h.

}  // namespace features::challenges
