#pragma once
// The export form's sample pictures and where the program keeps them as its resources:
// files under "Resources/Samples/<kind>/" of the program folder, drawn there by the data
// builder. A sample's resource is named by its number (100 + its place in the list, from
// 1) and the tag "SAMPLE"; the tiling examples' bitmaps by their own names.
#include <array>
#include <string>

namespace output {

struct SampleResource {
  const char* entry;       // the sample list's entry
  const char* file;        // the file "From File" and ExtractSampleImages use
  const char* kind;        // the kind "From Resource" loads: Bitmap, Icon, Cursor or Custom
};

inline constexpr int kSampleResources = 12;
inline constexpr std::array<SampleResource, kSampleResources> kSampleList = {{
    {"Bitmap", "Forest.bmp", "Bitmap"},
    {"Bitmap Alpha (ARGB)", "Alpha-ARGB.bmp", "Custom"},
    {"Bitmap Alpha (pARGB)", "Alpha-pARGB.bmp", "Custom"},
    {"GIF Transparent", "Knight.gif", "Custom"},
    {"Icon", "Desktop.ico", "Icon"},
    {"Icon Alpha", "XP-Alpha.ico", "Custom"},
    {"Icon PNG", "Vista-PNG.ico", "Custom"},
    {"JPG", "Risk.jpg", "Custom"},
    {"PNG", "Spider.png", "Custom"},
    {"WMF", "Lion.wmf", "Custom"},
    {"Cursor Colored", "Hand.cur", "Cursor"},
    {"TGA Alpha", "GlobalSearch.tga", "Custom"},
}};

// The folder of the resources below the program folder.
inline constexpr const char* kSampleResourceFolder = "Resources/Samples";
inline constexpr const char* kTileSample = "TILESAMPLE";       // Bitmap
inline constexpr const char* kOverlayTileSample = "MTPSAMPLE";  // Bitmap

// The resource name of sample `number` (1..12): "101SAMPLE" for the first.
inline std::string SampleResourceName(int number) { return std::to_string(100 + number) + "SAMPLE"; }

// Whether ExtractSampleImages takes sample `number` from its picture resource (a bitmap
// or an icon, saved again as a file) rather than from raw "Custom" data.
inline bool ExtractedAsPicture(int number) { return number == 1 || number == 5; }

}  // namespace output
