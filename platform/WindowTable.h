#pragma once

#include "platform/Events.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace platform {

// A backend's windows by id. WindowId n is the n-th window added and is never given again,
// so an id kept past its window's removal finds nothing.
template <class Slot> class WindowTable {
public:
    WindowId Add(Slot slot) {
        entries_.push_back({std::move(slot), true});
        return static_cast<WindowId>(entries_.size());
    }
    // Puts `slot` at `id`, for a table that follows another's ids.
    void Put(WindowId id, Slot slot) {
        if (id < 1) {
            return;
        }
        if (static_cast<std::size_t>(id) > entries_.size()) {
            entries_.resize(static_cast<std::size_t>(id));
        }
        entries_[static_cast<std::size_t>(id) - 1] = {std::move(slot), true};
    }
    void Remove(WindowId id) {
        if (Find(id) != nullptr) {
            entries_[static_cast<std::size_t>(id) - 1] = {};
        }
    }
    Slot* Find(WindowId id) {
        return const_cast<Slot*>(static_cast<const WindowTable*>(this)->Find(id));
    }
    const Slot* Find(WindowId id) const {
        if (id < 1 || static_cast<std::size_t>(id) > entries_.size() ||
            !entries_[static_cast<std::size_t>(id) - 1].Live) {
            return nullptr;
        }
        return &entries_[static_cast<std::size_t>(id) - 1].Value;
    }
    // The first window for which `match(slot)` holds, or kNoWindow.
    template <class Match> WindowId IdWhere(Match match) const {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].Live && match(entries_[i].Value)) {
                return static_cast<WindowId>(i + 1);
            }
        }
        return kNoWindow;
    }
    // Calls `visit(slot)` for every window, oldest first.
    template <class Visit> void ForEach(Visit visit) {
        for (Entry& entry : entries_) {
            if (entry.Live) {
                visit(entry.Value);
            }
        }
    }
    template <class Visit> void ForEach(Visit visit) const {
        for (const Entry& entry : entries_) {
            if (entry.Live) {
                visit(entry.Value);
            }
        }
    }

private:
    struct Entry {
        Slot Value{};
        bool Live = false;
    };
    std::vector<Entry> entries_;
};

} // namespace platform
