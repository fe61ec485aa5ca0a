// The about dialog: its layout (PlaceControls) and the two contact links.
// The author's name and the contact addresses are set when the program is
// built (VORBIN_AUTHOR, VORBIN_EMAIL, VORBIN_WEB; the addresses may be
// empty); the version history is the resource text WhatsNew.txt.
#include "AboutForm.h"

#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QUrl>
#include <QVBoxLayout>

#include "FixedTabWidget.h"
#include "FormPlacing.h"
#include "LinkLabel.h"
#include "OpenUrl.h"

#ifndef VORBIN_AUTHOR
#error "VORBIN_AUTHOR, VORBIN_EMAIL, VORBIN_WEB and VORBIN_VERSION are set by the build"
#endif

namespace {

QLabel* PlaceText(QWidget* Parent, const char* Name, const QRect& Place, const QString& Text) {
  auto* Label = PlaceControl<QLabel>(Parent, Name, Place);
  Label->setText(Text);
  return Label;
}

TLinkLabel* PlaceLink(QWidget* Group, const char* Name, const QRect& Place, const QString& Text) {
  auto* Link = PlaceControl<TLinkLabel>(Group, Name, Place);
  Link->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  Link->setText(Text);
  return Link;
}

QString VersionHistory() {
  QFile History(QStringLiteral(":/vorbin/WhatsNew.txt"));
  if (!History.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(History.readAll());
}

}  // namespace

TForm_About::TForm_About(QWidget* Parent)
    : TForm_About(Parent, QString::fromUtf8(VORBIN_EMAIL), QString::fromUtf8(VORBIN_WEB)) {}

TForm_About::TForm_About(QWidget* Parent, const QString& Email, const QString& Web) : QDialog(Parent) {
  PlaceControls(Email.trimmed(), Web.trimmed());
  connect(Label_Email, &TLinkLabel::Clicked, this, &TForm_About::Label_EmailClick);
  connect(Label_Web, &TLinkLabel::Clicked, this, &TForm_About::Label_WebClick);
  FormCreate();
}

void TForm_About::PlaceControls(const QString& Email, const QString& Web) {
  setObjectName(QStringLiteral("Form_About"));
  setWindowTitle(QStringLiteral("About"));
  SetFixedDialogFrame(this, QSize(438, 323));

  // Tabs drawn flat, each 210 wide, over pages without a frame.
  PageControl = new TFixedTabWidget(/*TabWidth=*/210, this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  PageControl->setGeometry(0, 0, 438, 323);
  PageControl->setAccessibleName(QStringLiteral("About pages"));
  PageControl->setDocumentMode(true);
  auto* TabSheet_About = new QWidget;
  TabSheet_About->setObjectName(QStringLiteral("TabSheet_About"));
  auto* TabSheet_News = new QWidget;
  TabSheet_News->setObjectName(QStringLiteral("TabSheet_News"));
  PageControl->addTab(TabSheet_About, QStringLiteral("About"));
  PageControl->addTab(TabSheet_News, QStringLiteral("What's New"));

  // Page "About".
  QWidget* Page = TabSheet_About;
  auto* Bevel_Logo = PlaceControl<QFrame>(Page, "Bevel_Logo", {16, 16, 105, 105});
  Bevel_Logo->setFrameShape(QFrame::Box);
  Bevel_Logo->setFrameShadow(QFrame::Sunken);
  auto* Image = PlaceControl<QLabel>(Page, "Image", {33, 33, 70, 70});
  Image->setPixmap(QPixmap(QStringLiteral(":/vorbin/logo-70.png")));
  Image->setAttribute(Qt::WA_TranslucentBackground);
  Image->setAccessibleName(QStringLiteral("Vorbin logo"));

  QLabel* Label4 = PlaceText(Page, "Label4", QRect(202, 32, 0, 0), QStringLiteral("Vorbin"));
  // A Times-like serif; Liberation Serif has the same metrics.
  QFont Title(QStringLiteral("Liberation Serif"));
  Title.setFamilies(
      {QStringLiteral("Liberation Serif"), QStringLiteral("Times New Roman"), QStringLiteral("Times")});
  Title.setStyleHint(QFont::Serif);
  Title.setPixelSize(40);
  Title.setBold(true);
  Title.setItalic(true);
  Label4->setFont(Title);
  Label4->adjustSize();
  QLabel* Label5 = PlaceText(Page, "Label5", QRect(221, 80, 0, 0), QStringLiteral("[by mirelo]"));
  QFont Byline;
  Byline.setPixelSize(16);
  Byline.setBold(true);
  Label5->setFont(Byline);
  Label5->adjustSize();

  auto* GroupBox_Author = PlaceControl<QGroupBox>(Page, "GroupBox_Author", {16, 144, 393, 57});
  GroupBox_Author->setTitle(QStringLiteral(" Author : "));
  QLabel* Label_Author =
      PlaceText(GroupBox_Author, "Label_Author", {2, 15, 389, 18}, QString::fromUtf8(VORBIN_AUTHOR));
  // The top lines sit low in their places, clear of the frame line that
  // styles draw under the group's caption.
  Label_Author->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
  QLabel* Label_Copyright = PlaceText(GroupBox_Author, "Label_Copyright", {2, 35, 389, 20},
                                      QString::fromUtf8("Vorbin version " VORBIN_VERSION ", MIT licence"));
  Label_Copyright->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

  auto* GroupBox_Contact = PlaceControl<QGroupBox>(Page, "GroupBox_Contact", {16, 216, 393, 60});
  GroupBox_Contact->setTitle(QStringLiteral(" Support, bug reports, suggestions : "));
  Label_Email = PlaceLink(GroupBox_Contact, "Label_Email", {2, 15, 389, 18}, Email);
  Label_Email->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
  Label_Web = PlaceLink(GroupBox_Contact, "Label_Web", {2, 36, 389, 22}, Web);
  // An address the build does not name is left out rather than made up.
  Label_Email->setVisible(!Email.isEmpty());
  Label_Web->setVisible(!Web.isEmpty());
  if (Email.isEmpty() && Web.isEmpty()) {
    QLabel* Label_Readme = PlaceText(GroupBox_Contact, "Label_Readme", {2, 15, 389, 43},
                                     QStringLiteral("Please see README.md, which comes with Vorbin."));
    Label_Readme->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  }

  // Page "What's New".
  Memo_News = new QPlainTextEdit(TabSheet_News);
  Memo_News->setObjectName(QStringLiteral("Memo_News"));
  Memo_News->setReadOnly(true);
  Memo_News->setFrameShape(QFrame::NoFrame);
  Memo_News->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo_News->setBackgroundRole(QPalette::Window);
  Memo_News->viewport()->setBackgroundRole(QPalette::Window);
  Memo_News->setAccessibleName(QStringLiteral("What's New"));
  Memo_News->setPlainText(VersionHistory());
  // The memo fills the page, whatever size the page control gives it.
  auto* Fill = new QVBoxLayout(TabSheet_News);
  Fill->setContentsMargins(0, 0, 0, 0);
  Fill->addWidget(Memo_News);

  NameControlsForAccessibility(this);
}

void TForm_About::FormCreate() { PageControl->setCurrentIndex(0); }

void TForm_About::showEvent(QShowEvent* Event) {
  if (!Event->spontaneous()) CentreOnScreen(this);
  QDialog::showEvent(Event);
}

void TForm_About::Label_EmailClick() {
  // The address exactly as shown; the mail program fills in the subject.
  OpenUrl(QUrl(QStringLiteral("mailto:") + Label_Email->text() + QStringLiteral("?subject=Vorbin")));
}

void TForm_About::Label_WebClick() { OpenUrl(QUrl(Label_Web->text())); }
