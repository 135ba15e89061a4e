#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// A first-in first-out queue of text items in an SQLite file. Push commits and syncs before it
// returns, so an item that was pushed survives a crash. Each item gets a sequence number that
// the file never hands out twice. Main thread only.
class DurableQueue {
public:
    DurableQueue();
    ~DurableQueue();
    DurableQueue(const DurableQueue&) = delete;
    DurableQueue& operator=(const DurableQueue&) = delete;

    // Empty on success, else what went wrong (nothing stays open then).
    std::string Open(const std::string& path);
    void Close();
    bool IsOpen() const;

    // The item's sequence number, or 0 when it could not be stored.
    std::int64_t Push(std::string_view item);
    // Every item in order, with its sequence number.
    std::vector<std::pair<std::int64_t, std::string>> Items();
    // Removes the items up to and including `seq`.
    bool RemoveUpTo(std::int64_t seq);
    std::size_t Count();
    // Later items are numbered above `seq` (for a queue made anew beside older numbered output).
    bool NumberAbove(std::int64_t seq);
    std::string LastError() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace Engine
