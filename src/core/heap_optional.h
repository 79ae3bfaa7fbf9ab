// An optional value kept on the heap, so that a class can hold an optional record whose type its
// header only forward-declares (the player state's protocol records). Reads like std::optional;
// every member that touches the value needs the complete type where it is used, and the holder
// defines its destructor where the type is complete.
#pragma once

#include <memory>
#include <utility>

namespace core {

template <typename T>
class HeapOptional {
public:
    HeapOptional() = default;
    HeapOptional(const HeapOptional& other)
        : m_value(other.m_value ? std::make_unique<T>(*other.m_value) : nullptr) {}
    HeapOptional(HeapOptional&&) noexcept = default;
    HeapOptional& operator=(const HeapOptional& other) {
        if (this != &other) m_value = other.m_value ? std::make_unique<T>(*other.m_value) : nullptr;
        return *this;
    }
    HeapOptional& operator=(HeapOptional&&) noexcept = default;
    ~HeapOptional() = default;

    HeapOptional& operator=(const T& value) {
        emplace(value);
        return *this;
    }
    HeapOptional& operator=(T&& value) {
        emplace(std::move(value));
        return *this;
    }

    template <typename... Args>
    T& emplace(Args&&... args) {
        m_value = std::make_unique<T>(std::forward<Args>(args)...);
        return *m_value;
    }
    void reset() { m_value.reset(); }

    bool has_value() const { return m_value != nullptr; }  // NOLINT: std::optional's name
    explicit operator bool() const { return has_value(); }
    T& operator*() { return *m_value; }
    const T& operator*() const { return *m_value; }
    T* operator->() { return m_value.get(); }
    const T* operator->() const { return m_value.get(); }

private:
    std::unique_ptr<T> m_value;
};

}  // namespace core
