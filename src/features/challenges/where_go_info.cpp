#include "features/challenges/where_go_info.h"
#include "features/base/layer_services.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/transform.h"

namespace features {

namespace {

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

void WhereGoInfo::clearInstance() {
    storage().reset();
}

bool WhereGoInfo::IsFinished() const {
    std::set<int32_t> owned;
    for (const auto& frag : FragList) owned.insert(frag.props_id());
    return static_cast<int>(owned.size()) >= kFragCount;
}

bool WhereGoInfo::isNew(int32_t propsId) const {
    return std::find(NewFragIds.begin(), NewFragIds.end(), propsId) != NewFragIds.end();
}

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
    for (std::size_t i = 0; i < pintu.cells.size(); ++i) {
        engine::GameObject* cell = pintu.cells[i].get();
        if (!cell) continue;
        const bool owned = i < frag.size();
        mark(*cell, "Owned", owned);
        mark(*cell, "New", owned && (!onlyNew || info.isNew(frag[i].props_id())));
    }
}

}  // namespace features

// Back to its defaults with the rest of the layer (features::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledWhereGoInfo0 = features::services().onReset(
    "features::WhereGoInfo", [] { features::WhereGoInfo::clearInstance(); });
}  // namespace
