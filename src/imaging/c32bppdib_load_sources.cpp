// Loading members of the image object that take their picture from the clipboard, from a
// drop or a pasted file list, or from the program's resources.
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <cstring>
#include <exception>

#include "imaging/c32bppdib.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/handles.h"

namespace imaging {

namespace {

// Null data or data without URLs gives an empty list. Remote URLs are dropped, so positions count
// local files alone: for a web link followed by two files, the first file is entry 0.
std::vector<std::string> LocalFiles(const QMimeData* data) {
  std::vector<std::string> names;
  if (!data || !data->hasUrls()) return names;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) names.push_back(url.toLocalFile().toStdString());
  return names;
}

}  // namespace

bool c32bppDIB::LoadPicture_ClipBoard() {
  try {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    // Converting a null image gives a null image, so the one test below covers an empty clipboard
    // as well as a failed conversion.
    const QImage image = clipboard->image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return false;
    // The clipboard's bitmap as a bottom-up 32-bit DIB section, loaded by its handle.
    gdi::BITMAPINFO info;
    info.bmiHeader.biWidth = image.width();
    // A positive height makes the section bottom-up, which is why the copy below reverses the
    // rows: with height 3, image row 0 goes to section row 2.
    info.bmiHeader.biHeight = image.height();
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const gdi::HBITMAP bitmap = gdi::CreateDIBSection(0, &info, gdi::DIB_RGB_COLORS, &bits);
    if (bitmap == 0 || bits == nullptr) return false;
    // Rows of 32-bit pixels are already multiples of four bytes, so the section has no padding and
    // this is also its stride.
    const size_t row = static_cast<size_t>(image.width()) * 4;
    for (int y = 0; y < image.height(); ++y)
      std::memcpy(static_cast<uint8_t*>(bits) + static_cast<size_t>(image.height() - 1 - y) * row,
                  image.constScanLine(y), row);
    // The section is deleted straight after, so the loaded picture must not depend on this handle.
    const bool ok = LoadPicture_ByHandle(bitmap);
    gdi::DeleteObject(bitmap);
    return ok;
  } catch (const std::exception&) {
    return false;
  }
}

// True means that URLs are present, not that one of them is a local file, so the list can still
// come back empty. A null names pointer just asks the question.
bool c32bppDIB::GetDroppedFileNames(const QMimeData* OLEDragDrop_DataObject, std::vector<std::string>* names) const {
  if (!OLEDragDrop_DataObject || !OLEDragDrop_DataObject->hasUrls()) return false;
  if (names) *names = LocalFiles(OLEDragDrop_DataObject);
  return true;
}

bool c32bppDIB::LoadPicture_DropedFiles(const QMimeData* DragDrop_DataObject, int32_t FileIndex, int32_t iconCx,
                                        int32_t iconCy, bool SaveFormat, int32_t iconBitDepth) {
  std::vector<std::string> names;
  if (!GetDroppedFileNames(DragDrop_DataObject, &names)) return false;
  // FileIndex counts from 1, so 1 picks names[0]. Zero, negative values and values above the count
  // are refused, which also covers an empty list.
  if (FileIndex < 1 || static_cast<size_t>(FileIndex) > names.size()) return false;
  return LoadPicture_File(names[static_cast<size_t>(FileIndex) - 1], iconCx, iconCy, SaveFormat, iconBitDepth);
}

// The returned count leaves out the empty entry at index 0: two files give a list of three and a
// result of 2. With no files the list stays empty, without that entry.
int32_t c32bppDIB::GetPastedFileNames(std::vector<std::string>& ListOfFiles) const {
  ListOfFiles.clear();
  const QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return 0;
  const std::vector<std::string> names = LocalFiles(clipboard->mimeData());
  if (names.empty()) return 0;
  ListOfFiles.push_back(std::string());  // the list counts from 1
  ListOfFiles.insert(ListOfFiles.end(), names.begin(), names.end());
  return static_cast<int32_t>(names.size());
}

bool c32bppDIB::LoadPicture_PastedFiles(int32_t FileIndex, int32_t iconCx, int32_t iconCy, bool SaveFormat,
                                        int32_t iconBitDepth, int32_t& FileCount) {
  std::vector<std::string> list;
  // Set before the index is judged, so the caller learns the count even when the call fails.
  FileCount = GetPastedFileNames(list);
  if (FileCount < FileIndex) return false;
  if (FileIndex == 0) return true;  // a way to learn the count
  // A negative index passes the comparison with the count, so it needs its own test. After it, the
  // index lies between 1 and FileCount and list[FileIndex] exists.
  if (FileIndex < 0) return false;
  return LoadPicture_File(list[static_cast<size_t>(FileIndex)], iconCx, iconCy, SaveFormat, iconBitDepth);
}

bool c32bppDIB::LoadPicture_Resource(const std::string& ResIndex, const std::string& ResSection,
                                     const std::string& resourceRoot, int32_t iconCx, int32_t iconCy,
                                     int32_t streamStart, int32_t streamLength, int32_t iconBitDepth) {
  try {
    // No separator is added after resourceRoot, so it must bring its own: ":/" with "icons" and
    // "logo" gives ":/icons/logo".
    QFile file(QString::fromStdString(resourceRoot + ResSection + "/" + ResIndex));
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray data = file.readAll();
    const std::vector<uint8_t> bytes(data.begin(), data.end());
    LoadPicture_Stream(bytes, iconCx, iconCy, streamStart, streamLength, false, iconBitDepth);
    return Handle() != 0;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace imaging
