/*
 * Shows preview records on two slots that take turns, each slot a copy of one template object.
 * showRecord adds a copy while there are fewer than two, switches slots, hands over the record and
 * starts the rise, whose finish callback hides the copy. Hidden copies stay in the list to be used
 * again.
 */
#include "script/roll_effect.h"

#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"

namespace script {

namespace {

constexpr engine::Vec3 kRiseStart{0, 560, 0};
constexpr engine::Vec3 kRiseEnd{0, 630, 0};
constexpr double kRiseSeconds = 0.5;

IRollEffectItem* itemInterface(engine::Component* item) {
    return dynamic_cast<IRollEffectItem*>(item);
}

}  // namespace

void RollEffect::refuseEmptyList() const {
    engine::Log::error("RollEffect '" + gameObject()->path() +
                       "': Refresh was given an empty record list; nothing is shown");
}

// index starts at 1, so the first call uses slot 0 and the second slot 1. If creat fails, the list
// stays short and the lookup below yields null.
void RollEffect::showRecord(const module_props::PBPropsInfo* record) {
    if (items.size() < 2) {
        if (engine::Component* made = creat()) items.emplace_back(made);
    }
    index = index == 1 ? 0 : 1;
    engine::Component* item = static_cast<size_t>(index) < items.size()
                                  ? items[static_cast<size_t>(index)].get()
                                  : nullptr;
    IRollEffectItem* slot = itemInterface(item);
    if (!slot) {
        engine::Log::error("RollEffect '" + gameObject()->path() + "': no preview item in slot " +
                           std::to_string(index));
        return;
    }
    slot->setData(record);
    // setData may have destroyed the item.
    if (engine::Component* live = items[static_cast<size_t>(index)].get()) setPos(*live);
}

engine::Component* RollEffect::creat() {
    engine::GameObject* original = _item.get();
    if (!original) {
        engine::Log::error("RollEffect '" + gameObject()->path() + "': no item template is set");
        return nullptr;
    }
    engine::GameObject* copy = engine::instantiate(*original, _itemRoot.get());
    if (!copy) return nullptr;
    copy->transform().setLocalScale(engine::Vec3::one());
    copy->transform().setLocalPosition(engine::Vec3::zero());
    copy->setActive(true);
    for (engine::Component* c : copy->components()) {
        if (itemInterface(c)) return c;
    }
    engine::Log::error("RollEffect '" + gameObject()->path() + "': the item template '" +
                       original->name() + "' has no preview item component");
    // Removes the unusable copy, which would otherwise stay active under the root.
    engine::destroy(copy);
    return nullptr;
}

void RollEffect::setPos(engine::Component& item) {
    engine::GameObject& go = *item.gameObject();
    // Begin receives only the end point, so the start is set on the transform first.
    go.transform().setLocalPosition(kRiseStart);
    go.setActive(true);
    gui::TweenPosition* rise = gui::TweenPosition::Begin(go, kRiseSeconds, kRiseEnd);
    if (!rise) return;
    // Holds a Ref instead of a plain pointer because the object may be destroyed before the rise
    // ends.
    rise->onFinished.set([target = engine::Ref<engine::GameObject>(&go)] {
        if (engine::GameObject* o = target.get()) o->setActive(false);
    });
}

void RollEffect::del(std::vector<engine::Ref<engine::Component>>& list) {
    if (list.empty()) return;
    // Destroys the whole object, not just the component; the entry is removed even if its
    // component is already gone.
    if (engine::Component* last = list.back().get()) engine::destroy(last->gameObject());
    list.pop_back();
}

// items is left out, as showRecord fills it while running.
void RollEffect::describe(engine::Fields& f) {
    f.ref("_item", &RollEffect::_item)
        .ref("_itemRoot", &RollEffect::_itemRoot)
        .value("index", &RollEffect::index)
        .ref("ta", &RollEffect::ta)
        .ref("tpy", &RollEffect::tpy);
}

}  // namespace script
