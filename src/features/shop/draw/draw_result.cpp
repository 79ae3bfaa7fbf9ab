/*
 * Turns a draw reply into what the result panels show. Both multi-result readers run through one
 * helper over real_drop_list and differ in two flags, while the single result walks drop_list and
 * looks up its granted counterpart by position. The remaining functions are independent helpers:
 * one spells an evolution level as sprite names, the other plays a hero's or pet's sound. Apart
 * from the voice line's random generator, no state is kept between calls.
 */
#include "features/shop/draw/draw_result.h"

#include <random>
#include <string>

#include "app/hero_data/hero_config.h"
#include "assets/audio_manager.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_shop.pb.h"

namespace features::shop {

namespace ms = module_shop;

bool CommonItem::isValidItem(const module_props::PBPropsInfo& prop) {
    // The ids below have this meaning for type 1 alone; an item of another type with id 3, say,
    // stays shown.
    if (prop.props_type() != 1) return true;
    switch (prop.props_id()) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 16: return false;
        default: return true;
    }
}

namespace {

// real_drop_list in order, at most ten: `splitPets` makes a pet one card per unit as a hero,
// `hideInvalid` drops item 21402 from a diamond ten result.
std::vector<CommonItem> shownResults(const ms::PBMsgShopBuyCardRes& res, bool splitPets, bool hideInvalid) {
    std::vector<CommonItem> items;
    for (const auto& prop : res.real_drop_list().props_list()) {
        if (items.size() >= 10) break;
        if (hideInvalid && prop.props_info_id() == kInvalidTenItem && res.card_type() == ms::SHOP_CARD_GOLD_TEN)
            continue;
        if (prop.props_type() == 4 || (splitPets && prop.props_type() == 17)) {
            // The limit is tested here as well, since one entry can overrun it: with 8 cards
            // placed, a hero entry of 5 units adds 2. A count of 0 or below adds none.
            for (int k = 0; k < prop.props_num() && items.size() < 10; ++k)
                items.push_back({prop.props_info_id(), prop.props_type(), 1});
            continue;
        }
        if (!CommonItem::isValidItem(prop)) continue;
        items.push_back({prop.props_info_id(), prop.props_type(), prop.props_num()});
    }
    return items;
}

}  // namespace

std::vector<CommonItem> tenResults(const ms::PBMsgShopBuyCardRes& res) { return shownResults(res, true, true); }

std::vector<CommonItem> listResults(const ms::PBMsgShopBuyCardRes& res) { return shownResults(res, false, false); }

bool singleResult(const ms::PBMsgShopBuyCardRes& res, CommonItem& drawn, CommonItem& granted,
                  bool* grantedFound) {
    if (grantedFound) *grantedFound = false;
    const auto& drops = res.drop_list().props_list();
    for (int i = 0; i < drops.size(); ++i) {
        if (!CommonItem::isValidItem(drops[i])) continue;
        drawn = {drops[i].props_info_id(), drops[i].props_type(), drops[i].props_num()};
        granted = drawn;
        // The index counts the skipped entries too, so it is a place in the raw list. If drop_list
        // holds a hidden currency and then a hero, the hero is matched with real_drop_list entry
        // 1, not 0.
        if (i < res.real_drop_list().props_list_size()) {
            const auto& real = res.real_drop_list().props_list(i);
            granted = {real.props_info_id(), real.props_type(), real.props_num()};
            if (grantedFound) *grantedFound = true;
        }
        return true;
    }
    return false;
}

std::vector<std::string> evolutionSprites(int evolution) {
    std::vector<std::string> sprites;
    if (evolution <= 0) return sprites;
    sprites.push_back("txt_+");
    // Level 12 gives "txt_+", "txt_1", "txt_2".
    for (char digit : std::to_string(evolution)) sprites.push_back(std::string("txt_") + digit);
    return sprites;
}

void speakWrod(const CommonItem& item) {
    if (!item.isHeroCard()) return;
    auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
    auto hero = heroes ? heroes->getHeroConfigData(item.itemId) : nullptr;
    if (!hero || hero->heroSounds.empty()) return;
    static std::mt19937 pick{std::random_device{}()};
    // The distribution includes both ends, hence size - 1; the empty check above keeps that
    // subtraction from wrapping around.
    const int id = hero->heroSounds[std::uniform_int_distribution<size_t>(0, hero->heroSounds.size() - 1)(pick)];
    if (id <= 0) return;
    if (auto* audio = assets::AudioManager::existing()) audio->PlayTalkSound(id);
}

}  // namespace features::shop
