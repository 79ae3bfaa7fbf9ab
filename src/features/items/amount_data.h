// The amount picker's record (bundle key "UseData" of "panels/SelectAmountPopup"): the item to
// use, the item its use needs, the cap and what to do with the chosen amount. The allowed
// amounts run from 1 to the smaller of realNum and maxMax.
#pragma once

#include <functional>
#include <string>

namespace features::items {

struct AmountData {
    int realNum = 0;
    int propNum = 0;
    int propId = 0;
    int propType = 0;
    std::string btnTitle;
    std::string tip;
    std::function<void(int amount)> selected;
    // The item needed to use the first (a key); relatedNum 0 shows none.
    int relatedId = 0;
    int relatedType = 0;
    int relatedNum = 0;
    int maxMax = 0;
};

// The picker's amount rules, apart from its widgets.
class AmountCounter {
public:
    AmountCounter(int realCount, int maxNum) : mRealCount(realCount), mMaxNum(maxNum) {
        countCtrl();
    }
    int count() const { return mCurrentCount; }
    // Down to realNum, then down to the cap, then up to 1.
    void countCtrl();
    void onCountPlus();
    // To the largest allowed amount.
    void onCountPlusTen();
    void onCountSub();
    // Back to 1.
    void onCountSubTen();

private:
    int mCurrentCount = 1;
    int mRealCount;
    int mMaxNum;
};

}  // namespace features::items
