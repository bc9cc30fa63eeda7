// Start-up of the whole window: manifest, settings, the start state, captions.
#include <QFontDatabase>
#include <QSet>

#include "gui/window_fixture.h"
#include "platform/gdiplus/text_layout.h"
#include "shell/translation.h"

using common::Program;
using qmtest::WindowTest;

TEST_F(WindowTest, FirstStartWritesTheManifestAndSaysSoOnce) {
  Setting("Base", "QMR Is Here", "yes");  // no language chooser in the way
  WriteTable();                           // a program folder with its data
  // The fixture or the table may have left a manifest behind, so it is taken away here. Removing a
  // file that is not there is no error for this call.
  std::filesystem::remove(home / "Quillmoor.exe.Manifest");
  Start();
  QFile f(shell::ManifestPath());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Compared byte for byte, so a changed line ending or encoding in the written file fails as
  // well.
  EXPECT_EQ(f.readAll(), shell::ManifestBytes());
  ASSERT_EQ(dialogs::script::Shown().size(), 1u);
  const auto& box = dialogs::script::Shown()[0];
  EXPECT_EQ(box.kind, "message");
  EXPECT_EQ(box.title, "Application manifest file missing");
  EXPECT_EQ(box.text,
            "Did not find a Manifest file, so one has been created for you.\r\n"
            "XP styles will be applied next time you run this application");
  EXPECT_EQ(box.icon, static_cast<int>(dialogs::MsgBoxIcon::Information));
  // The first window has to be gone before a second one starts in the same home folder. The box
  // list is cleared too, otherwise the message of the first run would still be in it and the last
  // check would fail.
  window.reset();
  dialogs::script::Reset();
  Start();
  EXPECT_TRUE(dialogs::script::Shown().empty());
}

TEST_F(WindowTest, AnExistingManifestIsLeftAsItIs) {
  Setting("Base", "QMR Is Here", "yes");
  WriteTable();
  std::filesystem::remove(home / "Quillmoor.exe.Manifest");
  // The temporary stream creates a file of zero bytes. That it is still empty after the start
  // shows that the presence of the file is what counts: its content is neither checked nor
  // repaired.
  std::ofstream(home / "Quillmoor.exe.Manifest").close();  // empty
  Start();
  EXPECT_EQ(std::filesystem::file_size(home / "Quillmoor.exe.Manifest"), 0u);
  EXPECT_TRUE(dialogs::script::Shown().empty());
}

// A program folder the manifest cannot be written into (read-only, as an installed copy
// often is; here the name leads into a folder that does not exist): the box would claim a
// file that is not there, and would claim it again at every start, so it stays away.
TEST_F(WindowTest, AManifestThatCannotBeWrittenIsNotReportedAsCreated) {
  Setting("Base", "QMR Is Here", "yes");
  WriteTable();
  const auto manifest = home / "Quillmoor.exe.Manifest";
  std::filesystem::remove(manifest);
  // A link whose target folder is missing makes any attempt to create the file fail, even for a
  // user whom read-only permissions would not stop.
  std::filesystem::create_symlink(home / "no such folder" / "m", manifest);
  Start();
  // exists follows the link, so it answers false while the target is missing, although the link
  // itself is still in the folder.
  EXPECT_FALSE(std::filesystem::exists(manifest));
  EXPECT_TRUE(dialogs::script::Shown().empty());
  EXPECT_TRUE(window->isEnabled());  // start-up went on
  // This deletes the link itself, not what it points to.
  std::filesystem::remove(manifest);
}

TEST_F(WindowTest, LanguageSettings) {
  // A null pointer in here, offset or picture means that the key is not written at all, which
  // differs from writing an empty value. An offset is the table index of a language's first
  // phrase, with 101 phrases to a language: 202 is 2 x 101 and 2323 is 23 x 101.
  struct Case {
    const char *here, *offset, *picture;
    const char *wantOffset, *wantPicture;
  } cases[] = {
      {nullptr, "202", nullptr, "0", "none"},  // first run: the chooser's road, settings not read
      {"no", "202", nullptr, "0", "none"},
      {"No", "202", nullptr, "202", "none"},  // anything but exactly "no" skips the chooser
      {"yes", nullptr, nullptr, "0", "none"},
      {"yes", "2323", "none", "2323", "none"},
      {"yes", "5000", "9", "0", "none"},  // out of range: English
      {"yes", "abc", "2", "0", "none"},  // no picture database here: text languages only
  };
  for (const auto& c : cases) {
    // Each case starts without a settings file, so a key that it leaves out cannot be answered by
    // the case before it.
    QFile::remove(settings::SettingsFile(shell::kAppName));
    if (c.here) Setting("Base", "QMR Is Here", c.here);
    if (c.offset) Setting("Options", "Languagex", c.offset);
    if (c.picture) Setting("Options", "CurpicLanguage", c.picture);
    // The program state outlives the window. Without this reset the 2323 of one case could still
    // stand when the next one, with 5000 out of range, expects to fall back to 0.
    common::ResetProgram();
    Start();
    EXPECT_EQ(Program().LanguageOffset, c.wantOffset) << (c.here ? c.here : "-") << " " << (c.offset ? c.offset : "-");
    EXPECT_EQ(Program().PictureLanguage, c.wantPicture) << (c.picture ? c.picture : "-");
    window.reset();
  }
  // The run that showed no chooser wrote no language setting.
  QFile::remove(settings::SettingsFile(shell::kAppName));
  Start();
  // GetSetting gives this marker for a key that is not in the file, so a key written with an empty
  // value would not pass.
  EXPECT_EQ(GetSetting("Base", "QMR Is Here"), "<absent>");
  EXPECT_EQ(GetSetting("Options", "Languagex"), "<absent>");
}

TEST_F(WindowTest, StartState) {
  WriteTable();
  // The files have to be there before Start, because the start itself clears the scratch folders
  // and counts the groups.
  Touch(home / "TempFiles" / "old.png");
  Touch(home / "TempUserT" / "sMaster x.Dat");
  for (int n : {1, 2, 3}) Touch(home / "ShapeData" / ("Sprite Group " + std::to_string(n) + ".qmr"));
  Touch(home / "TemplateData" / "mMaster Group 1.qmr");
  auto& w = Start();
  EXPECT_FALSE(w.ClosedDuringLoad());
  EXPECT_EQ(w.Doc->CurSprite, -1);
  EXPECT_EQ(w.W.DragSprite, -1);
  EXPECT_EQ(w.W.CurHandle, 0);
  EXPECT_EQ(w.W.TemplateMode, 0);
  EXPECT_EQ(w.Doc->SpriteCount, 0);
  EXPECT_EQ(w.Doc->KeyColorCounter, 65475);
  // The first key colour handed out is one above the starting counter: 65475 + 1.
  EXPECT_EQ(w.Doc->NextKeyColor(), 65476);
  EXPECT_EQ(w.W.LastClickSource, 1);
  EXPECT_EQ(w.W.RedrawReason, 99);
  EXPECT_EQ(w.W.PicturePanelMode, 0);
  EXPECT_TRUE(w.W.AskCanvasSize);
  EXPECT_FALSE(w.W.InCodeChange);
  // There are 1440 twips to an inch, so 15 per pixel means a screen of 96 pixels per inch.
  EXPECT_EQ(w.W.TwipsPerPixelX, 15);
  EXPECT_TRUE(Program().NothingToSave);
  EXPECT_EQ(Program().MaxPixels, 5000000);
  EXPECT_EQ(Program().MinPixels, 40000);
  EXPECT_EQ(Program().CanvasWidth, 1920);
  EXPECT_EQ(Program().CanvasHeight, 1200);
  EXPECT_NE(Program().GdipToken, 0u);
  // The value holds blue in its high byte and red in its low byte: AE, FF, FF is blue 174, green
  // 255, red 255. The label's colour below is the same one in Qt's order of red, green, blue.
  EXPECT_EQ(w.Doc->TemplateMaster.BackColor, 0xAEFFFF);
  EXPECT_EQ(w.Doc->TemplateMaster.BackgroundKind, 1);
  // The name is a field of fixed length, so an unnamed master holds 100 blanks and not an empty
  // string.
  EXPECT_EQ(w.Doc->TemplateMaster.Name.Raw(), QString(100, ' '));
  EXPECT_EQ(w.lblcolor[2]->palette().color(QPalette::Window), QColor(255, 255, 174));
  // Scratch folders of the last run are gone; the groups are counted and recorded.
  EXPECT_FALSE(std::filesystem::exists(home / "TempFiles"));
  EXPECT_FALSE(std::filesystem::exists(home / "TempUserT"));
  EXPECT_EQ(w.ShapeGroupCount(), 3);
  EXPECT_EQ(w.TemplateGroupCount(), 1);
  EXPECT_EQ(w.cmbCategories[0]->ListIndex(), -1);
  // The list shows phrase 34 of the current language followed by the group's number, while
  // ShapeGroupNames keeps a name that does not depend on the language. Both count from 0, so index
  // 2 is group 3.
  EXPECT_EQ(w.cmbCategories[0]->List(0), "L0p34 1");
  EXPECT_EQ(w.W.ShapeGroupNames[2], "Group 3");
  EXPECT_EQ(w.W.ShapeGroupNames[3], "");
  EXPECT_EQ(GetSetting("Options", "NumShapeCategories"), "3");
  EXPECT_EQ(GetSetting("Options", "NumTemplateCategories"), "1");
  // Control arrays.
  EXPECT_EQ(w.imgLangML.Count(), 111);
  EXPECT_EQ(w.Doc->picBoxClip.size(), 201u);
  EXPECT_EQ(w.imgShape.Count(), 151);
  EXPECT_EQ(w.imgTemplate.Count(), 151);
  EXPECT_EQ(w.shpRdHand.Count(), 9);
  EXPECT_EQ(w.shpLine.Count(), 5);
  for (int i = 0; i < 8; ++i) {
    const bool shown = i == 1 || i == 3 || i == 4 || i == 6;
    // isHidden reads the widget's own flag, so the result does not depend on whether the frame
    // around it is shown.
    EXPECT_EQ(!w.lblIns[i]->isHidden(), shown) << i;
    EXPECT_EQ(!w.shpInsHand[i]->isHidden(), shown) << i;
  }
  EXPECT_FALSE(w.fraInsertPic->isVisibleTo(&w));
  EXPECT_FALSE(w.picLittle->isVisibleTo(&w));
  // Lists.
  ASSERT_EQ(w.cmbBorderwidth->ListCount(), 97);
  EXPECT_EQ(w.cmbBorderwidth->List(0), "0");
  // With 97 entries the last index is 96, and steps of 2 lead to 96 x 2 = 192.
  EXPECT_EQ(w.cmbBorderwidth->List(96), "192");
  for (int t = 0; t < 3; ++t) {
    ASSERT_EQ(w.cmbTransparency[t]->ListCount(), 11);
    EXPECT_EQ(w.cmbTransparency[t]->List(10), "100");
  }
  ASSERT_GT(w.cmbFontType->ListCount(), 0);
  EXPECT_EQ(w.cmbFontType->ListIndex(), 0);
  // Neighbours are compared without regard to case. Equal names would pass here; the set below is
  // what catches a repeated one.
  for (int i = 1; i < w.cmbFontType->ListCount(); ++i)
    EXPECT_LE(QString::compare(w.cmbFontType->List(i - 1), w.cmbFontType->List(i), Qt::CaseInsensitive), 0);
  // The families by the names users know them: no foundry in brackets, each once, and each
  // one the drawing layer finds again.
  QSet<QString> seen;
  for (int i = 0; i < w.cmbFontType->ListCount(); ++i) {
    const QString name = w.cmbFontType->List(i);
    EXPECT_FALSE(name.contains(QLatin1Char('['))) << name.toStdString();
    EXPECT_FALSE(seen.contains(name)) << name.toStdString();
    seen.insert(name);
    gdiplus::FontFamily family;
    EXPECT_EQ(gdiplus::FontFamily::FromName(name, &family), gdiplus::Ok) << name.toStdString();
    // The name has to come back unchanged, so a lookup that succeeds by settling on another family
    // fails here.
    EXPECT_EQ(family.Name(), name);
  }
}

TEST_F(WindowTest, BlankPicture) {
  auto& w = Start();
  for (auto* s : {w.PicOriginal, w.picActual, w.picActualColor}) EXPECT_EQ(s->Image().size(), QSize(1920, 1200));
  // Reads whole rows as 32-bit pixels, so the image must have a format of that depth. The mask
  // drops the top byte, which leaves alpha out of the comparison. An image without pixels would
  // pass, which is why the sizes are checked first.
  const auto every = [](const QImage& img, QRgb want) {
    for (int y = 0; y < img.height(); ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
      for (int x = 0; x < img.width(); ++x)
        if ((row[x] & 0xFFFFFF) != (want & 0xFFFFFF)) return false;
    }
    return true;
  };
  EXPECT_TRUE(every(w.picActual->Image(), qRgb(255, 255, 174)));
  EXPECT_TRUE(every(w.PicOriginal->Image(), qRgb(255, 255, 174)));
  // Red is the low byte here too: C8 is 200, 80 is 128 and BF is 191.
  EXPECT_TRUE(every(w.picActualColor->Image(), qRgb(200, 128, 191)));  // &H00BF80C8
  EXPECT_FALSE(w.picActual->isVisibleTo(&w));
  EXPECT_FALSE(w.picActualColor->isVisibleTo(&w));
  // The picture does not fit the 1884 x 867 view: it is shown whole.
  EXPECT_EQ(w.lblpicsize->Caption(), "1920 X 1200");
  EXPECT_EQ(w.picDisplay->Image().pixel(w.picDisplay->width() / 2, w.picDisplay->height() / 2), qRgb(255, 255, 174));
  // The height sets the scale: 867 / 1200 is about 0.72, less than 1884 / 1920. The picture is
  // then about 1387 pixels wide and leaves some 497 of the view free, so a point two pixels from
  // the left edge shows the ground.
  EXPECT_EQ(w.picDisplay->Image().pixel(2, w.picDisplay->height() / 2), qRgb(0x3F, 0x40, 0x41));
}

TEST_F(WindowTest, CaptionsFollowTheTableByTheCaptionRule) {
  Setting("Base", "QMR Is Here", "yes");
  Setting("Options", "Languagex", "202");
  // Keys are table entries, the language's offset plus the phrase number. The blanks around the
  // first phrase must go and only its first letter is raised. Phrases not listed keep the table's
  // generated text, such as L2p49 for phrase 49 of language 2.
  WriteTable({{202 + 71, "  speichern  "}, {202 + 58, "Drucken"}, {202 + 34, "gruppe"}, {202 + 23, "auswahl aufheben"},
              {202 + 0, "weitere farben"}, {202 + 99, "never shown"}, {202 + 93, ""}});
  for (int n : {1, 2}) Touch(home / "ShapeData" / ("Sprite Group " + std::to_string(n) + ".qmr"));
  auto& w = Start();
  EXPECT_EQ(w.cmdMain[0]->Caption(), "Speichern");
  EXPECT_EQ(w.cmdMain[1]->Caption(), "Drucken");
  EXPECT_EQ(w.cmdMain[2]->Caption(), "L2p49");
  EXPECT_EQ(w.cmdShape[5]->Caption(), "L2p56");
  EXPECT_EQ(w.Label[40]->Caption(), "Weitere farben");
  // isVisibleTo is also false when a parent in between is hidden. The second half allows for that,
  // so the label fails only if it is hidden inside a parent that is shown.
  EXPECT_TRUE(w.Label[40]->isVisibleTo(&w) || !w.Label[40]->parentWidget()->isVisibleTo(&w));
  EXPECT_EQ(w.Label2->Caption(), "");  // an empty phrase gives an empty caption
  EXPECT_EQ(w.Label[10]->Caption(), "");
  EXPECT_FALSE(w.Label[10]->isVisibleTo(w.Label[10]->parentWidget()));
  // The tag holds the phrase number without the language offset: 71 here, read from entry 202 + 71
  // = 273. It therefore stays the same when the language changes.
  EXPECT_EQ(toolkit::Tag(w.cmdMain[0]), "71");
  EXPECT_EQ(toolkit::Tag(w.cmbCategories[0]), "34");
  EXPECT_EQ(w.LangButtons.size(), 36u);
  EXPECT_EQ(w.LangLabels.size(), 44u);
  EXPECT_EQ(w.LangButtons[35], w.cmdShape[6]);
  EXPECT_EQ(w.LangLabels[43], w.Label2);
  // The category lists are re-captioned, the menu keeps the blanks of its field.
  ASSERT_EQ(w.cmbCategories[0]->ListCount(), 2);
  EXPECT_EQ(w.cmbCategories[0]->List(1), "Gruppe 2");
  // The menu text is padded to the 30 characters of a table phrase, whereas button and label
  // captions are trimmed.
  EXPECT_EQ(w.mnuDeselect->text(), QString("Auswahl aufheben").leftJustified(30));
  EXPECT_EQ(w.mnucancel->text(), QString("L2p9").leftJustified(30));
  // The flag of the language in use.
  EXPECT_EQ(w.imgFlag[0]->Picture().toImage(), w.imgLstFlags[2].Picture.toImage());
  EXPECT_EQ(w.imgLstFlags[2].Tag, "202");
  EXPECT_EQ(w.lblFlag[2]->Caption(), "Deutsch");
}

TEST_F(WindowTest, ReCaptioningKeepsTheSelectionWithoutACategoryClick) {
  WriteTable();
  for (int n : {1, 2, 3}) Touch(home / "ShapeData" / ("Sprite Group " + std::to_string(n) + ".qmr"));
  auto& w = Start();
  int clicks = 0;
  // A Click raised while InCodeChange is set is not counted, since that flag marks changes made by
  // code. The test thus allows the signal during re-captioning, but not one that would pass for
  // the user's choice.
  QObject::connect(w.cmbCategories[0], &toolkit::ComboBox::Click, [&] { clicks += w.W.InCodeChange ? 0 : 1; });
  w.W.InCodeChange = true;
  w.cmbCategories[0]->SetListIndex(1);
  w.W.InCodeChange = false;
  Program().LanguageOffset = "2323";
  w.ApplyLanguage();
  EXPECT_EQ(w.cmbCategories[0]->ListIndex(), 1);
  EXPECT_EQ(w.cmbCategories[0]->List(0), "L23p34 1");
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(w.cmdMain[0]->Caption(), "L23p71");  // entry 2394
}

TEST_F(WindowTest, MissingOrShortTranslationFileStillStarts) {
  auto& missing = Start();
  EXPECT_EQ(missing.cmdMain[0]->Caption(), "");
  EXPECT_TRUE(missing.IsLoaded());
  // This destroys the window that missing refers to, so that reference must not be used from here
  // on.
  window.reset();
  // Entries 0 to 149 exist: all 101 of English and the first 49 of the next language. Entry 202 +
  // 71 = 273 lies past the end, so after the switch the caption must become empty and not keep the
  // English text.
  WriteTable({}, 150);  // English and half of French
  auto& w = Start();
  EXPECT_EQ(w.cmdMain[0]->Caption(), "L0p71");
  Program().LanguageOffset = "202";
  w.ApplyLanguage();
  EXPECT_EQ(w.cmdMain[0]->Caption(), "");
}
