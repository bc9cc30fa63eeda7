#pragma once
// The composition in memory: object slots with their points, path and curve cells, the
// stacking order, the per-slot region-picture state and pictures, the header of the
// composition and its counters. Plain data reached by slot, path and curve number; every
// table exists at its full size for the life of the document.
#include <QImage>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "common/colors.h"
#include "records/records.h"

namespace canvas {

using records::CurveRecord;
using records::IntPoint;
using records::IntRect;
using records::PathRecord;
using records::PicFromFilePair;
using records::PointsRecord;
using records::SpriteRecord;
using records::TemplateMasterRecord;
using records::TextFormat;
using records::ZOrderFree;

inline constexpr int kSlotCount = records::kMaxSlot + 1;   // slots 0..200
inline constexpr int kCopySlot = 0;                          // the copy buffer
inline constexpr int kUntouchedSlot = 199;                   // never taken, never reset
inline constexpr int kBlankSlot = 200;                       // the blank default
inline constexpr int kPasteLimit = 99;
inline constexpr int kInsertLimit = 198;

using PathCells = std::array<PathRecord, records::kMaxPaths + 1>;     // paths 0..300
using CurveCells = std::array<CurveRecord, records::kMaxCurves + 1>;  // curves 0..1500

struct Document {
  // Allocates a document in its start-up state (every table empty, counters as at start).
  static std::unique_ptr<Document> Create();

  std::array<SpriteRecord, kSlotCount> Sprites{};
  std::array<PointsRecord, kSlotCount> SpritePts{};
  // PathTable[slot][path] and CurveTable[slot][curve]: the record's fields cell by cell.
  std::array<PathCells, kSlotCount> PathTable{};
  std::array<CurveCells, kSlotCount> CurveTable{};

  std::array<int16_t, kSlotCount> ZOrder{};  // position 1 at the back; ZOrderFree marks an empty one
  std::array<PicFromFilePair, kSlotCount> PicFromFile{};  // entry 0 belongs to the background
  std::array<int16_t, kSlotCount> Pic1Active{};
  std::array<int16_t, kSlotCount> Pic2Active{};
  std::array<IntRect, kSlotCount> Pic1Frame{};
  std::array<IntRect, kSlotCount> Pic2Frame{};
  // The hidden region pictures of each slot (region 1 and region 2), at their own size.
  std::array<QImage, kSlotCount> picBoxClip{};
  std::array<QImage, kSlotCount> picBoxClipBpath{};

  TemplateMasterRecord TemplateMaster{};

  int16_t SpriteCount = 0;
  int16_t CurSprite = -1;
  int16_t CopiedSprite = 0;
  int32_t TempFileCounter = 0;  // names of working copies; 32 bits so it never wraps
  int32_t KeyColorCounter = common::kFirstKeyColorCounter;  // the first key handed out is 65476
  IntPoint PastePoint{};

  // A slot in 1..SpriteCount whose name is not "Deleted".
  bool IsLive(int slot) const;
  static bool IsFreeName(const SpriteRecord& s) { return s.Name.Trimmed() == QLatin1String("Deleted"); }

  // Finds a slot for a new object: the first free slot that has an empty stacking position
  // (it takes the lowest such position), else a new slot on top while SpriteCount < limit.
  // The slot becomes CurSprite. Nothing when the table is full: the caller shows message 10.
  std::optional<int> AcquireSpriteSlot(int limit);
  // Hands out the next key colour.
  int32_t NextKeyColor() { return ++KeyColorCounter; }

  // Slots 0..198 take every field of slot 200; the stacking order, the per-slot picture
  // state and the stored arrays of the header become 0. In free composition SpriteCount
  // and CopiedSprite become 0 as well. The selection is taken away.
  void ResetSpriteSlots(bool freeComposition);
  // Copies one slot whole into another: record, points, path and curve cells, picture state
  // and region pictures.
  void CopySprite(int destination, int source);
  // Deletes an object: the slot is named "Deleted", loses its pictures, and its stacking
  // position becomes empty.
  void MarkFree(int slot);
  // No objects and no selection; the slots keep their contents.
  void ClearCanvas();
};

// Centre of a rectangle, each coordinate rounded half to even.
IntPoint CenterOf(const IntRect& r);

// Checks a slot's object against the limits of the tables before it is drawn or kept:
// counts, path, curve and point numbers, and the path numbers the object names. Returns a
// description of the first fault, or nothing when the object is sound.
std::optional<std::string> CheckSpriteLimits(const Document& doc, int slot);
// Checks the composition's counters and stacking order: SpriteCount in 0..198 (slots 199
// and 200 are never objects), and entries 1..SpriteCount are slots 1..SpriteCount or
// ZOrderFree.
std::optional<std::string> CheckStackLimits(const Document& doc);
// Both checks over a whole composition just read: the counters, the stacking order and
// every object 1..SpriteCount. A reader refuses the composition when this names a fault.
std::optional<std::string> CheckCompositionLimits(const Document& doc);

}  // namespace canvas
