// The jigsaw's rectangular view: one picture cut into a grid of textured slices, each showing
// its share of the picture (or nothing while the piece is missing), its count on a badge and a
// new mark.
#pragma once

#include <memory>
#include <vector>

#include "core/mono_base.h"
#include "engine/fields.h"
#include "engine/object.h"

namespace engine {
class GameObject;
class Texture;
}  // namespace engine
namespace gui {
class UILabel;
class UITexture;
}  // namespace gui

namespace features::challenges {

class PinTuItem : public core::MonoBase {  // the component's template name
public:
    engine::Ref<gui::UILabel> _labelNumber;  // its parent is the badge
    engine::Ref<gui::UITexture> _texSlice;
    engine::Ref<engine::GameObject> _newFlag;  // optional

    // One slice of a rowNum × colNum grid over the texture.
    void init(int rowNum, int colNum, std::shared_ptr<engine::Texture> tex);
    int Id() const { return _id; }
    // Moves the slice's texture rectangle to its cell; a negative id is ignored.
    void setId(int id);
    bool Visible() const { return _visible; }
    void setVisible(bool visible);
    int Number() const { return _number; }
    // The count as plain text; the badge shows when it is above 0.
    void setNumber(int number);
    bool ShowNumber() const { return _isShowNumber; }
    void setShowNumber(bool show);
    bool IsNew() const { return _isNew; }
    void setIsNew(bool isNew);

    static void describe(engine::Fields& f);

private:
    int _id = 0;
    bool _visible = true;
    float _width = 1, _height = 1;
    int _row = 1;
    int _number = 0;
    bool _isShowNumber = true;
    bool _isNew = false;
};

class PinTu : public core::MonoBase {  // the component's template name
public:
    // Keeps the texture and builds row × col slices of width × height from the template,
    // centred on the template's parent, slice i = j·row + k at line j and column k; nothing
    // when row or col is below 1 or the slices exist. The template is hidden afterwards.
    void init(std::shared_ptr<engine::Texture> texture, int row, int col, float width, float height,
              engine::GameObject* sliceTemplate);
    // A slice's visibility and count; an index outside the slices is ignored.
    void setData(int index, bool visible, int number);
    const std::shared_ptr<engine::Texture>& getTexture() const { return _texKing; }
    const std::vector<engine::Ref<PinTuItem>>& items() const { return _itemArray; }

    void onDestroy() override;

private:
    std::vector<engine::Ref<PinTuItem>> _itemArray;
    std::shared_ptr<engine::Texture> _texKing;
};

void registerPinTuView();

}  // namespace features::challenges
