// Test support for the dialogs: the settings pointed at a temporary folder,
// the designed places of controls, captions that do not fit their controls,
// and showing a dialog the way the main window does (modal) without blocking.
#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "myConfig.h"

// Texts in test messages as text.
inline void PrintTo(const QString& Text, std::ostream* Out) { *Out << '"' << Text.toStdString() << '"'; }

// A fresh temporary program folder: InitConfig points Vorbin.ini and
// Vorbin.log there and the settings record is at its defaults. Removed, and
// the record put back to its defaults, at the end.
class TTempSettings {
 public:
  TTempSettings();
  TTempSettings(const TTempSettings&) = delete;
  TTempSettings& operator=(const TTempSettings&) = delete;
  ~TTempSettings();
  const std::filesystem::path& Folder() const { return Folder_; }

 private:
  TTempFolder Temp_;
  std::filesystem::path Folder_{Temp_.Path()};
};

// One control of a designed layout: its name and place relative to its parent.
struct TDesignedPlace {
  const char* Name;
  QRect Place;
};

// Every control of Places exists in Form under its name at its place.
void ExpectDesignedPlaces(const QWidget& Form, const std::vector<TDesignedPlace>& Places);

// The captions of Form (buttons, check boxes, texts, group frames, tabs,
// drop-down entries) that do not fit their control at its font, each as
// "name: caption needs W x H, has w x h".
QStringList ClippedCaptions(QWidget& Form);

// The named controls of Form that take the keyboard focus but have no
// accessible name.
QStringList UnnamedFocusableControls(const QWidget& Form);

// Shows Dialog modally as exec() would, but returns at once, and waits until
// it is the active window, so keys reach it.
void ShowModal(QDialog& Dialog);

// The control of Form named Name, of kind T; fails the test when missing.
template <class T>
T* Control(const QWidget& Form, const char* Name) {
  T* Found = Form.findChild<T*>(QString::fromLatin1(Name));
  EXPECT_NE(Found, nullptr) << Name;
  return Found;
}
