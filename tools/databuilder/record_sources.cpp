/*
 * Reads shapes and templates from JSON nodes into stored records and stops with the exact place of
 * the first bad value. ReadShapeDef builds one object from its paths, curves and points;
 * ReadTemplateDef takes objects from the shape library or reads them inline through ReadShapeDef,
 * then applies overrides, text and pictures in that order. Paths, curves, points and objects are
 * numbered from 1 in the records but from 0 in JSON. Each later step may overwrite what an earlier
 * one set, so their order matters. ValidateComposition checks the finished template last.
 */
#include "databuilder/record_sources.h"

#include <cmath>

namespace databuilder {
namespace {

using namespace records;

// The records store true as -1, not 1.
int16_t Flag(bool b) { return b ? -1 : 0; }

// The conversion serves only to detect loss; the text itself is returned unchanged.
QString CheckText(const QString& text, int width, const QString& where) {
  if (text.size() > width) Fail(where, QString("has more than %1 characters").arg(width));
  bool lossless = true;
  ToCp1252(text, &lossless);
  if (!lossless) Fail(where, "holds a character outside Windows-1252");
  return text;
}

int16_t Alignment(Node& n, const QString& key) {
  const QString a = n.String(key, "center");
  if (a == "near") return AlignNear;
  if (a == "center") return AlignCenter;
  if (a == "far") return AlignFar;
  Fail(n.At(key), "is \"near\", \"center\" or \"far\"");
}

// Sets every field it covers, so a template's text block replaces a library shape's format as a
// whole: a key left out falls back to the default here, not to the shape's own value.
void ReadTextBlock(Node& n, TextFormat& t) {
  t.Text = CheckText(n.String("text"), 2048, n.At("text"));
  t.FontName = CheckText(n.String("font", "DejaVu Sans"), 100, n.At("font"));
  t.FontSize = static_cast<int16_t>(n.Int("size", 30, 1, 500));
  t.Bold = Flag(n.Bool("bold", false));
  t.Italic = Flag(n.Bool("italic", false));
  t.Underline = Flag(n.Bool("underline", false));
  t.TextAlign = Alignment(n, "align");
  t.LineAlign = Alignment(n, "lineAlign");
  n.Finish();
}

// The numbers 1 to 4 mean the same for fills and borders; only a fill may be a picture.
int16_t StyleType(Node& n, bool fill) {
  const QString type = n.String("type", {}, true);
  if (type == "none") return 0;
  if (type == "color") return 1;
  if (type == "vertical") return 2;
  if (type == "horizontal") return 3;
  if (type == "diagonal") return 4;
  if (fill && type == "picture") return FillPicture;
  Fail(n.At("type"), fill ? "is none, color, vertical, horizontal, diagonal or picture"
                          : "is none, color, vertical, horizontal or diagonal");
}

void ReadFill(Node& n, PathRecord& p) {
  p.FillType = StyleType(n, true);
  // A solid colour goes into the gradient fields as well, and a gradient puts its start colour
  // into the solid field, so the three fields agree. For none and picture the colours stay as they
  // were.
  if (p.FillType == FillColor) p.FillColor = p.FillGrad1 = p.FillGrad2 = ParseColor(n.Value("color"), n.At("color"));
  if (p.FillType >= FillVertical && p.FillType <= FillDiagonal) {
    p.FillColor = p.FillGrad1 = ParseColor(n.Value("from"), n.At("from"));
    p.FillGrad2 = ParseColor(n.Value("to"), n.At("to"));
  }
  p.FillAlpha = static_cast<int16_t>(n.Int("alpha", 255, 0, 255));
  n.Finish();
}

void ReadBorder(Node& n, PathRecord& p) {
  p.BorderType = StyleType(n, false);
  if (p.BorderType == BorderColor) p.BorderColor = p.BorderGrad1 = p.BorderGrad2 = ParseColor(n.Value("color"), n.At("color"));
  if (p.BorderType >= BorderVertical) {
    p.BorderColor = p.BorderGrad1 = ParseColor(n.Value("from"), n.At("from"));
    p.BorderGrad2 = ParseColor(n.Value("to"), n.At("to"));
  }
  // A border that is drawn defaults to width 2, and type none defaults to 0.
  p.BorderWidth = static_cast<int16_t>(n.Int("width", p.BorderType == BorderNone ? 0 : 2, 0, 192));
  if (p.BorderWidth == 1) Fail(n.At("width"), "is 0 or 2..192");
  p.BorderAlpha = static_cast<int16_t>(n.Int("alpha", 255, 0, 255));
  n.Finish();
}

// Touches only the keys present, which lets it serve both new paths and overrides. It leaves
// Finish to the caller, since ReadShapeDef still has to read the curves from the same node. Within
// a given fill or border, an omitted alpha goes back to 255.
void ReadPathStyle(Node& n, PathRecord& p) {
  if (n.Has("closed")) p.Closed = Flag(n.Bool("closed", true));
  if (n.Has("inRegion2")) p.InRegion2 = Flag(n.Bool("inRegion2", false));
  if (n.Has("fill")) {
    Node f = n.Object("fill");
    ReadFill(f, p);
  }
  if (n.Has("border")) {
    Node b = n.Object("border");
    ReadBorder(b, p);
  }
}

int16_t CurveKindOf(Node& n) {
  static const QMap<QString, int> kinds = {{"lines", CurveLines},       {"cardinal", CurveCardinal},
                                           {"beziers", CurveBeziers},   {"rectangle", CurveRectangle},
                                           {"roundrect", CurveRoundRect}, {"ellipse", CurveEllipse},
                                           {"textbox", CurveTextBox}};
  const QString k = n.String("kind", {}, true);
  if (!kinds.contains(k)) Fail(n.At("kind"), "is lines, cardinal, beziers, rectangle, roundrect, ellipse or textbox");
  return static_cast<int16_t>(kinds[k]);
}

// In the default rounding mode halves go to the even neighbour: 12.5 becomes 12 and 13.5 becomes
// 14.
int32_t Round(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

// Center is derived from Bounds, so this must run again after every change of Bounds.
void SetCenter(SpriteRecord& s) {
  s.Center = {Round(s.Bounds.Left + s.Bounds.Width / 2.0), Round(s.Bounds.Top + s.Bounds.Height / 2.0)};
}

// Expects exactly four values: left, top, width, height.
IntRect RectOf(const std::vector<int>& v) { return {v[0], v[1], v[2], v[3]}; }

}  // namespace

// With finish set, the node is a complete shape: the name is required and Finish is called here.
// Without it, the node is a template object whose remaining keys the caller still reads, and the
// name may be missing.
ShapeDef ReadShapeDef(Node& node, bool finish) {
  ShapeDef def;
  StoredObject& o = def.object;
  SpriteRecord& s = o.sprite;
  def.name = node.String("name", {}, !finish ? false : true);
  if (finish || node.Has("name")) {
    CheckText(def.name, 20, node.At("name"));
    // "Deleted" is reserved, because ReadTemplateDef marks removed objects by that name.
    if (def.name.trimmed().isEmpty() || def.name.trimmed() == "Deleted") Fail(node.At("name"), "must be a name other than Deleted");
    s.Name = def.name;
  }
  s.Kind = static_cast<int16_t>(node.Int("kind", 0, 0, 32767));
  const QJsonArray paths = node.Array("paths", true);
  if (paths.isEmpty() || paths.size() > kMaxPaths) Fail(node.At("paths"), "must hold 1 to 300 paths");
  // Both counters run on across all paths of the shape, as the records address curves and points
  // by their number within the shape.
  int points = 0, curves = 0;
  // Every curve has at least two points, so these extremes are always replaced before they are
  // used.
  int minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
  for (int pi = 0; pi < paths.size(); ++pi) {
    const QString pw = node.At("paths") + QString("[%1]").arg(pi);
    if (!paths[pi].isObject()) Fail(pw, "must be an object {...}");
    Node pn(paths[pi].toObject(), pw);
    StoredPath path;
    path.number = static_cast<int16_t>(pi + 1);
    // Defaults for keys the recipe leaves out; they must be set before ReadPathStyle, which writes
    // only what is given.
    path.record.Closed = -1;
    path.record.FillAlpha = path.record.BorderAlpha = 255;
    ReadPathStyle(pn, path.record);
    if (!pn.Has("fill")) Fail(pw, "\"fill\" is missing");
    if (!pn.Has("border")) Fail(pw, "\"border\" is missing");
    const QJsonArray cs = pn.Array("curves", true);
    if (cs.isEmpty()) Fail(pn.At("curves"), "must hold at least one curve");
    // Taken before the curves are counted, as LastCurve is taken after: a path with two curves
    // gets 1 to 2, and a following one with a single curve gets 3 to 3.
    path.record.FirstCurve = static_cast<int16_t>(curves + 1);
    for (int ci = 0; ci < cs.size(); ++ci) {
      const QString cw = pn.At("curves") + QString("[%1]").arg(ci);
      if (!cs[ci].isObject()) Fail(cw, "must be an object {...}");
      Node cn(cs[ci].toObject(), cw);
      StoredCurve curve;
      curve.number = static_cast<int16_t>(++curves);
      if (curves > kMaxCurves) Fail(cw, "a shape has at most 1500 curves");
      curve.record.Kind = CurveKindOf(cn);
      const QJsonArray pts = cn.Array("points", true);
      const int n = static_cast<int>(pts.size());
      const int kind = curve.record.Kind;
      if (kind >= CurveRectangle && n != 3) Fail(cn.At("points"), "a box takes three points: left-top, right-top, right-bottom");
      if ((kind == CurveLines || kind == CurveCardinal) && n < 2) Fail(cn.At("points"), "needs at least two points");
      // One start point, then two handles and an end point per segment, so 4, 7 or 10 points are
      // valid and 5 are not.
      if (kind == CurveBeziers && (n < 4 || (n - 1) % 3 != 0)) Fail(cn.At("points"), "Béziers take 1 + 3k points");
      // Must come before the points are stored, since it keeps the index into Pt within
      // kMaxPoints.
      if (points + n > kMaxPoints) Fail(cn.At("points"), "a shape has at most 1000 points");
      curve.record.FirstPt = static_cast<int16_t>(points + 1);
      curve.record.PtCount = static_cast<int16_t>(n);
      for (const QJsonValue& v : pts) {
        const QJsonArray xy = v.toArray();
        if (!v.isArray() || xy.size() != 2 || !xy[0].isDouble() || !xy[1].isDouble())
          Fail(cn.At("points"), "points are [x, y]");
        const IntPoint p{Round(xy[0].toDouble()), Round(xy[1].toDouble())};
        // The increment comes first, so the first point lands in slot 1, matching FirstPt.
        o.points.Pt[++points] = p;
        // Bézier handles count too, so the measured bounds can be larger than the visible curve.
        minX = std::min(minX, p.X), minY = std::min(minY, p.Y), maxX = std::max(maxX, p.X), maxY = std::max(maxY, p.Y);
      }
      cn.Finish();
      path.curves.push_back(curve);
    }
    path.record.LastCurve = static_cast<int16_t>(curves);
    pn.Finish();
    o.paths.push_back(std::move(path));
  }
  const int n = static_cast<int>(o.paths.size());
  s.PathCount = static_cast<int16_t>(n);
  s.FirstPath = 1;
  s.LastPath = static_cast<int16_t>(n);
  s.CurveCount = static_cast<int16_t>(curves);
  s.FirstCurve = 1;
  s.LastCurve = static_cast<int16_t>(curves);
  s.PointCount = static_cast<int16_t>(points);
  o.points.Count = static_cast<int16_t>(points);
  for (int i = 1; i <= n; ++i) s.PathList[i] = static_cast<int16_t>(i);
  // These name paths by number, and 0 means that no path has the role.
  s.Region1Path = static_cast<int16_t>(node.Int("region1Path", 1, 0, n));
  s.Region2Path = static_cast<int16_t>(node.Int("region2Path", 0, 0, n));
  s.Region2PicPath = static_cast<int16_t>(node.Int("region2PicPath", 0, 0, n));
  s.TextColorPath = static_cast<int16_t>(node.Int("textColorPath", 1, 0, n));
  // Set before the optional text block, so that a shape without text still carries a usable
  // format.
  s.Text.FontName = u"DejaVu Sans";
  s.Text.FontSize = 30;
  s.Text.TextAlign = s.Text.LineAlign = AlignCenter;
  if (node.Has("text")) {
    Node t = node.Object("text");
    ReadTextBlock(t, s.Text);
  }
  s.HasText = Flag(node.Bool("hasText", !s.Text.Text.Trimmed().isEmpty()));
  s.Pic1File = u"none";
  s.Pic2File = u"none";
  // Given bounds need not match the points. PlaceInto scales from this frame, so points outside it
  // end up outside the target as well.
  if (node.Has("bounds")) {
    s.Bounds = RectOf(node.Ints("bounds", 4));
  } else {
    s.Bounds = {minX, minY, maxX - minX, maxY - minY};
  }
  // PlaceInto divides by these sizes. A level line, for example, measures height 0 and needs
  // explicit bounds.
  if (s.Bounds.Width <= 0 || s.Bounds.Height <= 0) Fail(node.where(), "the shape's bounds must be wider and higher than 0");
  SetCenter(s);
  def.icon = node.String("icon");
  if (finish) node.Finish();
  return def;
}

namespace {

// A shape placed into bounds: the points scaled from the shape's frame.
void PlaceInto(StoredObject& o, const IntRect& to) {
  const IntRect from = o.sprite.Bounds;
  const double sx = static_cast<double>(to.Width) / from.Width, sy = static_cast<double>(to.Height) / from.Height;
  for (int i = 1; i <= o.sprite.PointCount; ++i) {
    IntPoint& p = o.points.Pt[i];
    p = {Round(to.Left + (p.X - from.Left) * sx), Round(to.Top + (p.Y - from.Top) * sy)};
  }
  o.sprite.Bounds = to;
  SetCenter(o.sprite);
}

// The crop of the object's aspect, as large as fits, centred in the frame.
IntRect CentredCrop(const IntRect& frame, const IntRect& bounds) {
  const double aspect = static_cast<double>(bounds.Height) / bounds.Width;
  double w = frame.Width, h = w * aspect;
  if (h > frame.Height) h = frame.Height, w = h / aspect;
  return {Round(frame.Left + (frame.Width - w) / 2), Round(frame.Top + (frame.Height - h) / 2), Round(w), Round(h)};
}

// Returns null for 0, the number for an unset role. The pointer goes into o.paths and is valid
// only while that vector stays unchanged.
StoredPath* PathNumbered(StoredObject& o, int number) {
  for (auto& p : o.paths)
    if (p.number == number) return &p;
  return nullptr;
}

bool HasTextBox(const StoredPath& p) {
  for (const auto& c : p.curves)
    if (c.record.Kind == CurveTextBox) return true;
  return false;
}

}  // namespace

TemplateDef ReadTemplateDef(Node& node, const ShapeLibrary& library, const PictureLookup& pictures) {
  TemplateDef def;
  TemplateMasterRecord& m = def.composition.master;
  m.Name = CheckText(node.String("name", {}, true), 100, node.At("name"));
  m.Width = node.Int("width", 1920, 200, 20000);
  m.Height = node.Int("height", 1200, 200, 20000);
  // The side limits alone would allow 20000 x 20000, so the area needs its own check; the default
  // 1920 x 1200 has 2,304,000 pixels.
  if (static_cast<int64_t>(m.Width) * m.Height > kMaxPicturePixels) Fail(node.where(), "the picture is larger than 5,000,000 pixels");
  m.BackgroundKind = BackgroundColor;
  // Remains in effect only behind a picture, because a background without a picture must give its
  // colour.
  m.BackColor = 0xAEFFFF;
  {
    Node bg = node.Object("background");
    if (bg.Has("color")) m.BackColor = ParseColor(bg.Value("color"), bg.At("color"));
    if (bg.Has("picture")) {
      const QString name = CheckText(bg.String("picture"), 500, bg.At("picture"));
      const bool fromFile = bg.Bool("fromFile", false);
      if (!pictures(name, fromFile)) Fail(bg.At("picture"), "no such picture: " + name);
      m.BackgroundKind = BackgroundPicture;
      m.BackgroundFile = name;
      // Slot 0 belongs to the background; the objects use their own numbers from 1 on.
      m.PicFromFile[0].Region1 = Flag(fromFile);
    } else if (!bg.Has("color")) {
      Fail(bg.where(), "needs \"color\" or \"picture\"");
    }
    m.BackTurns = static_cast<int16_t>(bg.Int("turns", 0, 0, 3));
    m.BackMirror = Flag(bg.Bool("mirror", false));
    m.BackTransparent = Flag(bg.Bool("transparent", false));
    bg.Finish();
  }
  const QJsonArray objects = node.Array("objects", true);
  if (objects.isEmpty() || objects.size() > kMaxObjects) Fail(node.At("objects"), "must hold 1 to 198 objects");
  auto& out = def.composition.objects;
  for (int i = 0; i < objects.size(); ++i) {
    const int slot = i + 1;
    const QString ow = node.At("objects") + QString("[%1]").arg(i);
    if (!objects[i].isObject()) Fail(ow, "must be an object {...}");
    Node on(objects[i].toObject(), ow);
    StoredObject o;
    if (on.Has("shape")) {
      // The group ends at the first slash, so a name may itself contain slashes: 2/arrow/left is
      // group 2, name arrow/left.
      const QString ref = on.String("shape");
      const int slash = ref.indexOf('/');
      bool ok = false;
      const int group = ref.left(slash).toInt(&ok);
      const auto it = library.find(LibraryKey(group, ref.mid(slash + 1)));
      if (slash < 0 || !ok || it == library.end()) Fail(on.At("shape"), "no library shape \"" + ref + "\" (write \"<group>/<name>\")");
      o = it->object;
      // For a library shape, bounds is the target the points are scaled to; for an inline shape it
      // only states the frame and moves nothing.
      PlaceInto(o, RectOf(on.Ints("bounds", 4, true)));
      if (on.Has("kind")) o.sprite.Kind = static_cast<int16_t>(on.Int("kind", 0, 0, 32767));
    } else {
      o = ReadShapeDef(on, false).object;
      if (!on.Has("name")) o.sprite.Name = u"Object";
    }
    SpriteRecord& s = o.sprite;
    s.ShapeNumber = static_cast<int16_t>(slot);
    s.KeyColor = 0x100000 + slot;  // stored key colours, apart from those handed out at run time
    s.Angle = on.Double("angle", 0);
    int pi = 0;
    // For a library shape the entries match its paths by position: an empty object passes over a
    // path, and paths beyond the last entry keep their style.
    for (const QJsonValue& v : on.Array("paths")) {
      const QString pw = on.At("paths") + QString("[%1]").arg(pi);
      if (!v.isObject() || pi >= static_cast<int>(o.paths.size())) Fail(pw, "overrides a path the shape does not have");
      Node pn(v.toObject(), pw);
      ReadPathStyle(pn, o.paths[pi++].record);
      pn.Finish();
    }
    if (on.Has("text")) {
      Node t = on.Object("text");
      ReadTextBlock(t, s.Text);
      s.HasText = Flag(!s.Text.Text.Trimmed().isEmpty());
    }
    // Comes after the text block, so an explicit hasText wins over the value derived from the
    // text.
    if (on.Has("hasText")) s.HasText = Flag(on.Bool("hasText", false));
    // Runs after text and hasText because a placeholder replaces both with its own prompt.
    if (on.Bool("slot", false)) {
      s.UserPicSlot = -1;
      s.HasText = -1;
      s.Text.Text = u"Click to select";
      s.Pic1File = u"none";
      bool textBox = false;
      for (const auto& p : o.paths) textBox = textBox || (p.record.Closed && HasTextBox(p));
      if (!textBox) Fail(ow, "a placeholder needs a closed path with a text box curve");
      const StoredPath* r1 = PathNumbered(o, s.Region1Path);
      if (!r1 || r1->record.BorderType == BorderNone || r1->record.BorderWidth == 0)
        Fail(ow, "a placeholder's region-1 path needs a border");
    }
    for (int region = 1; region <= 2; ++region) {
      const QString key = region == 1 ? "pic1" : "pic2";
      if (!on.Has(key)) continue;
      Node pn = on.Object(key);
      const QString name = CheckText(pn.String("name", {}, true), 500, pn.At("name"));
      const bool fromFile = pn.Bool("fromFile", false);
      if (region == 2 && fromFile) Fail(pn.At("fromFile"), "a region-2 picture of a built-in template comes from Samples.mdb");
      const std::optional<QSize> size = pictures(name, fromFile);
      if (!size) Fail(pn.At("name"), "no such picture: " + name);
      // The picture goes to whichever path holds the region's role, so an object with that role
      // set to 0 cannot take one.
      const int16_t regionPath = region == 1 ? s.Region1Path : s.Region2Path;
      StoredPath* path = PathNumbered(o, regionPath);
      if (!path) Fail(ow, QString("has no region-%1 path for a picture").arg(region));
      if (region == 2 && s.Kind != SpriteRegion2Picture) Fail(ow, "a region-2 picture needs \"kind\" 3");
      // Overrides whatever fill type the shape or the path overrides gave this path.
      path->record.FillType = FillPicture;
      const IntRect frame = pn.Has("frame") ? RectOf(pn.Ints("frame", 4)) : IntRect{0, 0, size->width(), size->height()};
      // Without a crop, the largest centred part with the proportions of the placed bounds is
      // used, so the picture is not distorted.
      const IntRect crop = pn.Has("crop") ? RectOf(pn.Ints("crop", 4)) : CentredCrop(frame, s.Bounds);
      const int16_t orientation = static_cast<int16_t>(pn.Int("orientation", 0, 0, 7));
      // Stored as 1, unlike the flags that use -1.
      const int16_t mirror = pn.Bool("mirror", false) ? 1 : 0;
      if (region == 1) {
        s.Pic1File = name, s.Region1HasPic = -1, s.Crop1 = crop, s.Pic1Orientation = orientation, s.Pic1Mirror = mirror;
        // Frame and origin are kept in the master record under the object's number, not in the
        // object itself.
        m.Pic1Frame[slot] = frame;
        m.PicFromFile[slot].Region1 = Flag(fromFile);
      } else {
        s.Pic2File = name, s.Region2HasPic = -1, s.Crop2 = crop, s.Pic2Orientation = orientation, s.Pic2Mirror = mirror;
        m.Pic2Frame[slot] = frame;
        m.PicFromFile[slot].Region2 = Flag(fromFile);
      }
      pn.Finish();
    }
    // Done last, so a deleted object is still checked in full. It also keeps its number, so the
    // numbers of the others do not shift.
    if (on.Bool("deleted", false)) s.Name = u"Deleted";
    on.Finish();
    out.push_back(std::move(o));
  }
  m.SpriteCount = static_cast<int16_t>(out.size());
  std::vector<int> order;
  if (node.Has("zorder")) {
    const QJsonArray z = node.Array("zorder");
    std::vector<bool> seen(out.size() + 1, false);
    for (const QJsonValue& v : z) {
      // Anything that is not a whole number reads as 0 and is rejected with the numbers out of
      // range.
      const int k = v.toInt(0);
      if (k < 1 || k > static_cast<int>(out.size()) || seen[k]) Fail(node.At("zorder"), "must list each object number once");
      seen[k] = true;
      order.push_back(k);
    }
    // With duplicates already refused, a matching count proves that no object is missing.
    if (order.size() != out.size()) Fail(node.At("zorder"), "must list each object number once");
  } else {
    for (size_t k = 1; k <= out.size(); ++k) order.push_back(static_cast<int>(k));
  }
  // A deleted object leaves its position free and the others do not move up: for order 3, 1, 2
  // with object 1 deleted, the positions hold 3, free, 2.
  for (size_t p = 0; p < order.size(); ++p)
    m.ZOrder[p + 1] = out[order[p] - 1].sprite.Name.Is(u"Deleted") ? ZOrderFree : static_cast<int16_t>(order[p]);
  def.icon = node.String("icon");
  node.Finish();
  if (Status st = ValidateComposition(def.composition); !st) Fail(node.where(), QString::fromStdString(st.message()));
  return def;
}

}  // namespace databuilder
