/*
 * Copies the document's tables into nested records: an object takes its sprite and points, then
 * the paths its own range names, then the curves each path's range names. Ranges are cut to the
 * table limits before a table is read, and the document stays unchanged.
 */
#include "templates/composition_gather.h"

#include <algorithm>

namespace templates {

records::StoredComposition GatherComposition(const canvas::Document& doc) {
  records::StoredComposition c;
  c.master = doc.TemplateMaster;
  const int count = std::clamp<int>(doc.SpriteCount, 0, records::kMaxObjects);
  // The header takes the clamped count, so it matches the number of objects gathered; a
  // SpriteCount of -1 gives 0.
  c.master.SpriteCount = static_cast<int16_t>(count);
  for (int i = 1; i <= count; ++i) {
    records::StoredObject o;
    o.sprite = doc.Sprites[i];
    o.points = doc.SpritePts[i];
    const int firstPath = std::max<int>(o.sprite.FirstPath, 0), lastPath = std::min<int>(o.sprite.LastPath, records::kMaxPaths);
    for (int p = firstPath; p <= lastPath && o.sprite.LastPath >= o.sprite.FirstPath; ++p) {
      records::StoredPath path;
      path.number = static_cast<int16_t>(p);
      path.record = doc.PathTable[i][p];
      const int first = std::max<int>(path.record.FirstCurve, 0), last = std::min<int>(path.record.LastCurve, records::kMaxCurves);
      for (int k = first; k <= last && path.record.LastCurve >= path.record.FirstCurve; ++k)
        path.curves.push_back({static_cast<int16_t>(k), doc.CurveTable[i][k]});
      o.paths.push_back(std::move(path));
    }
    c.objects.push_back(std::move(o));
  }
  return c;
}

}  // namespace templates
