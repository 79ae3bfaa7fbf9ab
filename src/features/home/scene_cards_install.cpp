/*
 * Hooks the home scene's 3D assets to feature code and reports their state as text.
 * installSceneCards fills two source slots, so a scene card gets its picture name and the rotating
 * menu gets its gesture handlers through functions defined here. showSceneHero changes the hero on
 * a card that already exists. The two describe functions read the live objects and change nothing.
 */
#include "features/home/scene_cards_install.h"

#include "assets/mesh/sprite_3d.h"
#include "assets/scenes/menu_3d.h"
#include "assets/scenes/scene_item_3d.h"
#include "engine/game_object.h"
#include "engine/transform.h"

#include <fmt/format.h>
#include "features/heroes/hero_card_tables.h"
#include "features/home/main_menu_panel.h"
#include "ui/widgets/ui_gesture.h"

namespace features::home {

namespace {

// The hero's picture, or the picture of the fashion she wears when it has one.
std::string heroPicture(const assets::SceneCardInfo& item) {
    // The lookups fall through in order: a worn fashion's picture wins, and a fashion without a
    // resource, picture record or image name falls back to the hero's own resId. An unknown hero
    // or a missing picture record gives an empty string.
    const auto hero = features::heroes::herotables::hero(item.id);
    if (!hero) return {};
    if (item.fashionId != 0) {
        if (const auto res = features::heroes::herotables::fashionResId(item.fashionId)) {
            const auto dressed = features::heroes::herotables::picture(*res);
            if (dressed && !dressed->imageName.empty()) return dressed->imageName;
        }
    }
    const auto picture = features::heroes::herotables::picture(hero->resId);
    return picture ? picture->imageName : std::string();
}

const char* menuItemName(assets::Menu3DItem::eType type) {
    using T = assets::Menu3DItem::eType;
    switch (type) {
        case T::ArmyGroup: return "ArmyGroup";
        case T::Hotel: return "Hotel";
        case T::Bag: return "Bag";
        case T::Equip: return "Equip";
        case T::Mail: return "Mail";
        case T::Altar: return "Altar";
        case T::Auction: return "Auction";
    }
    // Reached by a type outside the cases above, so the report still gets a printable name.
    return "?";
}

void bindMenuGestures(engine::GameObject& target, assets::Menu3D& menu, bool isItem) {
    ui::UIGesture* gesture = ui::UIGesture::Get(target);
    if (!gesture) return;
    // The handlers outlive this call, so they capture a Ref by value and test it on each gesture
    // instead of keeping the menu reference.
    engine::Ref<assets::Menu3D> self(&menu);
    gesture->onPress_ = [self](engine::GameObject&, bool pressed) {
        if (self) self->OnPress(pressed);
    };
    // The menu turns about one axis, so drag and slide pass on just the horizontal part.
    gesture->onDrag_ = [self](engine::GameObject&, engine::Vec2 delta) {
        if (self) self->OnDrag(delta.x);
    };
    gesture->onSlide = [self](engine::GameObject&, ui::UIGesture::Directions, engine::Vec2 speed) {
        if (self) self->OnSlide(speed.x);
    };
    // Clicks are bound for menu items alone; other targets still press, drag and slide the menu.
    if (isItem) {
        gesture->onClick_ = [self](engine::GameObject& go, bool isClick) {
            if (self) self->OnItemClick(go, isClick);
        };
    }
}

}  // namespace

void installSceneCards() {
    assets::SceneItem3D::sources().imageName = heroPicture;
    assets::Menu3D::sources().bindGestures = bindMenuGestures;
}

bool showSceneHero(assets::ScenePickUpItem& item, const HomeSceneHero& hero) {
    auto* card = dynamic_cast<assets::SceneHeroItem*>(&item);
    if (!card) return false;
    // showHero runs when either id differs, since a new fashion on the same hero also changes the
    // card. With both equal the call is skipped, yet the result is still true.
    if (card->heroId() != hero.heroId || card->fashionId() != hero.fashionId)
        card->showHero(hero.heroId, hero.fashionId);
    return true;
}

std::string describeSceneHeroes(const std::vector<engine::Ref<assets::ScenePickUpItem>>& items) {
    std::string out;
    for (const auto& ref : items) {
        auto* card = dynamic_cast<assets::SceneHeroItem*>(ref.get());
        if (!card || card->heroId() == 0) continue;
        const engine::Vec3 at = card->transform().position();
        const assets::SceneItem3D* item = card->item3D();
        // The first entry opens the bracket and later ones add a comma, so two heroes read " (a: 1
        // at 0,0,0, b: 2 at 1,0,0)". The picture part is left out while the card has no item or no
        // image name.
        out += fmt::format("{}{}: {} at {:g},{:g},{:g}{}", out.empty() ? " (" : ", ",
                           card->gameObject()->name(), card->heroId(), at.x, at.y, at.z,
                           item && !item->image().empty()
                               ? " picture " + item->image() +
                                     (item->pictureShown() ? " shown" : " not loaded")
                               : "");
    }
    return out.empty() ? out : out + ")";
}

std::string describeMenu3D() {
    assets::Menu3D* menu = assets::Menu3D::Instance();
    if (!menu || !menu->gameObject()->activeInHierarchy()) return "home: no 3D menu\n";
    // Reads a tag's own switch, not its parents'; a missing tag counts as "off".
    auto on = [](const assets::Sprite3D* tag) { return tag && tag->gameObject()->activeSelf() ? "on" : "off"; };
    std::string out = fmt::format("home: 3D menu turned {:g} of {:g}..{:g}, buildings", menu->shownRotation(),
                                  menu->minRotation, menu->maxRotation);
    for (const auto& item : menu->menu3dItems) {
        if (!item) continue;
        out += fmt::format(" {} {:.2f}", menuItemName(item->type()), item->visibility());
    }
    out += fmt::format(", mail tag {}, mall tag {}\n", on(menu->mailTag.get()), on(menu->mallTag.get()));
    return out;
}

}  // namespace features::home
