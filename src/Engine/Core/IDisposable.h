#pragma once

namespace Engine {

// Something that releases what it holds when disposed. Disposing twice is harmless.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

} // namespace Engine
