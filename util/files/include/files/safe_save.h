// Saving a whole file so that a failed save leaves the old file as it was: the content goes to a
// temporary file in the same folder, is flushed with every result checked, and only then replaces
// the old file. A file that another program holds open cannot be replaced: when the holder shares
// writing, the content is written into the file itself instead, growing it before any old byte is
// overwritten so that a full disk still leaves the old content whole. Until that write is done the
// temporary file, renamed "<name>.#pending", keeps the whole new bytes flushed beside the file, so
// that a save cut at any moment of it is finished by the file's next read or save (see
// files/cut_save.h); every save first finishes one that was cut so. The temporary file is held open
// by its save, sharing nothing, from its making until it has replaced the file (renamed through
// that handle) or is removed: no other program can hold it and so hold up the replace, and the
// file saved is opened without sharing, to tell whether it is held, only once a replace of it was
// refused.
//
// The temporary file is named after the file it replaces, "<name>.#<four hex digits>.tmp", cut
// short where a long folder leaves no room for that, so that every path a plain write could open
// also saves. One left behind by a program that ended mid-save is held by nobody: the next
// successful save of the same file removes it, whatever its age, and never one that a save under
// way (in any program) still holds. Earlier builds named theirs "<name>.~<four hex digits>.tmp"
// and let go of it before the replace: such a file is removed once it is a minute old. In a folder
// so long that not even the tag fits, the temporary file is a bare hex number: such a leftover is
// never removed, since a name of that shape may be anybody's file. Where the name is cut short,
// no pending file can name the file, and a held file is not written into: its holder is waited for
// as one that shares no writing.
#pragma once

#include <stddef.h>
#include <stdio.h>

#include <functional>
#include <string>

#include "files/held_file.h"

class TiXmlDocument;

namespace files {

// Writes the content into the open stream; false when anything could not be written.
using WriteContent = std::function<bool(FILE* stream)>;

// How long a save waits for a program holding the old file to let go before it writes into the
// file itself (where the holder shares writing).
const unsigned long kInPlaceAfterMs = 10;

// How long a save waits for a holder that shares no writing before it gives up.
const unsigned long kReplaceWaitMs = kHeldWaitMs;

// GetLastError after a failed save whose write into a held file failed once old bytes were being
// written over: the file holds new bytes and old ones mixed until its next read or save finishes
// the save from its pending file, which stays for that. Bit 29 marks it as ours, so no system error
// equals it.
const unsigned long kErrorPartlyWritten = 0x20000001ul;

// How a file may be replaced beyond the customer's own files.
struct SaveOptions {
    // Never written into while another program holds it (a program's own files, which a program
    // running them may read at any moment): the holder is waited for, and the save fails past
    // kReplaceWaitMs.
    bool wholeOnly = false;
    // A read-only file is replaced too, whole, and the new file is read-only as well, also after a
    // cut at any moment (finished by the next read or save). Without it a read-only file fails.
    bool keepReadOnly = false;
};

// Saves path with what write puts into the stream (text mode when text is true, else binary).
// False when any step fails, and for a read-only file unless options say otherwise: GetLastError
// then tells the first failure, and the old file is unchanged unless that is kErrorPartlyWritten.
// The temporary file is gone (once a program that the system let hold it anyway, sharing deletion,
// lets go). Never throws.
bool SaveFileSafely(const char* path, const WriteContent& write, bool text = false,
                    const SaveOptions& options = SaveOptions());

// Saves path as exactly these bytes.
bool SaveBytesSafely(const char* path, const void* bytes, size_t size, const SaveOptions& options = SaveOptions());

// Saves the document with the same bytes as TiXmlDocument::SaveFile(path).
bool SaveXmlSafely(const TiXmlDocument& document, const char* path);

// The front of the temporary names of path's saves, of both shapes: its name, cut short where the
// folder leaves no room for the tag; "" where they are bare numbers, which no leftover sweep
// takes. A later save of path removes a file of that front and either shape, whoever made it, by
// the leftover rule above.
std::string SaveTemporaryFront(const char* path);

// The front that name is made of where it has either shape of the temporary names
// ("<front>.#<four hex digits>.tmp", "<front>.~<four hex digits>.tmp") or is a pending file's name
// ("<front>.#pending"), else "". A name is one of path's temporary names or its pending file's
// exactly when this is the non-empty SaveTemporaryFront(path), so names can be looked up by their
// front.
std::string SaveTemporaryFrontOf(const char* name);

// Removes the leftovers of path's saves that the leftover rule takes, as a successful save of path
// does: for an owner of path that leaves files beside it by the same naming (see
// files/save_scratch.h) and does not always save it. Never throws.
void RemoveSaveLeftoversOf(const char* path);

// Removes the file at path when its name has either shape of the temporary names and the leftover
// rule takes it: nothing holds one of the current shape, one of the older shape is a minute old.
// For an owner of the files whose temporary names have that front, to sweep before their saves do
// (by name, never a folder). True when it was removed. Never throws.
bool RemoveSaveLeftover(const char* path);

}  // namespace files
