/*
 * Keeps the chosen amount in range: each button method moves the count, then countCtrl clamps it.
 */
#include "features/items/amount_data.h"

namespace features::items {

void AmountCounter::countCtrl() {
    if (mRealCount < mCurrentCount) mCurrentCount = mRealCount;
    if (mCurrentCount >= mMaxNum) mCurrentCount = mMaxNum;
    // The floor comes last and wins: with a real count of 0 and a cap of 5, the count goes 1, 0,
    // then back to 1.
    if (mCurrentCount < 1) mCurrentCount = 1;
}

void AmountCounter::onCountPlus() {
    if (mCurrentCount < mRealCount && mCurrentCount < mMaxNum) {
        ++mCurrentCount;
        countCtrl();
    }
}

void AmountCounter::onCountPlusTen() {
    if (mCurrentCount < mRealCount && mCurrentCount < mMaxNum) {
        // May overshoot the cap until countCtrl runs: with 50 owned and a cap of 20, the count
        // goes to 50, then 20.
        mCurrentCount = mRealCount;
        countCtrl();
    }
}

void AmountCounter::onCountSub() {
    if (mCurrentCount > 1) {
        --mCurrentCount;
        countCtrl();
    }
}

void AmountCounter::onCountSubTen() {
    if (mCurrentCount > 1) {
        mCurrentCount = 1;
        countCtrl();
    }
}

}  // namespace features::items
