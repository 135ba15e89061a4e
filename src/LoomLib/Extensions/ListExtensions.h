#pragma once

#include "Engine/Core/Assert.h"
#include "Engine/Core/Random.h"

#include <utility>
#include <vector>

namespace LoomLib::Extensions {

// Queue and stack helpers on lists. Front, Last, Shift, Pop and RandomOne need a non-empty list:
// calling them on an empty one is a bug.
class ListExtensions {
public:
    template <class T> static bool Empty(const std::vector<T>& self) { return self.empty(); }

    template <class T> static T Front(const std::vector<T>& self) {
        INKGUARD_ASSERT(!self.empty(), "Front of an empty list");
        return self.front();
    }
    template <class T> static T Last(const std::vector<T>& self) {
        INKGUARD_ASSERT(!self.empty(), "Last of an empty list");
        return self.back();
    }
    template <class T> static T Shift(std::vector<T>& self) {
        INKGUARD_ASSERT(!self.empty(), "Shift of an empty list");
        T first = std::move(self.front());
        self.erase(self.begin());
        return first;
    }
    template <class T> static T Pop(std::vector<T>& self) {
        INKGUARD_ASSERT(!self.empty(), "Pop of an empty list");
        T last = std::move(self.back());
        self.pop_back();
        return last;
    }
    template <class T, class U> static void Unshift(std::vector<T>& self, U&& item) {
        self.insert(self.begin(), std::forward<U>(item));
    }

    // Swaps each position with one drawn from the whole list (not only the positions after it), so
    // the permutations are not all equally likely; the game only needs a mixed order.
    template <class T> static void Shuffle(std::vector<T>& list) {
        for (std::size_t index = 0; index < list.size(); ++index) {
            auto j = static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(list.size())));
            std::swap(list[index], list[j]);
        }
    }

    template <class T> static T RandomOne(const std::vector<T>& self) {
        INKGUARD_ASSERT(!self.empty(), "RandomOne of an empty list");
        return self[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(self.size())))];
    }
};

} // namespace LoomLib::Extensions
