/*
 * Finds an item's type through the ItemConfig loader and turns type values into text. getItemType
 * casts the table's number without checking it, so a value that has no enumerator travels on as it
 * is. The two name functions answer such a value with an empty string, and itemTypeLabel relies on
 * that to fall back to the number.
 */
#include "features/items/item_type.h"

#include <string>

#include "config/proto_manager.h"
#include "features/items/item_config.h"

namespace features::items {

// None stands for two cases here: the ItemConfig loader is not available, or it has no data for
// the id. Callers cannot tell them apart.
ItemType ItemTypeIDs::getItemType(int32_t id) {
    auto items = config::ProtoManager::Instance().getProto<ItemConfig>();
    if (!items) return ItemType::None;
    auto data = items->getItemConfigData(id);
    return data ? static_cast<ItemType>(data->ItemType) : ItemType::None;
}

// The switch has no default, so a compiler that checks enum switches can warn when a new
// enumerator lacks a name.
const char* itemTypeName(ItemType type) {
    switch (type) {
        case ItemType::None: return "None";
        case ItemType::Item: return "Item";
        case ItemType::Equip: return "Equip";
        case ItemType::Soul: return "Soul";
        case ItemType::PlunderFragment: return "PlunderFragment";
        case ItemType::Glyph: return "Glyph";
        case ItemType::Token: return "Token";
        case ItemType::Gem: return "Gem";
        case ItemType::Awake: return "Awake";
        case ItemType::Blueprint: return "Blueprint";
        case ItemType::Stuff: return "Stuff";
        case ItemType::equipFragment: return "equipFragment";
        case ItemType::FixSky: return "FixSky";
        case ItemType::PetSoul: return "PetSoul";
    }
    // Reached by numbers cast from the table that match no enumerator, such as 9. The result is
    // never null, so callers may read its first character.
    return "";
}

const char* otherTypeName(config::OtherConfig::OtherType type) {
    using T = config::OtherConfig::OtherType;
    switch (type) {
        case T::None: return "None";
        case T::Default: return "Default";
        case T::Consume: return "Consume";
        case T::Plunder: return "Plunder";
        case T::ShopRefresh: return "ShopRefresh";
        case T::Recruit: return "Recruit";
        case T::EvolutionPill: return "EvolutionPill";
        case T::SweepPapaer: return "SweepPapaer";
        case T::QingAnSpecil: return "QingAnSpecil";
        case T::FaceTicket: return "FaceTicket";
        case T::FaceTicketFrag: return "FaceTicketFrag";
        case T::TurnCardFlow: return "TurnCardFlow";
        case T::ExpPill: return "ExpPill";
        case T::Box: return "Box";
        case T::Xinji: return "Xinji";
        case T::JingL: return "JingL";
        case T::ForbiddenCity: return "ForbiddenCity";
        case T::KungfuShop: return "KungfuShop";
        case T::ArenaShop: return "ArenaShop";
        case T::GuildShop: return "GuildShop";
        case T::LoudSpeaker: return "LoudSpeaker";
        case T::Qinpu: return "Qinpu";
        case T::Train: return "Train";
        case T::SnowMan: return "SnowMan";
        case T::DefineJoin: return "DefineJoin";
        case T::Formula: return "Formula";
        case T::Dumpling: return "Dumpling";
        case T::RedBag: return "RedBag";
    }
    return "";
}

// Tests the first character rather than the pointer, since a missing name is an empty string. Type
// 101 gives "Blueprint", type 9 gives "9", and type 0 gives "None", not "0".
std::string itemTypeLabel(ItemType type) {
    const char* name = itemTypeName(type);
    return *name ? std::string(name) : std::to_string(static_cast<int>(type));
}

}  // namespace features::items
