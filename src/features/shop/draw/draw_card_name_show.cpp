/*
 * Fills the name line of one drawn item: it finds the hero behind the item in the config tables,
 * then sets the orientation, evolution row, name and count from it. A line may be used again for
 * another item, so parts that do not apply are hidden or emptied. The sprite row is laid out by a
 * free function that works on any row with a first child to copy.
 */
#include "features/shop/draw/draw_card_name_show.h"

#include "app/hero_data/hero_config.h"
#include "app/hero_data/soul_config.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "features/heroes/hero_card_tables.h"
#include "features/heroes/hero_orientation.h"
#include "gui/label.h"
#include "gui/sprite.h"

namespace features::shop {

void showSpriteRow(engine::GameObject* row, const std::vector<std::string>& sprites) {
    if (!row) return;
    engine::Transform& t = row->transform();
    if (t.childCount() == 0) {
        row->setActive(false);
        return;
    }
    // The first child is the pattern for the missing ones. The row grows but does not shrink: with
    // 5 children and 2 sprites the last 3 are switched off and kept for a later call.
    engine::GameObject* first = t.child(0)->gameObject();
    while (t.childCount() < static_cast<int>(sprites.size())) engine::instantiate(*first, row);
    for (int i = 0; i < t.childCount(); ++i) {
        engine::GameObject* digit = t.child(i)->gameObject();
        const bool used = i < static_cast<int>(sprites.size());
        digit->setActive(used);
        if (!used) continue;
        digit->transform().setLocalPosition({24.0f * i, 0, 0});
        if (auto* sprite = digit->getComponent<gui::UISprite>()) sprite->setSpriteName(sprites[i]);
    }
    row->setActive(!sprites.empty());
}

void DrawCardNameShow::show(const CommonItem& item) {
    // The hero behind the item: itself, or a soul's hero.
    int heroId = 0;
    // Type 5 is a soul, whose hero comes from the soul table; types 4 and 17 carry the hero's id
    // themselves. Other types, or a soul without a record, leave heroId at 0 and so hero null.
    const bool soul = item.itemType == 5;
    if (item.itemType == 4 || item.itemType == 17) {
        heroId = item.itemId;
    } else if (soul) {
        auto souls = config::ProtoManager::Instance().getProto<app::hero_data::SoulConfig>();
        auto record = souls ? souls->getSoulConfigDataBySoulId(item.itemId) : nullptr;
        heroId = record ? record->HeroId : 0;
    }
    auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
    auto hero = heroId != 0 && heroes ? heroes->getHeroConfigData(heroId) : nullptr;
    if (_duty) {
        // Hidden first, so an item without a hero does not keep the mark of the one shown before.
        _duty->gameObject()->setActive(false);
        if (hero && (item.isHeroCard() || soul)) {
            _duty->SetData(features::heroes::herotables::hero(heroId));
            _duty->gameObject()->setActive(true);
        }
    }
    // Evolution and aptitude are the drawn hero's own.
    const int evolution = item.isHeroCard() && hero ? hero->evolution : 0;
    showSpriteRow(_evolution.get(), evolutionSprites(evolution));
    if (_name) {
        _name->setColor(core::ConstDefine::GetColor(commonItemColorIndex(item)));
        const std::string name = commonItemName(item);
        // A hero card without a config record still gets its text, with aptitude 0.
        _name->setText(item.isHeroCard() ? core::LanguageUtil::Get(
                                               "DrawCard_HeroName", {name, std::to_string(hero ? hero->aptitude : 0)})
                                         : name);
    }
    // Anything but a soul empties the label, which clears an earlier count.
    if (_number) _number->setText(soul ? "×" + std::to_string(item.itemNum) : std::string());
}

void DrawCardNameShow::describe(engine::Fields& f) {
    f.ref("_duty", &DrawCardNameShow::_duty)
        .ref("_name", &DrawCardNameShow::_name)
        .ref("_number", &DrawCardNameShow::_number)
        .ref("_evolution", &DrawCardNameShow::_evolution);
}

void registerDrawCardNameShow() { engine::ComponentTypes::add<DrawCardNameShow>("DrawCardNameShow"); }

}  // namespace features::shop
