// Places the main window's controls.
#include "MainFormLayout.h"

#include "DigestField.h"
#include "VerdictLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

namespace {

// The picture of a button: the icon theme's where it has one, else ours, so
// no button is ever blank.
QIcon ButtonIcon(const char* ThemeName, const char* Bundled) {
  // QIcon::fromTheme returns the second icon when the theme has no icon of that name, so Bundled
  // is a file name under the ":/icons/" resource prefix, e.g. "add-file.png" gives
  // ":/icons/add-file.png".
  return QIcon::fromTheme(QString::fromLatin1(ThemeName),
                          QIcon(QStringLiteral(":/icons/") + QString::fromLatin1(Bundled)));
}

// Creates the widget as a child of Parent, which owns it, and gives it a fixed geometry in
// Parent's coordinates rather than a layout. The object name is what CaptionAbove and CaptionLeft
// extend with "_Caption".
template <typename TWidget>
TWidget* Place(QWidget* Parent, const char* Name, int Left, int Top, int Width, int Height) {
  auto* Widget = new TWidget(Parent);
  Widget->setObjectName(QString::fromLatin1(Name));
  Widget->setGeometry(Left, Top, Width, Height);
  return Widget;
}

// A flat picture button that never takes the focus. An underlined letter in
// Caption is handled by the window's key preview, not by a shortcut of the
// button's own, so that it acts only while the button is enabled and only
// once.
QToolButton* PictureButton(QWidget* Parent, const char* Name, int Left, int Top, int Width, int Height,
                           const QString& Caption, const QString& Hint, const QIcon& Icon) {
  auto* Button = Place<QToolButton>(Parent, Name, Left, Top, Width, Height);
  Button->setAutoRaise(true);
  Button->setFocusPolicy(Qt::NoFocus);
  Button->setIcon(Icon);
  Button->setIconSize(QSize(16, 16));
  // Icon-only when Caption is empty, as for the copy and compare buttons; otherwise the caption
  // sits beside the icon.
  Button->setToolButtonStyle(Caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
  Button->setText(Caption);
  // This must follow setText: QAbstractButton::setText registers the letter after '&' as a
  // shortcut, and clearing it here leaves that letter to the key preview.
  Button->setShortcut(QKeySequence());
  Button->setToolTip(Hint);
  // The accessible name is the caption without its '&' ("&Resume" gives "Resume"). With no
  // caption, the hint is used instead, e.g. "Copy Hash to Clipboard".
  QString Accessible = Caption;
  Accessible.remove(QLatin1Char('&'));
  Button->setAccessibleName(Accessible.isEmpty() ? Hint : Accessible);
  return Button;
}

// A one-line field that shows text the user can select and copy but not
// edit, drawn flat with a thin line.
QLineEdit* ReadOnlyField(QWidget* Parent, const char* Name, int Left, int Top, int Width, int Height,
                         bool ButtonFace) {
  auto* Field = Place<QLineEdit>(Parent, Name, Left, Top, Width, Height);
  // Read-only, yet StrongFocus below lets the user tab in and select and copy the text.
  Field->setReadOnly(true);
  Field->setFrame(false);
  Field->setFocusPolicy(Qt::StrongFocus);
  Field->setAcceptDrops(false);
  // The style sheet's border stands in for the frame turned off above. ButtonFace picks the
  // background: true for the information fields in the group box, false for the path field.
  Field->setStyleSheet(
      ButtonFace
          ? QStringLiteral("QLineEdit { border: 1px solid palette(mid); background: palette(button); }")
          : QStringLiteral("QLineEdit { border: 1px solid palette(mid); background: palette(base); }"));
  return Field;
}

// A caption above a field (bold, 2 pixels over it).
QLabel* CaptionAbove(QWidget* Parent, QWidget* Field, const QString& Caption) {
  auto* Label = new QLabel(Caption, Parent);
  Label->setObjectName(Field->objectName() + QStringLiteral("_Caption"));
  QFont Bold = Label->font();
  Bold.setBold(true);
  Label->setFont(Bold);
  const QRect Place = Field->geometry();
  // The caption is 13 high and its bottom lies 2 pixels above the field. For the path field at top
  // 34, that is top 19 and bottom 32. It is half the field's width (176 of 353), so over the
  // digest field it ends at x 192, clear of the string hash button at 247.
  Label->setGeometry(Place.left(), Place.top() - 2 - 13, Place.width() / 2, 13);
  Label->setBuddy(Field);
  // "File:" becomes the field's accessible name "File".
  Field->setAccessibleName(QString(Caption).remove(QLatin1Char(':')).trimmed());
  return Label;
}

// A caption at the left of a field, ending 3 pixels before it.
QLabel* CaptionLeft(QWidget* Parent, QLineEdit* Field, const QString& Caption) {
  auto* Label = new QLabel(Caption, Parent);
  Label->setObjectName(Field->objectName() + QStringLiteral("_Caption"));
  const QRect Place = Field->geometry();
  // The caption starts at x 4 and ends 3 pixels before the field. For the information fields at
  // left 88 that is width 81, covering 4..84. Right alignment puts the text against the field, and
  // "Size: " becomes the accessible name "Size".
  Label->setGeometry(4, Place.top(), Place.left() - 3 - 4, Place.height());
  Label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label->setBuddy(Field);
  Field->setAccessibleName(QString(Caption).remove(QLatin1Char(':')).trimmed());
  return Label;
}

// A plain label made to look like a link, with blue text and the pointing-hand cursor. Its caption
// is also its accessible name.
QLabel* LinkText(QWidget* Parent, const char* Name, int Left, int Top, int Width, int Height,
                 const QString& Caption) {
  auto* Label = Place<QLabel>(Parent, Name, Left, Top, Width, Height);
  Label->setText(Caption);
  Label->setStyleSheet(QStringLiteral("color: blue;"));
  Label->setCursor(Qt::PointingHandCursor);
  Label->setAccessibleName(Caption);
  return Label;
}

// A 13-pixel-high label created without text. Hint is both its tooltip and its accessible name,
// because the visible text alone does not say what it measures.
QLabel* FigureText(QWidget* Parent, const char* Name, int Left, int Top, int Width, const QString& Hint,
                   Qt::Alignment Alignment) {
  auto* Label = Place<QLabel>(Parent, Name, Left, Top, Width, 13);
  Label->setToolTip(Hint);
  Label->setAccessibleName(Hint);
  Label->setAlignment(Alignment | Qt::AlignVCenter);
  return Label;
}

}  // namespace

// A few captions are a little wider at this font than the places drawn for
// them: those controls are widened by the fewest pixels that show the whole
// caption, towards free space (the string hash button leftwards, the log
// check box rightwards with the "( view , clear )" group after it, Resume and
// Pause leftwards so Pause still ends with the progress bar).
TMainFormControls PlaceMainFormControls(QWidget& Window) {
  // C holds pointers only. Every widget made here has Window as an ancestor, which owns it.
  TMainFormControls C;

  // Toolbar strip with a line along its bottom edge.
  C.ToolBar_Main = Place<QFrame>(&Window, "ToolBar_Main", 0, 0, kMainClientWidth, 33);
  // The line lies on the toolbar's last pixel row, y 32 of its height of 33.
  auto* ToolBarLine = new QFrame(C.ToolBar_Main);
  ToolBarLine->setFrameShape(QFrame::HLine);
  ToolBarLine->setFrameShadow(QFrame::Sunken);
  ToolBarLine->setGeometry(0, 32, kMainClientWidth, 1);
  // The three buttons sit edge to edge: 0+129=129, 129+136=265, and 265+120=385, which is the full
  // client width.
  C.SpeedButton_BrowseForFile =
      PictureButton(C.ToolBar_Main, "SpeedButton_BrowseForFile", 0, 0, 129, 32, QStringLiteral("Add File"),
                    QStringLiteral("Add File (F3)"), ButtonIcon("document-open", "add-file.png"));
  C.SpeedButton_Settings =
      PictureButton(C.ToolBar_Main, "SpeedButton_Settings", 129, 0, 136, 32, QStringLiteral("Settings"),
                    QStringLiteral("Settings (F4)"), ButtonIcon("preferences-system", "settings.png"));
  C.SpeedButton_About =
      PictureButton(C.ToolBar_Main, "SpeedButton_About", 265, 0, 120, 32, QStringLiteral("About"),
                    QStringLiteral("About (F1)"), ButtonIcon("help-about", "about.png"));
  // These three toolbar buttons alone get larger icons, 20 instead of PictureButton's 16, and the
  // hand cursor.
  for (QToolButton* Button : {C.SpeedButton_BrowseForFile, C.SpeedButton_Settings, C.SpeedButton_About}) {
    Button->setIconSize(QSize(20, 20));
    Button->setCursor(Qt::PointingHandCursor);
  }

  // The main panel with the file's information and its digest.
  C.Panel_Main = Place<QWidget>(&Window, "Panel_Main", 0, 33, kMainClientWidth, 312);
  QWidget* Panel = C.Panel_Main;
  // The frame spans x 8..377 and y 8..305, which leaves an 8-pixel margin at the left and top of
  // the panel.
  C.Bevel_FileInfo = Place<QFrame>(Panel, "Bevel_FileInfo", 8, 8, 369, 297);
  C.Bevel_FileInfo->setFrameShape(QFrame::Box);
  C.Bevel_FileInfo->setFrameShadow(QFrame::Sunken);

  C.LabeledEdit_Path = ReadOnlyField(Panel, "LabeledEdit_Path", 16, 34, 353, 18, false);
  CaptionAbove(Panel, C.LabeledEdit_Path, QStringLiteral("File:"));

  C.Image_Icon = Place<QLabel>(Panel, "Image_Icon", 26, 74, 63, 63);
  C.Image_Icon->setAlignment(Qt::AlignCenter);
  C.Image_Icon->setAccessibleName(QStringLiteral("File icon"));

  C.GroupBox_Information = Place<QGroupBox>(Panel, "GroupBox_Information", 104, 64, 265, 141);
  C.GroupBox_Information->setTitle(QStringLiteral("Information:"));
  C.GroupBox_Information->setAccessibleName(QStringLiteral("Information"));
  QWidget* Group = C.GroupBox_Information;
  // A table of the six information fields, so one loop creates them. Field points into C, so the
  // loop fills C's members.
  struct TInfoField {
    QLineEdit** Field;
    const char* Name;
    int Top;
    const char* Caption;
  };
  // The rows step by 16 pixels, and one step is left empty between DOS Name (50) and Created (82).
  const TInfoField InfoFields[] = {
      {&C.LabeledEdit_Size, "LabeledEdit_Size", 18, "Size: "},
      {&C.LabeledEdit_Attr, "LabeledEdit_Attr", 34, "Attributes: "},
      {&C.LabeledEdit_DosName, "LabeledEdit_DosName", 50, "DOS Name: "},
      {&C.LabeledEdit_TimeCreated, "LabeledEdit_TimeCreated", 82, "Created: "},
      {&C.LabeledEdit_TimeLastModified, "LabeledEdit_TimeLastModified", 98, "Last Modified: "},
      {&C.LabeledEdit_TimeLastAccess, "LabeledEdit_TimeLastAccess", 114, "Last Access: "},
  };
  // Fields sit at x 88..249 inside the group box, with CaptionLeft's captions at 4..84.
  for (const TInfoField& Info : InfoFields) {
    *Info.Field = ReadOnlyField(Group, Info.Name, 88, Info.Top, 161, 15, true);
    CaptionLeft(Group, *Info.Field, QString::fromLatin1(Info.Caption));
  }

  // The right edge is 247+122=369, the same as the path and digest fields' right edge.
  C.SpeedButton_StringHash = Place<QToolButton>(Panel, "SpeedButton_StringHash", 247, 224, 122, 17);
  C.SpeedButton_StringHash->setAutoRaise(true);
  C.SpeedButton_StringHash->setFocusPolicy(Qt::NoFocus);
  C.SpeedButton_StringHash->setText(QStringLiteral("Get Hash for a string?"));
  C.SpeedButton_StringHash->setAccessibleName(C.SpeedButton_StringHash->text());

  // The digest in a monospace font of the designed text height, in as many
  // rows as it needs; its caption names the digest's type.
  C.LabeledEdit_Hash = new TDigestField(Panel, 13, kDigestFieldHeight);
  C.LabeledEdit_Hash->setObjectName(QStringLiteral("LabeledEdit_Hash"));
  C.LabeledEdit_Hash->setGeometry(16, 242, 353, kDigestFieldHeight);
  C.LabeledEdit_Hash->setStyleSheet(
      QStringLiteral("QPlainTextEdit { border: 1px solid palette(mid); background: palette(button); }"));
  // This caption alone is kept in C, so its text can be changed after the layout is built.
  C.LabeledEdit_Hash_Caption = CaptionAbove(Panel, C.LabeledEdit_Hash, QStringLiteral("Hash:"));
  C.LabeledEdit_Hash->setAccessibleName(QStringLiteral("Hash"));
  QFont PathFont = C.LabeledEdit_Path->font();
  // The path field gets pixel size 13, the same number passed to the digest field above.
  PathFont.setPixelSize(13);
  C.LabeledEdit_Path->setFont(PathFont);

  // The verdict row starts at 242+18+2=262, 2 pixels under the digest field. It has zero height
  // and stays hidden until PlaceForDigestRows sizes it.
  C.Verdict = new TVerdictLabel(Panel);
  C.Verdict->setGeometry(16, 242 + kDigestFieldHeight + 2, 353, 0);
  C.Verdict->setAccessibleName(QStringLiteral("Verdict"));
  QFont VerdictFont = C.Verdict->font();
  VerdictFont.setBold(true);
  C.Verdict->setFont(VerdictFont);
  C.Verdict->hide();
  // Same top as the verdict, so the offer's offset from it, which PlaceForDigestRows keeps, starts
  // at 0.
  C.HashAgainAs = Place<QToolButton>(Panel, "HashAgainAs", 16, 242 + kDigestFieldHeight + 2, 0, 0);
  C.HashAgainAs->setCursor(Qt::PointingHandCursor);
  C.HashAgainAs->setText(QStringLiteral("Hash again"));
  C.HashAgainAs->setAccessibleName(C.HashAgainAs->text());
  C.HashAgainAs->hide();

  C.CheckBox_CompareToNextFile = Place<QCheckBox>(Panel, "CheckBox_CompareToNextFile", 16, 264, 142, 17);
  C.CheckBox_CompareToNextFile->setText(QStringLiteral("Compare to the next file"));
  C.CheckBox_WriteResultsToLogFile =
      Place<QCheckBox>(Panel, "CheckBox_WriteResultsToLogFile", 16, 280, 133, 17);
  C.CheckBox_WriteResultsToLogFile->setText(QStringLiteral("Write results to log file"));
  for (QCheckBox* Box : {C.CheckBox_CompareToNextFile, C.CheckBox_WriteResultsToLogFile}) {
    Box->setAccessibleName(Box->text());
  }

  // The bracket text spans x 148..211. The "view" link (152..174) and the "clear" link (181..205)
  // lie over its blanks.
  C.Label1 = Place<QLabel>(Panel, "Label1", 148, 281, 63, 13);
  C.Label1->setText(QStringLiteral("(        ,         )"));
  C.Label_ViewResultsFile =
      LinkText(Panel, "Label_ViewResultsFile", 152, 281, 22, 13, QStringLiteral("view"));
  C.Label_ClearResultsFile =
      LinkText(Panel, "Label_ClearResultsFile", 181, 281, 24, 13, QStringLiteral("clear"));

  C.ComboBox_CodeType = Place<QComboBox>(Panel, "ComboBox_CodeType", 216, 269, 97, 21);
  C.ComboBox_CodeType->setEditable(false);
  C.ComboBox_CodeType->setFrame(false);
  C.ComboBox_CodeType->setAcceptDrops(false);
  C.ComboBox_CodeType->setAccessibleName(QStringLiteral("Hash type"));
  C.SpeedButton_CopyToBuffer =
      PictureButton(Panel, "SpeedButton_CopyToBuffer", 320, 269, 23, 22, {},
                    QStringLiteral("Copy Hash to Clipboard"), ButtonIcon("edit-copy", "copy.png"));
  // This button has no theme name, so it always shows the bundled picture.
  C.SpeedButton_CheckHashes =
      PictureButton(Panel, "SpeedButton_CheckHashes", 344, 269, 23, 22, {},
                    QStringLiteral("Compare two Hashes"), QIcon(QStringLiteral(":/icons/compare.png")));

  // The progress strip, cut off in the compact height.
  C.ProgressBar_Status = Place<QProgressBar>(&Window, "ProgressBar_Status", 8, 347, 369, 16);
  C.ProgressBar_Status->setRange(0, 100);
  C.ProgressBar_Status->setValue(0);
  C.ProgressBar_Status->setTextVisible(false);
  C.ProgressBar_Status->setAccessibleName(QStringLiteral("Progress"));
  // This row spans y 368..381, wholly below kMainCompactHeight (33+312+19=364).
  C.Label_TimeTaken =
      FigureText(&Window, "Label_TimeTaken", 16, 368, 70, QStringLiteral("Time Taken"), Qt::AlignLeft);
  C.Label_TimeLeft =
      FigureText(&Window, "Label_TimeLeft", 88, 368, 70, QStringLiteral("Time Left"), Qt::AlignLeft);
  C.Label_Speed = FigureText(&Window, "Label_Speed", 160, 368, 75, QStringLiteral("Speed"), Qt::AlignHCenter);
  // Resume covers 235..310, right after the speed figure's 160..235. Pause covers 311..377, ending
  // where the progress bar does (8+369). Neither button has a hint, so neither has a tooltip.
  C.SpeedButton_Resume =
      PictureButton(&Window, "SpeedButton_Resume", 235, 363, 75, 22, QStringLiteral("&Resume"), {},
                    ButtonIcon("media-playback-start", "resume.png"));
  C.SpeedButton_Pause =
      PictureButton(&Window, "SpeedButton_Pause", 311, 363, 66, 22, QStringLiteral("&Pause"), {},
                    ButtonIcon("media-playback-pause", "pause.png"));

  // Placed for the expanded height: 411-19=392.
  C.StatusBar_Main = Place<QStatusBar>(&Window, "StatusBar_Main", 0, kMainExpandedHeight - kStatusBarHeight,
                                       kMainClientWidth, kStatusBarHeight);
  C.StatusBar_Main->setSizeGripEnabled(false);
  C.StatusText = new QLabel(QStringLiteral("Ready..."), C.StatusBar_Main);
  C.StatusText->setObjectName(QStringLiteral("StatusBar_Main_Text"));
  // A stretch of 1 lets the single label fill the bar.
  C.StatusBar_Main->addWidget(C.StatusText, 1);
  C.StatusBar_Main->setAccessibleName(QStringLiteral("Status"));

  // Each top is read from the control's current position. So this loop must run after every
  // control is placed at its designed top. PlaceForDigestRows moves the controls from these
  // recorded values, so repeated calls never add up. The values are in each control's parent: the
  // panel, or the window for the progress bar and the row under it.
  for (QWidget* Below : std::initializer_list<QWidget*>{
           C.CheckBox_CompareToNextFile, C.CheckBox_WriteResultsToLogFile, C.Label1, C.Label_ViewResultsFile,
           C.Label_ClearResultsFile, C.ComboBox_CodeType, C.SpeedButton_CopyToBuffer,
           C.SpeedButton_CheckHashes, C.ProgressBar_Status, C.Label_TimeTaken, C.Label_TimeLeft,
           C.Label_Speed, C.SpeedButton_Resume, C.SpeedButton_Pause}) {
    C.BelowDigest.emplace_back(Below, Below->y());
  }

  // Only the fields, the drop-down and the check boxes take the focus.
  for (QWidget* Passive : std::initializer_list<QWidget*>{C.Label_ViewResultsFile, C.Label_ClearResultsFile,
                                                          C.Image_Icon, C.ProgressBar_Status}) {
    // These four controls are also kept out of the focus chain.
    Passive->setFocusPolicy(Qt::NoFocus);
  }
  QWidget* const FocusOrder[] = {
      C.LabeledEdit_Path,
      C.LabeledEdit_Size,
      C.LabeledEdit_DosName,
      C.LabeledEdit_Attr,
      C.LabeledEdit_TimeCreated,
      C.LabeledEdit_TimeLastModified,
      C.LabeledEdit_TimeLastAccess,
      C.LabeledEdit_Hash,
      C.ComboBox_CodeType,
      C.CheckBox_CompareToNextFile,
      C.CheckBox_WriteResultsToLogFile,
  };
  // setTabOrder(a, b) puts b right after a, so chaining neighbours gives the listed order, which
  // is not screen order: DOS Name comes before Attributes. With 11 entries this makes 10 calls.
  for (size_t Index = 1; Index < std::size(FocusOrder); ++Index) {
    QWidget::setTabOrder(FocusOrder[Index - 1], FocusOrder[Index]);
  }
  return C;
}

void PlaceForDigestRows(const TMainFormControls& C, int Extra, int VerdictRow) {
  C.LabeledEdit_Hash->resize(C.LabeledEdit_Hash->width(), kDigestFieldHeight + Extra);
  // 242 + 18 + Extra + 2, i.e. 262 + Extra: the verdict stays 2 pixels under the taller digest
  // field.
  const int VerdictTop = 242 + kDigestFieldHeight + Extra + 2;
  // The offer keeps its line within the row (the first, or its own under a
  // long verdict).
  const int OfferLine = std::max(0, C.HashAgainAs->y() - C.Verdict->y());
  // The 2-pixel gap above comes out of VerdictRow, so VerdictRow 0 gives height 0 rather than a
  // negative one.
  C.Verdict->setGeometry(16, VerdictTop, 353, std::max(0, VerdictRow - 2));
  C.HashAgainAs->move(C.HashAgainAs->x(), VerdictTop + OfferLine);
  // Example: Extra 18 and VerdictRow 20 give a digest field 36 high, a verdict at top 280 and 18
  // high, a panel 350 high and a frame 335 high. The compare check box moves from 264 to 302.
  C.Panel_Main->resize(kMainClientWidth, 312 + Extra + VerdictRow);
  C.Bevel_FileInfo->resize(369, 297 + Extra + VerdictRow);
  // Each control is placed at its recorded designed top plus the growth, never relative to where
  // it is now.
  for (const auto& [Control, DesignedTop] : C.BelowDigest)
    Control->move(Control->x(), DesignedTop + Extra + VerdictRow);
}
