/*
 * Moves whole compositions and library shapes between memory and record files, checking them in
 * both directions. Reads build a local value and hand it over only at the end, so a failed read
 * leaves the caller's variable as it was. Template sets hold paths and curves in one running
 * sequence, so reader and writer must walk objects, paths and curves in the same nested order.
 * Shape groups use the stored path and curve numbers as record numbers instead. The writer classes
 * collect checked items in Add, which assigns record positions from running totals, and Write then
 * creates the files.
 */
#include "records/stored_composition.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace records {
namespace {

std::string Num(int n) { return std::to_string(n); }

Status Fail(const std::string& what) { return Status::Error(what); }

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

// Points a curve uses: kinds 3..6 take three points whatever their count says.
int PointsUsed(const CurveRecord& c) {
  // An ellipse with PtCount 2 counts as 3 points and one with PtCount 5 stays at 5; lines,
  // cardinal curves and beziers go by their own count.
  const int boxPoints = (c.Kind >= CurveRectangle && c.Kind <= CurveTextBox) ? 3 : 0;
  return std::max<int>(c.PtCount, boxPoints);
}

Status CheckCurve(const CurveRecord& c, const std::string& where) {
  // Three points from FirstPt 998 end at 1000 and pass; from 999 they would reach 1001, past the
  // end of Pt. A curve without points ends at FirstPt - 1 and passes.
  if (c.PtCount < 0 || !InRange(c.FirstPt, 0, kMaxPoints) || c.FirstPt + PointsUsed(c) - 1 > kMaxPoints)
    return Fail(where + ": its points " + Num(c.FirstPt) + " (" + Num(c.PtCount) + ") lie outside 0.." + Num(kMaxPoints));
  return {};
}

// The sprite's own fields that index the model's tables.
Status CheckSprite(const SpriteRecord& s, const std::string& where) {
  // The count fields are bounded before anything uses them as a limit: the loop below runs to
  // PathCount, and CheckGeometry runs to PointCount.
  if (!InRange(s.PointCount, 0, kMaxPoints)) return Fail(where + ": point count " + Num(s.PointCount) + " is out of range");
  if (!InRange(s.PathCount, 0, kMaxPaths)) return Fail(where + ": path count " + Num(s.PathCount) + " is out of range");
  // PathList has 301 entries, so index 300 is still inside. Entry 0 is not looked at.
  for (int i = 1; i <= s.PathCount; ++i)
    if (!InRange(s.PathList[i], 0, kMaxPaths)) return Fail(where + ": path list entry " + Num(i) + " is out of range");
  const int16_t paths[] = {s.Region1Path, s.Region2Path, s.Region2PicPath, s.TextColorPath};
  for (int16_t p : paths)
    if (!InRange(p, 0, kMaxPaths)) return Fail(where + ": a region or text path number " + Num(p) + " is out of range");
  return {};
}

bool InPicture(int32_t v) { return v >= -kMaxCoordinate && v <= kMaxCoordinate; }

// The outline points an object uses (1..PointCount, and whatever its curves reach) must be
// coordinates of a picture; its angle and handles must be numbers. Points past those are
// carried and not looked at.
Status CheckGeometry(const SpriteRecord& s, const PointsRecord& pts, const std::vector<const CurveRecord*>& curves,
                     const std::string& where) {
  // Decode accepts any bit pattern, so a double from a file may be NaN or infinite; isfinite
  // refuses both.
  if (!std::isfinite(s.Angle)) return Fail(where + ": its angle is not a number");
  for (const DoublePoint& h : s.Handle)
    if (!std::isfinite(h.X) || !std::isfinite(h.Y)) return Fail(where + ": a handle point is not a number");
  // Without points of its own the object starts with low 1001 and high 0, an empty range that only
  // its curves can widen.
  int low = s.PointCount > 0 ? 1 : kMaxPoints + 1, high = s.PointCount;
  for (const CurveRecord* c : curves) {
    // Otherwise a curve without points would still pull low down to its FirstPt.
    if (PointsUsed(*c) == 0) continue;
    // The range is one span without gaps: PointCount 4 and a curve of three points from 6 give
    // 1..8, so point 5 is checked too.
    low = std::min<int>(low, c->FirstPt);
    high = std::max<int>(high, c->FirstPt + PointsUsed(*c) - 1);
  }
  // The clamp keeps the index inside Pt by itself, without leaning on an earlier CheckCurve.
  for (int i = std::max(low, 0); i <= std::min(high, kMaxPoints); ++i) {
    const IntPoint& p = pts.Pt[static_cast<size_t>(i)];
    if (!InPicture(p.X) || !InPicture(p.Y))
      return Fail(where + ": point " + Num(i) + " (" + Num(p.X) + ", " + Num(p.Y) + ") lies outside " + Num(-kMaxCoordinate) +
                  ".." + Num(kMaxCoordinate));
  }
  return {};
}

std::vector<const CurveRecord*> CurveRecordsOf(const StoredObject& o) {
  // The pointers lead into o.paths and hold only until its paths or curves are added to, moved or
  // destroyed.
  std::vector<const CurveRecord*> curves;
  for (const StoredPath& p : o.paths)
    for (const StoredCurve& c : p.curves) curves.push_back(&c.record);
  return curves;
}

// Number of entries of a stored range first..last; an empty range (last < first) has none.
int RangeCount(int first, int last) { return last < first ? 0 : last - first + 1; }

// Checks an object of a composition: its own path and curve numbers.
Status CheckObject(const StoredObject& o, const std::string& where) {
  // The order matters: CheckGeometry comes last because it takes its range from the point count
  // and curve spans that the checks before it have bounded.
  if (Status s = CheckSprite(o.sprite, where); !s) return s;
  for (const StoredPath& p : o.paths) {
    const std::string pw = where + ", path " + Num(p.number);
    // A path itself is numbered from 1, while the path references in the sprite may also be 0.
    if (!InRange(p.number, 1, kMaxPaths)) return Fail(pw + ": path numbers run from 1 to " + Num(kMaxPaths));
    for (const StoredCurve& c : p.curves) {
      const std::string cw = pw + ", curve " + Num(c.number);
      if (!InRange(c.number, 1, kMaxCurves)) return Fail(cw + ": curve numbers run from 1 to " + Num(kMaxCurves));
      if (Status s = CheckCurve(c.record, cw); !s) return s;
    }
  }
  return CheckGeometry(o.sprite, o.points, CurveRecordsOf(o), where);
}

Status CheckMaster(const TemplateMasterRecord& m, const std::string& where) {
  // Bounding the count first keeps the loop below within the 201 entries of ZOrder.
  if (!InRange(m.SpriteCount, 0, kMaxObjects))
    return Fail(where + ": " + Num(m.SpriteCount) + " objects (at most " + Num(kMaxObjects) + ")");
  for (int i = 1; i <= m.SpriteCount; ++i) {
    const int z = m.ZOrder[i];
    // With 3 objects the entries 2, 999, 1 pass and a 4 is refused. Whether an object is named
    // twice is not tested.
    if (!InRange(z, 1, m.SpriteCount) && z != ZOrderFree)
      return Fail(where + ": stacking position " + Num(i) + " names object " + Num(z));
  }
  // The product is taken in 64 bits, since 100000 x 100000 overflows 32. A size of 2500 x 2000 is
  // exactly the limit and passes, as does a side of 0.
  if (m.Width < 0 || m.Height < 0 || static_cast<int64_t>(m.Width) * m.Height > kMaxPicturePixels)
    return Fail(where + ": picture size " + Num(m.Width) + " x " + Num(m.Height) + " is out of range");
  return {};
}

// Reads the paths FirstPath..LastPath of an object and their curves, taking records in
// sequence from *nextPath and *nextCurve (category and single-template sets).
Status ReadObjectPaths(const TemplateFileSet& set, StoredObject& o, int& nextPath, int& nextCurve, const std::string& where) {
  const SpriteRecord& s = o.sprite;
  const int count = RangeCount(s.FirstPath, s.LastPath);
  // Tested before any path is read, so wrong numbers cannot start a long run of reads. An empty
  // range such as 1..0 is accepted whatever its numbers are.
  if (count > 0 && (!InRange(s.FirstPath, 1, kMaxPaths) || !InRange(s.LastPath, 1, kMaxPaths)))
    return Fail(where + ": paths " + Num(s.FirstPath) + ".." + Num(s.LastPath) + " lie outside 1.." + Num(kMaxPaths));
  for (int p = s.FirstPath; count > 0 && p <= s.LastPath; ++p) {
    StoredPath path;
    path.number = static_cast<int16_t>(p);
    // The record position comes from the running counter and the path number from p. If the
    // counter stands at 41, paths 1..2 are read from records 41 and 42 and keep the numbers 1 and
    // 2. The counter is the caller's, so the next object continues at 43.
    if (Status st = set.Paths.Read(nextPath++, path.record); !st) return Fail(where + ": " + st.message());
    const PathRecord& pr = path.record;
    const int curves = RangeCount(pr.FirstCurve, pr.LastCurve);
    if (curves > 0 && (!InRange(pr.FirstCurve, 1, kMaxCurves) || !InRange(pr.LastCurve, 1, kMaxCurves)))
      return Fail(where + ", path " + Num(p) + ": curves " + Num(pr.FirstCurve) + ".." + Num(pr.LastCurve) +
                  " lie outside 1.." + Num(kMaxCurves));
    for (int c = pr.FirstCurve; curves > 0 && c <= pr.LastCurve; ++c) {
      StoredCurve curve;
      curve.number = static_cast<int16_t>(c);
      // Curves follow the same scheme with their own counter, which runs on across paths and
      // objects.
      if (Status st = set.Curves.Read(nextCurve++, curve.record); !st) return Fail(where + ": " + st.message());
      path.curves.push_back(curve);
    }
    o.paths.push_back(std::move(path));
  }
  // Checked once everything is loaded, because the geometry check needs the points and all curves
  // together.
  return CheckObject(o, where);
}

Status ReadComposition(const TemplateFileSet& set, int masterNumber, bool category, StoredComposition& out) {
  StoredComposition c;
  const std::string where = "template " + Num(masterNumber);
  if (Status s = set.Master.Read(masterNumber, c.master); !s) return s;
  // Must precede the loop over SpriteCount, which relies on the count being within 0..198.
  if (Status s = CheckMaster(c.master, where); !s) return s;
  const TemplateMasterRecord& m = c.master;
  // A single-template set starts at record 1 in each file, whatever positions its master record
  // carries.
  int firstSprite = 1, nextPath = 1, nextCurve = 1;
  if (category) {
    firstSprite = m.FirstSpriteRecord;
    nextPath = m.FirstPathRecord;
    nextCurve = m.FirstCurveRecord;
    // Records 11..14 must go with a count of 4. With no objects the range is not looked at. A
    // first record below 1 or past the end of the file is refused later by ReadBytes.
    if (m.SpriteCount > 0 && RangeCount(m.FirstSpriteRecord, m.LastSpriteRecord) != m.SpriteCount)
      return Fail(where + ": sprite records " + Num(m.FirstSpriteRecord) + ".." + Num(m.LastSpriteRecord) + " do not hold " +
                  Num(m.SpriteCount) + " objects");
  }
  for (int i = 0; i < m.SpriteCount; ++i) {
    StoredObject o;
    const std::string ow = where + ", object " + Num(i + 1);
    if (Status s = set.Sprites.Read(firstSprite + i, o.sprite); !s) return Fail(ow + ": " + s.message());
    // Sprite and points share a record number. The points must be in place before ReadObjectPaths,
    // whose closing check examines them.
    if (Status s = set.Points.Read(firstSprite + i, o.points); !s) return Fail(ow + ": " + s.message());
    if (Status s = ReadObjectPaths(set, o, nextPath, nextCurve, ow); !s) return s;
    c.objects.push_back(std::move(o));
  }
  out = std::move(c);
  return {};
}

}  // namespace

Status ReadCategoryTemplate(const TemplateFileSet& set, int number, StoredComposition& out) {
  return ReadComposition(set, number, true, out);
}

Status ReadSingleTemplate(const TemplateFileSet& set, StoredComposition& out) { return ReadComposition(set, 1, false, out); }

Status ReadShape(const ShapeGroupFileSet& set, int recordNumber, StoredObject& out) {
  StoredObject o;
  const std::string where = "shape " + Num(recordNumber);
  if (Status s = set.Sprites.Read(recordNumber, o.sprite); !s) return s;
  if (Status s = set.Points.Read(recordNumber, o.points); !s) return Fail(where + ": " + s.message());
  if (Status s = CheckSprite(o.sprite, where); !s) return s;
  const SpriteRecord& sp = o.sprite;
  const int pathCount = RangeCount(sp.FirstPath, sp.LastPath);
  // Path numbers run through the whole group and may exceed 300, so the number of paths is limited
  // here and not the numbers themselves.
  if (pathCount > kMaxPaths) return Fail(where + ": " + Num(pathCount) + " paths (at most " + Num(kMaxPaths) + ")");
  int firstCurve = 0;  // the first path's first curve: insertion numbers curves from it
  for (int p = sp.FirstPath; pathCount > 0 && p <= sp.LastPath; ++p) {
    StoredPath path;
    path.number = static_cast<int16_t>(p);
    // Here p is the record number itself; no running counter is involved, unlike in
    // ReadObjectPaths.
    if (Status s = set.Paths.Read(p, path.record); !s) return Fail(where + ": " + s.message());
    const PathRecord& pr = path.record;
    if (p == sp.FirstPath) firstCurve = pr.FirstCurve;
    const int curves = RangeCount(pr.FirstCurve, pr.LastCurve);
    // With a first curve of 1201, curves 1205..1208 become 5..8 and pass. A range that starts
    // before 1201 gives 0 or less and is refused.
    if (curves > 0 && (pr.FirstCurve - firstCurve + 1 < 1 || pr.LastCurve - firstCurve + 1 > kMaxCurves))
      return Fail(where + ", path " + Num(p) + ": curves " + Num(pr.FirstCurve) + ".." + Num(pr.LastCurve) +
                  " do not follow the shape's first curve within " + Num(kMaxCurves));
    for (int c = pr.FirstCurve; curves > 0 && c <= pr.LastCurve; ++c) {
      StoredCurve curve;
      curve.number = static_cast<int16_t>(c);
      if (Status s = set.Curves.Read(c, curve.record); !s) return Fail(where + ": " + s.message());
      if (Status s = CheckCurve(curve.record, where + ", curve " + Num(c)); !s) return s;
      path.curves.push_back(curve);
    }
    o.paths.push_back(std::move(path));
  }
  // CheckObject cannot be used for a shape: its limits of 300 and 1500 on path and curve numbers
  // would refuse the group-wide numbers.
  if (Status s = CheckGeometry(o.sprite, o.points, CurveRecordsOf(o), where); !s) return s;
  out = std::move(o);
  return {};
}

int FindShapeRecord(const ShapeGroupFileSet& set, const QString& iconName) {
  // Both sides are lower-cased and trimmed, and the sprite name gets the extension: " Star.JPG "
  // finds a sprite named "star".
  const QString wanted = iconName.trimmed().toLower();
  for (int r = 1; r <= set.Sprites.RecordCount; ++r) {
    SpriteRecord s;
    // A failed read ends the search with the same 0 as no match; records start at 1, so 0 is free
    // for that. Among equal names the lowest record wins.
    if (!set.Sprites.Read(r, s)) return 0;
    if ((s.Name.Trimmed() + ".jpg").toLower() == wanted) return r;
  }
  return 0;
}

Status ValidateComposition(const StoredComposition& c) {
  if (Status s = CheckMaster(c.master, "composition"); !s) return s;
  // WriteBody goes by the list of objects but ReadComposition by SpriteCount, so the two must
  // agree for the set to be read back.
  if (static_cast<int>(c.objects.size()) != c.master.SpriteCount)
    return Fail("composition: " + Num(static_cast<int>(c.objects.size())) + " objects but a count of " +
                Num(c.master.SpriteCount));
  for (size_t i = 0; i < c.objects.size(); ++i) {
    const StoredObject& o = c.objects[i];
    const std::string where = "object " + Num(static_cast<int>(i) + 1);
    // The reader derives the number of path records from this range. One path too many or too few
    // would shift the records of every later object; the same holds for the curves below.
    if (static_cast<int>(o.paths.size()) != RangeCount(o.sprite.FirstPath, o.sprite.LastPath))
      return Fail(where + ": the paths do not match FirstPath..LastPath");
    for (const StoredPath& p : o.paths)
      if (static_cast<int>(p.curves.size()) != RangeCount(p.record.FirstCurve, p.record.LastCurve))
        return Fail(where + ", path " + Num(p.number) + ": the curves do not match FirstCurve..LastCurve");
    if (Status s = CheckObject(o, where); !s) return s;
  }
  return {};
}

namespace {

// Writes objects, paths and curves from record 1 (single set) or after the given counts.
Status WriteBody(TemplateFileSet& set, const StoredComposition& c, int firstSprite, int firstPath, int firstCurve) {
  int path = firstPath, curve = firstCurve, sprite = firstSprite;
  for (const StoredObject& o : c.objects) {
    // The sprite number moves on only with the second write, so that sprite and points land on the
    // same record number.
    if (Status s = set.Sprites.Write(sprite, o.sprite); !s) return s;
    if (Status s = set.Points.Write(sprite++, o.points); !s) return s;
    for (const StoredPath& p : o.paths) {
      // Positions come from the counter and not from p.number, matching the sequence in which
      // ReadObjectPaths takes them.
      if (Status s = set.Paths.Write(path++, p.record); !s) return s;
      for (const StoredCurve& cv : p.curves)
        if (Status s = set.Curves.Write(curve++, cv.record); !s) return s;
    }
  }
  return {};
}

// Summed as int because the total can pass the 16-bit limit the callers test: 198 objects of 300
// paths make 59400.
int PathsOf(const StoredComposition& c) {
  int n = 0;
  for (const auto& o : c.objects) n += static_cast<int>(o.paths.size());
  return n;
}
int CurvesOf(const StoredComposition& c) {
  int n = 0;
  for (const auto& o : c.objects)
    for (const auto& p : o.paths) n += static_cast<int>(p.curves.size());
  return n;
}

}  // namespace

Status WriteSingleTemplate(const std::filesystem::path& folder, const QString& name, const StoredComposition& c) {
  return WriteSingleTemplate(SingleTemplateFilePaths(folder, name), c);
}

Status WriteSingleTemplate(const TemplateFilePaths& paths, const StoredComposition& c) {
  // All checks come before the files are opened, since Create empties existing files; a refused
  // composition leaves them untouched.
  if (Status s = ValidateComposition(c); !s) return s;
  if (PathsOf(c) > kMaxRecords || CurvesOf(c) > kMaxRecords) return Fail("the composition has more records than a file can number");
  // The files are closed by the descriptors' destructors on every way out of this function.
  TemplateFileSet set;
  if (Status s = OpenTemplateFiles(set, paths, OpenRecordFile::Mode::Create); !s) return s;
  if (Status s = set.Master.Write(1, c.master); !s) return s;
  return WriteBody(set, c, 1, 1, 1);
}

Status CategoryWriter::Add(const StoredComposition& composition) {
  StoredComposition c = composition;
  // Taken from the objects, so the caller need not keep the count up to date; the change is made
  // in the copy.
  c.master.SpriteCount = static_cast<int16_t>(c.objects.size());
  if (Status s = ValidateComposition(c); !s) return s;
  const int paths = PathsOf(c), curves = CurvesOf(c), n = static_cast<int>(c.objects.size());
  // Tested before a total changes, so a refused composition leaves the writer as it was and the
  // casts below stay within 16 bits.
  if (TemplateCount() + 1 > kMaxRecords || sprites_ + n > kMaxRecords || paths_ + paths > kMaxRecords ||
      curves_ + curves > kMaxRecords)
    return Fail("the category has more records than a file can number");
  // After 10 sprites, 4 new objects get records 11..14. A composition without objects gets last =
  // first - 1, an empty range.
  c.master.FirstSpriteRecord = static_cast<int16_t>(sprites_ + 1);
  c.master.LastSpriteRecord = static_cast<int16_t>(sprites_ + n);
  c.master.FirstPathRecord = static_cast<int16_t>(paths_ + 1);
  c.master.FirstCurveRecord = static_cast<int16_t>(curves_ + 1);
  // The totals advance only now, because the positions above are worked out from the old ones.
  sprites_ += n, paths_ += paths, curves_ += curves;
  templates_.push_back(std::move(c));
  return {};
}

Status CategoryWriter::Write(const std::filesystem::path& programFolder, const QString& category) const {
  std::error_code ec;
  // The error code is not examined: if the folder could not be made, the first Open below fails
  // and names the path.
  std::filesystem::create_directories(programFolder / "TemplateData", ec);
  TemplateFileSet set;
  // The two arrays are paired by index, so their order must stay the same.
  const RecordKind kinds[] = {RecordKind::Master, RecordKind::Sprites, RecordKind::Paths, RecordKind::Curves, RecordKind::Points};
  OpenRecordFile* files[] = {&set.Master, &set.Sprites, &set.Paths, &set.Curves, &set.Points};
  for (int i = 0; i < 5; ++i)
    if (Status s = files[i]->Open(CategoryFilePath(programFolder, kinds[i], category), RecordLengthOf(kinds[i]),
                                  OpenRecordFile::Mode::Create);
        !s)
      return s;
  for (size_t t = 0; t < templates_.size(); ++t) {
    const StoredComposition& c = templates_[t];
    // A template's number is its place in the order of Add calls, counted from 1;
    // ReadCategoryTemplate takes the same number.
    if (Status s = set.Master.Write(static_cast<int>(t) + 1, c.master); !s) return s;
    // The start positions are those that Add stored in the master, so each template's records
    // follow the previous one's without a gap.
    if (Status s = WriteBody(set, c, c.master.FirstSpriteRecord, c.master.FirstPathRecord, c.master.FirstCurveRecord); !s)
      return s;
  }
  return {};
}

// Path and curve numbers the shape came with are replaced by record numbers that continue the
// group's. After 20 paths, a shape with 3 gets 21..23.
Status ShapeGroupWriter::Add(const StoredObject& shape) {
  StoredObject o = shape;
  const std::string where = "shape " + Num(ShapeCount() + 1);
  int curves = 0;
  for (const auto& p : o.paths) curves += static_cast<int>(p.curves.size());
  const int paths = static_cast<int>(o.paths.size());
  if (paths > kMaxPaths) return Fail(where + ": " + Num(paths) + " paths (at most " + Num(kMaxPaths) + ")");
  if (curves > kMaxCurves) return Fail(where + ": " + Num(curves) + " curves (at most " + Num(kMaxCurves) + ")");
  if (ShapeCount() + 1 > kMaxRecords || paths_ + paths > kMaxRecords || curves_ + curves > kMaxRecords)
    return Fail("the group has more records than a file can number");
  o.sprite.PathCount = static_cast<int16_t>(paths);
  o.sprite.FirstPath = static_cast<int16_t>(paths_ + 1);
  o.sprite.LastPath = static_cast<int16_t>(paths_ + paths);
  o.sprite.CurveCount = static_cast<int16_t>(curves);
  o.sprite.FirstCurve = static_cast<int16_t>(curves_ + 1);
  o.sprite.LastCurve = static_cast<int16_t>(curves_ + curves);
  // Local counters, copied back to the members only after the last check, so a refused shape uses
  // up no numbers.
  int path = paths_, curve = curves_;
  for (auto& p : o.paths) {
    p.number = static_cast<int16_t>(++path);
    // Set for a path without curves too: after curve 50 it gets 51..50, which counts as empty.
    // ReadShape still finds the right base if this is the shape's first path.
    p.record.FirstCurve = static_cast<int16_t>(curve + 1);
    for (auto& c : p.curves) {
      c.number = static_cast<int16_t>(++curve);
      // The message gives the curve's place within the shape, not its number in the group.
      if (Status s = CheckCurve(c.record, where + ", curve " + Num(curve - curves_)); !s) return s;
    }
    p.record.LastCurve = static_cast<int16_t>(curve);
  }
  // Runs after the counts are filled in. PathList and the region paths are not renumbered; they
  // keep their values, which must lie in 0..300.
  if (Status s = CheckSprite(o.sprite, where); !s) return s;
  if (Status s = CheckGeometry(o.sprite, o.points, CurveRecordsOf(o), where); !s) return s;
  paths_ = path, curves_ = curve;
  shapes_.push_back(std::move(o));
  return {};
}

Status ShapeGroupWriter::Write(const std::filesystem::path& programFolder, const QString& group) const {
  std::error_code ec;
  std::filesystem::create_directories(programFolder / "ShapeData", ec);
  ShapeGroupFileSet set;
  const RecordKind kinds[] = {RecordKind::Sprites, RecordKind::Paths, RecordKind::Curves, RecordKind::Points};
  OpenRecordFile* files[] = {&set.Sprites, &set.Paths, &set.Curves, &set.Points};
  for (int i = 0; i < 4; ++i)
    if (Status s = files[i]->Open(ShapeGroupFilePath(programFolder, kinds[i], group), RecordLengthOf(kinds[i]),
                                  OpenRecordFile::Mode::Create);
        !s)
      return s;
  for (size_t i = 0; i < shapes_.size(); ++i) {
    const StoredObject& o = shapes_[i];
    const int r = static_cast<int>(i) + 1;
    if (Status s = set.Sprites.Write(r, o.sprite); !s) return s;
    if (Status s = set.Points.Write(r, o.points); !s) return s;
    for (const auto& p : o.paths) {
      // Add made these numbers the record positions, and ReadShape looks the records up by them,
      // so no counter is needed.
      if (Status s = set.Paths.Write(p.number, p.record); !s) return s;
      for (const auto& c : p.curves)
        if (Status s = set.Curves.Write(c.number, c.record); !s) return s;
    }
  }
  return {};
}

}  // namespace records
