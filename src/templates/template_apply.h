#pragma once
// Handing records over to the document: a whole composition read from a template set, or
// one library shape into a slot. Pure model work, no widgets: the checks have been made
// by the readers before, so nothing here can refuse half-way.
#include <QSize>
#include <QString>

#include "canvas/document.h"
#include "records/stored_composition.h"

namespace templates {

// The composition becomes the document's records: the header into TemplateMaster,
// objects 1..SpriteCount into slots 1.., their paths and curves into the tables under
// their own numbers. Names are stored trimmed; a "Deleted" object's stacking positions
// become ZOrderFree.
void ApplyComposition(canvas::Document& doc, const records::StoredComposition& composition);

// Where a library shape goes on a picture: one sixth of the picture width (a quarter more
// for icon 120), the library's proportions, centred.
canvas::IntRect InsertBounds(const records::IntRect& library, QSize picture, int iconIndex);

// Puts library shape `shape` into slot `slot`. Insert mode (replace false): the shape's
// own record with no pictures and an empty text in `fontName`, placed by InsertBounds.
// Replace mode: the object keeps its bounds, angle, text, text colour and region-1
// picture; its region-2 picture keeps its file, turn and mirror when the new shape has a
// second picture region, else it is dropped. Either way the paths
// are numbered from 1, the curves from 1, and the object takes the next key colour.
void PlaceLibraryShape(canvas::Document& doc, int slot, const records::StoredObject& shape, bool replace, QSize picture,
                       int iconIndex, const QString& fontName);

}  // namespace templates
