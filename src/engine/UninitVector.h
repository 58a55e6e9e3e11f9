#pragma once

#include <memory>
#include <vector>

// An allocator whose new elements are left uninitialised (for numbers: no zeroing). Large
// scratch arrays that are always written before they are read grow without a pass of
// their own.
template <class T> struct UninitAllocator : std::allocator<T> {
    template <class U> struct rebind { using other = UninitAllocator<U>; };
    UninitAllocator() = default;
    template <class U> UninitAllocator(const UninitAllocator<U>&) noexcept {}
    template <class U, class... Args> void construct(U* at, Args&&... args) {
        if constexpr (sizeof...(Args) == 0) {
            ::new (static_cast<void*>(at)) U; // default-initialised: left as it is
        } else {
            ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
        }
    }
};

// A vector whose resize leaves new elements uninitialised.
template <class T> using UninitVector = std::vector<T, UninitAllocator<T>>;
