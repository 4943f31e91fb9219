#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace velmora {

class Settings;

// One option text of the two dialogs: the value it is stored under in section "Platforms" and
// the text it gets when nothing usable is stored.
struct DialogTextRow {
    QString valueName;
    QString defaultText;
    // Read instead when valueName is not stored at all (settings written before the value had
    // a name of its own); empty when there is none.
    QString olderValueName;
};

// The fourteen rows in the order they are saved and loaded: the nine texts of the platform
// selection dialog, then the five of the install-support dialog, each in screen order.
const std::vector<DialogTextRow> &dialogTextRows();

// The section that holds the dialog texts.
QString dialogTextSection();

// Writes one text per row, in row order (a row without a text in the list gets the empty
// text). A refused write raises SettingsError, and the rows after it are not written.
void saveDialogTexts(const Settings &settings, const QStringList &texts);

// Replaces each row's text in `texts` by its stored text, and by the row's default when the
// stored text is empty. A value that cannot be read raises SettingsError; that row and the
// ones after it keep the texts they had.
void loadDialogTexts(const Settings &settings, QStringList &texts);

} // namespace velmora
