// Every text the editor shows or passes to a dialog.
#pragma once

#include <cstdint>
#include <string>

#include "Version.h"

namespace Messages {

// The title and the windows' captions are fixed texts that stay the same
// from one version to the next; the About text's credit line names the
// version built.
inline constexpr const char* kApplicationTitle = "Quorvane 2.0";
inline constexpr const char* kNotASaveGame = "That not seemed like a Resident Evil Savegame !";
inline constexpr const char* kOpenTitle = "Open Resident Evil Savegame";
inline constexpr const char* kOpenFilter = "Savedat?.dat|Savedat?.dat";
inline constexpr const char* kSaveTitle = "Save...";
inline constexpr const char* kAboutTitle = "About";
inline constexpr const char* kAboutCredit =
    "Quorvane " QUORVANE_SHORT_VERSION " - item, health and chest editor for Resident Evil saves";
inline constexpr const char* kChrisLoaded = "Loaded Game of : Chris - Saving No.";
inline constexpr const char* kJillLoaded = "Loaded Game of : Jill - Saving No.";
inline constexpr const char* kNobodyLoaded = "Loaded Game of : Nobody";

// What an item list shows for a stored code that has no entry in it.
inline std::string unknownItem(int code) { return "Unknown item (code " + std::to_string(code) + ")"; }

// The name a screen reader gives a row's count field.
inline std::string countFieldName(const std::string& rowCaption) { return rowCaption + " count"; }
// How a screen reader describes a row's list or count field while it is not
// enabled, for readers that tell no such state of a list or text field.
inline constexpr const char* unavailableRowControl = "Unavailable";
// What screen readers hear of the chest's page turn buttons: the slots the
// page shows.
inline std::string chestPageName(int firstSlot, int lastSlot) {
    return "Items " + std::to_string(firstSlot) + " to " + std::to_string(lastSlot);
}

// Why the file layer refused or stopped, in the same words on every system.
inline constexpr const char* kNotRegularFile = "it is not a regular file";
inline constexpr const char* kEndedEarly = "the file ended before the data the editor needs";
inline constexpr const char* kWroteNothing = "the system wrote nothing";
inline constexpr const char* kAlreadyClosed = "the file is already closed";

inline std::string couldNotRead(const std::string& path, const std::string& reason) {
    return "Could not read " + path + ": " + reason;
}

inline std::string couldNotSave(const std::string& path, const std::string& reason) {
    return "Could not save " + path + ": " + reason;
}

// Why a Save failed once it had begun to write, when the bytes the file held
// before could not all be put back.
inline std::string mayBePartlyWritten(const std::string& reason) {
    return reason + "; the file may be partly written";
}

// Why a chosen file is refused when another name in its folder holds bytes
// that are not UTF-8: the dialog shows both names alike.
inline constexpr const char* kNameShownAlike =
    "another name in its folder is shown alike but is not valid UTF-8, so nothing was read";

// Why a Save wrote nothing: the file at the path is no longer the save that
// the editor loaded, or no longer holds what the editor last knew of it.
inline std::string sizeChanged(std::uint64_t expectedSize) {
    return "the file is no longer " + std::to_string(expectedSize) +
           " bytes long, so nothing was written; load the file again";
}
inline constexpr const char* kAnotherFile =
    "another file has taken the place of the one that was loaded, so nothing was written; load the file "
    "again";
inline constexpr const char* kNoLongerASave =
    "the file no longer begins as a save file does, so nothing was written; load the file again";
// Why a Save that wrote is told as failed: the path was given to another
// file while the save wrote, so the edit is in a file the path no longer
// names.
inline constexpr const char* kMovedWhileWriting =
    "another file took the place of the one that was loaded while it was written: the edit went into the "
    "file that was loaded, which is no longer at this path, and no file at this path was changed; load the "
    "file again";
// Why a Save that wrote is told as failed when the path could not be looked
// at again once all was written.
inline std::string notMadeSureWhereWritten(const std::string& reason) {
    return reason +
           "; the edit was written, but it could not be made sure that the file at this path is the "
           "one written";
}
inline constexpr const char* kChangedSinceKnown =
    "the file has changed since it was loaded or last saved, so nothing was written; load the file again";

// What screen readers are told of a result as it happens; nothing of it is
// shown. A Load is told as About tells the loaded game.
inline std::string loadedGame(bool chris, int saveNumber) {
    return std::string(chris ? kChrisLoaded : kJillLoaded) + " " + std::to_string(saveNumber);
}
inline std::string savedTo(const std::string& path) { return "Saved " + path; }
inline constexpr const char* kMaximized = "Maximize: health and counts at their top";
inline constexpr const char* kUndone = "Undo: health, inventory and chest as loaded";
inline std::string countHeld(const std::string& rowCaption, int count) {
    return countFieldName(rowCaption) + " held to " + std::to_string(count);
}

}  // namespace Messages
