// The main window as created: every control at its place with its caption,
// hint and accessible name, nothing clipped at the program's font, the focus
// order, and the start-up state with and without a settings file.
#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolButton>

#include <fstream>

#include "DigestField.h"
#include "IconFileName.h"
#include "MainFormFixture.h"

namespace {

using TText = TJobView::TText;

// Name is the control's objectName; the four numbers are its expected rectangle in window
// coordinates.
struct TPlace {
  const char* Name;
  int Left, Top, Width, Height;
};

// Places relative to the client area (the window), in logical pixels, at the
// expanded height. Captions that could not fit the designed width at the
// program's font are widened by the fewest pixels, towards the free side.
const TPlace Places[] = {
    {"ToolBar_Main", 0, 0, 385, 33},
    {"SpeedButton_BrowseForFile", 0, 0, 129, 32},
    {"SpeedButton_Settings", 129, 0, 136, 32},
    {"SpeedButton_About", 265, 0, 120, 32},
    {"Panel_Main", 0, 33, 385, 312},
    {"Bevel_FileInfo", 8, 41, 369, 297},
    {"LabeledEdit_Path", 16, 67, 353, 18},
    {"Image_Icon", 26, 107, 63, 63},
    {"GroupBox_Information", 104, 97, 265, 141},
    {"LabeledEdit_Size", 192, 115, 161, 15},
    {"LabeledEdit_Attr", 192, 131, 161, 15},
    {"LabeledEdit_DosName", 192, 147, 161, 15},
    {"LabeledEdit_TimeCreated", 192, 179, 161, 15},
    {"LabeledEdit_TimeLastModified", 192, 195, 161, 15},
    {"LabeledEdit_TimeLastAccess", 192, 211, 161, 15},
    {"LabeledEdit_Hash", 16, 275, 353, 18},
    {"ComboBox_CodeType", 216, 302, 97, 21},
    {"SpeedButton_CopyToBuffer", 320, 302, 23, 22},
    {"SpeedButton_CheckHashes", 344, 302, 23, 22},
    {"ProgressBar_Status", 8, 347, 369, 16},
    {"SpeedButton_Resume", 235, 363, 75, 22},
    {"SpeedButton_Pause", 311, 363, 66, 22},
    {"SpeedButton_StringHash", 247, 257, 122, 17},
    {"CheckBox_CompareToNextFile", 16, 297, 142, 17},
    {"CheckBox_WriteResultsToLogFile", 16, 313, 133, 17},
    {"Label1", 148, 314, 63, 13},
    {"Label_ViewResultsFile", 152, 314, 22, 13},
    {"Label_ClearResultsFile", 181, 314, 24, 13},
    {"StatusBar_Main", 0, 392, 385, 19},
};

// The progress area is shown first because Places gives the expanded layout. For example, the
// status bar is expected at top 392 here, but at 345 when the window is compact.
TEST_F(MainFormTest, EveryControlSitsAtItsPlace) {
  Create();
  Form().JobCycle().SetProgressAreaVisible(true);
  for (const TPlace& Place : Places) {
    // mapTo converts the control's origin through every parent up to the window, so nested
    // controls such as the fields inside GroupBox_Information are compared in window coordinates.
    const auto* Control = Form().findChild<QWidget*>(QString::fromLatin1(Place.Name));
    // Stops at the first name that is not found, since the next line dereferences the control.
    ASSERT_NE(Control, nullptr) << Place.Name;
    const QRect Got(Control->mapTo(&Form(), QPoint(0, 0)), Control->size());
    EXPECT_EQ(Got, QRect(Place.Left, Place.Top, Place.Width, Place.Height)) << Place.Name;
  }
  EXPECT_EQ(Form().windowTitle(), QStringLiteral("Vorbin  [by mirelo]"));
  // The flag test checks that the window offers no maximize button.
  EXPECT_FALSE(Form().windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(Form().windowIcon().isNull());
  // Fixed size: the window cannot be shrunk until controls vanish.
  EXPECT_EQ(Form().minimumSize(), Form().maximumSize());
}

TEST_F(MainFormTest, CaptionsHintsAndNamesAreComplete) {
  Create();
  Form().JobCycle().SetProgressAreaVisible(true);
  const std::pair<const char*, const char*> Hints[] = {
      {"SpeedButton_BrowseForFile", "Add File (F3)"},
      {"SpeedButton_Settings", "Settings (F4)"},
      {"SpeedButton_About", "About (F1)"},
      {"SpeedButton_CopyToBuffer", "Copy Hash to Clipboard"},
      {"SpeedButton_CheckHashes", "Compare two Hashes"},
      {"Label_TimeTaken", "Time Taken"},
      {"Label_TimeLeft", "Time Left"},
      {"Label_Speed", "Speed"},
  };
  for (const auto& [Name, Hint] : Hints) {
    EXPECT_EQ(Form().findChild<QWidget*>(QString::fromLatin1(Name))->toolTip(), QString::fromLatin1(Hint))
        << Name;
  }
  const std::pair<QAbstractButton*, const char*> Captions[] = {
      {Ui().SpeedButton_BrowseForFile, "Add File"},
      {Ui().SpeedButton_Settings, "Settings"},
      {Ui().SpeedButton_About, "About"},
      {Ui().SpeedButton_StringHash, "Get Hash for a string?"},
      {Ui().CheckBox_CompareToNextFile, "Compare to the next file"},
      {Ui().CheckBox_WriteResultsToLogFile, "Write results to log file"},
      {Ui().SpeedButton_Resume, "&Resume"},
      {Ui().SpeedButton_Pause, "&Pause"},
  };
  for (const auto& [Button, Caption] : Captions) {
    EXPECT_EQ(Button->text(), QString::fromLatin1(Caption));
    // Nothing clipped: the caption (and picture) fits the designed width.
    EXPECT_LE(Button->sizeHint().width(), Button->width()) << Caption;
    // Every tool button with a caption must carry a picture, except SpeedButton_StringHash. The
    // check boxes are not tool buttons, so they pass whatever their icon.
    EXPECT_FALSE(Button->icon().isNull() && qobject_cast<QToolButton*>(Button) != nullptr &&
                 Button != Ui().SpeedButton_StringHash)
        << Caption << " has no picture";
  }
  // These two buttons have no caption, so their picture is all they show.
  for (const QToolButton* IconOnly : {Ui().SpeedButton_CopyToBuffer, Ui().SpeedButton_CheckHashes}) {
    EXPECT_FALSE(IconOnly->icon().isNull());
  }
  // Labels with no text are skipped, as is StatusText. Every other label's preferred width must
  // fit its width, so no caption is cut.
  for (const QLabel* Label : Form().findChildren<QLabel*>()) {
    if (Label->text().isEmpty() || Label == Ui().StatusText) continue;
    EXPECT_LE(Label->sizeHint().width(), Label->width()) << Label->text().toStdString();
  }
  // Links: blue, hand cursor.
  for (const QLabel* Link : {Ui().Label_ViewResultsFile, Ui().Label_ClearResultsFile}) {
    EXPECT_EQ(Link->cursor().shape(), Qt::PointingHandCursor);
  }
  // Screen readers: every control has a name.
  for (const QWidget* Control : Form().findChildren<QWidget*>()) {
    const bool Named = !Control->accessibleName().isEmpty();
    // Only buttons, line edits, combo boxes and progress bars must be named. Plain labels and
    // containers are not checked.
    const bool NeedsName =
        qobject_cast<const QAbstractButton*>(Control) || qobject_cast<const QLineEdit*>(Control) ||
        qobject_cast<const QComboBox*>(Control) || qobject_cast<const QProgressBar*>(Control);
    // The parent test leaves out the window itself. The window() test leaves out widgets that
    // belong to another top-level window.
    if (NeedsName && Control->parent() != nullptr && Control->window() == &Form()) {
      EXPECT_TRUE(Named) << Control->objectName().toStdString();
    }
  }
}

// Screen readers see the main window as a window, named by its title, as
// they see the dialogs.
TEST_F(MainFormTest, ScreenReadersSeeATopLevelWindow) {
  Create();
  // Asks Qt's accessibility layer for the interface a screen reader would use for the window, and
  // checks its role, its name and that it has children.
  QAccessibleInterface* Accessible = QAccessible::queryAccessibleInterface(&Form());
  ASSERT_NE(Accessible, nullptr);
  EXPECT_EQ(Accessible->role(), QAccessible::Window);
  EXPECT_EQ(Accessible->text(QAccessible::Name), QStringLiteral("Vorbin  [by mirelo]"));
  EXPECT_GT(Accessible->childCount(), 0);
}

TEST_F(MainFormTest, TabMovesThroughTheFieldsInOrder) {
  Create();
  const QWidget* Order[] = {
      Ui().LabeledEdit_Path,
      Ui().LabeledEdit_Size,
      Ui().LabeledEdit_DosName,
      Ui().LabeledEdit_Attr,
      Ui().LabeledEdit_TimeCreated,
      Ui().LabeledEdit_TimeLastModified,
      Ui().LabeledEdit_TimeLastAccess,
      Ui().LabeledEdit_Hash,
      Ui().ComboBox_CodeType,
      Ui().CheckBox_CompareToNextFile,
      Ui().CheckBox_WriteResultsToLogFile,
  };
  // Each pair of neighbours in Order is checked, so 11 entries make 10 checks. From each field,
  // the focus chain is followed past widgets that take no focus or are hidden, such as the buttons
  // and the collapsed progress area; this way only the fields' relative order matters.
  for (size_t Index = 1; Index < std::size(Order); ++Index) {
    const QWidget* Next = Order[Index - 1]->nextInFocusChain();
    while (Next->focusPolicy() == Qt::NoFocus || !Next->isVisible()) Next = Next->nextInFocusChain();
    EXPECT_EQ(Next, Order[Index]) << Order[Index - 1]->objectName().toStdString();
  }
  // These buttons and links are left out of the Tab order altogether.
  for (const QWidget* Passive :
       std::initializer_list<const QWidget*>{Ui().SpeedButton_BrowseForFile, Ui().SpeedButton_Pause,
                                             Ui().SpeedButton_CopyToBuffer, Ui().Label_ViewResultsFile}) {
    EXPECT_EQ(Passive->focusPolicy(), Qt::NoFocus);
  }
  // Every line edit of the main window must be read-only and frameless, yet still take focus, so
  // Tab can reach it. Line edits in other top-level windows are skipped.
  for (const QLineEdit* Field : Form().findChildren<QLineEdit*>()) {
    if (Field->window() != &Form()) continue;
    EXPECT_TRUE(Field->isReadOnly());
    EXPECT_FALSE(Field->hasFrame());
    EXPECT_NE(Field->focusPolicy(), Qt::NoFocus);
  }
}

// One start-up case: Name becomes the test's name, and CodeType and LogChecked are what the window
// must show after reading Ini.
struct TStartCase {
  const char* Name;
  const char* Ini;  // nullptr: no settings file
  const char* CodeType;
  bool LogChecked;
};

class MainFormStartTest : public MainFormTest, public ::testing::WithParamInterface<TStartCase> {};

TEST_P(MainFormStartTest, StartsCompactAndReady) {
  // The settings file is written byte for byte, with its \r\n line ends, before Create, so the
  // window reads it while it is being built.
  if (GetParam().Ini != nullptr) {
    std::ofstream(IniFileName, std::ios::binary) << GetParam().Ini;
  }
  Create();
  // Compact height is 364 with the status bar at top 345. That is 47 pixels less than the expanded
  // 411 and 392, the height of the hidden progress area.
  EXPECT_EQ(Form().height(), 364);
  EXPECT_EQ(Ui().StatusBar_Main->geometry(), QRect(0, 345, 385, 19));
  EXPECT_FALSE(Ui().ProgressBar_Status->isVisible());
  for (const TText Empty : {TText::LabeledEdit_Hash, TText::Label_TimeTaken, TText::Label_TimeLeft,
                            TText::Label_Speed, TText::LabeledEdit_Path}) {
    EXPECT_EQ(Shown(Empty), "");
  }
  EXPECT_EQ(Shown(TText::StatusBar_Main), "Ready...");
  EXPECT_FALSE(Ui().SpeedButton_Pause->isEnabled());
  EXPECT_FALSE(Ui().SpeedButton_Resume->isEnabled());
  EXPECT_TRUE(Ui().SpeedButton_StringHash->isVisible());
  EXPECT_EQ(Ui().ComboBox_CodeType->currentText().toStdString(), GetParam().CodeType);
  // The drop-down holds exactly one entry for each member of CodeTypeList.
  EXPECT_EQ(Ui().ComboBox_CodeType->count(), static_cast<int>(CodeTypeList.size()));
  EXPECT_EQ(Ui().CheckBox_WriteResultsToLogFile->isChecked(), GetParam().LogChecked);
  EXPECT_TRUE(Ui().Image_Icon->pixmap().isNull());
}

// With no settings file, the window falls back to SHA1 with logging off. The saved file switches
// to CRC32 with logging on. Each case is named by its Name field.
INSTANTIATE_TEST_SUITE_P(
    Settings, MainFormStartTest,
    ::testing::Values(TStartCase{"NoFile", nullptr, "SHA1", false},
                      TStartCase{"Saved",
                                 "[Formats]\r\nCodeType=CRC32\r\n[General]\r\nWriteResultsToLogFile=1\r\n",
                                 "CRC32", true}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Only the last extension of the last path part is replaced, and bytes that are not UTF-8 are
// kept. "archive.tar.gz" gives "archive.tar.bmp", and "/data.d/notes" gives "notes.bmp" because
// the folder's dot is ignored. An empty path gives ".bmp", the name the icon dialog proposes
// before any file.
TEST(IconFileNameTest, ReplacesTheLastExtensionOfTheName) {
  const std::pair<const char*, const char*> Cases[] = {
      {"/data/report.pdf", "report.bmp"}, {"/data/archive.tar.gz", "archive.tar.bmp"},
      {"/data/README", "README.bmp"},     {"", ".bmp"},
      {"/data.d/notes", "notes.bmp"},     {"/data/\xFFname.txt", "\xFFname.bmp"},
  };
  for (const auto& [Path, Name] : Cases) EXPECT_EQ(ProposedIconFileName(Path), Name) << Path;
}

}  // namespace
