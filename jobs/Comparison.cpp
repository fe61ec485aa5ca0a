// Comparison of digest texts, the compare-to-next pairing and the results log.
#include "Comparison.h"

#include <algorithm>
#include <exception>

#include "AsciiCase.h"
#include "myConfig.h"
#include "myModules.h"

namespace {

bool IsBlank(char C) { return static_cast<unsigned char>(C) <= 32; }

// A control character: one that would break or forge a log line.
bool IsControl(char C) {
  const auto Byte = static_cast<unsigned char>(C);
  return Byte < 0x20 || Byte == 0x7F;
}

// Appends Line to the log; a failure (AppendLine throws, or building the line
// ran out of memory) becomes the warning, and the caller goes on. The per-user
// folder may not exist before the first settings save, so it is made first;
// if that fails, AppendLine's own failure reports it.
void AppendToLog(TCompareUi& Ui, const std::string& Line) {
  try {
    MakeProgramFolder();
    AppendLine(LogFileName, Line);
  } catch (const std::exception&) {
    Ui.ShowWarning(kLogAppendFailed);
  }
}

}  // namespace

std::string TrimHashText(const std::string& Text) {
  size_t First = 0;
  size_t End = Text.size();
  while (First < End && IsBlank(Text[First])) ++First;
  while (End > First && IsBlank(Text[End - 1])) --End;
  return Text.substr(First, End - First);
}

bool HashTextsEqual(const std::string& First, const std::string& Second) {
  const std::string A = TrimHashText(First);
  const std::string B = TrimHashText(Second);
  if (A.size() != B.size()) return false;
  for (size_t I = 0; I < A.size(); ++I) {
    if (AsciiLower(A[I]) != AsciiLower(B[I])) return false;
  }
  return true;
}

std::string CompareMessageText(const std::string& First, const std::string& Second, bool Same) {
  return "Comparing two Hashes:\r" + First + "\r" + Second + "\r\r" +
         (Same ? "Result: SAME" : "Result: DIFFERENT");
}

void CompareHashes(TCompareUi& Ui, const std::string& First, const std::string& Second,
                   bool LogInsteadOfShowing) {
  const bool Same = HashTextsEqual(First, Second);
  if (LogInsteadOfShowing) {
    LogCompareResult(Ui, Same);
    return;
  }
  const std::string Message = CompareMessageText(First, Second, Same);
  if (Same) {
    Ui.ShowInfo(Message);
  } else {
    Ui.ShowWarning(Message);
  }
}

void ApplyCompareToNext(TCompareUi& Ui, const std::string& NewText, const std::string& PreviousText,
                        bool LogFlag) {
  if (Ui.CompareToNextChecked()) {
    Ui.SetCompareToNextChecked(false);
    CompareHashes(Ui, PreviousText, NewText, LogFlag);
  } else if (Settings.CompareEveryTwoFiles) {
    Ui.SetCompareToNextChecked(true);
  }
}

void AskAndCompare(TCompareUi& Ui, const std::string& ShownText) {
  const std::string Offered = TrimHashText(Ui.ClipboardText());
  const char* Prompt = Offered.empty() ? kPromptEmpty : kPromptFromClipboard;
  const auto Entered = Ui.InputBox(kCompareTitle, Prompt, Offered);
  if (Entered) CompareHashes(Ui, ShownText, *Entered, false);
}

std::string LogNameText(const std::string& Name) {
  if (std::none_of(Name.begin(), Name.end(), IsControl)) return Name;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string Text;
  Text.reserve(Name.size() + 8);
  for (const char C : Name) {
    const auto Byte = static_cast<unsigned char>(C);
    switch (C) {
      case '\\':
        Text += "\\\\";
        break;
      case '\r':
        Text += "\\r";
        break;
      case '\n':
        Text += "\\n";
        break;
      case '\t':
        Text += "\\t";
        break;
      default:
        if (IsControl(C)) {
          Text += "\\x";
          Text += kHex[Byte >> 4];
          Text += kHex[Byte & 0x0F];
        } else {
          Text += C;
        }
    }
  }
  return Text;
}

void LogResult(TCompareUi& Ui, const std::string& Path, const std::string& Text) {
  std::string Line;
  try {
    // The name part is the text after the last "/": on this host "/" alone
    // separates folders, so a backslash or a colon stays part of the name.
    Line = LogNameText(NameOfPath(Path)) + "\t" + Text;
  } catch (const std::exception&) {
    Ui.ShowWarning(kLogAppendFailed);
    return;
  }
  AppendToLog(Ui, Line);
}

void LogCompareResult(TCompareUi& Ui, bool Same) { AppendToLog(Ui, Same ? kMarkerSame : kMarkerDifferent); }
