/*
 * Keeps the hunt's data as last reported by the server and derives from it what the screens show:
 * whether the jigsaw is whole, how many boss fights it allows and the node list as UIMapData. The
 * reply handlers write the public lists directly, and the methods work on whatever is there at the
 * time of the call. The jigsaw grid is handled here too: IrregularFrag::init creates the cells row
 * by row, and refreshPintu marks the cell whose index PinTuManager::getIndex returns for a piece.
 */
#include "features/challenges/where_go_info.h"

#include "features/challenges/pin_tu_manager.h"
#include "features/challenges/where_go_map.h"
#include "features/base/layer_services.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "core/bundle.h"
#include "gui/label.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/transform.h"

namespace features::challenges {

namespace {

// A function-local static is built on first use, so the holder does not depend on the order in
// which other files' statics are initialised.
std::unique_ptr<WhereGoInfo>& storage() {
    static std::unique_ptr<WhereGoInfo> info;
    return info;
}

void mark(engine::GameObject& cell, const char* name, bool on) {
    if (engine::Transform* t = cell.transform().find(name)) t->gameObject()->setActive(on);
}

}  // namespace

WhereGoInfo& WhereGoInfo::Instance() {
    if (!storage()) storage() = std::make_unique<WhereGoInfo>();
    return *storage();
}

// Destroys the object, so a reference obtained from Instance() earlier is dangling afterwards. The
// next Instance() call creates a new one with default values; fetch it afresh instead of storing
// it.
void WhereGoInfo::clearInstance() {
    storage().reset();
}

// Looks at isNew alone: a map with no current node counts as finished, and so does an empty one.
bool UIMapData::isPassAllLevel() const {
    for (const UIMapItemData& item : mapDataArray)
        if (item.isNew) return false;
    return true;
}

UIMapItemData UIMapData::GetNewItem() const {
    for (const UIMapItemData& item : mapDataArray)
        if (item.isNew) return item;
    UIMapItemData none;
    none.mapIndex = -1;
    return none;
}

bool WhereGoInfo::IsFinished() const {
    // A slot holds a piece when a kind of its slot is listed with a count; two kinds of one slot
    // (or one kind listed twice) fill one.
    std::set<int32_t> owned;
    for (const auto& frag : FragList)
        if (frag.props_num() > 0) owned.insert(PinTuManager::getIndex(frag.props_info_id()));
    return static_cast<int>(owned.size()) == kFragCount;
}

// Entries are compared one by one, not summed per slot: if one slot is held by two kinds with
// counts 1 and 4, the result is at most 1. The starting value 9999 is also the upper limit.
// IsFinished guarantees that at least one entry has a count.
int32_t WhereGoInfo::FightBossNum() const {
    if (!IsFinished()) return 0;
    int32_t fewest = 9999;
    for (const auto& frag : FragList)
        if (frag.props_num() > 0) fewest = std::min(fewest, frag.props_num());
    return fewest;
}

int32_t WhereGoInfo::getPassLevel(int32_t) const {
    int32_t passed = 0;
    for (const auto& node : BattleList)
        if (node.is_pass() > 0) ++passed;
    return passed;
}

// Returns null for an empty BattleList, so callers must test it. curIndex is a position in
// mapDataArray, not a mapIndex: of five nodes with the third one new it is 2, and with none new it
// is 4. Names stay empty here; the map page fills them from the battle record.
std::shared_ptr<UIMapData> WhereGoInfo::getBattleInfo() const {
    if (BattleList.empty()) return nullptr;
    auto data = std::make_shared<UIMapData>();
    int32_t lastNew = -1;
    for (const auto& node : BattleList) {
        UIMapItemData item;
        item.mapIndex = node.map_index();
        item.isNew = node.is_new() > 0;
        item.isPass = node.is_pass() > 0;
        item.star = item.isPass ? 3 : 0;
        item.battleDatas.assign(node.optional_node_list().begin(), node.optional_node_list().end());
        item.type = LevelType::Item;
        if (node.drop_list().props_list_size() > 0) item.drop = node.drop_list().props_list(0);
        if (item.isNew) lastNew = static_cast<int32_t>(data->mapDataArray.size());
        data->mapDataArray.push_back(std::move(item));
    }
    data->curIndex = lastNew >= 0 ? lastNew : static_cast<int32_t>(data->mapDataArray.size()) - 1;
    return data;
}

// The old marks are cleared in a pass of their own before the new one is set; in a single pass a
// node's fresh mark could be mixed up with an old one. With node 3 current and mapIndex 4, node 3
// becomes passed and 4 new. An index no node has leaves no current node.
void WhereGoInfo::setNewStatus(int32_t mapIndex, int32_t) {
    for (auto& node : BattleList) {
        if (node.is_new() > 0) node.set_is_pass(1);
        node.set_is_new(0);
    }
    for (auto& node : BattleList)
        if (node.map_index() == mapIndex) node.set_is_new(1);
}

// Just the drop list is taken over; the pass and new flags belong to setNewStatus. An unknown
// index changes nothing.
void WhereGoInfo::refreshNewStatus(const module_find_emperor::PBEmperorBattleStatus& battleInfo) {
    for (auto& node : BattleList) {
        if (node.map_index() != battleInfo.map_index()) continue;
        *node.mutable_drop_list() = battleInfo.drop_list();
        return;
    }
}

// With A×1 and B×2 cached, a list of A×2, B×2 and C×1 records A with newAdd false because it grew,
// and C with newAdd true, and skips B. Has to be called while FragList still holds the old counts.
void WhereGoInfo::FindNewFrag(const std::vector<module_props::PBPropsInfo>& drop) {
    std::vector<NewStatus> found;
    for (const auto& piece : drop) {
        bool known = false;
        bool notNew = false;
        for (const auto& owned : FragList) {
            if (owned.props_info_id() != piece.props_info_id()) continue;
            if (owned.props_num() >= piece.props_num()) {
                notNew = true;
                break;
            }
            known = true;
        }
        if (!notNew) found.push_back({piece.props_info_id(), !known});
    }
    if (!found.empty()) NewFragList = std::move(found);
}

bool WhereGoInfo::isNew(int32_t propsId) const {
    for (const NewStatus& status : NewFragList)
        if (status.fragId == propsId) return true;
    return false;
}

// With fragFinish true the map page also opens the boss offer after its redraw.
void WhereGoInfo::refreshMap(bool fragFinish) const {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("battlelist", BattleList);
    bundle->setValue("fraglist", FragList);
    bundle->setValue("fragFinish", fragFinish);
    core::MsgManager::Instance().SendMsg(core::MsgID::WHEREGO_BATLLE_STATUS, bundle);
}

// The cell number r * col + c is the slot number refreshPintu looks up. In a 3 by 3 grid of 80 by
// 80 cells, row 1 column 2 is Cell5 at (160, -80); y is negative because rows grow downwards. A
// null template builds nothing, so a later call can still do so.
void IrregularFrag::init(int row, int col, int width, int height,
                         engine::GameObject* cellTemplate) {
    if (initialized() || !cellTemplate) return;
    for (int r = 0; r < row; ++r) {
        for (int c = 0; c < col; ++c) {
            engine::GameObject* cell = engine::instantiate(*cellTemplate, gameObject());
            if (!cell) continue;
            cell->setName("Cell" + std::to_string(r * col + c));
            cell->transform().setLocalPosition(
                {static_cast<float>(c * width), static_cast<float>(-r * height), 0});
            cell->setActive(true);
            cells.emplace_back(cell);
        }
    }
}

void WhereGoMapPopup::refreshPintu(IrregularFrag& pintu,
                                   const std::vector<module_props::PBPropsInfo>& frag,
                                   bool onlyNew) {
    const WhereGoInfo& info = WhereGoInfo::Instance();
    // Every slot empty first, then each piece held in its slot, then the new marks.
    for (const auto& cell : pintu.cells) {
        if (!cell) continue;
        mark(*cell, "Owned", false);
        mark(*cell, "New", false);
        mark(*cell, "Count", false);
    }
    // A negative index turns into a huge value when cast to size_t, so the one bounds check
    // rejects it together with indexes past the end.
    auto cellOf = [&pintu](int32_t propsId) -> engine::GameObject* {
        const auto slot = static_cast<std::size_t>(PinTuManager::getIndex(propsId));
        return slot < pintu.cells.size() ? pintu.cells[slot].get() : nullptr;
    };
    for (const module_props::PBPropsInfo& piece : frag) {
        engine::GameObject* cell = cellOf(piece.props_info_id());
        if (!cell) continue;
        mark(*cell, "Owned", piece.props_num() > 0);
        // A cell with a count badge shows how many of the piece are held.
        if (engine::Transform* badge = cell->transform().find("Count")) {
            if (auto* label = badge->gameObject()->getComponent<gui::UILabel>())
                label->setText(jigsaw_rules::Number(piece.props_num()));
            badge->gameObject()->setActive(
                jigsaw_rules::badgeShown(true, piece.props_num(), badge->gameObject()->activeSelf()));
        }
    }
    // onlyNew: the kinds the last fight brought for the first time; else every piece it brought.
    for (const NewStatus& status : info.NewFragList)
        if (!onlyNew || status.newAdd)
            if (engine::GameObject* cell = cellOf(status.fragId)) mark(*cell, "New", true);
}

}  // namespace features::challenges

// Back to its defaults with the rest of the layer (features::base::services().reset()).
namespace {
// The constant exists for its initialiser, which files the reset hook while this file's statics
// are set up, without an explicit call from elsewhere.
[[maybe_unused]] const bool kFiledWhereGoInfo0 = features::base::services().onReset(
    "features::WhereGoInfo", [] { features::challenges::WhereGoInfo::clearInstance(); });
}  // namespace
