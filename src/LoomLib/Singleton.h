#pragma once

#include <utility>

namespace LoomLib {

// A process-wide manager, made on first use with T's parameterless constructor. A T whose
// constructor is not public declares `friend class LoomLib::Singleton<T>;`.
template <class T> class Singleton {
public:
    static T& I() {
        if (!_mInstance) _mInstance = new T();
        return *_mInstance;
    }

    // Drops the instance so that the next I() makes a fresh one. Tests only: the game keeps one
    // instance for the life of the process.
    static void ResetInstanceForTests() { delete std::exchange(_mInstance, nullptr); }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    // Never freed at exit, so no manager's destructor runs after the engine's own statics are gone.
    static inline T* _mInstance = nullptr;
};

} // namespace LoomLib
