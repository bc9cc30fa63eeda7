#pragma once
// The object commands of the canvas on the document: Copy into the copy slot, Paste into a
// free or new slot (with working copies of its pictures and a new key colour), Delete
// (the slot is marked free), and the four stacking moves. The window adds the panels, the
// selection and the redraw around them.
#include <QSize>
#include <QString>
#include <filesystem>

#include "canvas/display_map.h"
#include "canvas/document.h"

namespace canvas {

// Copies the selected object into slot 0; nothing without a selection.
void CopyObject(Document& doc);

enum class PasteOutcome { Nothing, NoRoom, Pasted };

// Pastes slot 0 at the display point PastePoint (centred in the picture when it would
// stick out) into the slot AcquireSpriteSlot(99) finds; that slot becomes CurSprite.
// Region pictures drawn from files get their own working copies in "TempFiles" of the
// program folder.
PasteOutcome PasteObject(Document& doc, const DisplayMap& map, QSize picture, const std::filesystem::path& programFolder);

// A file name in `folder` for a working copy of `source`: the counter, "_" and the file
// name, the counter raised past names already in use so that no copy replaces another.
std::filesystem::path WorkingCopyName(Document& doc, const std::filesystem::path& folder, const QString& source);

// Marks the selected object free ("Deleted", no pictures, its stacking position empty)
// and drops the selection. Points, paths, key and file names stay; so does slot 0.
void DeleteObject(Document& doc);

enum class StackMove { ToFront, ToBack, Up, Back };
// Moves the selected object in the stacking order. False when it is already there (or
// not in the order): nothing changed and nothing needs drawing.
bool MoveInStack(Document& doc, StackMove move);

}  // namespace canvas
