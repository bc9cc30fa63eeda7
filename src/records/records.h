#pragma once
// The five record kinds of the template and shape files, held in memory with the widths
// they have on disk. One definition of each, shared by the document model and the file
// sets; `Fields` lists a record's fields in stored order and is the only description of
// the layout, used by both the reader and the writer (record_codec.h). This folder is the
// layer below the canvas and the templates: Qt Core only, no widget or picture.
#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "records/fixed_text.h"

namespace records {

inline constexpr int16_t ZOrderFree = 999;

// Limits of the document model that every file must respect.
inline constexpr int kMaxSlot = 200;       // object slots 0..200
inline constexpr int kMaxObjects = 198;    // objects 1..198 in a composition
inline constexpr int kMaxPaths = 300;      // path numbers 0..300
inline constexpr int kMaxCurves = 1500;    // curve numbers 0..1500
inline constexpr int kMaxPoints = 1000;    // point numbers 0..1000
inline constexpr int kMaxRecords = 32767;  // record numbers and counts are 16-bit
inline constexpr int64_t kMaxPicturePixels = 5000000;  // the largest picture area the program makes
// No picture side exceeds the largest area, so a point farther than this from the origin
// lies a whole picture away from any picture an object can be drawn on.
inline constexpr int32_t kMaxCoordinate = static_cast<int32_t>(kMaxPicturePixels);

struct IntRect {
  int32_t Left = 0, Top = 0, Width = 0, Height = 0;
  friend bool operator==(const IntRect&, const IntRect&) = default;
};
struct IntPoint {
  int32_t X = 0, Y = 0;
  friend bool operator==(const IntPoint&, const IntPoint&) = default;
};
struct DoublePoint {
  double X = 0, Y = 0;
  friend bool operator==(const DoublePoint&, const DoublePoint&) = default;
};
// One side of the selection frame, y = Slope * x + Intercept in display pixels.
struct EdgeLineRecord {
  double Slope = 0, Intercept = 0;
  friend bool operator==(const EdgeLineRecord&, const EdgeLineRecord&) = default;
};
struct PicFromFilePair {
  int16_t Region1 = 0, Region2 = 0;
  friend bool operator==(const PicFromFilePair&, const PicFromFilePair&) = default;
};

enum SpriteKind : int16_t { SpriteOneRegion = 0, SpriteRegion2Picture = 3 };
enum FillType : int16_t { FillNone = 0, FillColor = 1, FillVertical = 2, FillHorizontal = 3, FillDiagonal = 4, FillPicture = 5 };
enum BorderType : int16_t { BorderNone = 0, BorderColor = 1, BorderVertical = 2, BorderHorizontal = 3, BorderDiagonal = 4 };
enum CurveKind : int16_t { CurveLines = 0, CurveCardinal = 1, CurveBeziers = 2, CurveRectangle = 3, CurveRoundRect = 4, CurveEllipse = 5, CurveTextBox = 6 };
enum TextAlignment : int16_t { AlignNear = 0, AlignCenter = 1, AlignFar = 2 };
enum BackgroundKind : int16_t { BackgroundColor = 1, BackgroundPicture = 2 };

// 2160 bytes, inline in SpriteRecord at offset 316.
struct TextFormat {
  static constexpr size_t kStoredSize = 2160;
  FixedText<2048> Text;
  FixedText<100> FontName;
  int16_t Bold = 0;
  int16_t Italic = 0;
  int16_t FontSize = 0;
  int16_t Underline = 0;
  int16_t TextAlign = 0;
  int16_t LineAlign = 0;
  friend bool operator==(const TextFormat&, const TextFormat&) = default;
};

struct SpriteRecord {
  static constexpr size_t kStoredSize = 4108;
  int16_t ShapeNumber = 0;
  FixedText<20> Name;
  int16_t Kind = 0;
  IntRect Bounds;
  int32_t KeyColor = 0;
  IntPoint Center;
  int16_t PathCount = 0;
  int16_t FirstPath = 0;
  int16_t LastPath = 0;
  int16_t CurveCount = 0;
  int16_t FirstCurve = 0;
  int16_t LastCurve = 0;
  double Angle = 0;
  std::array<EdgeLineRecord, 4> EdgeLine{};
  std::array<DoublePoint, 9> Handle{};
  int16_t Refit1 = 0;
  int16_t Refit2 = 0;
  IntRect Crop1;
  IntRect Crop2;
  TextFormat Text;
  int16_t PointCount = 0;
  int16_t HasText = 0;
  int16_t TextColorPath = 0;
  int16_t Region1HasPic = 0;
  int16_t Region2HasPic = 0;
  FixedText<500> Pic1File;
  FixedText<500> Pic2File;
  int16_t Pic1Orientation = 0;
  int16_t Pic2Orientation = 0;
  int16_t Region1Path = 0;
  int16_t Region2PicPath = 0;
  int16_t Pic1Mirror = 0;
  int16_t Pic2Mirror = 0;
  int16_t UserPicSlot = 0;
  int16_t Spare1 = 0;
  int16_t Spare2 = 0;
  int16_t Region2Path = 0;
  std::array<int16_t, 301> PathList{};
  friend bool operator==(const SpriteRecord&, const SpriteRecord&) = default;
};

struct PointsRecord {
  static constexpr size_t kStoredSize = 8010;
  int16_t Count = 0;
  std::array<IntPoint, 1001> Pt{};
  friend bool operator==(const PointsRecord&, const PointsRecord&) = default;
};

struct PathRecord {
  static constexpr size_t kStoredSize = 546;
  int16_t Closed = 0;
  int16_t Spare1 = 0;
  int16_t FirstCurve = 0;
  int16_t LastCurve = 0;
  int16_t BorderWidth = 0;
  int16_t FillType = 0;
  int16_t BorderType = 0;
  int16_t Spare2 = 0;
  int32_t BorderColor = 0;
  int32_t BorderGrad1 = 0;
  int32_t BorderGrad2 = 0;
  int32_t FillColor = 0;
  int32_t FillGrad1 = 0;
  int32_t FillGrad2 = 0;
  int16_t BorderAlpha = 0;
  int16_t FillAlpha = 0;
  FixedText<500> PathString;
  int16_t InRegion2 = 0;
  friend bool operator==(const PathRecord&, const PathRecord&) = default;
};

struct CurveRecord {
  static constexpr size_t kStoredSize = 34;
  int16_t Kind = 0;
  int16_t Spare1 = 0;
  int16_t FirstPt = 0;
  int16_t Spare2 = 0;
  int16_t PtCount = 0;
  int16_t Spare3 = 0;
  int32_t Spare4 = 0;
  int32_t Spare5 = 0;
  int32_t Spare6 = 0;
  int32_t Spare7 = 0;
  int32_t Spare8 = 0;
  int16_t Spare9 = 0;
  friend bool operator==(const CurveRecord&, const CurveRecord&) = default;
};

struct TemplateMasterRecord {
  static constexpr size_t kStoredSize = 8274;
  FixedText<100> Name;
  int16_t Spare0 = 0;
  int16_t SpriteCount = 0;
  int16_t FirstSpriteRecord = 0;
  int16_t LastSpriteRecord = 0;
  int16_t BackgroundKind = 0;
  FixedText<500> BackgroundFile;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t BackColor = 0;
  std::array<int16_t, 201> ZOrder{};
  std::array<PicFromFilePair, 201> PicFromFile{};
  std::array<IntRect, 201> Pic1Frame{};
  std::array<IntRect, 201> Pic2Frame{};
  int16_t FirstPathRecord = 0;
  int16_t Spare1 = 0;
  int16_t FirstCurveRecord = 0;
  int16_t Spare2 = 0;
  int16_t BackTurns = 0;
  int16_t BackMirror = 0;
  int16_t BackTransparent = 0;
  friend bool operator==(const TemplateMasterRecord&, const TemplateMasterRecord&) = default;
};

// The stored fields of each record, in stored order. R may be const; v is called with
// each field (a scalar, a FixedText, an array or a nested record).
template <class R, class V> constexpr void Fields(R& r, V&& v) requires std::is_same_v<std::remove_const_t<R>, IntRect> {
  v(r.Left), v(r.Top), v(r.Width), v(r.Height);
}
template <class R, class V> constexpr void Fields(R& r, V&& v) requires std::is_same_v<std::remove_const_t<R>, IntPoint> {
  v(r.X), v(r.Y);
}
template <class R, class V> constexpr void Fields(R& r, V&& v) requires std::is_same_v<std::remove_const_t<R>, DoublePoint> {
  v(r.X), v(r.Y);
}
template <class R, class V> constexpr void Fields(R& r, V&& v) requires std::is_same_v<std::remove_const_t<R>, EdgeLineRecord> {
  v(r.Slope), v(r.Intercept);
}
template <class R, class V> constexpr void Fields(R& r, V&& v) requires std::is_same_v<std::remove_const_t<R>, PicFromFilePair> {
  v(r.Region1), v(r.Region2);
}
template <class R, class V> constexpr void Fields(R& r, V&& v) requires std::is_same_v<std::remove_const_t<R>, TextFormat> {
  v(r.Text), v(r.FontName), v(r.Bold), v(r.Italic), v(r.FontSize), v(r.Underline), v(r.TextAlign), v(r.LineAlign);
}
template <class R, class V> constexpr void Fields(R& r, V&& v) requires std::is_same_v<std::remove_const_t<R>, SpriteRecord> {
  v(r.ShapeNumber), v(r.Name), v(r.Kind), v(r.Bounds), v(r.KeyColor), v(r.Center);
  v(r.PathCount), v(r.FirstPath), v(r.LastPath), v(r.CurveCount), v(r.FirstCurve), v(r.LastCurve);
  v(r.Angle), v(r.EdgeLine), v(r.Handle), v(r.Refit1), v(r.Refit2), v(r.Crop1), v(r.Crop2), v(r.Text);
  v(r.PointCount), v(r.HasText), v(r.TextColorPath), v(r.Region1HasPic), v(r.Region2HasPic);
  v(r.Pic1File), v(r.Pic2File), v(r.Pic1Orientation), v(r.Pic2Orientation), v(r.Region1Path), v(r.Region2PicPath);
  v(r.Pic1Mirror), v(r.Pic2Mirror), v(r.UserPicSlot), v(r.Spare1), v(r.Spare2), v(r.Region2Path), v(r.PathList);
}
template <class R, class V> constexpr void Fields(R& r, V&& v) requires std::is_same_v<std::remove_const_t<R>, PointsRecord> {
  v(r.Count), v(r.Pt);
}
template <class R, class V> constexpr void Fields(R& r, V&& v) requires std::is_same_v<std::remove_const_t<R>, PathRecord> {
  v(r.Closed), v(r.Spare1), v(r.FirstCurve), v(r.LastCurve), v(r.BorderWidth), v(r.FillType), v(r.BorderType);
  v(r.Spare2), v(r.BorderColor), v(r.BorderGrad1), v(r.BorderGrad2), v(r.FillColor), v(r.FillGrad1), v(r.FillGrad2);
  v(r.BorderAlpha), v(r.FillAlpha), v(r.PathString), v(r.InRegion2);
}
template <class R, class V> constexpr void Fields(R& r, V&& v) requires std::is_same_v<std::remove_const_t<R>, CurveRecord> {
  v(r.Kind), v(r.Spare1), v(r.FirstPt), v(r.Spare2), v(r.PtCount), v(r.Spare3);
  v(r.Spare4), v(r.Spare5), v(r.Spare6), v(r.Spare7), v(r.Spare8), v(r.Spare9);
}
template <class R, class V> constexpr void Fields(R& r, V&& v) requires std::is_same_v<std::remove_const_t<R>, TemplateMasterRecord> {
  v(r.Name), v(r.Spare0), v(r.SpriteCount), v(r.FirstSpriteRecord), v(r.LastSpriteRecord), v(r.BackgroundKind);
  v(r.BackgroundFile), v(r.Width), v(r.Height), v(r.BackColor), v(r.ZOrder), v(r.PicFromFile);
  v(r.Pic1Frame), v(r.Pic2Frame), v(r.FirstPathRecord), v(r.Spare1), v(r.FirstCurveRecord), v(r.Spare2);
  v(r.BackTurns), v(r.BackMirror), v(r.BackTransparent);
}

}  // namespace records
