/*
 * Fills a card made from a template with either a hero picture, loaded asynchronously, or an item
 * card built by an installed function. `setCardInfo` picks the branch; a picture then travels
 * through `loadPicture`, the loader's callback and `onLoaded`, which swaps textures and mirrors
 * the new one onto a flat quad. `mImage` holds the name wanted last and `mTexture` the texture now
 * held, and comparing the two requests by name discards outdated loads. `SceneHeroItem` creates
 * its card in `awake`; until then `showHero` only records the ids.
 */
#include "assets/scenes/scene_item_3d.h"

#include "assets/layer_services.h"
#include "assets/textures/texture_loader.h"
#include "core/slots.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/flat_stand_in.h"
#include "engine/render/texture.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/texture_widget.h"
#include "gui/tweens.h"

namespace assets {

SceneItem3D::Sources& SceneItem3D::sources() {
    static Sources& s = assets::services().own<Sources>("assets::SceneItem3D sources");
    return s;
}

SceneItem3D* SceneItem3D::createItem(engine::Transform& parent) {
    engine::GameObject* copy = engine::Templates::instantiate(kTemplate, parent.gameObject());
    if (!copy) return nullptr;
    // A copy without the component is destroyed at once, so a failed call leaves no stray object
    // under the parent.
    auto* card = copy->getComponent<SceneItem3D>();
    if (!card) {
        engine::Log::error(std::string("The card template has no SceneItem3D: ") + kTemplate);
        engine::destroyNow(copy);
        return nullptr;
    }
    engine::Transform& t = copy->transform();
    t.setLocalEulerAngles({0, 0, 0});
    t.setLocalScale({1, 1, 1});
    t.setLocalPosition({0, 0, 0});
    return card;
}

void SceneItem3D::setCardInfo(int id, int type, int count) {
    setCardInfo(SceneCardInfo{id, type, count});
}

void SceneItem3D::setCardInfo(const SceneCardInfo& item) {
    if (_itemCard) engine::destroyNow(_itemCard.get());
    _itemCard = nullptr;
    mItem = item;
    // Types 4 and 17 take the picture branch; type 3, for instance, goes on to the item card
    // below.
    if (item.isHero()) {
        if (_heroRoot) _heroRoot->setActive(true);
        if (_itemRoot) _itemRoot->setActive(false);
        const std::string name = sources().imageName ? sources().imageName(item) : std::string();
        // Empty covers both an item without a picture and an `imageName` not yet installed.
        // Clearing `mImage` also makes `onLoaded` reject a load still under way.
        if (name.empty()) {
            engine::Log::warning("SceneItem3D: no picture for item " + std::to_string(item.id));
            giveBack();
            mImage.clear();
            return;
        }
        loadPicture(name);
        return;
    }
    if (_heroRoot) _heroRoot->setActive(false);
    if (_itemRoot) _itemRoot->setActive(true);
    if (!_itemPerfab || !sources().createItemCard) return;
    // The item template sits inside the card's own hierarchy, so the new card goes beside it, or
    // under this object if the template has no parent.
    engine::Transform* parent = _itemPerfab->transform().parent();
    engine::GameObject* card =
        sources().createItemCard(item, *_itemPerfab, parent ? *parent : transform());
    if (card) {
        card->transform().setLocalPosition({0, 0, 0});
        // After the first call the template is inactive, and a copy of it may start out inactive
        // too.
        card->setActive(true);
        _itemCard = card;
    }
    _itemPerfab->setActive(false);
}

void SceneItem3D::loadPicture(const std::string& name) {
    // Set before the request, because `onLoaded` accepts only a texture whose name equals
    // `mImage`.
    mImage = name;
    engine::Ref<SceneItem3D> self(this);
    TextureLoader::LoadQueue<std::string>(
        name,
        [self](std::shared_ptr<engine::Texture2D> tex, std::string asked) {
            // The card may be destroyed while the load runs; the texture then has no owner and
            // goes straight back.
            if (!self) {
                if (tex) TextureLoader::Unload(tex);
                return;
            }
            self->onLoaded(tex, asked);
        },
        name, false);
}

void SceneItem3D::onLoaded(const std::shared_ptr<engine::Texture2D>& tex, const std::string& name) {
    // A picture asked for before the card changed again is not shown.
    if (name != mImage) {
        if (tex) TextureLoader::Unload(tex);
        return;
    }
    // The old picture stays up until its replacement arrives. Asking for the same name twice
    // passes the check twice, and the second arrival returns the first texture before taking its
    // own.
    giveBack();
    if (!tex) return;
    mTexture = tex;
    if (gui::UITexture* widget = _texHero.get()) {
        widget->setMainTexture(tex);
        // Keep the picture's aspect: the height follows the width.
        if (tex->width() > 0)
            widget->setHeight(static_cast<int>(static_cast<long long>(widget->width()) *
                                               tex->height() / tex->width()));
    }
    // Comes after the height change, since the quad copies the widget's size.
    showFlatPicture();
}

void SceneItem3D::showFlatPicture() {
    gui::UITexture* widget = _texHero.get();
    if (!widget || !mTexture) return;
    engine::GameObject* go = m_flatPicture.get();
    if (!go) {
        go = engine::GameObject::create("FlatPicture", widget->gameObject());
        // `SceneHeroItem::awake` sets layers before any picture has arrived, so a child made later
        // has to take the layer over itself.
        go->setLayer(widget->gameObject()->layer());
        m_flatPicture = engine::Ref<engine::GameObject>(go);
    }
    // The quad is centred on its object: the object sits at the middle of the widget's
    // rectangle, wherever the widget's pivot puts that.
    const auto w = static_cast<float>(widget->width()), h = static_cast<float>(widget->height());
    const engine::Vec2 pivot = widget->pivotOffset();
    // With a pivot offset of (0.5, 0) and a widget of 200 by 400, the centre lies at (0, 200).
    go->transform().setLocalPosition({(0.5f - pivot.x) * w, (0.5f - pivot.y) * h, 0});
    auto* stand = go->getOrAddComponent<engine::FlatStandIn>();
    stand->setSize({w, h});
    stand->setPicture(mTexture);
    stand->setEnabled(true);
}

// Widget and quad let go of the texture before it is unloaded, so neither still refers to it
// afterwards. The quad's object is kept for the next picture, and a call with no texture held does
// nothing.
void SceneItem3D::giveBack() {
    if (!mTexture) return;
    if (gui::UITexture* widget = _texHero.get()) widget->setMainTexture(nullptr);
    if (engine::GameObject* go = m_flatPicture.get()) {
        if (auto* stand = go->getComponent<engine::FlatStandIn>()) {
            stand->setPicture(nullptr);
            stand->setEnabled(false);
        }
    }
    TextureLoader::Unload(mTexture);
    mTexture = nullptr;
}

void SceneItem3D::SetScale(engine::Vec3 scale) {
    transform().setLocalScale(scale);
}

void SceneItem3D::releasePicture() {
    giveBack();
    // A load still under way is dropped when it arrives.
    mImage.clear();
}

void SceneItem3D::onDisable() {
    if (mClearOnDisable) releasePicture();
}

void SceneItem3D::onDestroy() {
    if (_itemCard) engine::destroyNow(_itemCard.get());
    _itemCard = nullptr;
    releasePicture();
}

void SceneItem3D::describe(engine::Fields& f) {
    f.ref("_heroRoot", &SceneItem3D::_heroRoot);
    f.ref("_itemRoot", &SceneItem3D::_itemRoot);
    f.ref("_texHero", &SceneItem3D::_texHero);
    f.ref("_itemPerfab", &SceneItem3D::_itemPerfab);
}

void SceneHeroItem::awake() {
    SceneItem3D* card = SceneItem3D::createItem(transform());
    _item3D = card;
    if (!card) return;
    card->SetScale(_scale);
    // Runs after the card exists so that the recursion reaches its objects; an unknown layer name
    // leaves the layers alone.
    const int layer = engine::Layers::fromName(kLayer);
    if (layer >= 0) gameObject()->setLayerRecursively(layer);
    if (gui::UITexture* picture = card->cardTexture()) {
        // With the pivot at the bottom the scaling works from the foot, so the picture grows
        // upward and stays standing. A scale of 1 swings to 1.03 in two seconds and back in two
        // more; z is unchanged.
        picture->setPivot(gui::Pivot::Bottom);
        const engine::Vec3 s = picture->transform().localScale();
        gui::TweenScale* breath = gui::TweenScale::Begin(
            *picture->gameObject(), kBreathTime, {s.x * kBreath, s.y * kBreath, s.z});
        if (breath) {
            breath->setFrom(s);
            breath->setStyle(gui::TweenStyle::PingPong);
            breath->setMethod(gui::TweenMethod::Linear);
        }
    }
}

void SceneHeroItem::showHero(int id, int fashionId) {
    mHeroId = id;
    mFashionId = fashionId;
    if (SceneItem3D* card = _item3D.get()) card->setCardInfo(SceneCardInfo{id, 4, 1, fashionId});
}

void SceneHeroItem::HeroTextureStatus(bool show) {
    SceneItem3D* card = _item3D.get();
    if (!card) return;
    // Stays set from the first call on, so disabling the card later also returns its picture.
    card->clearOnDisable(true);
    if (gui::UITexture* picture = card->cardTexture()) picture->gameObject()->setActive(show);
    // The picture is given back while hidden and asked for again when shown.
    if (!show)
        card->releasePicture();
    else if (!card->pictureShown() && card->image().empty() && mHeroId > 0)
        card->setCardInfo(SceneCardInfo{mHeroId, 4, 1, mFashionId});
}

void SceneHeroItem::describe(engine::Fields& f) {
    // `describe` is static, so the base fields are included only through this call.
    ScenePickUpItem::describe(f);
    f.value("_scale", &SceneHeroItem::_scale);
}

void registerSceneItemComponents() {
    engine::ComponentTypes::add<SceneItem3D>("SceneItem3D");
    engine::ComponentTypes::add<SceneHeroItem>("SceneHeroItem");
}

}  // namespace assets

// The slots of this file's struct, each with the module that installs it.
namespace {
[[maybe_unused]] const bool kSlotsDeclared = core::declareAtFirstUse([] {
    core::SlotTable<assets::SceneItem3D::Sources>("assets::SceneItem3D::Sources",
                                                  &assets::SceneItem3D::sources)
        .slot("imageName", "features/home", &assets::SceneItem3D::Sources::imageName)
        .slot("createItemCard", "features/items", &assets::SceneItem3D::Sources::createItemCard)
        .declare();
});
}  // namespace
