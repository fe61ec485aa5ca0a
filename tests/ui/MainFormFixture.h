// Fixture of the main window tests: the real TForm_Main, shown on the
// offscreen platform, with Vorbin.ini and Vorbin.log in a temporary folder,
// the modal boxes and dialogs answered by a recording hook, and event-loop
// waits.
#pragma once

#include <QDialog>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MainForm.h"
#include "ModalBoxes.h"
#include "OracleDigest.h"
#include "TempFolder.h"

// A local file URL that keeps every byte of Path (percent-encoded).
QUrl FileUrl(const std::string& Path);

class MainFormTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Builds and shows the window (after the test has prepared the settings).
  void Create();

  std::string Folder() const;
  std::string MakeFile(const std::string& Name, const std::string& Content);
  // A sparse file of Size bytes of zeros: long to hash, quick to make.
  std::string MakeSparseFile(const std::string& Name, uint64_t Size);
  std::string ReadLog() const;

  // Drops the URLs on the window as a file manager would: drag enter, then
  // drop, through the window's own event handlers.
  void Drop(const QList<QUrl>& Urls);
  // Runs the event loop until Done holds (at most 30 s).
  static bool WaitUntil(const std::function<bool()>& Done);
  // Waits until dropped folders have been walked and no job is under way.
  bool WaitForIdle();

  TForm_Main& Form() { return *Window; }
  const TMainFormControls& Ui() const { return Window->Controls(); }
  std::string Shown(TJobView::TText Control) { return Window->Text(Control); }

  TTempFolder Dir;
  std::unique_ptr<TForm_Main> Window;
  QDialog SettingsDialog, StringHashDialog, AboutDialog;
  // Every box and dialog asked for, in order; Answer decides the reply (OK,
  // or Cancel for a file dialog, when unset).
  std::vector<TModalRequest> Requests;
  std::function<TModalAnswer(const TModalRequest&)> Answer;
};
