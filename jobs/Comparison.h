// Comparison of two digest texts and the results log.
//
// Toolkit-free: the message boxes, the input box, the clipboard and the
// compare-to-next check box are reached through TCompareUi, which the main
// window implements (tests use a recorder). Everything here runs on the UI
// thread. The log is the file LogFileName (myConfig); each line is appended
// with AppendLine (open, append the line and CR LF, close).
#pragma once

#include <optional>
#include <string>

// The window services the comparison and the log need.
class TCompareUi {
 public:
  virtual ~TCompareUi() = default;
  // A modal information box with the text and an OK button.
  virtual void ShowInfo(const std::string& Text) = 0;
  // A modal warning box with the text and an OK button.
  virtual void ShowWarning(const std::string& Text) = 0;
  // A modal input box: title, prompt, an edit field holding Preset, OK and
  // Cancel. Returns the edited text on OK, nothing on Cancel.
  virtual std::optional<std::string> InputBox(const std::string& Title, const std::string& Prompt,
                                              const std::string& Preset) = 0;
  // The clipboard's text, or an empty text when it holds no text.
  virtual std::string ClipboardText() = 0;
  // The state of the check box CheckBox_CompareToNextFile.
  virtual bool CompareToNextChecked() = 0;
  virtual void SetCompareToNextChecked(bool Checked) = 0;
};

// Texts of the comparison and the log.
inline constexpr const char* kCompareTitle = "Compare to...";
inline constexpr const char* kPromptFromClipboard = "Enter the second Hash (pasted from Clipboard):";
inline constexpr const char* kPromptEmpty = "Enter the second Hash:";
inline constexpr const char* kLogAppendFailed = "Could not append the log file!";
inline constexpr const char* kNotAccessible = "File is Not Accessible!";
inline constexpr const char* kMarkerSame = "--- SAME ---";
inline constexpr const char* kMarkerDifferent = "!!! DIFFERENT !!!";

// Text without every leading and trailing character of code 32 or less
// (bytes 0x00..0x20). An empty or all-blank text gives an empty text.
std::string TrimHashText(const std::string& Text);

// True when the trimmed texts have the same length and agree position by
// position, ASCII letters compared without regard to case, every other byte
// exactly. Two empty texts are the same.
bool HashTextsEqual(const std::string& First, const std::string& Second);

// The comparison message: "Comparing two Hashes:" CR First CR Second CR CR
// "Result: SAME" or "Result: DIFFERENT" (CR is 0x0D; the texts untrimmed).
std::string CompareMessageText(const std::string& First, const std::string& Second, bool Same);

// Decides equality; with LogInsteadOfShowing writes the marker line
// (LogCompareResult) and shows no box; otherwise shows the message in an
// information box (same) or a warning box (different).
void CompareHashes(TCompareUi& Ui, const std::string& First, const std::string& Second,
                   bool LogInsteadOfShowing);

// The compare-to-next step at the end of a job: when the check box is
// checked, clears it and compares PreviousText with NewText (logging instead
// of showing when LogFlag is on); otherwise, with the CompareEveryTwoFiles
// setting on, checks the box; otherwise nothing.
void ApplyCompareToNext(TCompareUi& Ui, const std::string& NewText, const std::string& PreviousText,
                        bool LogFlag);

// The compare button: offers the trimmed clipboard text in the input box
// titled "Compare to..." (prompt kPromptFromClipboard when that text is not
// empty, else kPromptEmpty with an empty field); on OK compares ShownText with
// the edited text and shows the box (never logs); on Cancel nothing.
void AskAndCompare(TCompareUi& Ui, const std::string& ShownText);

// The name as a result line writes it, so that every result stays one line.
// A name without control characters (bytes 0x00 to 0x1F and 0x7F) is written
// byte for byte, backslashes included. A name with at least one is written
// escaped: CR as \r, LF as \n, TAB as \t, every other control character as
// \x and two lower-case hexadecimal digits (\x1b), a backslash as \\, and
// every other byte unchanged. So "a<LF>b" is written a\nb; "a\nb" itself,
// having no control character, stays a\nb.
std::string LogNameText(const std::string& Name);

// Appends the line LogNameText(NameOfPath(Path)) TAB Text CR LF to the log.
// On failure shows the warning kLogAppendFailed and returns normally.
void LogResult(TCompareUi& Ui, const std::string& Path, const std::string& Text);

// Appends the marker line "--- SAME ---" or "!!! DIFFERENT !!!". On failure
// shows the same warning as LogResult and returns normally.
void LogCompareResult(TCompareUi& Ui, bool Same);
