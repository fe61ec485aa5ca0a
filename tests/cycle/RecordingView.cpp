// The recording view of the job cycle tests.
#include "RecordingView.h"

// Gives each text control the name used in the Calls entries "Text <name>=" and "? <name>", so
// Writes and the tests that search Calls depend on these exact strings; a value outside the listed
// cases yields "?".
const char* TextControlName(TJobView::TText Control) {
  switch (Control) {
    case TJobView::TText::LabeledEdit_Path:
      return "LabeledEdit_Path";
    case TJobView::TText::LabeledEdit_Size:
      return "LabeledEdit_Size";
    case TJobView::TText::LabeledEdit_DosName:
      return "LabeledEdit_DosName";
    case TJobView::TText::LabeledEdit_Attr:
      return "LabeledEdit_Attr";
    case TJobView::TText::LabeledEdit_TimeCreated:
      return "LabeledEdit_TimeCreated";
    case TJobView::TText::LabeledEdit_TimeLastModified:
      return "LabeledEdit_TimeLastModified";
    case TJobView::TText::LabeledEdit_TimeLastAccess:
      return "LabeledEdit_TimeLastAccess";
    case TJobView::TText::LabeledEdit_Hash:
      return "LabeledEdit_Hash";
    case TJobView::TText::Label_TimeTaken:
      return "Label_TimeTaken";
    case TJobView::TText::Label_TimeLeft:
      return "Label_TimeLeft";
    case TJobView::TText::Label_Speed:
      return "Label_Speed";
    case TJobView::TText::StatusBar_Main:
      return "StatusBar_Main";
  }
  return "?";
}

// Collects every value ever written to one control, in order, by filtering Calls for the prefix
// SetText records; unlike Shown it keeps overwritten values, e.g. "please wait...", "FAILED",
// "please wait...", then a digest.
std::vector<std::string> TRecordingView::Writes(TText Control) const {
  const std::string Prefix = std::string("Text ") + TextControlName(Control) + "=";
  std::vector<std::string> Values;
  for (const std::string& Call : Calls) {
    // Comparing only the first Prefix.size() characters matches entries that start with the
    // prefix; shorter entries compare unequal and are skipped.
    if (Call.compare(0, Prefix.size(), Prefix) == 0) {
      Values.push_back(Call.substr(Prefix.size()));
    }
  }
  return Values;
}

// A control never written gives an empty string, so tests of untouched labels compare with "".
std::string TRecordingView::Shown(TText Control) const {
  const auto Found = Texts.find(Control);
  return Found == Texts.end() ? std::string() : Found->second;
}

// Reads are logged as "? <name>" so tests can tell when the cycle read a control; the value
// returned is the one Shown gives.
std::string TRecordingView::Text(TText Control) {
  Calls.push_back(std::string("? ") + TextControlName(Control));
  return Shown(Control);
}

// Both logged and stored: Calls keeps the order of writes for Writes and for order checks, Texts
// keeps the current value for Shown.
void TRecordingView::SetText(TText Control, const std::string& Value) {
  Calls.push_back(std::string("Text ") + TextControlName(Control) + "=" + Value);
  Texts[Control] = Value;
}

std::string TRecordingView::CodeTypeText() {
  Calls.emplace_back("? ComboBox_CodeType");
  return CodeType;
}

bool TRecordingView::WriteResultsToLogFileChecked() {
  Calls.emplace_back("? CheckBox_WriteResultsToLogFile");
  return LogChecked;
}

// Each setter records a call and updates the field its getter returns, so a later read by the
// cycle sees the value it set.
void TRecordingView::SetWriteResultsToLogFileChecked(bool Checked) {
  Calls.push_back(std::string("Log ") + (Checked ? "1" : "0"));
  LogChecked = Checked;
}

void TRecordingView::SetProgressPosition(int Value) {
  Calls.push_back("Position " + std::to_string(Value));
  Position = Value;
}

void TRecordingView::SetPauseEnabled(bool Enabled) {
  Calls.push_back(std::string("Pause ") + (Enabled ? "1" : "0"));
  PauseEnabled = Enabled;
}

void TRecordingView::SetResumeEnabled(bool Enabled) {
  Calls.push_back(std::string("Resume ") + (Enabled ? "1" : "0"));
  ResumeEnabled = Enabled;
}

bool TRecordingView::StringHashButtonVisible() {
  Calls.emplace_back("? SpeedButton_StringHash");
  return StringHashVisible;
}

void TRecordingView::HideStringHashButton() {
  Calls.emplace_back("HideStringHash");
  StringHashVisible = false;
}

void TRecordingView::SetExpanded(bool Value) {
  Calls.push_back(std::string("Expanded ") + (Value ? "1" : "0"));
  Expanded = Value;
}

void TRecordingView::SetDigestType(const std::string& TypeName) {
  Calls.push_back("DigestType " + TypeName);
  DigestType = TypeName;
}

// Replaces the whole shown list; an empty list records exactly "Verdicts " with a trailing space,
// the entry tests search for as the clearing call.
void TRecordingView::ShowVerdicts(const std::vector<TVerdict>& Shown) {
  Verdicts.clear();
  std::string Call = "Verdicts ";
  for (const TVerdict& Verdict : Shown) {
    Verdicts.push_back(VerdictText(Verdict));
    // The "|" goes before every verdict but the first, e.g. two verdicts A and B give "Verdicts
    // A|B".
    Call += (Verdicts.size() > 1 ? "|" : "") + Verdicts.back();
  }
  Calls.push_back(Call);
}

void TRecordingView::SelectCodeType(const std::string& TypeName) {
  Calls.push_back("SelectType " + TypeName);
  CodeType = TypeName;
}

void TRecordingView::ShowFileIcon(const std::string& Path) {
  Calls.push_back("Icon " + Path);
  IconPath = Path;
}

// Returns ChooseAnswer unchanged on every call, so each dialog gives the same files until a test
// changes it.
std::optional<TStringsArray> TRecordingView::ChooseFiles(const std::string& PresetFile,
                                                         const std::string& PresetFolder) {
  Calls.emplace_back("Choose");
  ChoosePresets.emplace_back(PresetFile, PresetFolder);
  return ChooseAnswer;
}

void TRecordingView::Beep() {
  Calls.emplace_back("Beep");
  ++Beeps;
}

void TRecordingView::BringToFront() {
  Calls.emplace_back("Front");
  ++FrontCalls;
}

void TRecordingView::EndProgram() {
  Calls.emplace_back("End");
  ++EndCalls;
}

// The box is appended before OnBox runs, so the hook sees it as Boxes.back() and can check the
// cycle's state while the box is open.
void TRecordingView::ShowBox(const std::string& Kind, const std::string& Text) {
  Calls.push_back("Box " + Kind);
  Boxes.push_back({Kind, Text});
  if (OnBox) {
    OnBox(Boxes.back());
  }
}

void TRecordingView::ShowInfo(const std::string& Text) { ShowBox("info", Text); }

void TRecordingView::ShowWarning(const std::string& Text) { ShowBox("warning", Text); }

// Tests compare the joined form, e.g. "Compare to...|Enter the second Hash:|" when the preset is
// empty.
std::optional<std::string> TRecordingView::InputBox(const std::string& Title, const std::string& Prompt,
                                                    const std::string& Preset) {
  Calls.emplace_back("Input");
  InputPrompts.push_back(Title + "|" + Prompt + "|" + Preset);
  return InputAnswer;
}

// Unlike the other reads, this one adds nothing to Calls, so order checks on Calls never see the
// clipboard being read.
std::string TRecordingView::ClipboardText() { return Clipboard; }

bool TRecordingView::CompareToNextChecked() {
  Calls.emplace_back("? CheckBox_CompareToNextFile");
  return CompareChecked;
}

void TRecordingView::SetCompareToNextChecked(bool Checked) {
  Calls.push_back(std::string("Compare ") + (Checked ? "1" : "0"));
  CompareChecked = Checked;
}
