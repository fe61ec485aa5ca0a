// A TJobView that keeps every control's state and records every call in
// order, for the job cycle tests. Boxes, the input box and the open-file
// dialog answer from preset values; a hook can run checks while a box is
// "open".
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "JobView.h"

// The name of a text control, as the window names it.
const char* TextControlName(TJobView::TText Control);

class TRecordingView : public TJobView {
 public:
  struct TBox {
    std::string Kind;  // "info" or "warning"
    std::string Text;
  };

  // --- Control state ---
  std::map<TText, std::string> Texts;
  std::string CodeType = "SHA1";
  bool LogChecked = false;
  bool CompareChecked = false;
  int Position = 0;
  bool PauseEnabled = false;
  bool ResumeEnabled = false;
  bool StringHashVisible = true;
  bool Expanded = true;  // the window at its full height until its first reset
  std::string IconPath;
  std::string DigestType;  // the hash field's type caption, "" for none
  std::vector<std::string> Verdicts;  // the verdict row's lines

  // --- Every call, in order: "Text <control>=<value>", "? <what>" for a
  // read, "Position <n>", "Pause <0|1>", "Resume <0|1>", "Expanded <0|1>",
  // "Icon <path>", "DigestType <name>", "Verdicts <line>|<line>", "SelectType <name>",
  // "HideStringHash", "Beep", "Front", "End", "Box <kind>",
  // "Input", "Choose", "Compare <0|1>" ---
  std::vector<std::string> Calls;

  // --- Boxes and dialogs ---
  std::vector<TBox> Boxes;
  std::function<void(const TBox&)> OnBox;  // runs while the box is "open"
  std::optional<std::string> InputAnswer;  // nothing: the user cancels
  std::vector<std::string> InputPrompts;   // "title|prompt|preset"
  std::string Clipboard;
  std::optional<TStringsArray> ChooseAnswer;  // nothing: the user cancels
  std::vector<std::pair<std::string, std::string>> ChoosePresets;
  int Beeps = 0;
  int FrontCalls = 0;
  int EndCalls = 0;

  // The values written to one control, in order.
  std::vector<std::string> Writes(TText Control) const;
  // The text of a control ("" when never written).
  std::string Shown(TText Control) const;

  // TJobView
  std::string Text(TText Control) override;
  void SetText(TText Control, const std::string& Value) override;
  std::string CodeTypeText() override;
  bool WriteResultsToLogFileChecked() override;
  void SetWriteResultsToLogFileChecked(bool Checked) override;
  void SetProgressPosition(int Value) override;
  void SetPauseEnabled(bool Enabled) override;
  void SetResumeEnabled(bool Enabled) override;
  bool StringHashButtonVisible() override;
  void HideStringHashButton() override;
  void SetExpanded(bool Value) override;
  void SetDigestType(const std::string& TypeName) override;
  void ShowVerdicts(const std::vector<TVerdict>& Shown) override;
  void SelectCodeType(const std::string& TypeName) override;
  void ShowFileIcon(const std::string& Path) override;
  std::optional<TStringsArray> ChooseFiles(const std::string& PresetFile,
                                           const std::string& PresetFolder) override;
  void Beep() override;
  void BringToFront() override;
  void EndProgram() override;

  // TCompareUi
  void ShowInfo(const std::string& Text) override;
  void ShowWarning(const std::string& Text) override;
  std::optional<std::string> InputBox(const std::string& Title, const std::string& Prompt,
                                      const std::string& Preset) override;
  std::string ClipboardText() override;
  bool CompareToNextChecked() override;
  void SetCompareToNextChecked(bool Checked) override;

 private:
  void ShowBox(const std::string& Kind, const std::string& Text);
};
