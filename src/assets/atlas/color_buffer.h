// One shared buffer of elements per derived type, allocated once at its capacity and never
// grown, so that reading and scaling pictures allocate nothing; and `ColorBuffer`, the shared
// 512 x 512 colour buffer that pixel regions are read into, row by row from the bottom up.
#pragma once

#include "assets/layer_services.h"
#include "core/singleton.h"
#include "engine/math.h"

#include <memory>
#include <vector>

namespace engine {
class Texture2D;
}

namespace assets {

template <typename Derived, typename T>
class BufferSingleton : public core::Singleton<Derived> {
public:
    virtual ~BufferSingleton() = default;
    virtual int capacity() const = 0;

    int Count() const { return m_count; }
    // Fails with the line "invalid buffer count : <n>" for a count outside 0..capacity,
    // leaving the count as it was.
    bool setCount(int count);
    // One element below the count; throws std::out_of_range otherwise.
    T& Item(int index);
    const T& Item(int index) const;
    // Count 0; with clearData every element of the array is zeroed too.
    void Clear(bool clearData);
    T* data() { return m_items.data(); }

protected:
    void allocate() { m_items.assign(static_cast<std::size_t>(capacity()), T{}); }
    // Fills the whole array with one value by doubling block copies.
    void fillAll(const T& value);

    std::vector<T> m_items;
    int m_count = 0;
};

class ColorBuffer : public BufferSingleton<ColorBuffer, engine::Color> {
public:
    static constexpr int kSide = 512;
    int capacity() const override { return kSide * kSide; }

    // The buffer with count 0; its contents stay as they are.
    static ColorBuffer& Get();
    // Pixels of a region: element i * w + j is pixel (x + j, y + i). Count 0 and nothing read
    // for a region larger than the buffer or a texture that is not readable.
    static ColorBuffer& GetTexture2DPixels(const engine::Texture2D& texture);
    static ColorBuffer& GetTexture2DPixels(const engine::Texture2D& texture, int x, int y, int w,
                                           int h);
    // Bilinear samples at the lower-left corner of each target pixel's footprint in uvRect.
    static ColorBuffer& GetTexture2DPixelsBilinear(const engine::Texture2D& texture,
                                                   engine::Rect uvRect, int pixelWidth,
                                                   int pixelHeight);
    // A new size x size texture of four 8-bit channels, every pixel (0, 0, 0, 0).
    static std::shared_ptr<engine::Texture2D> CreateClearedTexture2D(int size);
    // Every element of the array, whatever the count.
    static void setAll(engine::Color color);

private:
    friend class core::Singleton<ColorBuffer>;
    ColorBuffer() { allocate(); }
};

// Whether a texture's pixels can be read here; logs why not.
bool readableForProcessing(const engine::Texture2D& texture);

}  // namespace assets
