// The settings dialog, driven offscreen: the controls at their places, the
// defaults shown with no settings file, the priority slider and its name,
// Save, Cancel and Escape, the separator's limit and the remembered page.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <functional>

#include "DialogTestSupport.h"
#include "SettingsForm.h"

namespace {

// Temp is declared before Form, so it is constructed before the dialog and destroyed after it;
// each test gets a fresh pair of both.
class SettingsFormTest : public ::testing::Test {
 protected:
  TTempSettings Temp;
  TForm_Settings Form;

  // Looks a control up by object name and type through Control; callers dereference the result
  // straight away, so a wrong name or type fails inside the test.
  template <class T>
  T* Get(const char* Name) {
    return Control<T>(Form, Name);
  }
  QCheckBox* Check(const char* Name) { return Get<QCheckBox>(Name); }
  QTabWidget* Pages() { return Get<QTabWidget>("PageControl_Settings"); }
  QSlider* Slider() { return Get<QSlider>("TrackBar_ThreadPriority"); }
  // The label's caption is the priority name the slider's position is shown as; the tests read it
  // rather than the slider when checking names.
  QString PriorityName() { return Get<QLabel>("Label_ThreadPriority")->text(); }
  QString Selected(const char* DropDown) { return Get<QComboBox>(DropDown)->currentText(); }
  // Escape goes to whichever widget holds focus, so the dialog's own key handling decides the
  // close; the ASSERT here only returns from this helper, not from the calling test.
  void CloseByEscape() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_FALSE(Form.isVisible());
  }
};

}  // namespace

// The places as drawn, a few controls widened to hold their captions.
TEST_F(SettingsFormTest, ControlsSitAtTheirDesignedPlaces) {
  // Only the outer size is fixed here; the list below checks every named control's rectangle
  // against its designed place.
  EXPECT_EQ(Form.size(), QSize(360, 239));
  ExpectDesignedPlaces(Form, {
                                 {"PageControl_Settings", {0, 0, 360, 193}},
                                 {"BitBtn_Save", {8, 208, 161, 25}},
                                 {"BitBtn_Close", {192, 208, 161, 25}},
                                 {"CheckBox_BeepOnFinish", {40, 16, 97, 17}},
                                 {"CheckBox_SeperateThousands", {40, 40, 152, 17}},
                                 {"Edit_ThousandsSeperator", {192, 40, 25, 17}},
                                 {"CheckBox_FollowShortcutTarget", {40, 64, 138, 17}},
                                 {"CheckBox_CompareEveryTwoFiles", {40, 88, 145, 17}},
                                 {"CheckBox_RecalculateHashOnHashTypeChange", {40, 112, 265, 17}},
                                 {"CheckBox_CloseOnEscape", {40, 136, 214, 17}},
                                 {"Label_HashType", {40, 24, 0, 0}},
                                 {"ComboBox_HashType", {40, 40, 105, 21}},
                                 {"CheckBox_UpperCaseHash", {40, 64, 109, 17}},
                                 {"Label_SizeFormat", {40, 96, 0, 0}},
                                 {"ComboBox_SizeFormat", {40, 112, 105, 21}},
                                 {"Label_DateFormat", {200, 24, 0, 0}},
                                 {"ComboBox_DateFormat", {200, 40, 107, 21}},
                                 {"Label_TimeFormat", {200, 96, 0, 0}},
                                 {"ComboBox_TimeFormat", {200, 112, 105, 21}},
                                 {"GroupBox_ThreadPriority", {8, 16, 337, 73}},
                                 {"TrackBar_ThreadPriority", {16, 16, 305, 33}},
                                 {"Label_ThreadPriority", {24, 52, 289, 13}},
                                 {"Label_Warning", {16, 112, 0, 0}},
                                 {"StaticText_WarningText", {80, 112, 257, 33}},
                             });
  // The pages must be in this order, since later tests select the priority page by index 2 and the
  // formats page by index 1.
  ASSERT_EQ(Pages()->count(), 3);
  EXPECT_EQ(Pages()->tabText(0), "General");
  EXPECT_EQ(Pages()->tabText(1), "Formats");
  EXPECT_EQ(Pages()->tabText(2), "Priority");
  EXPECT_EQ(Pages()->widget(2)->objectName(), "TabSheet_Priority");
  // The leading blank is part of the expected caption; being the default button is what lets Enter
  // on another control press Save.
  EXPECT_EQ(Get<QPushButton>("BitBtn_Save")->text(), " Save");
  EXPECT_TRUE(Get<QPushButton>("BitBtn_Save")->isDefault());
}

TEST_F(SettingsFormTest, FixedOnTopWithoutMinimizeOrMaximizeAndNothingClipped) {
  ShowModal(Form);
  EXPECT_EQ(Form.windowTitle(), "Settings");
  EXPECT_TRUE(Form.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(Form.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  // Equal minimum and maximum sizes mean the dialog cannot be resized.
  EXPECT_EQ(Form.minimumSize(), Form.maximumSize());
  EXPECT_EQ(ClippedCaptions(Form), QStringList());
  EXPECT_EQ(UnnamedFocusableControls(Form), QStringList());
  EXPECT_EQ(Check("CheckBox_BeepOnFinish")->accessibleName(), "Beep on finish");
}

// LoadSettings finds no settings file and leaves the defaults; these are the same values the other
// tests treat as TSettingsRecord{}.
TEST_F(SettingsFormTest, ShowsTheDefaultsWithNoSettingsFile) {
  LoadSettings();  // no Vorbin.ini in the folder
  ShowModal(Form);
  EXPECT_TRUE(Check("CheckBox_BeepOnFinish")->isChecked());
  EXPECT_TRUE(Check("CheckBox_SeperateThousands")->isChecked());
  EXPECT_TRUE(Check("CheckBox_FollowShortcutTarget")->isChecked());
  EXPECT_FALSE(Check("CheckBox_CompareEveryTwoFiles")->isChecked());
  EXPECT_FALSE(Check("CheckBox_RecalculateHashOnHashTypeChange")->isChecked());
  EXPECT_FALSE(Check("CheckBox_CloseOnEscape")->isChecked());
  EXPECT_FALSE(Check("CheckBox_UpperCaseHash")->isChecked());
  EXPECT_EQ(Get<QLineEdit>("Edit_ThousandsSeperator")->text(), ",");
  EXPECT_EQ(Selected("ComboBox_HashType"), "SHA1");
  EXPECT_EQ(Selected("ComboBox_SizeFormat"), "bytes");
  EXPECT_EQ(Selected("ComboBox_DateFormat"), "dd-mm-yyyy");
  EXPECT_EQ(Selected("ComboBox_TimeFormat"), "hh:mm:ss");
  // Slider position 3 is the one named "Normal".
  EXPECT_EQ(Slider()->value(), 3);
  EXPECT_EQ(PriorityName(), "Normal");
  // Every entry of CodeTypeList is offered here, while the string hash dialog drops "none".
  EXPECT_EQ(Get<QComboBox>("ComboBox_HashType")->count(), static_cast<int>(CodeTypeList.size()));
}

// Home and End move the slider to its ends, and the label follows each key press at once, before
// any Save: position 0 is "Idle" and the last is "TimeCritical". Cancel then leaves the shared
// record's priority at "Normal", and the next showing reads the slider back from that record.
TEST_F(SettingsFormTest, TheSliderNamesItsPositionAtOnceAndCancelKeepsThePriority) {
  ShowModal(Form);
  Pages()->setCurrentIndex(2);
  Slider()->setFocus();
  QTest::keyClick(Slider(), Qt::Key_Home);
  EXPECT_EQ(Slider()->value(), 0);
  EXPECT_EQ(PriorityName(), "Idle");
  QTest::keyClick(Slider(), Qt::Key_End);
  EXPECT_EQ(PriorityName(), "TimeCritical");
  QTest::mouseClick(Get<QPushButton>("BitBtn_Close"), Qt::LeftButton);
  EXPECT_FALSE(Form.isVisible());
  EXPECT_EQ(Form.result(), QDialog::Rejected);
  EXPECT_EQ(Settings.ThreadPriority, "Normal");
  ShowModal(Form);
  EXPECT_EQ(Slider()->value(), 3);
  EXPECT_EQ(PriorityName(), "Normal");
}

// The stored name must match exactly: a lower-case or upper-case spelling, an unknown name, an
// empty string and a trailing blank all fall back to position 3, and Save then writes "Normal".
TEST_F(SettingsFormTest, APriorityNamedOtherwiseShowsNormalAndIsSavedAsNormal) {
  for (const char* Stored : {"normal", "NORMAL", "Fast", "", "Idle "}) {
    Settings.ThreadPriority = Stored;
    ShowModal(Form);
    EXPECT_EQ(Slider()->value(), 3) << Stored;
    EXPECT_EQ(PriorityName(), "Normal") << Stored;
    QTest::mouseClick(Get<QPushButton>("BitBtn_Save"), Qt::LeftButton);
    EXPECT_EQ(Form.result(), QDialog::Accepted);
    EXPECT_EQ(Settings.ThreadPriority, "Normal") << Stored;
  }
}

// The slider index is the index into ThreadPriorityList and the label shows that entry's name,
// e.g. position 0 shows the list's first name; reject() closes the dialog before the next showing.
TEST_F(SettingsFormTest, EachStoredPriorityShowsItsPosition) {
  for (std::size_t Position = 0; Position < ThreadPriorityList.size(); ++Position) {
    Settings.ThreadPriority = ThreadPriorityList[Position];
    ShowModal(Form);
    EXPECT_EQ(Slider()->value(), static_cast<int>(Position));
    EXPECT_EQ(PriorityName().toStdString(), ThreadPriorityList[Position]);
    Form.reject();
  }
}

// Every control is moved off its default, so any control that Save fails to copy shows up as one
// differing field of the record.
TEST_F(SettingsFormTest, SaveCopiesEveryControlIntoTheRecordButNotIntoTheFile) {
  ShowModal(Form);
  Check("CheckBox_BeepOnFinish")->setChecked(false);
  Check("CheckBox_SeperateThousands")->setChecked(false);
  Check("CheckBox_FollowShortcutTarget")->setChecked(false);
  Check("CheckBox_CompareEveryTwoFiles")->setChecked(true);
  Check("CheckBox_RecalculateHashOnHashTypeChange")->setChecked(true);
  Check("CheckBox_CloseOnEscape")->setChecked(true);
  Check("CheckBox_UpperCaseHash")->setChecked(true);
  Get<QLineEdit>("Edit_ThousandsSeperator")->setText(QStringLiteral("."));
  Get<QComboBox>("ComboBox_HashType")->setCurrentText(QStringLiteral("CRC32"));
  Get<QComboBox>("ComboBox_SizeFormat")->setCurrentText(QStringLiteral("auto"));
  Get<QComboBox>("ComboBox_DateFormat")->setCurrentText(QStringLiteral("dd mmmm yyyy"));
  Get<QComboBox>("ComboBox_TimeFormat")->setCurrentText(QStringLiteral("h:mm"));
  // Position 5 is saved as "Highest", as Expected below shows.
  Slider()->setValue(5);
  // Enter anywhere but on the Cancel button presses Save.
  Check("CheckBox_CloseOnEscape")->setFocus();
  // Return on a check box reaches the default button, so this presses Save.
  QTest::keyClick(Check("CheckBox_CloseOnEscape"), Qt::Key_Return);
  EXPECT_FALSE(Form.isVisible());
  TSettingsRecord Expected;
  Expected.BeepOnFinish = false;
  Expected.SeperateThousands = false;
  Expected.FollowShortcutTarget = false;
  Expected.CompareEveryTwoFiles = true;
  Expected.RecalculateHashOnHashTypeChange = true;
  Expected.CloseOnEscape = true;
  Expected.UpperCaseHash = true;
  Expected.ThousandsSeperator = ".";
  Expected.CodeType = "CRC32";
  Expected.SizeFormat = "auto";
  Expected.DateFormat = "dd mmmm yyyy";
  Expected.TimeFormat = "h:mm";
  Expected.ThreadPriority = "Highest";
  EXPECT_EQ(Settings, Expected);
  // Save fills only the in-memory record; nothing creates the settings file here.
  EXPECT_FALSE(std::filesystem::exists(IniFileName));
}

// Five ways of closing without saving; each one must leave the record at its defaults, and the
// next showing must reload the controls from it.
TEST_F(SettingsFormTest, CancelEscapeAndTheCloseButtonDropTheEdits) {
  const std::vector<std::pair<const char*, std::function<void()>>> Ends = {
      {"Cancel", [&] { QTest::mouseClick(Get<QPushButton>("BitBtn_Close"), Qt::LeftButton); }},
      {"Enter on Cancel",
       [&] {
         Get<QPushButton>("BitBtn_Close")->setFocus();
         QTest::keyClick(Get<QPushButton>("BitBtn_Close"), Qt::Key_Return);
       }},
      {"Escape in the separator field",
       [&] {
         Get<QLineEdit>("Edit_ThousandsSeperator")->setFocus();
         QTest::keyClick(Get<QLineEdit>("Edit_ThousandsSeperator"), Qt::Key_Escape);
       }},
      {"Escape in a drop-down",
       [&] {
         // Switches to the formats page first, so the drop-down is on the shown page when it takes
         // focus.
         Pages()->setCurrentIndex(1);
         Get<QComboBox>("ComboBox_HashType")->setFocus();
         QTest::keyClick(Get<QComboBox>("ComboBox_HashType"), Qt::Key_Escape);
       }},
      {"close button", [&] { Form.close(); }},
  };
  // Each way starts from the same four edits, so a path that kept any of them would show in the
  // record or in the reloaded controls.
  for (const auto& [How, End] : Ends) {
    ShowModal(Form);
    Check("CheckBox_BeepOnFinish")->setChecked(false);
    Get<QLineEdit>("Edit_ThousandsSeperator")->setText(QStringLiteral("'"));
    Get<QComboBox>("ComboBox_HashType")->setCurrentText(QStringLiteral("ELF"));
    Slider()->setValue(0);
    End();
    EXPECT_FALSE(Form.isVisible()) << How;
    EXPECT_EQ(Form.result(), QDialog::Rejected) << How;
    EXPECT_EQ(Settings, TSettingsRecord{}) << How;
    ShowModal(Form);
    EXPECT_TRUE(Check("CheckBox_BeepOnFinish")->isChecked()) << How;
    EXPECT_EQ(Get<QLineEdit>("Edit_ThousandsSeperator")->text(), ",") << How;
    EXPECT_EQ(Selected("ComboBox_HashType"), "SHA1") << How;
    EXPECT_EQ(PriorityName(), "Normal") << How;
    // Leaves the dialog closed so the next case's ShowModal starts fresh.
    Form.reject();
  }
}

// Each control on its own: Cancel drops its change, while the same change
// saved does reach the record (so every case changes something).
TEST_F(SettingsFormTest, CancelDropsAChangeToAnyOneControl) {
  // Saved applies to a default record the one field that Change should produce once saved.
  struct TCase {
    const char* Control;
    std::function<void()> Change;
    std::function<void(TSettingsRecord&)> Saved;  // the field the change sets
  };
  // Every case starts from defaults, so toggling always gives the opposite of the default, e.g.
  // BeepOnFinish goes from true to false.
  auto Toggle = [this](const char* Name) { return [this, Name] { Check(Name)->toggle(); }; };
  // Name and Entry point at string literals, which live for the whole test, so the returned
  // closures may keep them.
  auto Choose = [this](const char* Name, const char* Entry) {
    return [this, Name, Entry] { Get<QComboBox>(Name)->setCurrentText(QString::fromUtf8(Entry)); };
  };
  const std::vector<TCase> Cases = {
      {"CheckBox_BeepOnFinish", Toggle("CheckBox_BeepOnFinish"), [](auto& R) { R.BeepOnFinish = false; }},
      {"CheckBox_SeperateThousands", Toggle("CheckBox_SeperateThousands"),
       [](auto& R) { R.SeperateThousands = false; }},
      {"CheckBox_FollowShortcutTarget", Toggle("CheckBox_FollowShortcutTarget"),
       [](auto& R) { R.FollowShortcutTarget = false; }},
      {"CheckBox_CompareEveryTwoFiles", Toggle("CheckBox_CompareEveryTwoFiles"),
       [](auto& R) { R.CompareEveryTwoFiles = true; }},
      {"CheckBox_RecalculateHashOnHashTypeChange", Toggle("CheckBox_RecalculateHashOnHashTypeChange"),
       [](auto& R) { R.RecalculateHashOnHashTypeChange = true; }},
      {"CheckBox_CloseOnEscape", Toggle("CheckBox_CloseOnEscape"), [](auto& R) { R.CloseOnEscape = true; }},
      {"CheckBox_UpperCaseHash", Toggle("CheckBox_UpperCaseHash"), [](auto& R) { R.UpperCaseHash = true; }},
      {"Edit_ThousandsSeperator",
       [this] { Get<QLineEdit>("Edit_ThousandsSeperator")->setText(QStringLiteral(".")); },
       [](auto& R) { R.ThousandsSeperator = "."; }},
      {"ComboBox_HashType", Choose("ComboBox_HashType", "MD5"), [](auto& R) { R.CodeType = "MD5"; }},
      {"ComboBox_SizeFormat", Choose("ComboBox_SizeFormat", "Gb"), [](auto& R) { R.SizeFormat = "Gb"; }},
      {"ComboBox_DateFormat", Choose("ComboBox_DateFormat", "dd/mm/yyyy"),
       [](auto& R) { R.DateFormat = "dd/mm/yyyy"; }},
      {"ComboBox_TimeFormat", Choose("ComboBox_TimeFormat", "h:mm"), [](auto& R) { R.TimeFormat = "h:mm"; }},
      {"TrackBar_ThreadPriority", [this] { Slider()->setValue(1); },
       [](auto& R) { R.ThreadPriority = "Lowest"; }},
  };
  // For each control: Cancel after the change must leave the record at defaults, then Save after
  // the same change must alter exactly that control's field.
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Control);
    // Resets the shared record so the dialog loads defaults and the previous case's save cannot
    // carry over.
    Settings = TSettingsRecord{};
    ShowModal(Form);
    Case.Change();
    QTest::mouseClick(Get<QPushButton>("BitBtn_Close"), Qt::LeftButton);
    ASSERT_FALSE(Form.isVisible());
    EXPECT_EQ(Settings, TSettingsRecord{});

    // Shown again, the dialog holds the record's value; saving the same
    // change then sets that field alone.
    ShowModal(Form);
    Case.Change();
    QTest::mouseClick(Get<QPushButton>("BitBtn_Save"), Qt::LeftButton);
    ASSERT_FALSE(Form.isVisible());
    TSettingsRecord Expected;
    Case.Saved(Expected);
    // Guards against a case whose change equals the default, which would pass the equality below
    // without testing anything.
    EXPECT_NE(Expected, TSettingsRecord{});
    EXPECT_EQ(Settings, Expected);
  }
  // Settings is shared state, so the last case's saved field is cleared before the test ends.
  Settings = TSettingsRecord{};
}

// An empty separator is saved as an empty string; typing six characters keeps only the first five,
// counted as characters, not bytes.
TEST_F(SettingsFormTest, TheSeparatorMayBeEmptyAndTakesAtMostFiveCharacters) {
  ShowModal(Form);
  auto* Separator = Get<QLineEdit>("Edit_ThousandsSeperator");
  Separator->setFocus();
  Separator->selectAll();
  QTest::keyClick(Separator, Qt::Key_Delete);
  QTest::mouseClick(Get<QPushButton>("BitBtn_Save"), Qt::LeftButton);
  EXPECT_EQ(Settings.ThousandsSeperator, "");

  ShowModal(Form);
  EXPECT_EQ(Separator->text(), "");
  Separator->setFocus();
  QTest::keyClicks(Separator, QStringLiteral("\u00B7 _'.,"));
  EXPECT_EQ(Separator->text(), QStringLiteral("\u00B7 _'."));
  QTest::mouseClick(Get<QPushButton>("BitBtn_Save"), Qt::LeftButton);
  // The record holds UTF-8, so the first of the five characters takes two bytes.
  EXPECT_EQ(Settings.ThousandsSeperator, "\xC2\xB7 _'.");
}

// Each multi-line paste is refused whole, leaving "ab" as it was rather than inserting the part
// before the break; a one-line paste at the cursor is inserted.
TEST_F(SettingsFormTest, APasteOfSeveralLinesIntoTheSeparatorIsRefused) {
  // A line break would split the separator's line in Vorbin.ini.
  ShowModal(Form);
  auto* Separator = Get<QLineEdit>("Edit_ThousandsSeperator");
  Separator->setText(QStringLiteral("ab"));
  for (const QString& Pasted : {QStringLiteral("x\ny"), QStringLiteral("x\r\n"), QStringLiteral("\r")}) {
    // Resets the cursor each time so the final paste lands between "a" and "b".
    Separator->setCursorPosition(1);
    QGuiApplication::clipboard()->setText(Pasted);
    Separator->paste();
    EXPECT_EQ(Separator->text(), "ab");
  }
  QGuiApplication::clipboard()->setText(QStringLiteral("x"));
  Separator->paste();
  EXPECT_EQ(Separator->text(), "axb");
  QTest::mouseClick(Get<QPushButton>("BitBtn_Save"), Qt::LeftButton);
  EXPECT_EQ(Settings.ThousandsSeperator, "axb");
}

// The first showing opens on the general page; after that the page in view when the dialog closed
// comes back, whether it closed by Escape or by Save.
TEST_F(SettingsFormTest, ShowsGeneralFirstAndThenThePageItWasClosedOn) {
  ShowModal(Form);
  EXPECT_EQ(Pages()->currentWidget()->objectName(), "TabSheet_General");
  Pages()->setCurrentIndex(2);
  CloseByEscape();
  ShowModal(Form);
  EXPECT_EQ(Pages()->currentWidget()->objectName(), "TabSheet_Priority");
  Pages()->setCurrentIndex(1);
  QTest::mouseClick(Get<QPushButton>("BitBtn_Save"), Qt::LeftButton);
  ShowModal(Form);
  EXPECT_EQ(Pages()->currentWidget()->objectName(), "TabSheet_Formats");
}

// Stored values are matched to the entries without regard to case, e.g. "MB" selects "Mb"; an
// unknown date format falls back to "dd/mm/yyyy", not to the default "dd-mm-yyyy", and Save writes
// the entries' own spellings.
TEST_F(SettingsFormTest, TheDropDownsShowTheStoredValuesWithoutRegardToCase) {
  Settings.CodeType = "crc32";
  Settings.SizeFormat = "MB";
  Settings.DateFormat = "no such format";
  ShowModal(Form);
  EXPECT_EQ(Selected("ComboBox_HashType"), "CRC32");
  EXPECT_EQ(Selected("ComboBox_SizeFormat"), "Mb");
  EXPECT_EQ(Selected("ComboBox_DateFormat"), "dd/mm/yyyy");
  QTest::mouseClick(Get<QPushButton>("BitBtn_Save"), Qt::LeftButton);
  EXPECT_EQ(Settings.CodeType, "CRC32");
  EXPECT_EQ(Settings.SizeFormat, "Mb");
  EXPECT_EQ(Settings.DateFormat, "dd/mm/yyyy");
}
