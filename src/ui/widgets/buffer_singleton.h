// A process-wide scratch buffer per concrete type: one array of a fixed capacity, allocated on
// first use and reused by every caller, with a used-element count, bounds-tested indexing,
// appending and a fast clear. Not thread-safe; every use starts by emptying the count.
#pragma once

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

namespace ui {

// U derives from BufferSingleton<T, U> and gives the capacity.
template <typename T, typename U>
class BufferSingleton {
public:
    virtual ~BufferSingleton() = default;

    static U& Instance() {
        std::unique_ptr<U>& slot = instanceSlot();
        if (!slot) {
            slot = std::make_unique<U>();
            slot->allocate();
        }
        return *slot;
    }

    int Count() const { return mCount; }
    // Throws std::out_of_range "invalid buffer count : <n>" outside 0..capacity, count kept.
    void setCount(int value) {
        if (value < 0 || value > mLength) {
            throw std::out_of_range("invalid buffer count : " + std::to_string(value));
        }
        mCount = value;
    }

    // Element i of the used part; indices at or past Count throw although below the capacity.
    T& operator[](int i) {
        checkIndex(i);
        return mBuffer[static_cast<size_t>(i)];
    }
    const T& operator[](int i) const {
        checkIndex(i);
        return mBuffer[static_cast<size_t>(i)];
    }

    // A full buffer throws and stays as it was.
    void Add(const T& item) {
        setCount(mCount + 1);
        mBuffer[static_cast<size_t>(mCount - 1)] = item;
    }

    // Empties the count; with clearData every element becomes T{} by doubling block copies.
    void Clear(bool clearData) {
        mCount = 0;
        if (!clearData || mLength == 0) return;
        mBuffer[0] = T{};
        for (int d = 1; d < mLength; d *= 2) {
            // The last block stops at the end, so a capacity that is not a power of two is
            // cleared without writing past the array.
            const int n = std::min(d, mLength - d);
            std::copy_n(mBuffer.get(), n, mBuffer.get() + d);
        }
    }

    // The whole backing array (capacity elements), for bulk fills and reads.
    T* buffer() { return mBuffer.get(); }
    virtual int capacity() const = 0;

protected:
    BufferSingleton() = default;

private:
    static std::unique_ptr<U>& instanceSlot() {
        static std::unique_ptr<U> instance;
        return instance;
    }
    void allocate() {
        mLength = capacity();
        mBuffer = std::make_unique<T[]>(static_cast<size_t>(mLength));
    }
    void checkIndex(int i) const {
        if (i < 0 || i >= mCount) {
            throw std::out_of_range("buffer index " + std::to_string(i) + " out of range");
        }
    }

    std::unique_ptr<T[]> mBuffer;
    int mLength = 0;
    int mCount = 0;
};

}  // namespace ui
