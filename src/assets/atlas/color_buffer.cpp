/*
 * Reads texture pixels into one shared colour buffer and makes cleared textures. The pixel readers
 * reset the shared instance through Get, set its count, then copy row by row. The returned
 * reference is that same instance, so a caller must finish with the pixels before the next read
 * overwrites them.
 */
#include "assets/atlas/color_buffer.h"

#include "engine/log.h"
#include "engine/render/texture.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace assets {

template <typename Derived, typename T>
bool BufferSingleton<Derived, T>::setCount(int count) {
    // The buffer does not grow: a count above capacity is refused and the old count stays.
    if (count < 0 || count > capacity()) {
        engine::Log::errorf("invalid buffer count : {}", count);
        return false;
    }
    m_count = count;
    return true;
}

template <typename Derived, typename T>
T& BufferSingleton<Derived, T>::Item(int index) {
    // Checked against the count, not the storage size, so leftovers beyond the count cannot be
    // reached.
    if (index < 0 || index >= m_count)
        throw std::out_of_range("buffer index " + std::to_string(index) + " outside count " +
                                std::to_string(m_count));
    return m_items[static_cast<std::size_t>(index)];
}

template <typename Derived, typename T>
const T& BufferSingleton<Derived, T>::Item(int index) const {
    return const_cast<BufferSingleton*>(this)->Item(index);
}

// Without clearData the old values stay in storage, but Item refuses them because the count is 0.
template <typename Derived, typename T>
void BufferSingleton<Derived, T>::Clear(bool clearData) {
    m_count = 0;
    if (clearData) fillAll(T{});
}

template <typename Derived, typename T>
void BufferSingleton<Derived, T>::fillAll(const T& value) {
    const std::size_t n = m_items.size();
    if (n == 0) return;
    m_items[0] = value;
    // Doubles the filled part on each pass. For n = 10 it copies 1, 2, 4 and then min(8, 2) = 2
    // items, so source and target never overlap.
    for (std::size_t d = 1; d < n; d *= 2)
        std::copy_n(m_items.begin(), std::min(d, n - d), m_items.begin() + static_cast<long>(d));
}

// The template bodies live in this source file, so another buffer type needs its own instantiation
// here to link.
template class BufferSingleton<ColorBuffer, engine::Color>;

bool readableForProcessing(const engine::Texture2D& texture) {
    if (texture.isReadable()) return true;
    engine::Log::errorf("texture '{}' is not readable; its pixels cannot be processed",
                        texture.name());
    return false;
}

ColorBuffer& ColorBuffer::Get() {
    ColorBuffer& b = Instance();
    b.m_count = 0;
    return b;
}

ColorBuffer& ColorBuffer::GetTexture2DPixels(const engine::Texture2D& texture) {
    return GetTexture2DPixels(texture, 0, 0, texture.width(), texture.height());
}

ColorBuffer& ColorBuffer::GetTexture2DPixels(const engine::Texture2D& texture, int x, int y,
                                             int w, int h) {
    ColorBuffer& b = Get();
    if (w < 0 || h < 0 || !b.setCount(w * h) || !readableForProcessing(texture)) return b;
    // Stored row by row: with w = 4, column 1 of row 2 lands at index 9.
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j) b.m_items[std::size_t(i * w + j)] = texture.getPixel(x + j, y + i);
    return b;
}

ColorBuffer& ColorBuffer::GetTexture2DPixelsBilinear(const engine::Texture2D& texture,
                                                     engine::Rect uvRect, int pixelWidth,
                                                     int pixelHeight) {
    ColorBuffer& b = Get();
    if (pixelWidth < 0 || pixelHeight < 0 || !b.setCount(pixelWidth * pixelHeight) ||
        !readableForProcessing(texture))
        return b;
    // Samples start at the low edge of the rectangle: a width of 1 over 4 pixels reads offsets 0,
    // 0.25, 0.5 and 0.75, never the far edge.
    for (int i = 0; i < pixelHeight; ++i)
        for (int j = 0; j < pixelWidth; ++j)
            b.m_items[std::size_t(i * pixelWidth + j)] = texture.getPixelBilinear(
                uvRect.xMin() + uvRect.width / float(pixelWidth) * float(j),
                uvRect.yMin() + uvRect.height / float(pixelHeight) * float(i));
    return b;
}

std::shared_ptr<engine::Texture2D> ColorBuffer::CreateClearedTexture2D(int size) {
    auto out = std::make_shared<engine::Texture2D>(std::max(size, 1), std::max(size, 1),
                                                   engine::TextureFormat::RGBA32, false);
    if (size < 2) return out;  // too small for the packed form; new textures start clear
    // Packed from four references to one transparent pixel, so no size x size colour array is
    // built here.
    auto pixel = std::make_shared<engine::Texture2D>(1, 1, engine::TextureFormat::RGBA32, false);
    pixel->setPixel(0, 0, engine::Color::clear());
    const std::shared_ptr<engine::Texture2D> four[] = {pixel, pixel, pixel, pixel};
    out->packTextures(four, size - 2, size);
    // Destroyed only after packing, which still reads it.
    pixel->destroy();
    return out;
}

// Fills the whole storage and leaves the count unchanged.
void ColorBuffer::setAll(engine::Color color) { Instance().fillAll(color); }

}  // namespace assets
