// The Save command's Save As dialog in the whole window: the type chosen in the list
// decides the extension of a name typed without one, so the file written is of that
// type, and a target that cannot be written names the format that was tried.
#include <fstream>

#include "gui/window_fixture.h"

namespace fs = std::filesystem;
using common::Program;
using dialogs::script::PushFile;
using dialogs::script::PushPress;

namespace {

// The format of a file by its first bytes.
std::string FormatOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  char b[4] = {};
  in.read(b, 4);
  if (!in) return "unreadable";
  if (b[0] == '\x89' && b[1] == 'P' && b[2] == 'N' && b[3] == 'G') return "png";
  if (b[0] == '\xFF' && b[1] == '\xD8') return "jpg";
  if (b[0] == 'G' && b[1] == 'I' && b[2] == 'F') return "gif";
  if (b[0] == 'B' && b[1] == 'M') return "bmp";
  return "other";
}

class SaveAsWindowTest : public qmtest::WindowTest {
 protected:
  fs::path out = qmtest::MakeTempDir("save-as");

  // Save with the picture's colour kept (message 11: No) and `typed` chosen as `type`.
  void Save(shell::frmQMRMain& w, const std::string& typed, const QString& type) {
    PushPress(1);
    PushFile(QString::fromStdString((out / typed).string()), type);
    w.cmdMain[0]->Press();
  }
};

}  // namespace

TEST_F(SaveAsWindowTest, TheChosenTypeDecidesTheExtensionOfANameTypedWithout) {
  auto& w = Start();
  const struct {
    const char* typed;
    const char* type;
    const char* written;
    const char* format;
  } cases[] = {
      {"out2", "PNG", "out2.png", "png"},      {"out3", "", "out3.jpg", "jpg"},  // the first type, JPG
      {"out4", "GIF", "out4.gif", "gif"},      {"out5", "Bitmap", "out5.bmp", "bmp"},
      {"out6.bmp", "PNG", "out6.bmp", "bmp"},  // a typed extension stays
      {"out7.doc", "PNG", "out7.doc.png", "png"},
  };
  for (const auto& c : cases) {
    dialogs::script::Reset();
    Program().NothingToSave = false;
    Save(w, c.typed, c.type);
    EXPECT_TRUE(Program().NothingToSave) << c.typed;
    EXPECT_EQ(Program().LastSaveName, c.written);
    EXPECT_EQ(FormatOf(out / c.written), c.format) << c.typed << " as " << c.type;
    EXPECT_EQ(dialogs::script::Misses(), 0);
  }
  int files = 0;
  for (const auto& e : fs::directory_iterator(out)) files += e.is_regular_file();
  EXPECT_EQ(files, 6) << "nothing written under another name";
}

TEST_F(SaveAsWindowTest, ATargetThatCannotBeWrittenNamesTheFormatTried) {
  auto& w = Start();
  std::ofstream(out / "blocked") << "a file where the folder should be";
  for (const auto& [type, message] : {std::pair{"PNG", "PNG failed to be created"},
                                      std::pair{"GIF", "GIF failed to be created"},
                                      std::pair{"", "JPG failed to be created"}}) {
    dialogs::script::Reset();
    Save(w, "blocked/out2", type);
    EXPECT_FALSE(Program().NothingToSave);
    ASSERT_FALSE(dialogs::script::Shown().empty());
    EXPECT_EQ(dialogs::script::Shown().back().title, "Failure");
    EXPECT_EQ(dialogs::script::Shown().back().text, message) << type;
  }
}
