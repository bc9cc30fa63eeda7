// The export form as a viewer: its preview rules on plain values, the preview drawn on the
// export road, and the menu commands driven on a live form (the dialogs answered by the
// script).
#include <gtest/gtest.h>

#include <QFile>
#include <QtEndian>
#include <QImageReader>
#include <filesystem>
#include <zlib.h>

#include "common/program_state.h"
#include "output/export_preview_rules.h"
#include "output/frm_save.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/dialogs/script.h"
#include "platform/toolkit/screen.h"
#include "support/test_env.h"

namespace fs = std::filesystem;
using common::Program;
using namespace output;

TEST(ExportPreviewRules, LeadingNumber) {
  const struct {
    const char* text;
    double value;
  } cases[] = {{"100", 100}, {"12abc", 12}, {" -2.5x", -2.5}, {"", 0}, {"abc", 0}, {"-", 0}, {"150", 150}, {"1e3", 1}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value) << c.text;
}

TEST(ExportPreviewRules, FormatLabel) {
  EXPECT_EQ(FormatLabel(0, 0, 0, 0), "Image was not loaded");
  EXPECT_EQ(FormatLabel(-1, 0, 0, 0), "Image was not loaded");
  EXPECT_EQ(FormatLabel(1, 0, 1920, 1200), "Format: Standard Bitmap or JPG {1920 x 1200}");
  EXPECT_EQ(FormatLabel(7, 1, 1920, 1200), "Format: 32bpp Bitmap with pARGB {1920 x 1200}");
  EXPECT_EQ(FormatLabel(9, 0, 5, 6), "Format: GIF {5 x 6}");
  EXPECT_EQ(FormatLabel(9, 1, 5, 6), "Format: Transparent GIF {5 x 6}");
  EXPECT_EQ(FormatLabel(128, 0, 5, 6), "Format: TGA (Targa) {5 x 6}");
  EXPECT_EQ(FormatLabel(128, 2, 5, 6), "Format: Transparent TGA {5 x 6}");
  EXPECT_EQ(FormatLabel(13, 0, 5, 6), "... {5 x 6}");
}

TEST(ExportPreviewRules, CornersMirrorsAndShadows) {
  EXPECT_EQ(PreviewCorner(1, 100, 80, 40, 20), QPoint(0, 0));
  EXPECT_EQ(PreviewCorner(0, 100, 80, 40, 20), QPoint(30, 30));
  EXPECT_EQ(PreviewCorner(0, 100, 80, 141, 20), QPoint(-20, 30));  // larger than the box: cut on both sides
  EXPECT_EQ(PreviewCorner(2, 100, 80, 40, 20), QPoint(60, 0));
  EXPECT_EQ(PreviewCorner(3, 100, 80, 40, 20), QPoint(0, 60));
  EXPECT_EQ(PreviewCorner(4, 100, 80, 40, 20), QPoint(60, 60));
  EXPECT_EQ(MirrorFactors(0), QPoint(-1, 1));
  EXPECT_EQ(MirrorFactors(2), QPoint(-1, -1));
  EXPECT_EQ(MirrorFactors(-1), QPoint(1, 1));
  EXPECT_EQ(ShadowColor(2), 0x008080u);
  EXPECT_EQ(ShadowBlur(1), 4);
  EXPECT_EQ(ShadowBlur(-1), 0);
}

TEST(ExportPreviewRules, FileDialogTypes) {
  EXPECT_EQ(OneTypeFilter("tga"), "TGA (Targa) (*.tga)");
  EXPECT_EQ(OneTypeFilter("jpeg"), "");
  const QString open = OpenFilter(false);
  EXPECT_TRUE(open.startsWith("Image Files (*.gif "));  // not "*gif", which matched "mygif"
  EXPECT_FALSE(open.contains("tiff"));
  EXPECT_TRUE(OpenFilter(true).contains("TIFFs (*.tiff)"));
  EXPECT_EQ(SampleFileName(8), "Spider.png");
  EXPECT_EQ(SampleFileName(12), "");
}

namespace {

constexpr QRgb kBlue = 0xFF0000C8;

class ExportFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    common::ResetProgram();
    dialogs::script::Enable(true);
    dialogs::script::Reset();
    dir = qmtest::MakeTempDir("preview");
    fs::create_directories(qmtest::ProgramFolder() / "TempFiles");
  }
  void TearDown() override { dialogs::script::Enable(false); }

  // The export road up to the save step on a w x h picture: white with a blue block.
  std::unique_ptr<frmSave> Exported(int w, int h, bool transparentWhite) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = h / 4; y < h * 3 / 4; ++y)
      for (int x = w / 4; x < w * 3 / 4; ++x) img.setPixel(x, y, kBlue);
    EXPECT_TRUE(img.save(QString::fromStdString((qmtest::ProgramFolder() / "TempFiles" / "picsavezero.BMP").string()),
                         "BMP"));
    auto& P = Program();
    P.SaveTransparent = transparentWhite;
    P.SaveKeyColor = 0xFFFFFF;
    auto form = std::make_unique<frmSave>();
    form->Load();
    form->cmdLoadfile->Press();
    form->cmdTransparent->Press();
    return form;
  }
  static QRgb At(frmSave& f, int x, int y) { return f.PicOriginal->Image().pixel(x, y) | 0xFF000000; }
  QString Path(const char* name) const { return QString::fromStdString((dir / name).string()); }
  int Shown(const QString& title) {
    int n = 0;
    for (const auto& s : dialogs::script::Shown()) n += s.title == title;
    return n;
  }
  fs::path dir;
};

}  // namespace

TEST_F(ExportFormTest, ExportRoadDrawsThePictureAtItsOwnSizeTopLeft) {
  auto plain = Exported(64, 48, false);
  EXPECT_EQ(plain->lblType->Caption(), "Format: Standard Bitmap or JPG {64 x 48}");
  EXPECT_EQ(plain->lblTransparent->Caption(), "False");
  EXPECT_EQ(plain->PicOriginal->size(), QSize(64, 48));
  EXPECT_EQ(At(*plain, 0, 0), 0xFFFFFFFF);
  EXPECT_EQ(At(*plain, 32, 24), kBlue);

  auto keyed = Exported(64, 48, true);
  EXPECT_EQ(keyed->lblType->Caption(), "Format: 32bpp Bitmap with pARGB {64 x 48}");
  EXPECT_EQ(At(*keyed, 0, 0), 0xFF00FF00);  // transparent: the green back colour shows
  EXPECT_EQ(At(*keyed, 32, 24), kBlue);
  EXPECT_EQ(keyed->cboAngle->ListCount(), 25);
  EXPECT_EQ(keyed->cboAngle->List(0), "Rotate 0 degrees");
  EXPECT_EQ(keyed->cboAngle->List(24), "Rotate 360 degrees");
  EXPECT_EQ(toolkit::Tag(keyed->mnuGrayScale->menuAction()), "-1");
}

TEST_F(ExportFormTest, OpacityCountsModuloHundred) {
  auto f = Exported(64, 48, true);
  f->txtOpacity->setText("0");
  f->txtOpacity_Validate();
  EXPECT_EQ(At(*f, 32, 24), 0xFF00FF00);  // nothing drawn
  f->txtOpacity->setText("150");
  f->txtOpacity_Validate();
  const QRgb half = At(*f, 32, 24);  // blue at 50 % over green
  EXPECT_NEAR(qGreen(half), 128, 3);
  EXPECT_NEAR(qBlue(half), 100, 3);
}

TEST_F(ExportFormTest, TurnsByTheChosenAngleAndSign) {
  auto f = Exported(64, 48, true);
  f->cboAngle->SetListIndex(24);  // 360 degrees: unturned
  EXPECT_EQ(At(*f, 17, 13), kBlue);
  EXPECT_EQ(At(*f, 0, 0), 0xFF00FF00);
  f->mnuPosSub_Click(0);  // centred, so the turn stays inside the box
  f->cboAngle->SetListIndex(6);  // 90 degrees: the 32 x 24 block stands upright
  EXPECT_EQ(At(*f, 32, 24), kBlue);
  EXPECT_EQ(At(*f, 32 - 14, 24), 0xFF00FF00);
  EXPECT_EQ(At(*f, 32, 24 - 14), kBlue);
}

TEST_F(ExportFormTest, ChoiceMenusKeepTheirSettings) {
  auto f = Exported(40, 30, false);
  f->mnuLight_Click(2);
  EXPECT_EQ(toolkit::Tag(f->mnuLight[0]), "50");
  f->mnuLight_Click(2);  // the checked one again: back to no adjustment
  EXPECT_EQ(toolkit::Tag(f->mnuLight[0]), "0");
  EXPECT_TRUE(f->mnuLight[0]->isChecked());
  EXPECT_FALSE(f->mnuLight[2]->isChecked());

  f->mnuMirror_Click(1);
  EXPECT_FALSE(f->mnuMirror[4]->isChecked());
  f->mnuMirror_Click(1);
  EXPECT_TRUE(f->mnuMirror[4]->isChecked());
  EXPECT_FALSE(f->mnuMirror[1]->isChecked());

  f->mnuGray_Click(7);
  EXPECT_EQ(toolkit::Tag(f->mnuGrayScale->menuAction()), "7");
  f->mnuGray_Click(8);
  EXPECT_EQ(toolkit::Tag(f->mnuGrayScale->menuAction()), "-1");

  // A click on the checked position or scale item does not redraw.
  f->PicOriginal->Image().setPixel(1, 1, 0xFF123456);
  f->mnuPosSub_Click(1);
  f->mnuScalePop_Click(4);
  EXPECT_EQ(At(*f, 1, 1), 0xFF123456u);
  // Menu clicks reach the handlers with the check as it was.
  f->mnuLight[1]->trigger();
  EXPECT_EQ(toolkit::Tag(f->mnuLight[0]), "10");
  EXPECT_TRUE(f->mnuLight[1]->isChecked());
}

TEST_F(ExportFormTest, ShadowColourAndDepthBuildTheShadow) {
  auto f = Exported(64, 48, true);
  EXPECT_EQ(f->ShadowImage(), nullptr);
  f->mnuShadowColor_Click(2);  // "Green" checks "Use Shadow" and builds it
  ASSERT_NE(f->ShadowImage(), nullptr);
  EXPECT_TRUE(f->mnuShadow[0]->isChecked());
  EXPECT_EQ(toolkit::Tag(f->mnuShadowDepth[0]), "4");
  // Medium blur: 6 pixels right of and below the picture, olive (red in it), not green.
  const QRgb s = At(*f, 50, 39);
  EXPECT_GT(qRed(s), 20);
  EXPECT_NE(s, 0xFF00FF00);
  f->mnuShadow_Click(0);
  EXPECT_EQ(f->ShadowImage(), nullptr);
  EXPECT_FALSE(f->mnuShadow[0]->isChecked());
  EXPECT_EQ(At(*f, 50, 39), 0xFF00FF00);
}

namespace {
// The filter byte of every row of a PNG's image data (not interlaced).
std::vector<int> RowFilters(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray png = f.readAll();
  QByteArray idat;
  const int width = static_cast<int>(qFromBigEndian<uint32_t>(png.constData() + 16));
  const int depth = png.at(24), type = png.at(25);
  const int channels = type == 2 ? 3 : type == 6 ? 4 : type == 4 ? 2 : 1;
  for (int at = 8; at + 8 <= png.size();) {
    const uint32_t len = qFromBigEndian<uint32_t>(png.constData() + at);
    if (png.mid(at + 4, 4) == "IDAT") idat += png.mid(at + 8, static_cast<int>(len));
    at += 12 + static_cast<int>(len);
  }
  std::vector<unsigned char> raw(1 << 20);
  uLongf size = raw.size();
  if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(idat.constData()), idat.size()) != Z_OK) return {};
  std::vector<int> filters;
  const size_t stride = 1 + (static_cast<size_t>(width) * channels * depth + 7) / 8;
  for (size_t at = 0; at < size; at += stride) filters.push_back(raw[at]);
  return filters;
}
}  // namespace

TEST_F(ExportFormTest, SavesInOneFormat) {
  auto f = Exported(40, 30, false);
  // The own PNG encoder with the "top" filter: every row filtered Up.
  dialogs::script::PushFile(Path("up.png"));
  dialogs::script::PushPress(dialogs::vbNo);
  f->mnuZlibPng_Click(3);
  const auto filters = RowFilters(Path("up.png"));
  ASSERT_EQ(filters.size(), 30u);
  for (int b : filters) EXPECT_EQ(b, 2);
  EXPECT_EQ(Shown("Success"), 1);

  // Compressed TGA: run-length coded (image type 10).
  dialogs::script::PushFile(Path("c.tga"));
  dialogs::script::PushPress(dialogs::vbNo);
  f->mnuTGA_Click(0);
  QFile tga(Path("c.tga"));
  ASSERT_TRUE(tga.open(QIODevice::ReadOnly));
  EXPECT_EQ(tga.read(3).at(2), 10);

  // JPEG, answered Yes: the new file is loaded back into the form.
  dialogs::script::PushFile(Path("x.jpg"));
  dialogs::script::PushPress(dialogs::vbYes);
  f->mnuSaveAs_Click(2);
  EXPECT_TRUE(QFile::exists(Path("x.jpg")));
  EXPECT_EQ(f->WorkImage().Width(), 40);
  EXPECT_EQ(f->lblType->Caption(), "Format: Standard Bitmap or JPG {40 x 30}");

  // A cancelled dialog saves nothing and says nothing.
  const size_t before = dialogs::script::Shown().size();
  dialogs::script::PushClose();
  f->mnuSaveAs_Click(4);
  EXPECT_EQ(dialogs::script::Shown().size(), before + 1);
}

TEST_F(ExportFormTest, RenderedExampleWritesTheTurnedPictureTrimmed) {
  auto f = Exported(300, 100, false);
  f->cboAngle->SetListIndex(3);  // 45 degrees
  dialogs::script::PushFile(Path("r.png"));
  f->mnuSaveAs_Click(7);
  const QImage back(Path("r.png"));
  ASSERT_FALSE(back.isNull());
  // The canvas is the diagonal (316) square; what was drawn, 300 x 100 turned by 45
  // degrees, spans about 283 both ways.
  EXPECT_NEAR(back.width(), 283, 3);
  EXPECT_NEAR(back.height(), 283, 3);
  EXPECT_EQ(Shown("Success"), 1);
}

TEST_F(ExportFormTest, BlendSampleShowsItsNoticesOnce) {
  auto f = Exported(40, 30, false);
  f->mnuSubOpts_Click(14);
  EXPECT_EQ(f->WorkImage().Width(), 80);
  EXPECT_EQ(f->WorkImage().Height(), 60);
  EXPECT_EQ(f->WorkImage().ImageType(), 7);
  EXPECT_EQ(Shown("Blend/Tint Sample"), 1);
  const size_t before = dialogs::script::Shown().size();
  f->mnuSubOpts_Click(14);
  EXPECT_EQ(dialogs::script::Shown().size(), before);
  EXPECT_EQ(f->WorkImage().Width(), 160);
}
