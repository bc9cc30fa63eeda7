// What the exit question knows: after a save, every command that changes the picture makes
// closing the window ask first, and looking at the picture (selecting, hovering, zooming,
// scrolling, opening a panel, copying) does not. Each case is reached as the user reaches
// it: Shapes, library shapes inserted, Save, then the command with real keys and clicks.
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <functional>

#include "canvas/document.h"
#include "gui/default_data.h"
#include "gui/window_fixture.h"
#include "platform/printer/printer.h"
#include "retouch/frm_colormatrix1.h"
#include "support/mouse_events.h"

namespace fs = std::filesystem;
using common::Program;
using dialogs::script::PushFile;
using dialogs::script::PushPress;

namespace {

int MessagesShown() {
  int n = 0;
  for (const auto& s : dialogs::script::Shown()) n += s.kind == "shell::frmMsgbox";
  return n;
}

// What stands on the canvas when the picture is saved.
enum class Scene {
  Blank,   // the blank picture, no objects
  Shapes,  // two library shapes on top of each other, the front one selected
  Photo,   // one library shape whose first region holds a photograph, selected
};

class UnsavedChangesTest;

// One command and whether it changes what a save would write.
struct Case {
  const char* name;
  Scene scene;
  bool changes;
  std::function<void(UnsavedChangesTest&)> act;
};

class UnsavedChangesTest : public qmtest::WindowTest {
 public:  // the case table drives the window through these
  void SetUp() override {
    WindowTest::SetUp();
    qmtest::CopyDefaultData(home);
    WriteManifest();
    Setting("Base", "QMR Is Here", "yes");
  }

  shell::frmQMRMain& W() { return *window; }
  canvas::Document& Doc() { return *window->Doc; }

  // Where picture pixel `p` lies on the display.
  QPoint OnDisplay(QPoint p) {
    const auto& v = W().Canvas->Session().View();
    const double sx = double(v.TruePicRect.Width) / v.ViewRect.Width, sy = double(v.TruePicRect.Height) / v.ViewRect.Height;
    return QPoint(qRound(v.TruePicRect.Left + (p.x() - v.ViewRect.Left) * sx),
                  qRound(v.TruePicRect.Top + (p.y() - v.ViewRect.Top) * sy));
  }
  QPoint CentreOf(int s) {
    const auto& b = Doc().Sprites[s].Bounds;
    return OnDisplay({b.Left + b.Width / 2, b.Top + b.Height / 2});
  }
  QPoint Empty() { return OnDisplay({40, 40}); }

  static void Send(QWidget* target, QEvent::Type type, QPoint p, Qt::MouseButton b, Qt::MouseButtons bs) {
    qmtest::SendMouse(target, type, p, b, bs);
  }
  void Press(QPoint p, Qt::MouseButton b = Qt::LeftButton) { Send(W().picDisplay, QEvent::MouseButtonPress, p, b, b); }
  void Move(QPoint p, Qt::MouseButtons bs = Qt::NoButton) {
    Send(W().picDisplay, QEvent::MouseMove, p, Qt::NoButton, bs);
  }
  void Release(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
    Send(W().picDisplay, QEvent::MouseButtonRelease, p, b, Qt::NoButton);
  }
  void Click(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
    Move(p);
    Press(p, b);
    Release(p, b);
  }
  void Drag(QPoint from, QPoint by) {
    Move(from);
    Press(from);
    for (int k = 1; k <= 4; ++k) Move(from + by * k / 4, Qt::LeftButton);
    Release(from + by);
  }
  // Drags grab label i of the selection frame by `by` display pixels.
  void DragHandle(int i, QPoint by) {
    QWidget* l = W().lblHand[i];
    const QPoint grab(l->width() / 2, l->height() / 2), start = l->pos() + grab;
    Send(l, QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
    for (int k = 1; k <= 4; ++k) Send(l, QEvent::MouseMove, start + by * k / 4 - l->pos(), Qt::NoButton, Qt::LeftButton);
    Send(l, QEvent::MouseButtonRelease, start + by - l->pos(), Qt::LeftButton, Qt::NoButton);
  }
  void Key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(W().picDisplay, k, m); }
  void ClickWidget(QWidget* c) { QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3)); }

  QString PhotoFile() {
    QImage photo(640, 480, QImage::Format_RGB32);
    photo.fill(0xFF2060C0);
    for (int y = 0; y < 480; ++y)
      for (int x = 320; x < 640; ++x) photo.setPixel(x, y, 0xFFE0A020);
    const QString file = QString::fromStdString((home / "photo.png").string());
    EXPECT_TRUE(photo.save(file, "PNG"));
    return file;
  }

  // Starts the window, builds the scene as the user does and saves it as a bitmap.
  void StartSaved(Scene scene) {
    Start();
    dialogs::script::Reset();
    W().W.AskCanvasSize = false;
    W().cmdMain[2]->Press();  // Shapes: the blank picture
    if (scene != Scene::Blank) {
      emit W().imgShape[0]->Click();
      ASSERT_EQ(Doc().SpriteCount, 1);
    }
    if (scene == Scene::Shapes) {
      Click(Empty());
      ASSERT_EQ(Doc().CurSprite, -1);
      emit W().imgShape[1]->Click();
      ASSERT_EQ(Doc().SpriteCount, 2);
      ASSERT_EQ(Doc().CurSprite, 2);
    }
    if (scene == Scene::Photo) {
      PushFile(PhotoFile());
      W().cmdShape[5]->Press();  // " Picture"
      ASSERT_EQ(Doc().Sprites[1].Region1HasPic, -1);
    }
    PushPress(1);  // message 11: the background colour stays
    fs::create_directories(home / "out");
    PushFile(QString::fromStdString((home / "out" / "saved.bmp").string()));
    W().cmdMain[0]->Press();
    ASSERT_TRUE(Program().NothingToSave);
    ASSERT_TRUE(fs::exists(home / "out" / "saved.bmp"));
    ASSERT_EQ(dialogs::script::Misses(), 0);
    W().picDisplay->setFocus();
    dialogs::script::Reset();
  }

  // Closes the window: true when the exit question was asked (it is answered Cancel, so the
  // window stays open for the next look).
  bool CloseAsks() {
    dialogs::script::Reset();
    PushPress(2);
    const bool closed = W().close();
    const bool asked = MessagesShown() == 1 && Program().MsgId == 4;
    EXPECT_EQ(closed, !asked) << "a question answered Cancel keeps the window";
    return asked;
  }

  void Run(std::initializer_list<Case> cases);
};

// Runs each case on a fresh program: the scene saved, the command, then the close.
void UnsavedChangesTest::Run(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartSaved(c.scene);
    if (HasFatalFailure()) return;
    c.act(*this);
    EXPECT_EQ(Program().NothingToSave, !c.changes);
    EXPECT_EQ(CloseAsks(), c.changes);
    TearDown();  // a fresh program for the next case
    SetUp();
  }
}

}  // namespace

using T = UnsavedChangesTest;

TEST_F(UnsavedChangesTest, EachCanvasCommandAfterASaveMakesTheExitQuestionCome) {
  Run({
      {"arrow key", Scene::Shapes, true, [](T& t) { t.Key(Qt::Key_Right); }},
      {"Shift+arrow key", Scene::Shapes, true, [](T& t) { t.Key(Qt::Key_Up, Qt::ShiftModifier); }},
      {"Ctrl+arrow key", Scene::Shapes, true, [](T& t) { t.Key(Qt::Key_Right, Qt::ControlModifier); }},
      {"Alt+arrow key", Scene::Shapes, true, [](T& t) { t.Key(Qt::Key_Down, Qt::AltModifier); }},
      {"drag", Scene::Shapes, true, [](T& t) { t.Drag(t.CentreOf(2), {60, 30}); }},
      {"side handle drag", Scene::Shapes, true, [](T& t) { t.DragHandle(1, {40, 0}); }},
      {"rotate grip drag", Scene::Shapes, true, [](T& t) { t.DragHandle(8, {0, 60}); }},
      {"Delete key", Scene::Shapes, true, [](T& t) { t.Key(Qt::Key_Delete); }},
      {"menu Delete", Scene::Shapes, true,
       [](T& t) {
         t.Click(t.CentreOf(2), Qt::RightButton);
         t.W().mnuDelete->trigger();
       }},
      {"menu Copy, then Paste", Scene::Shapes, true,
       [](T& t) {
         t.Click(t.CentreOf(2), Qt::RightButton);
         t.W().mnuCopy->trigger();
         t.Click(t.Empty());
         t.Click(t.Empty(), Qt::RightButton);
         ASSERT_TRUE(t.W().mnuPaste->isEnabled());
         t.W().mnuPaste->trigger();
         ASSERT_EQ(t.Doc().SpriteCount, 3);
       }},
      {"menu Move to Back", Scene::Shapes, true,
       [](T& t) {
         t.Click(t.CentreOf(2), Qt::RightButton);
         t.W().mnuSendtoback->trigger();
       }},
      {"pop-up Move Back", Scene::Shapes, true, [](T& t) { t.W().cmdRghtClick[7]->Press(); }},
  });
}

TEST_F(UnsavedChangesTest, PanelEditsAfterASaveMakeTheExitQuestionCome) {
  Run({
      {"background quarter turn", Scene::Blank, true, [](T& t) { t.ClickWidget(t.W().imgRot[1]); }},
      {"background mirror", Scene::Blank, true, [](T& t) { t.ClickWidget(t.W().chkMirror[1]); }},
      // The photograph of a region.
      {"crop", Scene::Photo, true,
       [](T& t) {
         t.ClickWidget(t.W().Label9);  // the thumbnail opens the editor
         ASSERT_TRUE(t.W().fraInsertPic->isVisibleTo(&t.W()));
         QWidget* grip = t.W().lblIns[3];
         t.Send(grip, QEvent::MouseButtonPress, {8, 8}, Qt::LeftButton, Qt::LeftButton);
         t.Send(grip, QEvent::MouseMove, {48, 8}, Qt::NoButton, Qt::LeftButton);
         t.Send(grip, QEvent::MouseButtonRelease, {48, 8}, Qt::LeftButton, Qt::NoButton);
       }},
      {"photo quarter turn", Scene::Photo, true, [](T& t) { t.ClickWidget(t.W().imgRotpicinsert[1]); }},
      {"retouched photo handed back", Scene::Photo, true,
       [](T& t) {
         t.ClickWidget(t.W().Label9);
         dialogs::script::PushAct([](QWidget* w) {
           auto* d = static_cast<retouch::frmcolormatrix1*>(w);
           d->cmdMasterControl[4]->Press();  // grey
           d->cmdOK[4]->Press();
         });
         PushPress(3);  // Update
         t.W().cmdRetouch[1]->Press();
         ASSERT_EQ(Program().RetouchResult, -1);
       }},
      {"text typed and entered", Scene::Shapes, true,
       [](T& t) {
         t.W().cmdShape[3]->click();  // "Text"
         QTest::keyClicks(t.W().txtSprite, "Hello");
         QTest::mouseClick(t.W().cmdChangeText, Qt::LeftButton);
         ASSERT_EQ(t.Doc().Sprites[2].Text.Text.Trimmed(), "Hello");
       }},
  });
}

TEST_F(UnsavedChangesTest, LookingAtThePictureAndCommandsThatChangeNothingDoNotAsk) {
  Run({
      {"select", Scene::Shapes, false, [](T& t) { t.Click(t.CentreOf(1)); }},
      {"deselect and hover", Scene::Shapes, false,
       [](T& t) {
         t.Click(t.Empty());
         t.Move(t.CentreOf(1));
         ASSERT_NE(t.W().W.HoverSprite, -1);
       }},
      {"zoom", Scene::Shapes, false,
       [](T& t) {
         t.W().cmdPicSize[1]->Press();  // Full Image
         t.W().cmdPicSize[0]->Press();  // Fit Image
       }},
      {"scroll", Scene::Shapes, false,
       [](T& t) {
         t.W().cmdPicSize[1]->Press();
         t.W().HScroll->setValue(t.W().HScroll->maximum());
       }},
      {"open the fill and text panels", Scene::Shapes, false,
       [](T& t) {
         t.W().cmdShape[2]->click();
         t.W().cmdShape[3]->click();
       }},
      {"menu Copy", Scene::Shapes, false,
       [](T& t) {
         t.Click(t.CentreOf(2), Qt::RightButton);
         t.W().mnuCopy->trigger();
       }},
      {"drag back to the start", Scene::Shapes, false,
       [](T& t) {
         const QPoint c = t.CentreOf(2);
         t.Move(c);
         t.Press(c);
         t.Move(c + QPoint(40, 0), Qt::LeftButton);
         t.Move(c, Qt::LeftButton);
         t.Release(c);
       }},
      {"click on a grip", Scene::Shapes, false, [](T& t) { t.DragHandle(1, {0, 0}); }},
      {"click on the rotate grip", Scene::Shapes, false, [](T& t) { t.DragHandle(8, {0, 0}); }},
      {"arrow key with nothing selected", Scene::Shapes, false,
       [](T& t) {
         t.Click(t.Empty());
         t.Key(Qt::Key_Right);
       }},
      {"move to front when in front", Scene::Shapes, false, [](T& t) { t.W().cmdRghtClick[4]->Press(); }},
      {"open the photo editor", Scene::Photo, false, [](T& t) { t.ClickWidget(t.W().Label9); }},
      {"retouch cancelled", Scene::Photo, false,
       [](T& t) {
         t.ClickWidget(t.W().Label9);
         PushPress(4);  // Cancel
         t.W().cmdRetouch[1]->Press();
       }},
  });
}

// Printed pages go into `pages`, the system print dialog answers `confirm` (printing to a
// PDF file, the one printer a test machine surely has); both are put back at the end of
// the test, even one that stops early.
struct PrinterStub {
  printer::PageCapture pages;
  PrinterStub(bool confirm, const QString& pdf) {
    printer::SetPageCapture(&pages);
    printer::SetPrintDialogRunner([confirm, pdf](QPrinter& p, QWidget*, bool) {
      p.setOutputFormat(QPrinter::PdfFormat);
      p.setOutputFileName(pdf);
      return confirm;
    });
  }
  ~PrinterStub() {
    printer::SetPrintDialogRunner({});
    printer::SetPageCapture(nullptr);
  }
};

TEST_F(UnsavedChangesTest, APrintCountsAsSavedUntilTheNextChange) {
  PrinterStub stub(true, QString::fromStdString((home / "page.pdf").string()));
  StartSaved(Scene::Shapes);
  Key(Qt::Key_Left);
  ASSERT_FALSE(Program().NothingToSave);
  PushPress(1);             // the print dialog: Print
  W().cmdMain[1]->Press();  // Print
  EXPECT_EQ(stub.pages.pages.size(), 1u);
  EXPECT_TRUE(Program().NothingToSave);
  Key(Qt::Key_Left);
  EXPECT_TRUE(CloseAsks());
}

// A print given up, in the program's print dialog or in the system's, printed nothing: the
// picture's changes are still unsaved, and closing asks.
TEST_F(UnsavedChangesTest, APrintGivenUpLeavesTheChangesUnsaved) {
  PrinterStub stub(false, QString::fromStdString((home / "page.pdf").string()));
  StartSaved(Scene::Shapes);
  Key(Qt::Key_Left);
  ASSERT_FALSE(Program().NothingToSave);
  PushPress(0);  // the print dialog: Cancel
  W().cmdMain[1]->Press();
  EXPECT_FALSE(Program().NothingToSave);
  PushPress(1);  // Print, then the system dialog cancelled
  W().cmdMain[1]->Press();
  EXPECT_FALSE(Program().NothingToSave);
  EXPECT_TRUE(stub.pages.pages.empty());
  EXPECT_TRUE(CloseAsks());
}

TEST_F(UnsavedChangesTest, AKeyMoveOfAPlaceholderTouchesTheTemplate) {
  Start();
  dialogs::script::Reset();
  W().cmdMain[3]->Press();  // Templates
  emit W().imgTemplate[0]->Click();
  ASSERT_TRUE(W().W.TemplateUntouched);
  int slot = 0;
  for (int i = 1; i <= Doc().SpriteCount && !slot; ++i)
    if (Doc().Sprites[i].UserPicSlot == -1) slot = i;
  ASSERT_NE(slot, 0);
  Click(CentreOf(slot));
  ASSERT_EQ(Doc().CurSprite, slot);
  Key(Qt::Key_Right);
  EXPECT_FALSE(W().W.TemplateUntouched);
  // Another template now asks first; Cancel keeps the moved placeholder.
  dialogs::script::Reset();
  PushPress(2);
  emit W().imgTemplate[1]->Click();
  EXPECT_EQ(MessagesShown(), 1);
  EXPECT_EQ(Program().MsgId, 4);
}
