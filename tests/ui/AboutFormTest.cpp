// The about dialog, driven offscreen: the controls at their places in their
// fonts, the first page, Escape from either page, the contact links opened
// through the OpenUrl hook, and the version history.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QUrl>
#include <vector>

#include "AboutForm.h"
#include "DialogTestSupport.h"
#include "OpenUrl.h"
#include "ProgramIcon.h"

namespace {

// Each test gets a fresh dialog and records every URL the dialog asks to open instead of opening
// it.
class AboutFormTest : public ::testing::Test {
 protected:
  AboutFormTest() {
    SetOpenUrlHook([this](const QUrl& Url) { Opened.push_back(Url); });
  }
  // The hook captures this, so it is cleared when the fixture ends. Opened is declared before
  // Form, so the dialog is destroyed first and never reports into a destroyed vector.
  ~AboutFormTest() override { SetOpenUrlHook({}); }

  std::vector<QUrl> Opened;
  TForm_About Form;

  QTabWidget* Pages() { return Control<QTabWidget>(Form, "PageControl"); }
  QLabel* Label(const char* Name) { return Control<QLabel>(Form, Name); }
};

}  // namespace

TEST_F(AboutFormTest, ControlsSitAtTheirDesignedPlacesAndNothingIsClipped) {
  ShowModal(Form);
  EXPECT_EQ(Form.size(), QSize(438, 323));
  EXPECT_EQ(Form.windowTitle(), "About");
  EXPECT_FALSE(Form.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  // Rectangles are x, y, width and height relative to each control's parent. That is why the
  // labels at x 2 sit inside their group boxes.
  ExpectDesignedPlaces(Form, {
                                 {"PageControl", {0, 0, 438, 323}},
                                 {"Bevel_Logo", {16, 16, 105, 105}},
                                 {"Image", {33, 33, 70, 70}},
                                 {"Label4", {202, 32, 0, 0}},
                                 {"Label5", {221, 80, 0, 0}},
                                 {"GroupBox_Author", {16, 144, 393, 57}},
                                 {"Label_Author", {2, 15, 389, 18}},
                                 {"Label_Copyright", {2, 35, 389, 20}},
                                 {"GroupBox_Contact", {16, 216, 393, 60}},
                                 {"Label_Email", {2, 15, 389, 18}},
                                 {"Label_Web", {2, 36, 389, 22}},
                             });
  ASSERT_EQ(Pages()->count(), 2);
  EXPECT_EQ(Pages()->tabText(0), "About");
  EXPECT_EQ(Pages()->tabText(1), "What's New");
  EXPECT_FALSE(Label("Image")->pixmap().isNull());
  // Comparing with an empty list makes a failure print the names of the offending controls.
  EXPECT_EQ(ClippedCaptions(Form), QStringList());
  EXPECT_EQ(UnnamedFocusableControls(Form), QStringList());
  // Every part of the About page lies inside the page.
  const QWidget* Page = Pages()->widget(0);
  // Only direct children are checked, because deeper controls have geometry relative to their own
  // parents, not to the page.
  for (const QWidget* Part : Page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    EXPECT_TRUE(Page->rect().contains(Part->geometry())) << Part->objectName().toStdString();
  }
}

TEST_F(AboutFormTest, TheTitleAndBylineHaveTheirFonts) {
  // QFontInfo reports the font actually resolved, so a missing family or a substituted size fails
  // here instead of passing on the requested font.
  const QFontInfo Title(Label("Label4")->font());
  EXPECT_EQ(Label("Label4")->text(), "Vorbin");
  EXPECT_EQ(Title.family(), "Liberation Serif");
  EXPECT_EQ(Title.pixelSize(), 40);
  EXPECT_TRUE(Title.bold());
  EXPECT_TRUE(Title.italic());
  const QFontInfo Byline(Label("Label5")->font());
  EXPECT_EQ(Label("Label5")->text(), "[by mirelo]");
  EXPECT_EQ(Byline.pixelSize(), 16);
  EXPECT_TRUE(Byline.bold());
  EXPECT_FALSE(Byline.italic());
}

TEST_F(AboutFormTest, TheSecondAuthorLineNamesTheVersionAndTheLicence) {
  // The expected text is built by literal concatenation with the version macro at compile time.
  EXPECT_EQ(Label("Label_Copyright")->text(), "Vorbin version " VORBIN_VERSION ", MIT licence");
}

TEST_F(AboutFormTest, ShowsAboutFirstAndThenThePageItWasClosedOn) {
  ShowModal(Form);
  EXPECT_EQ(Pages()->currentWidget()->objectName(), "TabSheet_About");
  Pages()->setCurrentIndex(1);
  // reject hides the dialog. The second ShowModal must keep the page it was left on rather than go
  // back to the first.
  Form.reject();
  ShowModal(Form);
  EXPECT_EQ(Pages()->currentWidget()->objectName(), "TabSheet_News");
}

TEST_F(AboutFormTest, EscapeClosesFromEitherPage) {
  for (int Page : {0, 1}) {
    ShowModal(Form);
    Pages()->setCurrentIndex(Page);
    // Escape goes to whatever has focus. On the second page that is the memo, so Escape must still
    // close the dialog from inside it.
    if (Page == 1) Control<QPlainTextEdit>(Form, "Memo_News")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(Form.isVisible()) << Page;
  }
}

TEST_F(AboutFormTest, TheLinksOpenTheAddressesTheyShow) {
  TForm_About Linked(nullptr, QStringLiteral("help@vorbin.test"), QStringLiteral("https://vorbin.test/home"));
  ShowModal(Linked);
  auto* Email = Control<QLabel>(Linked, "Label_Email");
  auto* Web = Control<QLabel>(Linked, "Label_Web");
  EXPECT_EQ(Email->text(), "help@vorbin.test");
  EXPECT_EQ(Web->text(), "https://vorbin.test/home");
  EXPECT_EQ(Email->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_TRUE(Email->font().underline());
  QTest::mouseClick(Email, Qt::LeftButton);
  QTest::mouseClick(Web, Qt::LeftButton);
  // The author label is clicked too, and Opened still holds two entries, so that label opens
  // nothing.
  QTest::mouseClick(Control<QLabel>(Linked, "Label_Author"), Qt::LeftButton);  // not a link
  ASSERT_EQ(Opened.size(), 2u);
  EXPECT_EQ(Opened[0].toString(), QStringLiteral("mailto:help@vorbin.test?subject=Vorbin"));
  EXPECT_EQ(Opened[0].scheme(), "mailto");
  // The mail link carries a subject query, checked by scheme and query as well as by its whole
  // text.
  EXPECT_EQ(Opened[0].query(), "subject=Vorbin");
  EXPECT_EQ(Opened[1], QUrl(QStringLiteral("https://vorbin.test/home")));
  // Following a link does not close the dialog.
  EXPECT_TRUE(Linked.isVisible());
}

// Nothing the dialog shows is a stand-in: the author is the one the title
// names, an address the build does not give is left out, and with none the
// contact group says where the README is.
TEST_F(AboutFormTest, ShowsNoPlaceholderWithOrWithoutAddresses) {
  struct TCase {
    const char* Email;
    const char* Web;
    bool EmailShown, WebShown, ReadmeShown;
  };
  // Each case gives the two addresses passed in, then whether the email, web and readme labels
  // must be visible.
  const TCase Cases[] = {
      {"", "", false, false, true},
      {"help@vorbin.test", "", true, false, false},
      {"", "https://vorbin.test", false, true, false},
      {"help@vorbin.test", "https://vorbin.test", true, true, false},
  };
  for (const TCase& Case : Cases) {
    // Every assertion message in this iteration names the failing case.
    SCOPED_TRACE(std::string(Case.Email) + " | " + Case.Web);
    TForm_About About(nullptr, QString::fromLatin1(Case.Email), QString::fromLatin1(Case.Web));
    ShowModal(About);
    EXPECT_EQ(Control<QLabel>(About, "Label_Email")->isVisible(), Case.EmailShown);
    EXPECT_EQ(Control<QLabel>(About, "Label_Web")->isVisible(), Case.WebShown);
    const auto* Readme = About.findChild<QLabel*>(QStringLiteral("Label_Readme"));
    // The readme label may not exist at all, so a null pointer counts as not shown.
    EXPECT_EQ(Readme != nullptr && Readme->isVisible(), Case.ReadmeShown);
    if (Case.ReadmeShown) {
      EXPECT_EQ(Readme->text(), "Please see README.md, which comes with Vorbin.");
    }
    EXPECT_EQ(Control<QLabel>(About, "Label_Author")->text(), VORBIN_AUTHOR);
    for (const QLabel* Label : About.findChildren<QLabel*>()) {
      if (!Label->isVisible()) continue;
      // Every visible label is checked for each of these words in any letter case.
      for (const char* Stand_in : {"placeholder", "example", "VORBIN_"}) {
        EXPECT_FALSE(Label->text().contains(QLatin1String(Stand_in), Qt::CaseInsensitive))
            << Label->objectName().toStdString() << ": " << Label->text().toStdString();
      }
    }
    EXPECT_EQ(ClippedCaptions(About), QStringList());
    // A click anywhere in the contact group opens nothing it does not show.
    Opened.clear();
    for (QLabel* Label : Control<QWidget>(About, "GroupBox_Contact")->findChildren<QLabel*>()) {
      if (Label->isVisible()) QTest::mouseClick(Label, Qt::LeftButton);
    }
    // Clicking every visible label in the contact group must open exactly as many URLs as there
    // are addresses shown. With no addresses, the readme label opens nothing.
    EXPECT_EQ(Opened.size(), static_cast<size_t>(Case.EmailShown + Case.WebShown));
    About.reject();
  }
}

// The build's author is a name, not a note to whoever builds it.
TEST(AboutBuildTest, TheAuthorIsNoPlaceholder) {
  // QStringLiteral requires VORBIN_AUTHOR to expand to a string literal, so the build fails
  // otherwise.
  const QString Author = QStringLiteral(VORBIN_AUTHOR);
  EXPECT_FALSE(Author.isEmpty());
  EXPECT_FALSE(Author.contains(QStringLiteral("placeholder"), Qt::CaseInsensitive));
}

TEST_F(AboutFormTest, WhatsNewListsEachReleaseWithItsChanges) {
  const auto* News = Control<QPlainTextEdit>(Form, "Memo_News");
  EXPECT_TRUE(News->isReadOnly());
  // A trailing newline yields an empty last element, which only ends the current release and
  // breaks no rule.
  const QStringList Lines = News->toPlainText().split(QLatin1Char('\n'));
  ASSERT_GE(Lines.size(), 2);
  EXPECT_TRUE(Lines[0].startsWith(QStringLiteral("Vorbin " VORBIN_VERSION " ("))) << Lines[0].toStdString();
  EXPECT_TRUE(Lines[0].endsWith(QLatin1Char(')')));
  // After a release's heading come its changes, then one empty line.
  bool InRelease = true;
  // Trace for heading, "* a", empty, heading, "* b": InRelease stays true for the bullet and turns
  // false on the empty line. The next line must then be a heading, which sets it true again, and
  // the last line must be a bullet.
  for (qsizetype I = 1; I < Lines.size(); ++I) {
    if (Lines[I].isEmpty()) {
      InRelease = false;
    } else if (!InRelease) {
      EXPECT_TRUE(Lines[I].startsWith(QStringLiteral("Vorbin "))) << Lines[I].toStdString();
      InRelease = true;
    } else {
      EXPECT_TRUE(Lines[I].startsWith(QStringLiteral("* "))) << Lines[I].toStdString();
    }
  }
}

TEST(ProgramIconTest, HoldsEveryRenderedSize) {
  const QIcon Icon = ProgramIcon();
  QList<QSize> Sizes = Icon.availableSizes();
  // Each size must be listed by availableSizes and must also render as a non-null pixmap.
  for (const int Size : {16, 32, 48, 64, 128, 256}) {
    EXPECT_TRUE(Sizes.contains(QSize(Size, Size))) << Size;
    EXPECT_FALSE(Icon.pixmap(Size).isNull()) << Size;
  }
  // The desktop file name must be set as well.
  EXPECT_FALSE(ProgramDesktopFileName().isEmpty());
}
