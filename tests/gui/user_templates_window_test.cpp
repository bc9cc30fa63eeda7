// User templates through the window: a composition with slots and a region picture saved
// with Save Template, opened again with User Templates in a fresh window, compared record
// by record and pixel by pixel; the refusals on the way.
#include <QTest>
#include <QImage>

#include <fstream>
#include <iterator>
#include <map>

#include "canvas/document.h"
#include "gui/default_data.h"
#include "gui/window_fixture.h"
#include "support/file_size_limit.h"
#include "templates/user_template_package.h"

namespace fs = std::filesystem;
using common::Program;
using dialogs::script::PushFile;
using dialogs::script::PushPress;

namespace {

struct Saved {
  records::TemplateMasterRecord master;
  std::vector<records::SpriteRecord> sprites;
  std::vector<records::PointsRecord> points;
  QImage picture;
};

// Pixels whose channels differ by more than `tolerance`.
int DifferentPixels(const QImage& a, const QImage& b, int tolerance) {
  if (a.size() != b.size()) return a.width() * a.height() + 1;
  const QImage x32 = a.convertToFormat(QImage::Format_RGB32), y32 = b.convertToFormat(QImage::Format_RGB32);
  int n = 0;
  for (int y = 0; y < a.height(); ++y) {
    const auto* pa = reinterpret_cast<const QRgb*>(x32.constScanLine(y));
    const auto* pb = reinterpret_cast<const QRgb*>(y32.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = pa[x], q = pb[x];
      n += std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance ||
           std::abs(qBlue(p) - qBlue(q)) > tolerance;
    }
  }
  return n;
}

class UserTemplatesWindowTest : public qmtest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    qmtest::CopyDefaultData(home);
    WriteManifest();
    Setting("Options", "LanguageOffset", "0");
    Setting("Options", "PictureLanguage", "none");
    fs::create_directories(home / "out");
  }

  QImage withoutPhoto;  // the composition before object 2 took its photograph
  QString Out(const std::string& name) const { return QString::fromStdString((home / "out" / name).string()); }

  // Shapes on a blank 1920 x 1200 picture, then the first library shape made a slot.
  shell::frmQMRMain& StartWithASlot() {
    auto& w = Start();
    dialogs::script::Reset();
    w.W.AskCanvasSize = true;
    PushPress(0);  // the size dialog: OK at 1920 x 1200
    w.cmdMain[2]->Press();
    emit w.imgShape[0]->Click();
    w.cmdUserShape[0]->Press();
    return w;
  }

  // A blank picture with two library shapes: object 1 a slot, object 2 an ordinary shape
  // whose region 1 shows a photograph from its box.
  shell::frmQMRMain& Compose() {
    auto& w = StartWithASlot();
    auto& doc = *w.Doc;
    EXPECT_EQ(doc.CurSprite, 1);
    doc.CurSprite = -1;
    emit w.imgShape[1]->Click();
    EXPECT_EQ(doc.SpriteCount, 2);
    withoutPhoto = w.picActual->Image().copy();
    auto& sp = doc.Sprites[2];
    QImage photo(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
      for (int x = 0; x < photo.width(); ++x) photo.setPixel(x, y, qRgb(x % 256, y, 120));
    doc.picBoxClip[2] = photo;
    doc.PathTable[2][sp.Region1Path].FillType = records::FillPicture;
    sp.Region1HasPic = -1;
    sp.Pic1File = u"photo.jpg";
    doc.Pic1Frame[2] = {0, 0, 300, 200};
    sp.Crop1 = {0, 0, 300, 200};
    doc.CurSprite = -1;
    w.Canvas->RedrawPicture();
    return w;
  }

  Saved Snapshot(shell::frmQMRMain& w) const {
    Saved s;
    s.master = w.Doc->TemplateMaster;
    for (int i = 1; i <= w.Doc->SpriteCount; ++i) {
      s.sprites.push_back(w.Doc->Sprites[i]);
      s.points.push_back(w.Doc->SpritePts[i]);
    }
    s.picture = w.picActual->Image().copy();
    return s;
  }

  // Save Template under `title`, answering message 11 with `answer` when it comes.
  void SaveTemplate(shell::frmQMRMain& w, const std::string& title, int answer = 1) {
    PushPress(answer);
    PushFile(Out(title));
    w.cmdMain[6]->Press();
  }

  // User Templates with `picked`, the save question answered No when it comes.
  void OpenTemplate(shell::frmQMRMain& w, const QString& picked) {
    if (!Program().NothingToSave && !w.W.TemplateUntouched) PushPress(1);
    PushFile(picked);
    w.cmdMain[5]->Press();
  }
};

TEST_F(UserTemplatesWindowTest, SavedTemplateOpensAgainInAFreshWindow) {
  auto& w = Compose();
  SaveTemplate(w, "Trip");
  EXPECT_EQ(Program().MsgId, 11);
  const QString stem = Out("Trip QMR Template.");
  for (const char* ext : {"qmr", "idx", "jpg"}) EXPECT_TRUE(files::FileExists(stem + ext)) << ext;
  EXPECT_FALSE(files::FolderExists(files::AppPathJoin("\\TempUserT")));
  EXPECT_TRUE(Program().NothingToSave);
  const QImage icon(stem + "jpg");
  EXPECT_EQ(icon.size(), QSize(256, 256));
  // 1920 x 1200 fitted into 256 x 256: bars of &H404040 above and below.
  const QRgb bar = icon.pixel(128, 5);
  EXPECT_NEAR(qRed(bar), 0x40, 3);
  EXPECT_NEAR(qBlue(bar), 0x40, 3);

  // The index: the five record files and the region picture, in name order.
  std::vector<templates::IndexRecord> records;
  ASSERT_TRUE(templates::ReadUserTemplateIndex((stem + "idx").toStdString(), fs::file_size((stem + "qmr").toStdString()),
                                               records));
  std::vector<std::string> names;
  for (const auto& r : records) names.push_back(r.FileName);
  EXPECT_EQ(names, (std::vector<std::string>{"sCurves Trip QMR Template.Dat", "sMaster Trip QMR Template.Dat",
                                             "sPaths Trip QMR Template.Dat", "sPts Trip QMR Template.Dat",
                                             "sSprites Trip QMR Template.Dat", "Trip QMR TemplateSprite2 Region 1.jpg"}));
  EXPECT_EQ(records[1].Length, 8274);
  EXPECT_EQ(records[4].Length, 2 * 4108);

  const Saved saved = Snapshot(w);
  ASSERT_GT(DifferentPixels(saved.picture, withoutPhoto, 24), 1000);  // the photograph shows
  EXPECT_EQ(saved.master.Name.Trimmed(), QString("Trip QMR Template"));
  window.reset();

  for (const char* picked : {"jpg", "QMR", "idx"}) {
    SCOPED_TRACE(picked);
    auto& v = Start();
    dialogs::script::Reset();
    QString name = stem + picked;
    if (QString(picked) == "QMR") {
      // The extension's letter case does not matter: a copy of the package under ".QMR".
      files::CopyFile(stem + "qmr", stem + "QMR");
      name = stem + "QMR";
      files::CopyFile(stem + "idx", stem + "IDX");
    }
    OpenTemplate(v, name);
    EXPECT_TRUE(v.Templates->UserTemplateOpened());
    auto& doc = *v.Doc;
    EXPECT_EQ(v.W.TemplateMode, 1);
    EXPECT_TRUE(Program().NothingToSave);
    EXPECT_FALSE(files::FolderExists(files::AppPathJoin("\\TempUserT")));
    EXPECT_EQ(doc.TemplateMaster, saved.master);
    ASSERT_EQ(doc.SpriteCount, 2);
    for (int i = 1; i <= 2; ++i) {
      records::SpriteRecord expected = saved.sprites[i - 1];
      expected.Text.FontSize = expected.UserPicSlot ? 30 : 10;  // the loader's font sizes
      if (expected.UserPicSlot) expected.Text.Text = common::Phrase(11).trimmed();
      EXPECT_EQ(doc.Sprites[i], expected) << i;
      EXPECT_EQ(doc.SpritePts[i], saved.points[i - 1]) << i;
    }
    EXPECT_EQ(doc.Sprites[1].UserPicSlot, -1);
    EXPECT_FALSE(doc.picBoxClip[2].isNull());
    EXPECT_FALSE(v.picFraIconMain[0]->isVisible());
    EXPECT_FALSE(v.picFraIconMain[1]->isVisible());
    // The photograph went through JPEG: a tolerance there, the rest exact.
    EXPECT_LE(DifferentPixels(v.picActual->Image(), saved.picture, 24), saved.picture.width() * saved.picture.height() / 200);
    window.reset();
  }
}

// Every file of `folder` with its bytes: the package's three and anything else left there.
std::map<std::string, std::string> FolderBytes(const fs::path& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) {
    std::ifstream in(e.path(), std::ios::binary);
    out[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return out;
}

// A save of a changed composition over an older "Trip" that cannot be completed: the disk
// takes no file larger than a few kilobytes. The older package stays byte for byte, the
// user is told, nothing temporary is left and the composition stays unsaved.
TEST_F(UserTemplatesWindowTest, AResaveThatCannotBeWrittenKeepsTheOlderTemplateWhole) {
  auto& w = Compose();
  SaveTemplate(w, "Trip");
  const auto before = FolderBytes(home / "out");
  ASSERT_EQ(before.size(), 3u);
  emit w.imgShape[2]->Click();  // the composition changes
  ASSERT_FALSE(Program().NothingToSave);
  dialogs::script::Reset();

  {
    qmtest::FileSizeLimit limit(4096);
    SaveTemplate(w, "Trip");
  }

  EXPECT_EQ(FolderBytes(home / "out"), before);
  ASSERT_FALSE(dialogs::script::Shown().empty());
  EXPECT_EQ(dialogs::script::Shown().back().title, "Failure");
  EXPECT_FALSE(Program().NothingToSave);
  EXPECT_FALSE(files::FolderExists(files::AppPathJoin("\\TempUserT")));
}

// A failure just before the icon, the container or the index takes its place: every one of
// the three older files is back as it was.
TEST_F(UserTemplatesWindowTest, AFailureBetweenTheReplacementsKeepsTheOlderTemplateWhole) {
  auto& w = Compose();
  SaveTemplate(w, "Trip");
  const auto before = FolderBytes(home / "out");
  ASSERT_EQ(before.size(), 3u);
  for (size_t failing = 0; failing < 3; ++failing) {
    SCOPED_TRACE(failing);
    emit w.imgShape[2 + static_cast<int>(failing)]->Click();
    w.Doc->CurSprite = -1;
    dialogs::script::Reset();
    size_t steps = 0;
    w.Templates->PackageReplacementCheck = [&](size_t step) {
      ++steps;
      return step != failing;
    };
    SaveTemplate(w, "Trip");
    EXPECT_EQ(steps, failing + 1);
    EXPECT_EQ(FolderBytes(home / "out"), before);
    ASSERT_FALSE(dialogs::script::Shown().empty());
    EXPECT_EQ(dialogs::script::Shown().back().title, "Failure");
    EXPECT_FALSE(Program().NothingToSave);
  }
  // With nothing in the way the changed composition replaces all three.
  w.Templates->PackageReplacementCheck = nullptr;
  SaveTemplate(w, "Trip");
  EXPECT_TRUE(Program().NothingToSave);
  const auto after = FolderBytes(home / "out");
  ASSERT_EQ(after.size(), 3u);
  for (const auto& [name, bytes] : after) EXPECT_NE(bytes, before.at(name)) << name;
}

TEST_F(UserTemplatesWindowTest, SaveTemplateNeedsASlot) {
  auto& w = Start();
  dialogs::script::Reset();
  w.W.AskCanvasSize = true;
  PushPress(0);
  w.cmdMain[2]->Press();
  emit w.imgShape[0]->Click();
  w.cmdMain[6]->Press();
  EXPECT_EQ(Program().MsgId, 12);
  EXPECT_EQ(Program().MsgIcon, 2);
  EXPECT_TRUE(fs::is_empty(home / "out"));
}

TEST_F(UserTemplatesWindowTest, CancelAtTheTransparencyQuestionWritesNothing) {
  auto& w = Compose();
  const auto before = w.Doc->TemplateMaster;
  const bool nothingToSave = Program().NothingToSave;
  PushPress(2);  // Cancel
  w.cmdMain[6]->Press();
  EXPECT_EQ(Program().MsgId, 11);
  EXPECT_EQ(dialogs::script::Pending(), 0u);
  EXPECT_TRUE(fs::is_empty(home / "out"));
  EXPECT_EQ(w.Doc->TemplateMaster, before);
  EXPECT_EQ(Program().NothingToSave, nothingToSave);
}

TEST_F(UserTemplatesWindowTest, YesKeepsTheBackgroundTransparent) {
  auto& w = Compose();
  SaveTemplate(w, "Clear", 0);
  EXPECT_EQ(w.Doc->TemplateMaster.BackTransparent, -1);
  const QImage icon(Out("Clear QMR Template.jpg"));
  ASSERT_FALSE(icon.isNull());
  // The background colour came out white; the bars stay dark.
  const QRgb back = icon.pixel(20, 128);
  EXPECT_GT(qRed(back), 245);
  EXPECT_GT(qBlue(back), 245);
  EXPECT_LT(qRed(icon.pixel(128, 5)), 80);
}

TEST_F(UserTemplatesWindowTest, RefusedPackagesLeaveTheCanvasAsItWas) {
  auto& w = Compose();
  SaveTemplate(w, "Trip");
  const QString stem = Out("Trip QMR Template.");
  // Another stem than the one saved under: the partners are there, the master is not.
  for (const char* ext : {"qmr", "idx", "jpg"}) files::CopyFile(stem + ext, Out("Renamed.") + ext);
  // A damaged index: a length beyond the container.
  files::CopyFile(stem + "qmr", Out("Broken QMR Template.qmr"));
  {
    std::array<uint8_t, templates::kIndexRecordSize> r{};
    ASSERT_TRUE(templates::EncodeIndexRecord({1 << 30, "sMaster Broken QMR Template.Dat", 1}, r));
    QFile f(Out("Broken QMR Template.idx"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(r.data()), r.size());
  }
  files::DeleteFile(stem + "idx");  // the saved package loses its index

  w.Doc->Sprites[2].Bounds.Left += 7;  // an unsaved change
  Program().NothingToSave = false;
  const Saved before = Snapshot(w);
  const int16_t mode = w.W.TemplateMode;
  for (const QString& picked : {stem + "jpg", stem + "qmr", Out("Renamed.jpg"), Out("Broken QMR Template.qmr")}) {
    SCOPED_TRACE(picked.toStdString());
    dialogs::script::Reset();
    OpenTemplate(w, picked);
    EXPECT_FALSE(w.Templates->UserTemplateOpened());
    const bool message13 = Program().MsgId == 13 && Program().MsgIcon == 2;
    const bool damaged = !dialogs::script::Shown().empty() && dialogs::script::Shown().back().kind == "message";
    EXPECT_TRUE(message13 || damaged);
    EXPECT_EQ(w.Doc->SpriteCount, 2);
    EXPECT_EQ(w.Doc->Sprites[2], before.sprites[1]);
    EXPECT_EQ(w.picActual->Image(), before.picture);
    EXPECT_FALSE(Program().NothingToSave);
    EXPECT_EQ(w.W.TemplateMode, mode);
    EXPECT_FALSE(files::FolderExists(files::AppPathJoin("\\TempUserT")));
  }
}

TEST_F(UserTemplatesWindowTest, CancelledOpenKeepsTheUnsavedComposition) {
  auto& w = Compose();
  ASSERT_FALSE(Program().NothingToSave);
  w.W.TemplateUntouched = false;
  PushPress(1);  // message 4: do not save
  dialogs::script::PushClose();
  w.cmdMain[5]->Press();
  EXPECT_FALSE(Program().NothingToSave);
  EXPECT_EQ(w.W.TemplateMode, 0);
  EXPECT_TRUE(w.cmdMain[6]->isEnabled());
  EXPECT_EQ(w.Doc->SpriteCount, 2);
}

TEST_F(UserTemplatesWindowTest, APictureDrawnFromItsWorkingFileTravelsAsThatFile) {
  auto& w = Compose();
  auto& doc = *w.Doc;
  // Object 2's picture now comes from a transparent PNG working copy, turned once.
  QImage work(40, 30, QImage::Format_ARGB32);
  work.fill(qRgba(200, 10, 10, 255));
  for (int x = 0; x < 40; ++x) work.setPixel(x, 0, qRgba(0, 0, 0, 0));
  fs::create_directories(home / "TempFiles");
  ASSERT_TRUE(work.save(QString::fromStdString((home / "TempFiles" / "work.png").string())));
  const std::string workBytes = [&] {
    std::ifstream f(home / "TempFiles" / "work.png", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }();
  doc.PicFromFile[2].Region1 = -1;
  doc.Sprites[2].Pic1File = u"\\TempFiles\\work.png";
  doc.Sprites[2].Pic1Orientation = 1;
  w.Canvas->RedrawPicture();
  SaveTemplate(w, "Work");

  const QString stem = Out("Work QMR Template.");
  std::vector<templates::IndexRecord> records;
  ASSERT_TRUE(templates::ReadUserTemplateIndex((stem + "idx").toStdString(), fs::file_size((stem + "qmr").toStdString()),
                                               records));
  ASSERT_EQ(records.size(), 6u);
  EXPECT_EQ(records[5].FileName, "Work QMR TemplateSprite2 Region 1.png");
  std::ifstream qmr((stem + "qmr").toStdString(), std::ios::binary);
  const std::string container(std::istreambuf_iterator<char>(qmr), {});
  EXPECT_EQ(container.substr(static_cast<size_t>(records[5].Offset - 1), static_cast<size_t>(records[5].Length)), workBytes);
  const QImage before = w.picActual->Image().copy();
  window.reset();

  auto& v = Start();
  dialogs::script::Reset();
  OpenTemplate(v, stem + "qmr");
  ASSERT_TRUE(v.Templates->UserTemplateOpened());
  // The region is drawn from a copy that outlives the scratch folder.
  EXPECT_EQ(v.Doc->Sprites[2].Pic1File.Trimmed(), QString("\\TempFiles\\User Work QMR TemplateSprite2 Region 1.png"));
  EXPECT_TRUE(fs::exists(home / "TempFiles" / "User Work QMR TemplateSprite2 Region 1.png"));
  EXPECT_EQ(v.Doc->Sprites[2].Pic1Orientation, 1);
  EXPECT_EQ(DifferentPixels(v.picActual->Image(), before, 2), 0);
}

TEST_F(UserTemplatesWindowTest, AuthoringBarSavesAndLoadsASingleTemplate) {
  auto& w = Compose();
  w.txtTemplateName->setText("");
  w.cmdSaveTemplate->Press();
  ASSERT_FALSE(dialogs::script::Shown().empty());
  EXPECT_EQ(dialogs::script::Shown().back().title, QString("Enter a Name"));
  EXPECT_FALSE(fs::exists(home / "TemplatesSingle"));

  for (const char* bad : {"../up", "a/b"}) {
    w.txtTemplateName->setText(bad);
    w.cmdSaveTemplate->Press();
    EXPECT_FALSE(fs::exists(home / "TemplatesSingle" / ("sMaster " + std::string(bad) + ".Dat"))) << bad;
  }
  EXPECT_FALSE(fs::exists(home / "up.jpg"));

  w.txtTemplateName->setText("Party");
  w.cmdSaveTemplate->Press();
  EXPECT_EQ(dialogs::script::Shown().back().text, QString("Template Party saved."));
  EXPECT_EQ(QImage(QString::fromStdString((home / "TemplateSingleIcons" / "Party.jpg").string())).size(), QSize(256, 256));
  const Saved saved = Snapshot(w);

  PushFile(QString::fromStdString((home / "TemplateSingleIcons" / "Party.jpg").string()));
  w.cmdloadtemplate->Press();
  EXPECT_EQ(w.W.TemplateMode, 1);
  EXPECT_EQ(w.txtTemplateName->text().trimmed(), QString("Party"));
  ASSERT_EQ(w.Doc->SpriteCount, 2);
  EXPECT_EQ(w.Doc->TemplateMaster, saved.master);
  EXPECT_EQ(w.Doc->Sprites[1].UserPicSlot, -1);
  EXPECT_EQ(w.Doc->SpritePts[2], saved.points[1]);
}

// The authoring bar stores over an older "Party" on a disk that takes no file larger than a
// few kilobytes: its icon and five record files stay byte for byte, it loads as before, and
// the user is told. Once the disk takes the files, the store replaces every one of them.
TEST_F(UserTemplatesWindowTest, AnAuthoringStoreThatCannotBeWrittenKeepsTheOlderTemplate) {
  auto& w = Compose();
  w.txtTemplateName->setText("Party");
  w.cmdSaveTemplate->Press();
  ASSERT_EQ(dialogs::script::Shown().back().title, QString("Template Saved"));
  const Saved saved = Snapshot(w);
  const auto records = FolderBytes(home / "TemplatesSingle");
  const auto icons = FolderBytes(home / "TemplateSingleIcons");
  ASSERT_EQ(records.size(), 5u);
  ASSERT_EQ(icons.size(), 1u);

  emit w.imgShape[2]->Click();  // a third object
  w.Doc->CurSprite = -1;
  ASSERT_EQ(w.Doc->SpriteCount, 3);
  dialogs::script::Reset();
  {
    qmtest::FileSizeLimit limit(4096);
    w.cmdSaveTemplate->Press();
  }
  ASSERT_FALSE(dialogs::script::Shown().empty());
  EXPECT_EQ(dialogs::script::Shown().back().title, QString("Failure"));
  // The message names the template's own files, never the temporary ones.
  EXPECT_FALSE(dialogs::script::Shown().back().text.contains(".qm-")) << dialogs::script::Shown().back().text.toStdString();
  // Compared whole: a mismatch would print every record byte.
  EXPECT_TRUE(FolderBytes(home / "TemplatesSingle") == records);
  EXPECT_TRUE(FolderBytes(home / "TemplateSingleIcons") == icons);

  PushFile(QString::fromStdString((home / "TemplateSingleIcons" / "Party.jpg").string()));
  w.cmdloadtemplate->Press();
  ASSERT_EQ(w.Doc->SpriteCount, 2);
  EXPECT_EQ(w.Doc->TemplateMaster, saved.master);
  EXPECT_EQ(w.Doc->SpritePts[2], saved.points[1]);

  emit w.imgShape[2]->Click();
  w.Doc->CurSprite = -1;
  ASSERT_EQ(w.Doc->SpriteCount, 3);
  dialogs::script::Reset();
  w.cmdSaveTemplate->Press();
  EXPECT_EQ(dialogs::script::Shown().back().title, QString("Template Saved"));
  const auto after = FolderBytes(home / "TemplatesSingle");
  ASSERT_EQ(after.size(), 5u);
  for (const auto& [name, bytes] : after) EXPECT_TRUE(bytes != records.at(name)) << name;
  EXPECT_EQ(FolderBytes(home / "TemplateSingleIcons").size(), 1u);
}

// A library shape is never a slot: whether it comes as a new object after a slot was made
// or replaces the outline of the slot itself, its region-1 panel offers Fill again.
TEST_F(UserTemplatesWindowTest, ALibraryShapeAfterASlotOffersFillAgain) {
  auto& w = StartWithASlot();
  auto& doc = *w.Doc;
  ASSERT_EQ(doc.Sprites[1].UserPicSlot, -1);
  ASSERT_FALSE(w.OptRegion[2]->isVisibleTo(&w));
  auto offersFill = [&] {
    EXPECT_TRUE(w.OptRegion[2]->isVisibleTo(&w));
    EXPECT_TRUE(w.OptRegion[2]->isEnabled());
    EXPECT_TRUE(w.Label[37]->isVisibleTo(&w));
    EXPECT_TRUE(w.Label[37]->isEnabled()) << "the caption is not left greyed";
    EXPECT_TRUE(w.OptRegion[2]->Value()) << "region 1 opens on its fill";
  };

  // A press on an empty part of the canvas drops the selection; the next icon adds an object.
  Send(w.picDisplay, QEvent::MouseButtonPress, {2, 2}, Qt::LeftButton, Qt::LeftButton);
  Send(w.picDisplay, QEvent::MouseButtonRelease, {2, 2}, Qt::LeftButton, Qt::NoButton);
  ASSERT_EQ(doc.CurSprite, -1);
  emit w.imgShape[1]->Click();
  ASSERT_EQ(doc.SpriteCount, 2);
  ASSERT_EQ(doc.CurSprite, 2);
  offersFill();

  // Moved clear of the slot by the arrow keys, then picked after the slot was marked again.
  for (int i = 0; i < 60; ++i) QTest::keyClick(w.picDisplay, Qt::Key_Right);
  auto pick = [&](int s) {
    const auto at = w.Edit->Map().PictureToDisplay(doc.Sprites[s].Center);
    Send(w.picDisplay, QEvent::MouseButtonPress, {at.X, at.Y}, Qt::LeftButton, Qt::LeftButton);
    Send(w.picDisplay, QEvent::MouseButtonRelease, {at.X, at.Y}, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(doc.CurSprite, s);
  };
  pick(1);
  w.cmdUserShape[0]->Press();
  ASSERT_FALSE(w.Label[37]->isEnabled());
  pick(2);
  w.cmdShape[2]->Press();  // "Region 1"
  offersFill();

  // An object made a slot and then given another outline stops being a slot.
  w.cmdUserShape[0]->Press();
  ASSERT_FALSE(w.OptRegion[2]->isVisibleTo(&w));
  emit w.imgShape[2]->Click();
  ASSERT_EQ(doc.Sprites[2].UserPicSlot, 0);
  offersFill();
  EXPECT_EQ(dialogs::script::Misses(), 0);
}

TEST_F(UserTemplatesWindowTest, SlotButtonsMakeAndUnmakeASlot) {
  auto& w = Compose();
  auto& doc = *w.Doc;
  doc.CurSprite = -1;
  w.cmdUserShape[0]->Press();
  EXPECT_EQ(Program().MsgId, 0);  // nothing selected

  // "Yes" on the object with a photograph drops it: a white region with the placeholder.
  doc.CurSprite = 2;
  w.cmdUserShape[0]->Press();
  const auto& sp = doc.Sprites[2];
  EXPECT_EQ(sp.UserPicSlot, -1);
  EXPECT_EQ(sp.Region1HasPic, 0);
  EXPECT_EQ(sp.Pic1File.Trimmed(), QString("none"));
  EXPECT_EQ(sp.HasText, -1);
  EXPECT_EQ(sp.Text.Text.Trimmed(), QString("Click to select"));
  EXPECT_EQ(sp.Text.FontSize, 30);
  EXPECT_EQ(sp.Text.FontName.Trimmed(), w.cmbFontType->List(0));
  EXPECT_EQ(doc.PathTable[2][sp.TextColorPath].FillType, records::FillColor);
  EXPECT_EQ(doc.PathTable[2][sp.TextColorPath].FillColor, 1);
  EXPECT_EQ(doc.PathTable[2][sp.Region1Path].FillType, records::FillColor);
  EXPECT_EQ(doc.PathTable[2][sp.Region1Path].FillColor, 0xFFFFFF);
  EXPECT_EQ(w.lblUserpic->Caption(), QString("Yes"));
  EXPECT_FALSE(w.cmdShape[3]->isEnabled());
  EXPECT_FALSE(w.cmdShape[4]->isEnabled());
  EXPECT_FALSE(w.OptRegion[2]->isVisibleTo(&w));
  EXPECT_FALSE(w.OptRegion[2]->isEnabled());
  EXPECT_TRUE(w.OptRegion[3]->Value());
  EXPECT_FALSE(Program().NothingToSave);

  // "No" removes the text and keeps the fills.
  w.cmdUserShape[1]->Press();
  EXPECT_EQ(sp.UserPicSlot, 0);
  EXPECT_EQ(sp.HasText, 0);
  EXPECT_TRUE(sp.Text.Text.Trimmed().isEmpty());
  EXPECT_EQ(doc.PathTable[2][sp.Region1Path].FillColor, 0xFFFFFF);
  EXPECT_EQ(doc.PathTable[2][sp.TextColorPath].FillColor, 1);
  EXPECT_EQ(w.lblUserpic->Caption(), QString("No"));
  EXPECT_TRUE(w.cmdShape[3]->isEnabled());
  EXPECT_TRUE(w.OptRegion[2]->isEnabled());
  EXPECT_TRUE(w.OptRegion[2]->Value());
  EXPECT_FALSE(w.fraInsertPic->isVisibleTo(&w));

  // The authoring bar's option pair: "T" takes the picture commands away, "F" gives them back.
  w.OptTN[1]->SetValue(true);
  EXPECT_FALSE(w.cmdBackpic->isEnabled());
  EXPECT_FALSE(w.optFillType[3]->isEnabled());
  w.OptTN[0]->SetValue(true);
  EXPECT_TRUE(w.cmdBackpic->isEnabled());
  EXPECT_TRUE(w.optFillType[3]->isEnabled());

  // Only free composition offers them.
  w.cmdMain[3]->Press();
  EXPECT_FALSE(w.cmdUserShape[0]->isEnabled());
  EXPECT_FALSE(w.cmdUserShape[1]->isEnabled());
}

}  // namespace
