/*
 * Picks the help page that belongs to the language in force and shows it in a modal window. The
 * constructor loads the page pictures and parks them beside the visible area; Form_Load then gets
 * the page number from HelpPageOf and moves that one page into view. The number is an index into
 * the numbered picture files, so the order of the two name tables has to match them.
 */
#include "shell/frm_help.h"

#include <QFile>
#include <QTextStream>
#include <memory>

#include "common/program_state.h"
#include "platform/files/files.h"
#include "platform/toolkit/screen.h"

namespace shell {
namespace {

constexpr const char* kTextLanguageNames[24] = {
    "English",  "French",   "German",    "Italian",  "Spanish",  "Portugese", "Danish",     "Dutch",
    "Finnish",  "Hungarian", "Indonesian", "Latvian", "Lithuanian", "Norwegian", "Polish", "Romanian",
    "Slovak",   "Slovenian", "Swedish",  "Albanian", "Filipino", "Icelandic", "Turkish",    "Czech"};
constexpr const char* kPictureLanguageNames[4] = {"Chinese Simplified", "Japanese", "Chinese Traditional", "Korean"};

constexpr int kPageLeft = 30, kPageTop = 15;

}  // namespace

int HelpPageOf(const QString& pictureLanguage, const QString& languageOffset, QString* name) {
  QString found;
  int page = 0;
  if (pictureLanguage != "none") {
    bool ok = false;
    const int k = pictureLanguage.toInt(&ok);
    // Comparing with the printed number turns away spellings that toInt accepts, such as "01" or
    // "+2".
    if (ok && k >= 0 && k <= 3 && pictureLanguage == QString::number(k)) {
      page = 24 + k;
      found = kPictureLanguageNames[k];
    }
  } else {
    bool ok = false;
    const int offset = languageOffset.trimmed().toInt(&ok);
    for (int n = 0; ok && n < 24; ++n) {
      // The offset has to be an exact multiple: 202 is 2 x 101 and gives page 2, while 203 matches
      // nothing and leaves page 0 with an empty name.
      if (offset != n * common::kPhrasesPerLanguage) continue;
      page = n;
      found = kTextLanguageNames[n];
      break;
    }
  }
  if (name) *name = found;
  return page;
}

frmHelp::frmHelp(QWidget* parent) : toolkit::Form(parent) {
  setWindowTitle("Quillmoor");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // At least 1, because both values are divisors below.
  const int tx = std::max(1, toolkit::TwipsPerPixelX()), ty = std::max(1, toolkit::TwipsPerPixelY());
  setFixedSize(6405 / tx - 6, 7710 / ty - 29);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  for (int i = 0; i < kHelpPages; ++i) {
    auto* page = Img.Load(i, new toolkit::ImageBox(this));
    QPixmap picture;
    picture.load(files::AppPathJoin("\\Resources\\Help\\Page " + QString::number(i) + ".png"));
    page->setGeometry(width() + 10, 0, 4380 / tx, 6405 / ty);  // outside the visible area
    // A picture that cannot be read leaves its box empty but in place, so Form_Load can still
    // index the array with that page number.
    if (!picture.isNull()) page->SetPicture(picture);
  }
  Label1 = new toolkit::Label(this, "Label");
  // Below the lower edge of the fixed-size window: the label holds its text without showing it.
  Label1->setGeometry(0, height() + 10, width(), 20);
}

void frmHelp::Form_Load() {
  toolkit::CenterForm(*this);
  const auto& P = common::Program();
  QString name;
  shown_ = HelpPageOf(P.PictureLanguage, P.LanguageOffset, &name);
  Img[shown_]->move(kPageLeft, kPageTop);
  Label1->SetCaption(name);
}

void frmHelp::LoadText() {
  QFile f(files::AppPathJoin("\\Instructions.txt"));
  QString text;
  if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
    QTextStream in(&f);
    while (!in.atEnd()) text += in.readLine() + "\r\n";
  }
  Label1->SetCaption(text);
}

void ShowHelp() {
  auto help = std::make_unique<frmHelp>();
  help->ShowModal();
  help->Unload();
}

}  // namespace shell
