#pragma once
// A main window started as the program starts it, in the test run's program folder, with
// every dialog answered from the script.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <filesystem>
#include <fstream>
#include <memory>

#include "common/program_state.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/dialogs/script.h"
#include "platform/toolkit/screen.h"
#include "platform/files/files.h"
#include "platform/gdiplus/startup.h"
#include "platform/settings/settings.h"
#include "shell/frm_qmr_main.h"
#include "shell/manifest.h"
#include "support/test_env.h"

namespace qmtest {

class WindowTest : public ::testing::Test {
 protected:
  std::filesystem::path home = ProgramFolder();

  void SetUp() override {
    common::ResetProgram();
    dialogs::script::Reset();
    dialogs::script::Enable(true);
    gdiplus::SetStartupFailure(false);
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(home, ec)) std::filesystem::remove_all(entry.path(), ec);
    QFile::remove(settings::SettingsFile(shell::kAppName));
    WriteManifest();  // most tests are not about the first run
  }
  void TearDown() override {
    window.reset();
    dialogs::script::Enable(false);
    dialogs::script::Reset();
    common::ResetProgram();
  }

  void WriteManifest() { shell::WriteManifestFile(shell::ManifestPath()); }
  void Setting(const char* section, const char* key, const char* value) {
    settings::SaveSetting(shell::kAppName, section, key, value);
  }
  QString GetSetting(const char* section, const char* key) {
    return settings::GetSetting(shell::kAppName, section, key, "<absent>");
  }
  // A translation table: phrase p of language n reads "l<n>p<p>", with the given overrides.
  void WriteTable(const std::vector<std::pair<int, std::string>>& overrides = {}, int count = 2424) {
    std::vector<std::string> items(count);
    for (int i = 0; i < count; ++i) items[i] = "l" + std::to_string(i / 101) + "p" + std::to_string(i % 101);
    for (const auto& [i, text] : overrides) items[i] = text;
    std::filesystem::create_directories(home / "ShapeData");
    std::ofstream out(home / "ShapeData" / "Language Trans.txt", std::ios::binary);
    for (const auto& s : items) out << '"' << s << "\"\r\n";
  }
  void Touch(const std::filesystem::path& p) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << "x";
  }

  // Creates the window (Initialize) and loads it (Load), as the program does.
  shell::frmQMRMain& Start() {
    window = std::make_unique<shell::frmQMRMain>();
    window->Load();
    return *window;
  }
  // Starts the window as a run after the first does, in the language the settings name
  // (the first phrase of a text language, or a picture language), and shows it.
  shell::frmQMRMain& StartIn(const char* offset, const char* picture) {
    Setting("Base", "QMR Is Here", "yes");
    Setting("Options", "Languagex", offset);
    Setting("Options", "CurpicLanguage", picture);
    auto& w = Start();
    w.show();
    return w;
  }

  // A mouse event as the platform delivers it to `target`, at `p` in its coordinates.
  static void Send(QWidget* target, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(p), target->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
  }
  // A left click: press and release at `p`.
  static void Click(QWidget* target, QPoint p = {3, 3}) {
    Send(target, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    Send(target, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
  }

  std::unique_ptr<shell::frmQMRMain> window;
};

}  // namespace qmtest
