// A two-slot roll of preview items: each refresh shows a record on the next slot, which rises
// by 70 units in half a second and vanishes, the two slots taking turns. The items are copies
// of a template object whose preview component (the smithy's preview item) implements
// IRollEffectItem.
#pragma once

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "gui/tweens.h"
#include "script/tweeners.h"

#include <cstdint>
#include <iterator>
#include <type_traits>
#include <vector>

namespace module_props {
class PBPropsInfo;
}

namespace script {

// What a roll slot shows a record on. Implemented by a component of the item template.
class IRollEffectItem {
public:
    virtual ~IRollEffectItem() = default;
    // Shows the record; nothing for a missing one.
    virtual void setData(const module_props::PBPropsInfo* record) = 0;
};

class RollEffect final : public engine::Behaviour {
public:
    static constexpr int ITEM_OFFSET_Y = 47;
    static constexpr int ITEM_OFFSET_X = -14;

    engine::Ref<engine::GameObject> _item;      // the item template
    engine::Ref<engine::GameObject> _itemRoot;  // parent of the copies
    // The preview components of the copies made so far, slot by slot.
    std::vector<engine::Ref<engine::Component>> items;
    int32_t index = 1;
    engine::Ref<gui::TweenAlpha> ta;
    engine::Ref<TweenerPositionY> tpy;

    // Shows the first record of a list (a repeated field of PBPropsInfo, a vector of records
    // or of pointers to them) on the next slot, making the second slot on the second call.
    // An empty list is refused with a diagnostic and changes nothing.
    template <typename Records>
    void Refresh(const Records& records);
    // The same with the list's first record given (it may be null: the item shows nothing).
    void showRecord(const module_props::PBPropsInfo* record);

    // A copy of the item template under the item root, at the local origin with scale 1 and
    // active; its preview component, or null (with a diagnostic) when there is none.
    engine::Component* creat();
    // Plays the item's rise: from (0, 560, 0) to (0, 630, 0) in 0.5 s, then it is deactivated.
    void setPos(engine::Component& item);
    // Destroys the last item's object and removes it from the list.
    static void del(std::vector<engine::Ref<engine::Component>>& list);

    static void describe(engine::Fields& f);

private:
    void refuseEmptyList() const;
};

// ---- templates ----

template <typename Records>
void RollEffect::Refresh(const Records& records) {
    auto it = std::begin(records);
    if (it == std::end(records)) {
        refuseEmptyList();
        return;
    }
    using Element = std::remove_cvref_t<decltype(*it)>;
    if constexpr (std::is_pointer_v<Element>) {
        showRecord(*it);
    } else {
        showRecord(&*it);
    }
}

}  // namespace script
