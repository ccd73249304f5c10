#include "render/PictureCatalogue.h"

#include <algorithm>

namespace render {

namespace {

// Picture() indexes the table by id, so the table must list the ids in order.
constexpr bool TableFollowsIds() {
    for (std::size_t i = 0; i < kPictureCatalogue.size(); ++i) {
        if (static_cast<std::size_t>(kPictureCatalogue[i].Id) != i) {
            return false;
        }
    }
    return true;
}

// Each window loads exactly the pictures it owns, each once.
constexpr bool LoadOrdersMatchOwners() {
    for (const PictureInfo& info : kPictureCatalogue) {
        const std::span<const PictureId> order = LoadOrder(info.LoadedBy);
        if (std::count(order.begin(), order.end(), info.Id) != 1) {
            return false;
        }
    }
    return kMainWindowLoadOrder.size() + kAboutWindowLoadOrder.size() +
               kHighScoreWindowLoadOrder.size() + kNameEntryWindowLoadOrder.size() ==
           kPictureCount;
}

static_assert(TableFollowsIds());
static_assert(LoadOrdersMatchOwners());

} // namespace

} // namespace render
