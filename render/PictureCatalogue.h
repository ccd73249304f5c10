/*
 * Compile-time tables that tie each picture id to its resource name, size, colour depth and
 * loading window, and that list the load orders and the button pairs. Picture uses the id's
 * numeric value as an index, so the enum and the catalogue must keep the same order.
 * PictureCatalogue.cpp checks this with static_assert, together with the match between owners and
 * load orders. A new picture therefore needs its enum entry, catalogue row, count and load order
 * changed together.
 */
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace render {

// The twenty named picture resources, in catalogue order.
enum class PictureId {
    // Values run from 0 here to 19 for ENOK2 without gaps, as the table index requires.
    BSNAKE,
    HEAD,
    BODY,
    HUNDRED,
    RPRIZE,
    GAMEOVER,
    NEW1,
    NEW2,
    SCORE1,
    SCORE2,
    ABOUT1,
    ABOUT2,
    EXIT1,
    EXIT2,
    OK1,
    OK2,
    SCOK1,
    SCOK2,
    ENOK1,
    ENOK2,
};

// The window whose constructor loads a picture and keeps it for the window's life.
enum class PictureOwner { MainWindow, AboutWindow, HighScoreWindow, NameEntryWindow };

struct PictureInfo {
    PictureId Id;
    std::string_view ResourceName;
    // Size in pixels; HEAD and BODY are 10 by 10, exactly one board cell.
    int Width;
    int Height;
    int BitsPerPixel;
    PictureOwner LoadedBy;
};

// Must equal the sum of the load orders, 14 + 2 + 2 + 2. If it exceeds the rows listed, the extra
// rows are zero-filled, carry the id BSNAKE and fail TableFollowsIds.
inline constexpr std::size_t kPictureCount = 20;

// Indexed by PictureId.
inline constexpr std::array<PictureInfo, kPictureCount> kPictureCatalogue = {{
    {PictureId::BSNAKE, "BSNAKE", 500, 400, 8, PictureOwner::MainWindow},
    {PictureId::HEAD, "HEAD", 10, 10, 8, PictureOwner::MainWindow},
    {PictureId::BODY, "BODY", 10, 10, 8, PictureOwner::MainWindow},
    {PictureId::HUNDRED, "HUNDRED", 10, 10, 8, PictureOwner::MainWindow},
    {PictureId::RPRIZE, "RPRIZE", 10, 10, 24, PictureOwner::MainWindow},
    {PictureId::GAMEOVER, "GAMEOVER", 455, 120, 8, PictureOwner::MainWindow},
    {PictureId::NEW1, "NEW1", 70, 40, 8, PictureOwner::MainWindow},
    {PictureId::NEW2, "NEW2", 70, 40, 8, PictureOwner::MainWindow},
    {PictureId::SCORE1, "SCORE1", 70, 39, 8, PictureOwner::MainWindow},
    {PictureId::SCORE2, "SCORE2", 70, 39, 8, PictureOwner::MainWindow},
    {PictureId::ABOUT1, "ABOUT1", 70, 39, 8, PictureOwner::MainWindow},
    {PictureId::ABOUT2, "ABOUT2", 70, 39, 8, PictureOwner::MainWindow},
    {PictureId::EXIT1, "EXIT1", 70, 40, 8, PictureOwner::MainWindow},
    {PictureId::EXIT2, "EXIT2", 70, 40, 8, PictureOwner::MainWindow},
    {PictureId::OK1, "OK1", 75, 39, 8, PictureOwner::AboutWindow},
    {PictureId::OK2, "OK2", 75, 39, 8, PictureOwner::AboutWindow},
    {PictureId::SCOK1, "SCOK1", 80, 40, 8, PictureOwner::HighScoreWindow},
    {PictureId::SCOK2, "SCOK2", 80, 40, 8, PictureOwner::HighScoreWindow},
    {PictureId::ENOK1, "ENOK1", 66, 25, 8, PictureOwner::NameEntryWindow},
    {PictureId::ENOK2, "ENOK2", 66, 25, 8, PictureOwner::NameEntryWindow},
}};

// There is no range check, so the id must be one of the enumerators; HUNDRED, for example, reads
// row 3. The reference points into the static table and stays valid for the whole run.
constexpr const PictureInfo& Picture(PictureId id) {
    return kPictureCatalogue[static_cast<std::size_t>(id)];
}

constexpr std::string_view ResourceName(PictureId id) {
    return Picture(id).ResourceName;
}

// The order in which each window's constructor loads its pictures.
inline constexpr std::array<PictureId, 14> kMainWindowLoadOrder = {
    PictureId::HEAD,   PictureId::BODY,  PictureId::HUNDRED, PictureId::GAMEOVER, PictureId::RPRIZE,
    PictureId::NEW1,   PictureId::NEW2,  PictureId::SCORE1,  PictureId::SCORE2,   PictureId::ABOUT1,
    PictureId::ABOUT2, PictureId::EXIT1, PictureId::EXIT2,   PictureId::BSNAKE,
};
inline constexpr std::array<PictureId, 2> kAboutWindowLoadOrder = {PictureId::OK1, PictureId::OK2};
inline constexpr std::array<PictureId, 2> kHighScoreWindowLoadOrder = {PictureId::SCOK1,
                                                                       PictureId::SCOK2};
inline constexpr std::array<PictureId, 2> kNameEntryWindowLoadOrder = {PictureId::ENOK1,
                                                                       PictureId::ENOK2};

// The span views one of the static arrays above, so a caller may keep it.
constexpr std::span<const PictureId> LoadOrder(PictureOwner owner) {
    switch (owner) {
    case PictureOwner::MainWindow:
        return kMainWindowLoadOrder;
    case PictureOwner::AboutWindow:
        return kAboutWindowLoadOrder;
    case PictureOwner::HighScoreWindow:
        return kHighScoreWindowLoadOrder;
    case PictureOwner::NameEntryWindow:
        return kNameEntryWindowLoadOrder;
    }
    // Reached only by a value outside the enum; a catalogue row with such an owner would fail
    // LoadOrdersMatchOwners.
    return {};
}

// Every picture button's released and pressed pictures.
struct ButtonPictures {
    PictureId Released;
    PictureId Pressed;
};

// Both pictures of a pair have the same size in the catalogue, so drawing one fully covers the
// other.
inline constexpr std::array<ButtonPictures, 7> kButtonPictures = {{
    {PictureId::NEW1, PictureId::NEW2},
    {PictureId::SCORE1, PictureId::SCORE2},
    {PictureId::ABOUT1, PictureId::ABOUT2},
    {PictureId::EXIT1, PictureId::EXIT2},
    {PictureId::OK1, PictureId::OK2},
    {PictureId::SCOK1, PictureId::SCOK2},
    {PictureId::ENOK1, PictureId::ENOK2},
}};

} // namespace render
