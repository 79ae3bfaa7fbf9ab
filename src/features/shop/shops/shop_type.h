// The goods shop's tabs, which also tell the buy popup which shop a good belongs to. Its order
// is the client's own and differs from the server's shop enumeration.
#pragma once

namespace features::shop {

enum class ShopType : int {
    None = 0,
    Normal = 1,
    Mystical = 2,
    Arena = 3,
    Guild = 4,
    Jewel = 5,
    Kungfu = 6,
    NormalDrawCard = 7,
    HardDrawCard = 8,
    Gem = 9,
    Pet = 10,
};

// The enumerator's name ("Normal", "Mystical", ...), for text keys built from it.
const char* shopTypeName(ShopType type);

}  // namespace features::shop
