#pragma once

#include "Engine/Core/Debug.h"
#include "Engine/Core/EnumTraits.h"
#include "Engine/Core/Random.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace LoomLib::Helper {

// Helpers over the declared values of an enumeration (its Engine::EnumTraits).
template <class T> class EnumHelper {
    static_assert(Engine::HasEnumTraits<T>::value, "EnumHelper needs an Engine::EnumTraits specialisation");

public:
    // The value with number i, declared or not.
    static T Cast(int i) { return static_cast<T>(i); }
    static bool Exist(int i) { return Engine::EnumIsDeclared<T>(i); }
    static int GetLength() { return static_cast<int>(Engine::EnumEntries<T>().size()); }

    // Cast(startIndex), Cast(startIndex + 1), ... up to the first number that is not declared.
    static std::vector<T> GetList(int startIndex = 0) {
        std::vector<T> out;
        for (std::int64_t i = startIndex; i <= INT32_MAX && Exist(static_cast<int>(i)); ++i)
            out.push_back(Cast(static_cast<int>(i)));
        return out;
    }

    static T Random() { return Random(0); }
    // A random declared value, leaving out the `start` lowest ones (none when start <= 0). When
    // that leaves nothing, logs and returns the lowest declared value.
    static T Random(int start) {
        std::vector<T> values;
        for (const auto& e : Engine::EnumEntries<T>())
            values.push_back(static_cast<T>(e.value));
        std::stable_sort(values.begin(), values.end(), [](T a, T b) {
            return static_cast<std::int32_t>(a) < static_cast<std::int32_t>(b);
        });
        const std::size_t drop = start > 0 ? static_cast<std::size_t>(start) : 0;
        if (drop >= values.size()) {
            Engine::Debug::LogError("EnumHelper.Random: nothing is left after leaving out " +
                                    std::to_string(start) + " of " + std::to_string(values.size()) +
                                    " values");
            return values.empty() ? Cast(0) : values.front();
        }
        values.erase(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(drop));
        std::shuffle(values.begin(), values.end(), MRandom());
        return values[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(values.size())))];
    }

private:
    static std::mt19937& MRandom() {
        static std::mt19937 mRandom(
            static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
        return mRandom;
    }
};

} // namespace LoomLib::Helper
