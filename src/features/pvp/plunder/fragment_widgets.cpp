/*
 * Shows one treasure at a time as a picture with its fragments laid round it, and slides between
 * the treasures of a list. The carousel makes a container for the treasure on show and gives it
 * the fragment counts; the container asks the shared texture loader for its picture and builds the
 * fragment entries once that load has answered. Slides on the pieces climb to the carousel, which
 * changes the index and reports through its callbacks. Loads and timers hold their widgets through
 * engine::Ref, since a widget may be destroyed before they end.
 */
#include "features/pvp/plunder/fragment_widgets.h"

#include <cmath>
#include <memory>

#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "gui/scroll_view.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/campaign/campaign_services.h"
#include "features/items/item_config.h"
#include "features/pvp/gsa/gsa_widgets.h"
#include "features/pvp/plunder/fragment_texture_loader.h"
#include "features/pvp/plunder/plunder_net.h"
#include "features/pvp/plunder/plunder_screens.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/texture_widget.h"
#include "gui/tweens.h"
#include "config/db_configs.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/button_base.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/card_creater.h"
#include "ui/widgets/ui_effect_config.h"
#include "ui/widgets/ui_gesture.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::pvp {

namespace {

namespace mp = module_plunder;
constexpr float kPi = 3.14159265358979f;
// Times of the compound animation, counted from its start: the container's effect comes on at 0.5,
// halfway through the flight, the fragments go at 1.0, and the effect goes off and the callback
// runs at 1.0 + 1.2 = 2.2.
constexpr double kFlightSeconds = 1.0;
constexpr double kEffectDelay = 0.5;
constexpr double kEffectSeconds = 1.2;
using gsa_ui::childAt;
using gsa_ui::placeCard;
using gsa_ui::setLabel;

void tap(engine::Subscriptions& subs, engine::GameObject* go, std::function<void()> fn, const engine::Object* owner) {
    gsa_ui::onTap(subs, go, std::move(fn), owner);
}




// Slides on `go` go to the carousel that holds it, as the carousel's own slides do.
void forwardSlides(engine::GameObject* go) {
    if (!go) return;
    ui::UIGesture* gesture = ui::UIGesture::Get(*go);
    if (!gesture) return;
    // The carousel is looked up when the slide happens, not here, so the handler can be set before
    // the object has its final parent. With no carousel above it the slide is dropped.
    gesture->onSlide = [](engine::GameObject& slid, ui::UIGesture::Directions direction, engine::Vec2) {
        if (auto* carousel = slid.getComponentInParent<PlunderFragmentRootScript>())
            carousel->onFragmentSlide(static_cast<int>(direction));
    };
}

}  // namespace

// The effect is made switched off, and its owner turns it on when needed. A missing parent, an id
// without a record or a template that does not exist gives null, so the users test their mEffect
// first.
engine::GameObject* plunderUiEffect(int id, engine::GameObject* parent) {
    if (!parent) return nullptr;
    auto effects = config::ProtoManager::Instance().getProto<ui::UIEffectConfig>();
    auto record = effects ? effects->getEffect(id) : nullptr;
    if (!record || !engine::Templates::exists(record->effecturl())) return nullptr;
    engine::GameObject* made = engine::Templates::instantiate(record->effecturl(), parent);
    if (!made) return nullptr;
    made->transform().setLocalPosition({0, 0, 0});
    made->transform().setLocalScale({1, 1, 1});
    made->transform().setLocalEulerAngles({0, 0, 0});
    made->setActive(false);
    return made;
}

// ---- a fragment ----

void PlunderFragmentItem::awake() {
    mEffect = engine::Ref(plunderUiEffect(kEffect, childAt(gameObject(), "EffectRoot")));
    forwardSlides(gameObject());
    engine::Ref<PlunderFragmentItem> self(this);
    tap(m_subs, gameObject(), [self] { if (self) self->OnClick(); }, this);
}

// Call this before ItemNum: the card made here is the one ItemNum tints, and nothing here applies
// a count set earlier.
void PlunderFragmentItem::ItemId(int id) {
    mItemId = id;
    placeCard(mCard, ui::CardCreater::CreateCard(id, id, 2), gameObject(), 0.9f);
    if (mCard) ui::UIWidgetDepthFixer::setBaseDepth(*mCard->gameObject(), 2);
    setLabel(gameObject(), "Name", mCard ? mCard->CardName() : std::string());
}

// A count below 1 turns the Empty label on and the card grey; 1 or more hides the label and puts
// white back, so this can run again whenever the count changes.
void PlunderFragmentItem::ItemNum(int num) {
    mItemNum = num;
    setLabel(gameObject(), "Count", core::LanguageUtil::Get("Common_Num", {std::to_string(num)}));
    setLabel(gameObject(), "Empty", core::LanguageUtil::Get("Plunder_EmptyLabel"));
    if (engine::GameObject* empty = childAt(gameObject(), "Empty")) empty->setActive(num < 1);
    // A fragment the player lacks shows a grey card.
    m_grey = num < 1;
    if (mCard) mCard->setColor(m_grey ? engine::Color{0.5f, 0.5f, 0.5f, 1} : engine::Color::white());
}

void PlunderFragmentItem::fixDepth(int baseDepth) {
    if (mCard) ui::UIWidgetDepthFixer::setBaseDepth(*mCard->gameObject(), baseDepth);
}

void PlunderFragmentItem::PlayEffect() {
    if (mEffect) mEffect->setActive(true);
}

void PlunderFragmentItem::OnClick() {
    if (onFragmentClick) onFragmentClick(mItemId, mItemNum);
}

// ---- a treasure ----

std::vector<float> PlunderFragmentContainer::angles(int n, float start) {
    // Four fragments get fixed angles and ignore `start`. Any other number is spread evenly: three
    // stand at start, start + CircleAngle / 3 and start + 2 * CircleAngle / 3.
    if (n == 4) return {30, 150, 210, 330};
    std::vector<float> out;
    for (int i = 0; i < n; ++i) out.push_back(start + static_cast<float>(i) * CircleAngle / static_cast<float>(n));
    return out;
}

engine::Vec3 PlunderFragmentContainer::point(engine::Vec2 size, float degrees) {
    // `size` holds the two radii of an ellipse: with 200 by 100, 30 degrees gives about (173, 50)
    // and 90 degrees gives (0, 100).
    const float r = degrees * kPi / 180.0f;
    return {size.x * std::cos(r), size.y * std::sin(r), 0};
}

void PlunderFragmentContainer::describe(engine::Fields& f) {
    f.value("CircleSize", &PlunderFragmentContainer::CircleSize);
    f.value("startAngle", &PlunderFragmentContainer::startAngle);
}

void PlunderFragmentContainer::awake() {
    if (engine::GameObject* tpl = childAt(gameObject(), "FragmentItem")) tpl->setActive(false);
    mEffect = engine::Ref(plunderUiEffect(kEffect, childAt(gameObject(), "EffectRoot")));
    forwardSlides(childAt(gameObject(), "CircleCenter"));
    engine::Ref<PlunderFragmentContainer> self(this);
    tap(m_subs, childAt(gameObject(), "CircleCenter"), [self] { if (self) self->OnClick(); }, this);
}

void PlunderFragmentContainer::onDestroy() {
    // Only a share that has arrived is given back. While the load is on its way m_holding is still
    // false, and the loader passes over a waiter whose game object is gone.
    if (m_holding && !mMatPath.empty()) PlunderFragmentTextureLoader::Instance().Unload(mMatPath);
    m_holding = false;
}

void PlunderFragmentContainer::setData(int materialId, const std::vector<mp::PBPlunderFragInfo>& datas) {
    mMaterialId = materialId;
    mDatas = datas;
    auto items = config::ProtoManager::Instance().getProto<items::ItemConfig>();
    auto record = items ? items->getItemConfigData(materialId) : nullptr;
    // An unknown item gets no fragments either, because they are built in onTextureLoaded.
    if (!record) return;
    if (auto* name = childAt(gameObject(), "MaterialName"))
        if (auto* label = name->getComponent<gui::UILabel>()) {
            label->setText(record->ItemName);
            label->setColor(core::ConstDefine::GetColor(record->ItemColor));
        }
    mMatPath = record->ItemResBig;
    if (mMatPath.empty()) {
        onTextureLoaded(nullptr);
        return;
    }
    engine::Ref<PlunderFragmentContainer> self(this);
    // A copy, because the callback may run when the container and its mMatPath no longer exist.
    const std::string path = mMatPath;
    PlunderFragmentTextureLoader::Instance().Load(path, gameObject(), [self, path](std::shared_ptr<engine::Material> m) {
        if (!m) {
            if (self) self->onTextureLoaded(nullptr);
            return;
        }
        // A container gone by now gives its share back.
        if (!self) {
            PlunderFragmentTextureLoader::Instance().Unload(path);
            return;
        }
        // Set only here, where a material came and its share is ours, so that onDestroy knows to
        // return it.
        self->m_holding = true;
        self->onTextureLoaded(m);
    });
}

void PlunderFragmentContainer::onTextureLoaded(const std::shared_ptr<engine::Material>& material) {
    if (material) {
        if (auto* center = childAt(gameObject(), "CircleCenter"))
            if (auto* texture = center->getComponent<gui::UITexture>()) {
                texture->setMaterial(material);
                texture->setUvRect({0, 0, 1, 1});
                // The widget takes the picture's own size, so pictures of different sizes keep
                // their proportions.
                if (auto main = material->mainTexture()) texture->setDimensions(main->width(), main->height());
            }
    }
    // The fragments round the picture, also when the picture could not be read.
    for (auto& item : mList)
        if (item) engine::destroyNow(item->gameObject());
    // Emptied first, so a further call replaces the ring of fragments instead of adding a second
    // one.
    mList.clear();
    engine::GameObject* tpl = childAt(gameObject(), "FragmentItem");
    const int n = static_cast<int>(mDatas.size());
    if (!tpl || n == 0) return;
    const std::vector<float> at = angles(n, startAngle);
    for (int i = 0; i < n; ++i) {
        engine::GameObject* go = engine::instantiate(*tpl, gameObject());
        // The new names keep the copies apart from the template, which is looked up as
        // FragmentItem.
        go->setName("Frag" + std::to_string(i));
        go->setActive(true);
        go->transform().setLocalScale({1, 1, 1});
        go->transform().setLocalPosition(point(CircleSize, at[static_cast<size_t>(i)]));
        auto* item = go->getComponent<PlunderFragmentItem>();
        if (!item) continue;
        item->ItemId(mDatas[static_cast<size_t>(i)].plunder_frag_id());
        item->ItemNum(mDatas[static_cast<size_t>(i)].plunder_frag_num());
        engine::Ref<PlunderFragmentContainer> self(this);
        item->onFragmentClick = [self](int id, int num) { if (self) self->onFragmentItemClick(id, num); };
        // Guide keys count from 1 where the names count from 0: Frag0 gets the key ending in 1.
        ui::ButtonBase::Creat(go, kGuideKey + std::to_string(i + 1));
        mList.emplace_back(item);
    }
}

// Reads the held counts afresh into the entries already there, so nothing is rebuilt or moved.
// mDatas keeps the counts given to setData.
void PlunderFragmentContainer::refreshCounts() {
    for (size_t i = 0; i < mList.size(); ++i)
        if (mList[i]) mList[i]->ItemNum(PlunderRules::held(mList[i]->itemId()));
}

void PlunderFragmentContainer::OnClick() {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("TokenId", mMaterialId);
    bundle->setValue("TokenLevel", 1);
    ui::PanelManager::Instance().ShowPopup(kPlunderDetailPopup, bundle);
}

void PlunderFragmentContainer::onFragmentItemClick(int fragId, int fragNum) {
    // With none held, the tap asks for players to plunder and ends; the popup and the guide step
    // below are for held fragments only.
    if (fragNum < 1) {
        PlunderRequest::PlunderGetTarget(fragId, mp::ID_PLUNDER_GET_CHALLENGE_LIST_REQ);
        return;
    }
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("ItemId", fragId);
    bundle->setValue("FragNum", fragNum);
    bundle->setValue("Plunder", false);
    bundle->setValue("Enable", false);
    ui::PanelManager::Instance().ShowPopup(kPlunderFragmentDetailPopup, bundle);
    // The service is a function that may be unset, so it is tested before it is called.
    const auto& guiding = campaign::campaignServices().guideRunning;
    if (guiding && guiding()) core::MsgManager::Instance().SendMsg(core::MsgID::GUIDE_NEXT);
}

// The three timers are all started here and not chained, so each delay is measured from this call.
void PlunderFragmentContainer::compoundAnim(AnimFinishCallback callback) {
    engine::Vec3 target{0, 0, 0};
    if (auto* center = childAt(gameObject(), "CircleCenter")) target = center->transform().localPosition();
    for (auto& item : mList) {
        if (!item) continue;
        // Raised from the base depth of 2 that ItemId set, for the flight.
        item->fixDepth(5);
        if (auto* flight = gui::TweenPosition::Begin(*item->gameObject(), kFlightSeconds, target))
            flight->setMethod(gui::TweenMethod::EaseOut);
        item->PlayEffect();
    }
    engine::Ref<PlunderFragmentContainer> self(this);
    invoke(kEffectDelay, [self] {
        if (self && self->mEffect) self->mEffect->setActive(true);
    });
    // The callback runs once, whatever the number of fragments.
    auto once = std::make_shared<AnimFinishCallback>(std::move(callback));
    invoke(kFlightSeconds, [self, once] {
        if (self) {
            for (auto& item : self->mList)
                if (item) engine::destroyNow(item->gameObject());
            self->mList.clear();
        }
    });
    invoke(kFlightSeconds + kEffectSeconds, [self, once] {
        if (self && self->mEffect) self->mEffect->setActive(false);
        // Tested apart from `self`, as the callback belongs to whoever started the animation. It
        // is moved out before the call, so the shared holder is already empty while it runs.
        if (*once) {
            AnimFinishCallback run = std::move(*once);
            *once = nullptr;
            run();
        }
    });
}

// ---- the carousel ----

void PlunderFragmentRootScript::awake() { forwardSlides(gameObject()); }

// Shows the entry at `index` without a slide. The callback is kept for later slides and does not
// run now.
void PlunderFragmentRootScript::Init(std::vector<mp::PBPlunderFragListInfo> list, int index, SlideCallback callback) {
    mInfoList = std::move(list);
    mIndex = index;
    mSlideCallback = std::move(callback);
    showAtOnce();
}

void PlunderFragmentRootScript::Refresh(std::vector<mp::PBPlunderFragListInfo> list, int index) {
    mInfoList = std::move(list);
    // The container on show is kept only if both the index and the treasure id match, since a new
    // list can hold another treasure at the same index. Otherwise it is rebuilt without a slide.
    const bool same = mPerContiner && index == mIndex && index >= 0 && index < static_cast<int>(mInfoList.size()) &&
                      mPerContiner->materialId() == mInfoList[static_cast<size_t>(index)].props_id();
    if (!same) {
        ChangeFragmentAtIndex(index, true);
        return;
    }
    const auto& entry = mInfoList[static_cast<size_t>(index)];
    // The button follows the same rule as in makeContainer: held counts of 2, 0 and 1 give false,
    // because each fragment needs at least one.
    bool complete = true;
    for (const auto& f : entry.frag_list()) complete = complete && PlunderRules::held(f.plunder_frag_id()) >= 1;
    if (panel.setBtnOkState) panel.setBtnOkState(complete);
    mPerContiner->refreshCounts();
}

void PlunderFragmentRootScript::ChangeFragmentAtIndex(int index, bool frist) {
    const int old = mIndex;
    // Set before either show call, since makeContainer reads mIndex. The old value gives the
    // direction: going from 2 to 3, the new treasure comes in from the right.
    mIndex = index;
    if (frist) showAtOnce();
    else showWithTransition(index > old);
}

// Builds the container for mIndex and leaves storing it in mPerContiner to the caller. An index
// outside the list or a layout without the template gives null.
PlunderFragmentContainer* PlunderFragmentRootScript::makeContainer() {
    if (mIndex < 0 || mIndex >= static_cast<int>(mInfoList.size())) return nullptr;
    engine::GameObject* tpl = childAt(gameObject(), "Container");
    // The containers go under "Contents", or beside the template when the layout has none.
    engine::GameObject* contents = childAt(gameObject(), "Contents");
    if (!contents) contents = gameObject();
    if (!tpl) return nullptr;
    engine::GameObject* go = engine::instantiate(*tpl, contents);
    go->setName("Fragments");
    go->transform().setLocalPosition({0, 0, 0});
    go->transform().setLocalScale({1, 1, 1});
    go->setActive(true);
    auto* container = go->getComponent<PlunderFragmentContainer>();
    if (!container) return nullptr;
    const auto& entry = mInfoList[static_cast<size_t>(mIndex)];
    // The compound glow: every fragment held (a treasure without fragments counts as complete).
    bool complete = true;
    std::vector<mp::PBPlunderFragInfo> datas;
    for (const auto& f : entry.frag_list()) {
        // The number in the list is replaced, on a copy, by what is held now, so an older list
        // does not bring back old counts.
        mp::PBPlunderFragInfo held = f;
        held.set_plunder_frag_num(PlunderRules::held(f.plunder_frag_id()));
        complete = complete && held.plunder_frag_num() >= 1;
        datas.push_back(held);
    }
    if (panel.setBtnOkState) panel.setBtnOkState(complete);
    // Comes last because a cached picture answers inside this call and the fragments are then
    // built at once, under an object that is already placed and active.
    container->setData(entry.props_id(), datas);
    return container;
}

void PlunderFragmentRootScript::showAtOnce() {
    if (mInfoList.empty()) return;
    // The old container goes before the new one is made, so a null from makeContainer leaves none
    // on show.
    if (mPerContiner) engine::destroyNow(mPerContiner->gameObject());
    mPerContiner = engine::Ref(makeContainer());
}

void PlunderFragmentRootScript::showWithTransition(bool fromRight) {
    if (mInfoList.empty()) return;
    PlunderFragmentContainer* next = makeContainer();
    // Checked before anything moves: the old container stays, and the mask is not raised without a
    // timer to lower it.
    if (!next) return;
    setMask(true);
    if (mPerContiner) {
        engine::GameObject* old = mPerContiner->gameObject();
        old->setName("Leaving");
        gui::TweenPosition::Begin(*old, kSlideSeconds, {fromRight ? -kSlideX : kSlideX, 0, 0});
        // mPerContiner is about to point at the new container, so the timer needs its own
        // reference to the leaving one.
        engine::Ref<engine::GameObject> leaving(old);
        invoke(kSlideSeconds, [leaving] {
            if (leaving) engine::destroyNow(leaving.get());
        });
    }
    // The new one starts on the side opposite to the old one's exit: from the right it starts at
    // +kSlideX while the old one moves to -kSlideX.
    next->transform().setLocalPosition({fromRight ? kSlideX : -kSlideX, 0, 0});
    gui::TweenPosition::Begin(*next->gameObject(), kSlideSeconds, {0, 0, 0});
    mPerContiner = engine::Ref(next);
    engine::Ref<PlunderFragmentRootScript> self(this);
    // Lasts as long as both tweens, so the mask goes when the new container has reached the
    // centre.
    invoke(kSlideSeconds, [self] {
        if (self) self->setMask(false);
    });
}

void PlunderFragmentRootScript::setMask(bool enabel) {
    m_masked = enabel;
    if (panel.setDataing) panel.setDataing(enabel);
    if (engine::GameObject* mask = childAt(gameObject(), "SlideMask")) mask->setActive(enabel);
}

// Only the list is replaced; the container on show plays the animation with the fragments it has.
// With none on show the callback runs at once, so the caller is not left waiting.
void PlunderFragmentRootScript::playCombineAnim(AnimFinishCallback callback, std::vector<mp::PBPlunderFragListInfo> list) {
    mInfoList = std::move(list);
    if (mPerContiner) {
        mPerContiner->compoundAnim(std::move(callback));
    } else if (callback) {
        callback();
    }
}

void PlunderFragmentRootScript::onFragmentSlide(int direction) {
    // With three treasures this is 2, so a Left slide at index 2 asks for 3 and is turned down. An
    // empty list gives -1, which turns down both directions.
    const int last = static_cast<int>(mInfoList.size()) - 1;
    if (direction == Left || direction == Right) {
        const int next = direction == Left ? mIndex + 1 : mIndex - 1;
        // At either end nothing happens at all.
        if (next < 0 || next > last) return;
        ChangeFragmentAtIndex(next, false);
        if (mSlideCallback) mSlideCallback(mIndex);
    }
    // Slides in other directions come here too, with mIndex unchanged and false as the second
    // value.
    if (panel.fixMaterialContainerPos) panel.fixMaterialContainerPos(mIndex, direction == Left);
}

// ---- a strip entry ----

void PlunderMaterial::CreateItem(int itemId, int index, int select, int compoundId, OnSelectCall callback) {
    mItemId = itemId;
    mIndex = index;
    mCompoundId = compoundId;
    mSelectCallback = std::move(callback);
    placeCard(mCrad, ui::CardCreater::CreateCard(itemId, itemId, 2), childAt(gameObject(), "Card"), 0.9f);
    setLabel(gameObject(), "Name", mCrad ? mCrad->CardName() : PlunderRules::itemName(itemId, false));
    // CreateItem can run again on the same entry; a second subscription would run OnClick twice
    // for one tap.
    if (m_subs.empty()) {
        engine::Ref<PlunderMaterial> self(this);
        tap(m_subs, gameObject(), [self] { if (self) self->OnClick(); }, this);
    }
    Select(index == select);
    // The true marks the selection made while the entry is being set up; a tap passes false.
    if (index == select && mSelectCallback) mSelectCallback(*this, true);
}

void PlunderMaterial::Select(bool on) {
    isSelect = on;
    if (engine::GameObject* icon = childAt(gameObject(), "SelectIcon")) icon->setActive(on);
}

void PlunderMaterial::Dot(bool on) {
    if (engine::GameObject* dot = childAt(gameObject(), "Dot")) dot->setActive(on);
}

void PlunderMaterial::OnClick() {
    if (isSelect) return;
    // The highlight does not change here: calling Select on the old and the new entry is left to
    // the receiver.
    if (mSelectCallback) mSelectCallback(*this, false);
}

engine::GameObject* PlunderMaterial::dragTarget() {
    // An assigned panel wins over the nearest scroll view above the entry. With neither, the
    // result is null and presses and drags are dropped.
    if (DragPanel) return DragPanel.get();
    engine::Transform* parent = cachedTransform()->parent();
    auto* view = parent ? parent->gameObject()->getComponentInParent<gui::UIScrollView>() : nullptr;
    return view ? view->gameObject() : nullptr;
}

void PlunderMaterial::onDrag(engine::Vec2 delta) {
    if (engine::GameObject* target = dragTarget()) engine::deliver(*target, engine::Message::drag(delta));
}

// Presses go to the same target as drags, so the scroll view gets the whole gesture although the
// finger is on the entry.
void PlunderMaterial::onPress(bool pressed) {
    if (engine::GameObject* target = dragTarget()) engine::deliver(*target, engine::Message::press(pressed));
}

void PlunderMaterial::describe(engine::Fields& f) { f.ref("DragPanel", &PlunderMaterial::DragPanel); }

// The names are plain strings, so renaming a class does not change the name it is registered
// under.
void registerFragmentWidgetComponents() {
    engine::ComponentTypes::add<PlunderFragmentItem>("PlunderFragmentItem");
    engine::ComponentTypes::add<PlunderFragmentContainer>("PlunderFragmentContainer");
    engine::ComponentTypes::add<PlunderFragmentRootScript>("PlunderFragmentRootScript");
    engine::ComponentTypes::add<PlunderMaterial>("PlunderMaterial");
}

}  // namespace features::pvp
