#pragma once
// Working copies of pictures in the scratch folder "\TempFiles\": a picture handed to the
// export worker, written as a PNG whose key-colour pixels are transparent. Writing one is
// never a save of the composition.
#include <QImage>
#include <QString>
#include <cstdint>

namespace panels {

// "\TempFiles" of the program folder (created when missing) joined with `name`.
QString ScratchFile(const QString& name);

// Writes `picture` to `target` through the export worker, with every pixel of `key` (an
// OLE colour) made transparent. An existing file of that path is replaced only by a
// complete new one; when the copy cannot be written, no file of that path is left, since
// the composition names the copy and an older picture there would stand in for the new
// one. NothingToSave keeps the value it had before. True when the file was written.
bool WriteKeyedCopy(const QImage& picture, const QString& target, uint32_t key);

// The name a record keeps for the working copy at `path`, and the file a kept name stands
// for: canvas::StoredPictureName and canvas::PictureFilePath from the program folder.
QString StoredCopyName(const QString& path);
QString StoredCopyFile(const QString& stored);

// A file name safe to put into the scratch folder: its folder part dropped (both kinds of
// separator), nothing when no plain name remains ("", ".", "..").
QString PlainFileName(const QString& name);

}  // namespace panels
