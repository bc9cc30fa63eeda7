#pragma once
// The export form's sample pictures as files: where the program's sample resources lie,
// and the copy of each into a folder that lacks it.
#include <QString>

namespace output {

// "<program folder>/Resources/Samples/": the root LoadPicture_Resource reads a resource
// of a kind from ("<root><kind>/<name>").
QString SampleResourceRoot();

// Writes each of the twelve samples that `folder` has no entry of that name for, from the
// resources under `resourceRoot`. Stops at the first failure and returns its description;
// empty when every missing sample was written.
QString ExtractSampleImages(const QString& folder, const QString& resourceRoot);

}  // namespace output
