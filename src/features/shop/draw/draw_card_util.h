// The card draw's small shared rules: the short number format of the costs, the ticket counts,
// the hero package test every draw passes first, and the cost pre-check offered beside it.
#pragma once

#include <string>

namespace features::shop {

class DrawCardUtil {
public:
    // Digits up to 10000; above, the whole ten-thousands followed by the text of "Gift_Wan".
    static std::string getShowNumber(int number);
    static int getNormalCardTicketNum();
    static int getDiamondCardTicketNum();
    // The top-up page; the smithy (to melt heroes when the package is full).
    static void onPay(int = 0);
    static void onOpenCardPanel(int = 0);
    // Whether `count` heroes fit the hero package: count + held − 1 ≤ limit (a package exactly
    // at its limit still takes a single draw). Pure, for the panels and the tests.
    static bool heroPackageFits(int count, int held, int limit);
    // The hero package test against the player state; a failure shows the "DrawCard_Beyound"
    // alert whose OK leads to the smithy.
    static bool checkHeroPackage(int count);
    // The client-side pre-check of a draw's cost (eCardShopType values), then the package test.
    static bool checkDrawCardTest(int cardShopType, int count);
};

}  // namespace features::shop
