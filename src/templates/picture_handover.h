#pragma once
// One picture written to a file by the export worker: the picture goes to
// "\TempFiles\picsavezero.BMP", the export variables are set, and the worker converts it
// to the format of the target's extension (".png" keeps the key colour transparent).
#include <QImage>
#include <QString>
#include <cstdint>

namespace templates {

// True when the worker wrote the target. An existing target is replaced only by a complete
// new file: on any failure it stays as it was.
bool HandOverPicture(const QImage& picture, const QString& target, bool transparent, uint32_t keyColor);

}  // namespace templates
