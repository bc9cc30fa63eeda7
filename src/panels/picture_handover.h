#pragma once
// One picture written to a file by the export worker: the picture goes to
// "\TempFiles\picsavezero.BMP", the export variables are set, and the worker converts it
// to the format of the target's extension (with `transparent`, every pixel of the key
// colour becomes transparent where the format can hold it). The worker's save counts as a
// save of the composition (NothingToSave True after it, False after a failure).
#include <QImage>
#include <QString>
#include <cstdint>

namespace panels {

// True when the worker wrote the target. An existing target is replaced only by a complete
// new file: on any failure it stays as it was.
bool HandOverPicture(const QImage& picture, const QString& target, bool transparent, uint32_t keyColor);

}  // namespace panels
