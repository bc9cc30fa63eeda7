#pragma once
// The export worker's choice of file type: pure text rules, kept apart from the form so
// they are tested without a window.
#include <QString>

namespace output {

enum class SaveFormat { None, Png, Bmp, Gif, Jpg, Tga };

// The extension of the last path component (after its last "."), in lower case; empty
// when that component has no ".". Both "/" and "\" end a folder.
QString LastComponentExtension(const QString& path);

// The format an extension names: png, bmp, gif, jpg (also jpeg and jpe, which the
// dialog's type list shows under JPG) and tga, in any letter case.
SaveFormat FormatOfExtension(const QString& ext);

// A name chosen in the Save As dialog without a known extension gets the extension of the
// type chosen in the dialog (the default "JPG" when that type names none), so the user's
// choice always ends in a file of the type chosen.
QString WithDefaultExtension(const QString& chosen, const QString& typeExtension = QString());

// The Save As dialog's type list, in the order offered (the first is selected).
QString SaveFilter(bool pngOnly, bool transparent);

// "PNG failed to be created" and the like.
QString FailureText(SaveFormat format);

}  // namespace output
