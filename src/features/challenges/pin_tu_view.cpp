/*
 * Draws the jigsaw as a grid of copies of one template slice, each showing its own part of a
 * shared texture. PinTu::init builds the grid once, giving each PinTuItem its cell size and then
 * its id, which selects the cell. Later setData calls change only a slice's visibility and count,
 * addressed by the index it was built with.
 */
#include "features/challenges/pin_tu_view.h"

#include <string>

#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "gui/label.h"
#include "gui/texture_widget.h"

namespace features::challenges {

void PinTuItem::init(int rowNum, int colNum, std::shared_ptr<engine::Texture> tex) {
    // Kept at 1 or more because setId divides by _row.
    _row = rowNum > 0 ? rowNum : 1;
    _width = 1.0f / static_cast<float>(_row);
    _height = 1.0f / static_cast<float>(colNum > 0 ? colNum : 1);
    if (_texSlice) {
        _texSlice->setMainTexture(std::move(tex));
        // Only the size changes here; the rectangle's position is left for setId, which needs the
        // _row, _width and _height set above.
        engine::Rect uv = _texSlice->uvRect();
        uv.width = _width;
        uv.height = _height;
        _texSlice->setUvRect(uv);
    }
}

void PinTuItem::setId(int id) {
    if (id < 0) return;
    _id = id;
    if (!_texSlice) return;
    engine::Rect uv = _texSlice->uvRect();
    uv.x = static_cast<float>(id % _row) * _width;
    uv.y = 1.0f - static_cast<float>(id / _row + 1) * _height;
    _texSlice->setUvRect(uv);
}

void PinTuItem::setVisible(bool visible) {
    _visible = visible;
    // A missing piece leaves its slice transparent rather than gone, so the grid keeps its shape.
    if (_texSlice) _texSlice->setColor(visible ? engine::Color::white() : engine::Color{1, 1, 1, 0});
}

void PinTuItem::setNumber(int number) {
    _number = number;
    if (!_labelNumber) return;
    _labelNumber->setText(std::to_string(number));
    if (engine::Transform* badge = _labelNumber->transform().parent()) badge->gameObject()->setActive(number > 0);
}

void PinTuItem::setShowNumber(bool show) {
    _isShowNumber = show;
    if (_labelNumber) {
        if (engine::Transform* badge = _labelNumber->transform().parent()) badge->gameObject()->setActive(show);
    }
}

void PinTuItem::setIsNew(bool isNew) {
    _isNew = isNew;
    if (_newFlag) _newFlag->setActive(isNew);
}

void PinTuItem::describe(engine::Fields& f) {
    f.ref("_labelNumber", &PinTuItem::_labelNumber)
        .ref("_texSlice", &PinTuItem::_texSlice)
        .ref("_newFlag", &PinTuItem::_newFlag);
}

void PinTu::init(std::shared_ptr<engine::Texture> texture, int row, int col, float width, float height,
                 engine::GameObject* sliceTemplate) {
    // Stored before the checks, so getTexture returns it even when no slices are built.
    _texKing = std::move(texture);
    if (row < 1 || col < 1 || !_itemArray.empty() || !sliceTemplate) return;
    engine::GameObject* parent = sliceTemplate->transform().parent() ? sliceTemplate->transform().parent()->gameObject()
                                                                     : gameObject();
    // The copies are not activated one by one, so the template is switched on before copying and
    // hidden again after the loop.
    sliceTemplate->setActive(true);
    for (int j = 0; j < col; ++j) {
        for (int k = 0; k < row; ++k) {
            const int i = j * row + k;
            engine::GameObject* go = engine::instantiate(*sliceTemplate, parent);
            go->setName("Slice" + std::to_string(i));
            engine::Transform& t = go->transform();
            t.setLocalPosition({(1.0f - static_cast<float>(row)) * width / 2 + static_cast<float>(k) * width,
                                (static_cast<float>(col) - 1.0f) * height / 2 - static_cast<float>(j) * height, 0});
            t.setLocalScale({1, 1, 1});
            t.setLocalEulerAngles({0, 0, 0});
            auto* item = go->getComponent<PinTuItem>();
            if (!item) continue;
            item->init(row, col, _texKing);
            item->setId(i);
            _itemArray.emplace_back(item);
        }
    }
    sliceTemplate->setActive(false);
}

void PinTu::setData(int index, bool visible, int number) {
    if (index < 0 || index >= static_cast<int>(_itemArray.size()) || !_itemArray[index]) return;
    // The two calls act on different objects: the slice turns transparent by visibility, while the
    // badge follows the count, so a missing piece with count 0 shows neither.
    _itemArray[index]->setVisible(visible);
    _itemArray[index]->setNumber(number);
}

// Drops this view's share only; the texture lives on while another shared pointer holds it.
void PinTu::onDestroy() { _texKing.reset(); }

void registerPinTuView() {
    engine::ComponentTypes::add<PinTu>("PinTu");
    engine::ComponentTypes::add<PinTuItem>("PinTuItem");
}

}  // namespace features::challenges
