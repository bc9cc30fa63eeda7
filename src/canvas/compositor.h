#pragma once
// The compositor: the full-size picture recomposed from scratch, the background first,
// then every object in stacking order, path by path, each turned about its centre.
#include <QImage>
#include <QString>
#include <filesystem>
#include <vector>

#include "canvas/document.h"
#include "canvas/region_pictures.h"
#include "canvas/text_boxes.h"

namespace canvas {

class DrawingCache;

// The hidden full-size surfaces of the window that the composition reads and writes.
struct Surfaces {
  QImage PicOriginal;       // the background at full size
  QImage picActual;         // the composition
  QImage picActualColor;    // the pick map
  QImage pictemplateclick;  // the placeholder picture of the picture language
};

struct ComposeEnvironment {
  std::filesystem::path ProgramFolder;  // data and scratch folders lie below it
  TextLanguage Language;
  PictureLoader LoadPicture = LoadWorkingPicture;
  // What compositions keep between them (glyph outlines, decoded and faded pictures); none:
  // everything is made afresh.
  DrawingCache* Cache = nullptr;
};

struct ComposeReport {
  int CanvasWidth = 0;
  int CanvasHeight = 0;
  QString PictureSizeText;  // "1920 X 1200"
  // Region-picture files that could not be loaded (they were skipped), as named in the data.
  std::vector<QString> UnloadablePictures;
  // Stacking entries skipped because they name no object slot.
  std::vector<int> SkippedSlots;
};

// Recomposes surfaces.picActual from surfaces.PicOriginal and the document. Writes back
// the centre of every object drawn and the trimmed names and texts the steps store.
ComposeReport ComposePicture(Document& doc, Surfaces& surfaces, const ComposeEnvironment& env);

}  // namespace canvas
