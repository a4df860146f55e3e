// The fixed tables on the heap with every byte zero, the state value-initialisation gives them,
// without writing the zeros. calloc's large blocks are fresh pages from the system, which are
// zero already, so the pages of slots that nothing fills are never touched: a short-lived
// process such as kestal-cli, which loads a file into a 310 KB EventDatabase and fills a part
// of it, is spared both the time and the memory of clearing the rest.
//
//   auto database = makeZeroed<EventDatabase>();   // as std::make_unique<EventDatabase>()
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

namespace kestal {

struct FreeDeleter {
    void operator()(void* memory) const { std::free(memory); }
};

template <typename T>
using ZeroedPtr = std::unique_ptr<T, FreeDeleter>;

// T must be an aggregate of plain data whose members all start at zero (the tables' test
// checks that for the tables); its bytes then are such a T without a constructor running.
template <typename T>
ZeroedPtr<T> makeZeroed() {
    static_assert(std::is_aggregate_v<T> && std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "only plain tables can be made from zero bytes");
    static_assert(alignof(T) <= alignof(std::max_align_t));
    void* memory = std::calloc(1, sizeof(T));
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    // The zero bytes implicitly create the T (it is an implicit-lifetime type).
    return ZeroedPtr<T>(std::launder(static_cast<T*>(memory)));
}

}  // namespace kestal
