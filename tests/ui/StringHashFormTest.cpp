// The string hash dialog, driven offscreen: the type list without "none" and
// refilled at each showing, the memo's lines hashed with CR LF between them
// (checked against OpenSSL, zlib and the published ELF loop), Alt+Enter and
// Alt+C, paste and copy, upper case, and the texts kept between showings.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "DialogTestSupport.h"
#include "DigestField.h"
#include "DigestFieldCheck.h"
#include "OracleDigest.h"
#include "StringHashForm.h"

namespace {

// Fixture owning a fresh dialog per test; Temp is declared before Form, so it is built first and
// destroyed last.
class StringHashFormTest : public ::testing::Test {
 protected:
  // Member objects are constructed before this body runs, so BeepOnFinish is cleared in the shared
  // record after the dialog already exists.
  StringHashFormTest() { Settings.BeepOnFinish = false; }

  TTempSettings Temp;
  TForm_StringHash Form;

  QPlainTextEdit* Memo() { return Control<QPlainTextEdit>(Form, "Memo_String"); }
  QComboBox* Types() { return Control<QComboBox>(Form, "ComboBox_CodeType"); }
  TDigestField* Result() { return Control<TDigestField>(Form, "Edit_Result"); }
  QToolButton* SpeedButton(const char* Name) { return Control<QToolButton>(Form, Name); }
  // Collects the drop-down's captions in their listed order.
  QStringList TypesOffered() {
    QStringList Names;
    for (int I = 0; I < Types()->count(); ++I) Names << Types()->itemText(I);
    return Names;
  }
  void Calculate() { QTest::mouseClick(Control<QPushButton>(Form, "Button_Calculate"), Qt::LeftButton); }
  // The user picks Name in the drop-down with the keyboard.
  void Pick(const QString& Name) {
    Types()->setFocus();
    const int Target = Types()->findText(Name);
    ASSERT_GE(Target, 0) << Name.toStdString();
    while (Types()->currentIndex() < Target) QTest::keyClick(Types(), Qt::Key_Down);
    while (Types()->currentIndex() > Target) QTest::keyClick(Types(), Qt::Key_Up);
  }
  // Types through the focused memo, so the dialog's key handling sees every key.
  void TypeIntoMemo(const QString& Text) {
    Memo()->setFocus();
    QTest::keyClicks(Memo(), Text);
  }
};

}  // namespace

TEST_F(StringHashFormTest, ControlsSitAtTheirDesignedPlacesAndNothingIsClipped) {
  ShowModal(Form);
  EXPECT_EQ(Form.size(), QSize(408, 238));
  EXPECT_EQ(Form.windowTitle(), "String Hash");
  EXPECT_FALSE(Form.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(Form.minimumSize(), Form.maximumSize());
  ExpectDesignedPlaces(Form, {
                                 {"GroupBox_String", {16, 8, 377, 145}},
                                 {"Memo_String", {16, 24, 321, 65}},
                                 {"SpeedButton_Paste", {336, 24, 23, 65}},
                                 {"Button_Calculate", {16, 104, 201, 25}},
                                 {"ComboBox_CodeType", {232, 104, 105, 21}},
                                 {"GroupBox_Result", {16, 168, 377, 57}},
                                 {"Edit_Result", {16, 24, 320, 18}},
                                 {"SpeedButton_Copy", {336, 22, 23, 22}},
                             });
  EXPECT_EQ(SpeedButton("SpeedButton_Paste")->toolTip(), "Paste from Clipboard");
  EXPECT_EQ(SpeedButton("SpeedButton_Copy")->accessibleName(), "Copy to Clipboard");
  // With no focus policy the copy button is never given focus by a click, which the copy test
  // below relies on.
  EXPECT_EQ(SpeedButton("SpeedButton_Copy")->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(ClippedCaptions(Form), QStringList());
  EXPECT_EQ(UnnamedFocusableControls(Form), QStringList());
}

// "none" is never offered, so one fewer entry than CodeTypeList appears; a stored "none" or empty
// type selects "MD5", and "elf" selects "ELF" without regard to case.
TEST_F(StringHashFormTest, NoneIsNeverOfferedAndTheStoredTypeIsSelected) {
  struct TCase {
    const char* CodeType;
    const char* Selected;
  };
  for (const TCase& Case :
       {TCase{"none", "MD5"}, TCase{"SHA1", "SHA1"}, TCase{"elf", "ELF"}, TCase{"", "MD5"}}) {
    Settings.CodeType = Case.CodeType;
    ShowModal(Form);
    EXPECT_FALSE(TypesOffered().contains(QStringLiteral("none"))) << Case.CodeType;
    EXPECT_EQ(TypesOffered().size(), static_cast<qsizetype>(CodeTypeList.size() - 1));
    EXPECT_EQ(Types()->currentText(), Case.Selected) << Case.CodeType;
    Form.reject();
  }
  // Four showings later the result is still empty, so showing and selecting the stored type
  // calculate nothing.
  EXPECT_EQ(Result()->Text(), "");  // showing calculates nothing
}

// Picking a type in the dialog does not change Settings.CodeType, so each showing selects the
// stored type again.
TEST_F(StringHashFormTest, EachShowingSelectsTheStoredTypeAgain) {
  Settings.CodeType = "CRC32";
  ShowModal(Form);
  EXPECT_EQ(Types()->currentText(), "CRC32");
  Pick(QStringLiteral("ELF"));
  EXPECT_EQ(Types()->currentText(), "ELF");
  Form.reject();
  ShowModal(Form);
  EXPECT_EQ(Types()->currentText(), "CRC32");
}

// Each change of type recalculates straight away; with an empty memo the CRC32 result is eight
// zeros.
TEST_F(StringHashFormTest, ATypeChangeRecalculatesAtOnceEvenForAnEmptyMemo) {
  Settings.CodeType = "SHA1";
  ShowModal(Form);
  Pick(QStringLiteral("MD5"));
  EXPECT_EQ(Result()->Text().toStdString(), OracleDigest("MD5", ""));
  Pick(QStringLiteral("CRC32"));
  EXPECT_EQ(Result()->Text(), "00000000");
}

// The two typed lines are hashed as "a", CR LF, "b"; MemoBytes exposes the bytes that Calculate
// hashes, and OracleDigest supplies the reference digest for each type.
TEST_F(StringHashFormTest, TwoTypedLinesAreHashedWithCrLfBetweenThem) {
  const std::string Bytes = "a\r\nb";
  const std::vector<std::pair<const char*, std::string>> Expected = {
      {"MD5", OracleDigest("MD5", Bytes)},
      {"SHA1", OracleDigest("SHA1", Bytes)},
      {"CRC32", OracleDigest("CRC32", Bytes)},
      {"ELF", OracleDigest("ELF", Bytes)},
  };
  ShowModal(Form);
  TypeIntoMemo(QStringLiteral("a"));
  QTest::keyClick(Memo(), Qt::Key_Return);
  QTest::keyClicks(Memo(), QStringLiteral("b"));
  EXPECT_EQ(Form.MemoBytes(), Bytes);
  for (const auto& [Type, Digest] : Expected) {
    Pick(QString::fromLatin1(Type));
    Calculate();
    EXPECT_EQ(Result()->Text().toStdString(), Digest) << Type;
  }
}

// setPlainText bypasses typing; the cases show that a lone LF, a lone CR and the U+2028 separator
// each become CR LF, a trailing break is kept, and a no-break space stays as its own two UTF-8
// bytes.
TEST_F(StringHashFormTest, TheMemoIsHashedAsItsUtf8BytesAsTyped) {
  struct TCase {
    QString Typed;
    std::string Bytes;
  };
  const std::vector<TCase> Cases = {
      {QString(), ""},
      {QStringLiteral("\u00E9t\u00E9"), "\xC3\xA9t\xC3\xA9"},
      {QStringLiteral("no\u00A0break"),
       "no\xC2\xA0"
       "break"},                                             // kept, not turned into a blank
      {QStringLiteral("line\u2028break"), "line\r\nbreak"},  // Shift+Enter's break is a line break too
      {QStringLiteral("x\r\ny\nz\r"), "x\r\ny\r\nz\r\n"},    // typed breaks of any kind; the last one kept
  };
  ShowModal(Form);
  for (const TCase& Case : Cases) {
    Memo()->setPlainText(Case.Typed);
    EXPECT_EQ(Form.MemoBytes(), Case.Bytes) << Case.Typed.toStdString();
    Calculate();
    EXPECT_EQ(Result()->Text().toStdString(), OracleDigest("SHA1", Case.Bytes)) << Case.Typed.toStdString();
  }
}

// Alt with either Return or the keypad Enter calculates and adds no line, while plain Return adds
// a line but leaves the old result in place.
TEST_F(StringHashFormTest, AltEnterCalculatesAndAddsNoLineWhileEnterAloneOnlyAddsOne) {
  ShowModal(Form);
  TypeIntoMemo(QStringLiteral("abc"));
  QTest::keyClick(Memo(), Qt::Key_Return, Qt::AltModifier);
  EXPECT_EQ(Memo()->toPlainText(), "abc");
  EXPECT_EQ(Result()->Text().toStdString(), OracleDigest("SHA1", "abc"));
  QTest::keyClick(Memo(), Qt::Key_Enter, Qt::AltModifier | Qt::KeypadModifier);
  EXPECT_EQ(Memo()->toPlainText(), "abc");

  QTest::keyClick(Memo(), Qt::Key_Return);
  EXPECT_EQ(Memo()->toPlainText(), "abc\n");
  EXPECT_EQ(Result()->Text().toStdString(), OracleDigest("SHA1", "abc"));  // not recalculated
  // Alt+Enter also calculates from the other controls.
  Types()->setFocus();
  // Alt+Return from the drop-down also calculates; the memo now ends in a line break, so the
  // hashed bytes are "abc" followed by CR LF.
  QTest::keyClick(Types(), Qt::Key_Return, Qt::AltModifier);
  EXPECT_EQ(Result()->Text().toStdString(), OracleDigest("SHA1", "abc\r\n"));
}

// qWaitFor polls until the result is filled or its timeout runs out, since the accelerator's click
// completes only after a short delay.
TEST_F(StringHashFormTest, AltCCalculates) {
  ShowModal(Form);
  TypeIntoMemo(QStringLiteral("abc"));
  QTest::keyClick(Memo(), Qt::Key_C, Qt::AltModifier);
  // The accelerator presses the button as a click the user can see, which
  // ends a moment later.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !Result()->Text().isEmpty(); }));
  EXPECT_EQ(Memo()->toPlainText(), "abc");
  EXPECT_EQ(Result()->Text().toStdString(), OracleDigest("SHA1", "abc"));
}

// The caret sits inside the text before the paste, yet the paste replaces the whole memo rather
// than inserting at the caret.
TEST_F(StringHashFormTest, PasteReplacesTheWholeMemoAndCalculatesNothing) {
  ShowModal(Form);
  TypeIntoMemo(QStringLiteral("old"));
  QTest::keyClick(Memo(), Qt::Key_Return);
  QTest::keyClicks(Memo(), QStringLiteral("words"));
  QTextCursor Caret = Memo()->textCursor();
  Caret.setPosition(2);
  Memo()->setTextCursor(Caret);
  QGuiApplication::clipboard()->setText(QStringLiteral("new\ntext"));
  QTest::mouseClick(SpeedButton("SpeedButton_Paste"), Qt::LeftButton);
  EXPECT_EQ(Memo()->toPlainText(), "new\ntext");
  EXPECT_EQ(Result()->Text(), "");
  // A clipboard without text leaves the memo empty.
  QGuiApplication::clipboard()->clear();
  QTest::mouseClick(SpeedButton("SpeedButton_Paste"), Qt::LeftButton);
  EXPECT_EQ(Memo()->toPlainText(), "");
}

// Every type's digest is shown whole at the dialog's font, a long one in rows
// of 32 characters; the result's group and the dialog grow by the rows it
// adds, the copy button keeps its place, and copying gives one line.
TEST_F(StringHashFormTest, EveryDigestIsShownWholeAndCopiedAsOneLine) {
  // Rows is the digest's length in rows of 32 characters, e.g. SHA512's 128 hex characters give 4
  // rows and SHA384's 96 give 3.
  struct TCase {
    const char* Type;
    int Rows;
  };
  const TCase Cases[] = {{"SHA512", 4},   {"MD5", 1},      {"SHA1", 1},   {"CRC32", 1},
                         {"ELF", 1},      {"SHA256", 2},   {"SHA224", 2}, {"SHA384", 3},
                         {"SHA3-256", 2}, {"SHA3-512", 4}, {"BLAKE2b", 4}};
  ShowModal(Form);
  TypeIntoMemo(QStringLiteral("The quick brown fox jumps over the lazy dog"));
  auto* Group = Control<QWidget>(Form, "GroupBox_Result");
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Type);
    Pick(QString::fromLatin1(Case.Type));
    const std::string Digest = OracleDigest(Case.Type, "The quick brown fox jumps over the lazy dog");
    ASSERT_EQ(Result()->Text().toStdString(), Digest);
    EXPECT_EQ(Result()->Rows(), Case.Rows);
    ExpectShownWhole(*Result());
    // The field's designed height is 18, so Extra is the height the added rows take; a one-row
    // digest must add none.
    const int Extra = Result()->height() - 18;
    EXPECT_EQ(Extra > 0, Case.Rows > 1);
    EXPECT_EQ(Group->geometry(), QRect(16, 168, 377, 57 + Extra));
    EXPECT_EQ(Form.size(), QSize(408, 238 + Extra));
    EXPECT_EQ(SpeedButton("SpeedButton_Copy")->geometry(), QRect(336, 22, 23, 22));
    // Clears the clipboard first, so a text left from the previous case cannot pass the check.
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(SpeedButton("SpeedButton_Copy"), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), Digest);
  }
}

// After the copy the memo still holds focus, and the clipboard's earlier text is replaced by the
// full digest.
TEST_F(StringHashFormTest, CopyPutsTheWholeResultOnTheClipboardAndKeepsTheFocus) {
  ShowModal(Form);
  TypeIntoMemo(QStringLiteral("abc"));
  Calculate();
  Memo()->setFocus();
  QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
  QTest::mouseClick(SpeedButton("SpeedButton_Copy"), Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), OracleDigest("SHA1", "abc"));
  EXPECT_TRUE(Memo()->hasFocus());
}

// Changing UpperCaseHash leaves the shown result alone; only the next calculation uses upper case.
TEST_F(StringHashFormTest, UpperCaseAppliesFromTheNextCalculation) {
  ShowModal(Form);
  TypeIntoMemo(QStringLiteral("abc"));
  Calculate();
  const QString Lower = QString::fromStdString(OracleDigest("SHA1", "abc"));
  EXPECT_EQ(Result()->Text(), Lower);
  Settings.UpperCaseHash = true;
  EXPECT_EQ(Result()->Text(), Lower);
  Calculate();
  EXPECT_EQ(Result()->Text(), Lower.toUpper());
}

// Escape from the memo closes the dialog, and the next showing still holds the typed text and the
// last result.
TEST_F(StringHashFormTest, EscapeClosesAndTheNextShowingKeepsTheTexts) {
  ShowModal(Form);
  TypeIntoMemo(QStringLiteral("kept"));
  Calculate();
  const QString Digest = Result()->Text();
  QTest::keyClick(Memo(), Qt::Key_Escape);
  EXPECT_FALSE(Form.isVisible());
  ShowModal(Form);
  EXPECT_EQ(Memo()->toPlainText(), "kept");
  EXPECT_EQ(Result()->Text(), Digest);
}

// Tab from the memo visits the drop-down, the Calculate button and the result, then wraps back to
// the memo; the paste and copy buttons are not in the cycle.
TEST_F(StringHashFormTest, TabMovesThroughTheControlsInTheirOrder) {
  ShowModal(Form);
  Memo()->setFocus();
  const std::vector<const char*> Order = {"ComboBox_CodeType", "Button_Calculate", "Edit_Result",
                                          "Memo_String"};
  for (const char* Next : Order) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), Next);
  }
}
