// Scene cards: `SceneItem3D` shows a hero picture or an item card on a 3D card made from the
// template "card/SceneItem"; `SceneHeroItem` is a pickable home-scene item that stands a hero of
// the team there as such a card, gently breathing.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "assets/scenes/scene_input.h"
#include "engine/component.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class GameObject;
class Texture2D;
class Transform;
}  // namespace engine
namespace gui {
class UITexture;
}

namespace assets {

// What a card shows: an item id of an item type, with a count; a hero card may wear a fashion
// (0: the hero's own picture).
struct SceneCardInfo {
    int id = 0;
    int type = 0;
    int count = 0;
    int fashionId = 0;
    bool isHero() const { return type == 4 || type == 17; }
};

class SceneItem3D final : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "card/SceneItem";

    // What the card reads of the modules above it; each gives nothing until installed.
    struct Sources {
        // The picture of a hero item; empty when it has none.
        std::function<std::string(const SceneCardInfo&)> imageName;
        // Makes the card of any other item from the card template under the parent, or none.
        std::function<engine::GameObject*(const SceneCardInfo&, engine::GameObject& cardTemplate,
                                          engine::Transform& parent)>
            createItemCard;
    };
    static Sources& sources();

    engine::Ref<engine::GameObject> _heroRoot, _itemRoot;
    engine::Ref<gui::UITexture> _texHero;
    engine::Ref<engine::GameObject> _itemPerfab;

    // A new card under the parent at its origin, unrotated, unit scale; none when the template
    // does not load or carries no card.
    static SceneItem3D* createItem(engine::Transform& parent);

    void setCardInfo(int id, int type, int count);
    void setCardInfo(const SceneCardInfo& item);
    void SetScale(engine::Vec3 scale);
    const SceneCardInfo& ItemUtil() const { return mItem; }
    gui::UITexture* cardTexture() const { return _texHero.get(); }
    engine::GameObject* heroRoot() const { return _heroRoot.get(); }
    engine::GameObject* itemRoot() const { return _itemRoot.get(); }
    engine::GameObject* itemCard() const { return _itemCard.get(); }
    // The picture asked for last, and whether its texture is shown.
    const std::string& image() const { return mImage; }
    bool pictureShown() const { return mTexture != nullptr; }
    // When set, hiding the card gives its picture back to the loader.
    void clearOnDisable(bool clear) { mClearOnDisable = clear; }
    // Gives the picture back to the loader; a load under way is dropped when it arrives.
    void releasePicture();

    void onDisable() override;
    void onDestroy() override;
    static void describe(engine::Fields& f);

private:
    void loadPicture(const std::string& name);
    void onLoaded(const std::shared_ptr<engine::Texture2D>& tex, const std::string& name);
    void giveBack();
    // The software picture draws no widget outside a UI panel: the shown picture is also the
    // flat stand-in of a child of the picture widget, covering the widget's rectangle, so that
    // the card shows in the scene's picture. Given back with the picture.
    void showFlatPicture();

    SceneCardInfo mItem;
    engine::Ref<engine::GameObject> _itemCard;
    std::string mImage;
    std::shared_ptr<engine::Texture2D> mTexture;
    engine::Ref<engine::GameObject> m_flatPicture;
    bool mClearOnDisable = false;
};

class SceneHeroItem final : public ScenePickUpItem {
public:
    static constexpr const char* kLayer = "TransparentFX";
    static constexpr float kBreath = 1.03f;
    static constexpr double kBreathTime = 2;

    engine::Vec3 _scale{0.02f, 0.02f, 1};

    // The hero shown; 0 when none.
    int heroId() const { return mHeroId; }
    void heroId(int id) { showHero(id, 0); }
    // The fashion the hero wears on the card; 0 for her own picture.
    int fashionId() const { return mFashionId; }
    // Shows the hero in the fashion; asked again with the same pair it draws again.
    void showHero(int id, int fashionId);
    void HeroTextureStatus(bool show);
    SceneItem3D* item3D() const { return _item3D.get(); }

    void awake() override;
    static void describe(engine::Fields& f);

private:
    engine::Ref<SceneItem3D> _item3D;
    int mHeroId = 0;
    int mFashionId = 0;
};

void registerSceneItemComponents();

}  // namespace assets
