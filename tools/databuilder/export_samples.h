#pragma once
// The export form's sample pictures, drawn here and written as the program's resources
// (output/sample_resources.h): one picture in each format and kind the form's sample list
// names, and the two bitmaps of its tiling examples.
#include <QByteArray>
#include <filesystem>
#include <string>

namespace databuilder::content {

// The file of sample `number` (1..12, the list's order) in its own format.
QByteArray ExportSampleFile(int number);
// "TILESAMPLE": a tile that repeats without seams. "MTPSAMPLE": a figure on a plain
// colour that pixel (0, 0) shows, which the overlapping tiles make transparent. Both BMP.
QByteArray TileSampleFile();
QByteArray OverlayTileSampleFile();

// Writes every resource under `programFolder`/Resources/Samples.
bool BuildExportSamples(const std::filesystem::path& programFolder, std::string& error);

}  // namespace databuilder::content
