// The base of item-like configuration entries: it keeps an item id and reads the item's name
// and colour from the item table on first use. The item loader installs its own lookup (with
// its fall-backs) at start-up; until then the records come straight from the store.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "config/db_configs_fwd.h"

namespace config {

class ItemDataBase {
public:
    using ItemLookup = std::function<std::shared_ptr<const db_configs::item_config>(int32_t)>;

    explicit ItemDataBase(int32_t itemId) : mId(itemId) {}
    virtual ~ItemDataBase() = default;

    int32_t id() const { return mId; }
    // The item's name and colour; empty text and 0 when the item table has no such item.
    const std::string& name() const;
    int32_t color() const;

    // Installs the lookup every entry uses; an empty function goes back to the store.
    static void setItemLookup(ItemLookup lookup);

protected:
    int32_t mId;

private:
    const db_configs::item_config* itemData() const;
    mutable std::shared_ptr<const db_configs::item_config> mItemData;
    mutable bool mLooked = false;
};

}  // namespace config
