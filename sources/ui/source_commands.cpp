#include "sources/ui/source_commands.h"

#include <memory>
#include <optional>
#include <string>

#include "base/settings.h"
#include "desktop/command_queue.h"
#include "desktop/history_list.h"
#include "editor/ui/edit_window.h"
#include "sources/new_source_file.h"
#include "sources/ui/source_dialog.h"
#include "ui/confirm_box.h"
#include "ui/file_dialog.h"
#include "ui/modal_dialog.h"

namespace ferret {
namespace {

constexpr TileRect kCreateSourceBounds{17, 3, 60, 18};
constexpr const char* kCreateSourceTitle = "Create Source";
constexpr const char* kSaveSourceTitle = "Save SourceFile";
constexpr const char* kEditSourceTitle = "Enter Local Source Datafile Name";
constexpr const char* kSourceWildcard = "*.src";
constexpr const char* kNameLabel = "~N~ame";

// The file picked in a file dialog for source files proposing name, or none
// when cancelled; context is the dialog's help topic.
std::optional<std::string> chooseSourceFile(const char* title, FileDialogButton button, std::string name,
                                            HelpContext context, const FileChoiceCheck& check = {}) {
  if (runFileDialog(kSourceWildcard, title, kNameLabel, button, kFileDialogHistory, name, context, check) ==
      cmCancel)
    return std::nullopt;
  return name;
}

}  // namespace

void editSource() {
  const std::string initial = std::string(localSourceDir) + kSourceWildcard;
  const auto chosen = chooseSourceFile(kEditSourceTitle, FileDialogButton::kOpen, initial, hcEditSource);
  if (chosen)
    (void)openEditWindow(chosen->c_str(), true);
}

void createSource() {
  SourceFields fields;
  auto dialog = std::make_unique<TSourceDialog>(dialogParent(), kCreateSourceBounds, kCreateSourceTitle);
  if (runModalDialog<SourceFields>(std::move(dialog), &fields) != cmOK)
    return;
  // Proposed in the file dialog, the directory must exist to be listed.
  (void)makeLocalSourceDirectory(localSourceDir);
  const auto check = [](const std::string& path) { return confirmReplacing(newSourceFilePath(path)); };
  const auto chosen =
      chooseSourceFile(kSaveSourceTitle, FileDialogButton::kOk, localSourceDir, hcSaveSourceFile, check);
  if (!chosen)
    return;
  const std::string path = newSourceFilePath(*chosen);
  recordHistory(kFileDialogHistory, path);  // in front of the name as typed
  if (saveNewSource(path, fields, localSourceDir) == 0)
    broadcastCommand(cmRefreshSources);
}

}  // namespace ferret
