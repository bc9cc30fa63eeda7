#pragma once
// Template icons drawn from the template's own records: its background picture or colour,
// every object in stacking order with its fills, borders, region pictures and text, and
// the placeholder slots as white frames. Shown in the template strip (scaled to 64 x 64)
// and at their own size as the strip's preview.
#include <QImage>
#include <QString>
#include <functional>

#include "records/stored_composition.h"

namespace databuilder::content {

// A picture named by a record: fromFile names a "QMRpng" file of "PNG files", otherwise a
// picture of Samples.mdb. A null image when there is none.
using IconPictureLookup = std::function<QImage(const QString& name, bool fromFile)>;

inline constexpr int kTemplateIconWidth = 192;
inline constexpr int kTemplateIconHeight = 120;

QImage DrawTemplateIcon(const records::StoredComposition& composition, const IconPictureLookup& pictures);

}  // namespace databuilder::content
