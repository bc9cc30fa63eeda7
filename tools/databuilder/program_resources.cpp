/*
 * Draws the flags, help pages, message icons and pointer images and writes them as PNG files below
 * the program's Resources folder. BuildProgramResources drives it all: it reads and checks every
 * help text first, then draws and writes one picture after another, stopping at the first failure.
 * Pictures already written by then stay on disk. Failures travel back as text in the error
 * parameter and a false or null result.
 */
#include "databuilder/program_resources.h"

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <fstream>
#include <regex>
#include <sstream>

#include "databuilder/flags.h"

namespace databuilder::content {
namespace fs = std::filesystem;
namespace {

// Index k also goes to DrawPictureLanguageFlag and DrawPictureLanguageName, so the order here
// decides which file name each picture gets.
const char* const kCodes[4] = {"CS", "JP", "CT", "KO"};

// The fill is needed because a new QImage starts with undefined pixels.
QImage Blank(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// Lays `text` out in `width`; returns the height used, drawing when `p` is given.
double Paragraph(QPainter* p, const QString& text, const QFont& font, double x, double y, double width) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  double h = 0;
  while (true) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    // The width must be set before the height is read: it decides how much text this line takes,
    // and so where the next line starts.
    line.setLineWidth(width);
    line.setPosition(QPointF(0, h));
    h += line.height();
  }
  layout.endLayout();
  // Lines are placed relative to (0, 0) and moved to x, y only here, so measuring and drawing give
  // the same height.
  if (p) layout.draw(p, QPointF(x, y));
  return h;
}

bool WritePng(const QImage& image, const fs::path& path, std::string& error) {
  // The code is not checked: if the folder cannot be made, the save below fails and reports the
  // path.
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  if (!image.save(QString::fromStdString(path.string()), "PNG")) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace

// Problems are gathered rather than ending the read, so one run reports them all. The result has
// kHelpPages entries even on errors, and it is usable only if nothing was added to errors.
std::vector<HelpPage> ReadHelpPages(const fs::path& folder, std::vector<std::string>& errors) {
  std::vector<HelpPage> pages(kHelpPages);
  std::vector<bool> found(kHelpPages, false);
  // The whole name must match: "07-some-page.txt" is page 7, while "7-page.txt" and "07-Page.txt"
  // are refused.
  static const std::regex kName(R"(([0-9]{2})-[a-z-]+\.txt)");
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    std::smatch m;
    if (!std::regex_match(name, m, kName)) {
      errors.push_back("help/" + name + ": not a page file NN-name.txt");
      continue;
    }
    // The pattern guarantees two digits, so stoi cannot fail and n lies in 0..99.
    const int n = std::stoi(m[1].str());
    if (n >= kHelpPages || found[n]) {
      errors.push_back("help/" + name + ": page " + m[1].str() + " is out of range or given twice");
      continue;
    }
    // Set before the content is checked, so a page without paragraphs is not also reported as
    // having no file.
    found[n] = true;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
      // The file is read in binary mode, so the carriage return of a CR LF line end is removed
      // here.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty()) continue;
      const QString text = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
      // The first line that is not empty becomes the title, and each later one is a paragraph of
      // its own.
      if (pages[n].title.isEmpty()) pages[n].title = text;
      else pages[n].paragraphs.push_back(text);
    }
    if (pages[n].paragraphs.empty()) errors.push_back("help/" + name + ": needs a title line and at least one paragraph");
  }
  // If the folder cannot be opened the loop has no entries, so this message is followed by one for
  // each page.
  if (ec) errors.push_back("help/: " + ec.message());
  for (int n = 0; n < kHelpPages; ++n)
    if (!found[n]) errors.push_back("help: no file for page " + std::to_string(n));
  return pages;
}

// Pages from 24 on belong to the picture languages: page 25 uses flag index 1 and the CJK font. A
// null image means failure, with the reason in error.
QImage DrawHelpPage(int page, const HelpPage& text, std::string& error) {
  const bool cjk = page >= 24;
  const QString family = cjk ? "WenQuanYi Micro Hei" : "DejaVu Sans";
  // The text column is kHelpWidth less 36: a margin of 12 on each side and 12 for the bullet.
  const double margin = 12, bullet = 12, width = kHelpWidth - 2 * margin - bullet;
  // The title bar is 46 high, which leaves a gap of 12 above the first paragraph.
  const double top = 58;
  // The largest size at which every paragraph fits the page.
  for (int size = 13; size >= 8; --size) {
    QFont font(family);
    font.setPixelSize(size);
    double h = 0;
    // Measures without drawing. The gap of 0.6 times the size, 7.8 at size 13, must match the one
    // in the drawing loop below, or text that passed the test could run off the page.
    for (const QString& para : text.paragraphs) h += Paragraph(nullptr, para, font, 0, 0, width) + size * 0.6;
    if (top + h > kHelpHeight - margin) continue;

    QImage image(kHelpWidth, kHelpHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(QRectF(0, 0, kHelpWidth, 46), QColor(64, 64, 64));
    p.drawImage(QPointF(margin, 6), cjk ? DrawPictureLanguageFlag(page - 24) : DrawLanguageFlag(page));
    // The title keeps its size whatever the paragraphs need, and its height is not part of the fit
    // test.
    QFont titleFont(family);
    titleFont.setPixelSize(17);
    titleFont.setBold(true);
    p.setFont(titleFont);
    p.setPen(Qt::white);
    p.drawText(QRectF(margin + kFlagWidth + 10, 0, kHelpWidth - margin * 2 - kFlagWidth - 10, 46),
               Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, text.title);
    p.setPen(QColor(24, 24, 24));
    double y = top;
    for (const QString& para : text.paragraphs) {
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(40, 110, 200));
      // The bullet is centred on the first line of the paragraph and scales with the text: at size
      // 10 it lies 6.2 below the paragraph's top.
      p.drawEllipse(QPointF(margin + 3.5, y + size * 0.62), 2.8, 2.8);
      p.setPen(QColor(24, 24, 24));
      y += Paragraph(&p, para, font, margin + bullet, y, width) + size * 0.6;
    }
    p.end();
    return image;
  }
  error = "help page " + std::to_string(page) + " (" + text.title.toStdString() + ") does not fit its picture";
  return {};
}

// Kind 0 is a triangle with "!", 1 a disc with "i", 2 a disc with a cross, and other values a disc
// with "?". The numbering must match the icons array in BuildProgramResources.
QImage DrawMessageIcon(int kind) {
  QImage image = Blank(64, 64);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QFont font("DejaVu Sans");
  font.setBold(true);
  font.setPixelSize(40);
  p.setFont(font);
  if (kind == 0) {
    QPainterPath tri;
    tri.moveTo(32, 4);
    tri.lineTo(61, 58);
    tri.lineTo(3, 58);
    tri.closeSubpath();
    p.setPen(QPen(QColor(120, 90, 0), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(255, 204, 0));
    p.drawPath(tri);
    p.setPen(Qt::black);
    p.drawText(QRectF(0, 14, 64, 46), Qt::AlignCenter, "!");
  } else {
    const QColor fill = kind == 2 ? QColor(210, 30, 30) : QColor(30, 100, 210);
    p.setPen(QPen(fill.darker(140), 2));
    p.setBrush(fill);
    p.drawEllipse(QRectF(4, 4, 56, 56));
    p.setPen(QPen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap));
    if (kind == 2) {
      p.drawLine(QPointF(21, 21), QPointF(43, 43));
      p.drawLine(QPointF(43, 21), QPointF(21, 43));
    } else {
      p.setPen(Qt::white);
      if (kind == 1) font.setFamily("DejaVu Serif");
      // The painter holds its own copy of the font, so a changed family takes effect only once it
      // is set again.
      p.setFont(font);
      p.drawText(QRectF(4, 4, 56, 56), Qt::AlignCenter, kind == 1 ? "i" : "?");
    }
  }
  return image;
}

QImage DrawEyedropperPointer() {
  QImage image = Blank(32, 32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // Tip at the lower left; the bulb at the upper right.
  p.setPen(QPen(Qt::black, 1.5));
  p.setBrush(QColor(220, 235, 255));
  // The first point, (3, 29), is the tip; drawPolygon closes the outline back to it.
  QPolygonF tube({QPointF(3, 29), QPointF(5, 23), QPointF(19, 9), QPointF(23, 13), QPointF(9, 27)});
  p.drawPolygon(tube);
  p.setBrush(QColor(40, 40, 40));
  p.drawRoundedRect(QRectF(17, 9, 8, 5), 1.5, 1.5);
  p.save();
  p.translate(25, 7);
  p.rotate(-45);
  p.drawEllipse(QRectF(-4, -6, 8, 10));
  p.restore();
  return image;
}

QImage DrawRotatePointer() {
  QImage image = Blank(32, 32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // The white pass comes first and is wider, so the black one on top leaves a rim of 1.4 on each
  // side of the arc. That keeps the pointer visible on dark and light grounds.
  for (const auto& [color, width] : {std::pair{QColor(Qt::white), 5.0}, std::pair{QColor(Qt::black), 2.2}}) {
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts in sixteenths of a degree, counter-clockwise from three o'clock: the arc runs from
    // 100 to 350 degrees. The gap is at the upper right, and the arrowhead sits at the 100 degree
    // end.
    p.drawArc(QRectF(6, 6, 20, 20), 100 * 16, 250 * 16);
    p.setBrush(color);
    p.drawPolygon(QPolygonF({QPointF(14, 1), QPointF(21, 6), QPointF(13, 10)}));
  }
  return image;
}

bool BuildProgramResources(const fs::path& dataSrc, const fs::path& programFolder, std::string& error) {
  const fs::path out = programFolder / "Resources";
  std::vector<std::string> errors;
  // Runs before the first write, so a faulty help text leaves the Resources folder untouched.
  const std::vector<HelpPage> pages = ReadHelpPages(dataSrc / "help", errors);
  if (!errors.empty()) {
    error = "help pages:";
    for (const auto& e : errors) error += "\n  " + e;
    return false;
  }
  for (int n = 0; n < 24; ++n)
    if (!WritePng(DrawLanguageFlag(n), out / "Flags" / ("Flag " + std::to_string(n) + ".png"), error)) return false;
  for (int k = 0; k < 4; ++k) {
    if (!WritePng(DrawPictureLanguageFlag(k), out / "Flags" / (std::string("Flag ") + kCodes[k] + ".png"), error) ||
        !WritePng(DrawPictureLanguageName(k), out / "Flags" / (std::string("Name ") + kCodes[k] + ".png"), error))
      return false;
  }
  for (int n = 0; n < kHelpPages; ++n) {
    const QImage page = DrawHelpPage(n, pages[n], error);
    // The null test comes first, so the message from DrawHelpPage is not replaced by one about
    // writing.
    if (page.isNull() || !WritePng(page, out / "Help" / ("Page " + std::to_string(n) + ".png"), error)) return false;
  }
  // Position k is the kind passed to DrawMessageIcon, so reordering these names would put the
  // wrong drawing under a name.
  const char* const icons[4] = {"Warning", "Information", "Error", "Question"};
  for (int k = 0; k < 4; ++k)
    if (!WritePng(DrawMessageIcon(k), out / "Icons" / (std::string(icons[k]) + ".png"), error)) return false;
  return WritePng(DrawEyedropperPointer(), out / "Icons" / "Eyedropper.png", error) &&
         WritePng(DrawRotatePointer(), out / "Icons" / "Rotate.png", error);
}

}  // namespace databuilder::content
