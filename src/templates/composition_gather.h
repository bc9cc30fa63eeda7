#pragma once
// The document's composition as records: the reverse of ApplyComposition. Pure model
// work, no widgets.
#include "canvas/document.h"
#include "records/stored_composition.h"

namespace templates {

// The header is the document's TemplateMaster with SpriteCount set from the document;
// objects 1..SpriteCount (deleted ones included) with their paths FirstPath..LastPath and
// each path's curves FirstCurve..LastCurve, every field as held in memory.
records::StoredComposition GatherComposition(const canvas::Document& doc);

}  // namespace templates
