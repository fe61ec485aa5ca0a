// The windows' modal message boxes, input box and file dialogs, built in one
// place so that tests can answer them ahead of time instead of clicking on a
// timer. With no answer hook set, each shows the real modal window.
//
// UI thread only.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QFileDialog;
class QInputDialog;
class QWidget;

// What a box or dialog is about to ask.
struct TModalRequest {
  enum class TKind { Information, Warning, Question, Input, OpenFile, SaveFile, Window };
  TKind Kind = TKind::Information;
  QString Title;
  QString Text;    // the message or the input prompt
  QString Preset;  // the input box's preset text, or the dialog's proposed file
  QString Folder;  // a file dialog's folder
  // A question's answers as captioned, and which of them Enter and Escape
  // give (Escape: empty when it answers none of them).
  QStringList Answers;
  QString DefaultAnswer;
  QString EscapeAnswer;
};

// How the user answers it.
struct TModalAnswer {
  QMessageBox::StandardButton Button = QMessageBox::Ok;  // boxes; Cancel rejects a dialog
  QString Text;                                          // input text or the chosen file
};

using TModalHook = std::function<TModalAnswer(const TModalRequest&)>;

// Tests: every following box and dialog is answered by Hook instead of being
// shown (an empty hook shows the real windows again).
void SetModalHook(TModalHook Hook);

// An information box (OK) with Text, titled with the application's name.
void InformationBox(QWidget* Parent, const QString& Text);
// A warning box (OK) with Text.
void WarningBox(QWidget* Parent, const QString& Text);
// An information box with Yes, No and Cancel; the button chosen (Cancel when
// the box is closed otherwise).
QMessageBox::StandardButton YesNoCancelBox(QWidget* Parent, const QString& Text);
// Which of a question's answers Enter gives.
enum class TDefaultAnswer { First, Second };
// A question box with two answers captioned First and Second (Escape or
// closing the box gives Second; Enter gives Default); true for First. The
// hook gets a Question whose Yes stands for First.
bool TwoChoiceBox(QWidget* Parent, const QString& Text, const QString& First, const QString& Second,
                  TDefaultAnswer Default = TDefaultAnswer::First);
// A question box with two actions captioned First and Second, and Cancel,
// which Escape and closing the box give: the user may do neither. Enter
// gives First. The hook gets a Question whose Yes stands for First and No
// for Second; any other button is Cancel.
enum class TChoice { First, Second, Neither };
TChoice ChoiceOrCancelBox(QWidget* Parent, const QString& Text, const QString& First, const QString& Second);
// The question box of TwoChoiceBox (WithCancel false) or ChoiceOrCancelBox
// (true), built but not shown. Its buttons carry no icon: a style's standard
// icons (a red stop sign on No) would make an action look like a refusal.
std::unique_ptr<QMessageBox> BuildChoiceBox(QWidget* Parent, const QString& Text, const QString& First,
                                            const QString& Second, TDefaultAnswer Default, bool WithCancel);
// An input box: Title, Prompt and an edit field holding Preset; the edited
// text on OK, nothing on Cancel.
std::optional<QString> InputTextBox(QWidget* Parent, const QString& Title, const QString& Prompt,
                                    const QString& Preset);
// The input box InputTextBox shows, built but not shown: its text field is
// wide enough to show a whole SHA-512 digest (128 hexadecimal characters).
std::unique_ptr<QInputDialog> BuildInputBox(QWidget* Parent, const QString& Title, const QString& Prompt,
                                            const QString& Preset);
// Shows one of the program's dialogs modally (the settings, string hash and
// about windows); the hook gets its title. Returns the dialog's result.
int ShowModalWindow(QDialog& Dialog);
// Shows Dialog modally (it keeps its own settings and its last folder and
// file between showings); Preset is the file name the caller proposed, for
// the hook. The chosen files, or nothing when the user cancels.
std::optional<QStringList> RunFileDialog(QFileDialog& Dialog, const QString& Preset);
