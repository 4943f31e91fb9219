#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace velmora {

class Settings;

// One option text of the two dialogs: the value it is stored under in section "Platforms", the
// objectName of its option text box and the text the box gets when nothing usable is stored.
struct DialogTextRow {
    QString valueName;
    QString boxName;
    QString defaultText;
    // Read instead when valueName is not stored at all (settings written before the value had
    // a name of its own); empty when there is none.
    QString olderValueName;
};

// The fourteen rows in the order they are saved and loaded: nine of the platform selection
// dialog, then five of the install-support dialog.
const std::vector<DialogTextRow> &dialogTextRows();

// The section that holds the dialog texts.
QString dialogTextSection();

using GetBoxText = std::function<QString(const QString &boxName)>;
using SetBoxText = std::function<void(const QString &boxName, const QString &text)>;

// Writes every row's box text. A refused write raises SettingsError, and the rows after it
// are not written.
void saveDialogTexts(const Settings &settings, const GetBoxText &get);

// Sets every row's box to its stored text, and to the row's default when the box then holds the
// empty text. A value that cannot be read raises SettingsError; that row and the ones after it
// keep their texts.
void loadDialogTexts(const Settings &settings, const GetBoxText &get, const SetBoxText &set);

} // namespace velmora
