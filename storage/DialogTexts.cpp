#include "storage/DialogTexts.h"

#include "storage/Settings.h"

namespace velmora {

const std::vector<DialogTextRow> &dialogTextRows() {
    // The two dialogs' "Another" texts are kept apart. The install-support dialog keeps the old
    // shared value "Another", which always held its text; the platform dialog reads that value
    // only until its own one has been written.
    static const std::vector<DialogTextRow> rows = {
        {QStringLiteral("Linux"), QStringLiteral("L_Edit"), QStringLiteral("Linux"), {}},
        {QStringLiteral("WNT4"), QStringLiteral("WNT4_Edit"), QStringLiteral("Windows NT 4"), {}},
        {QStringLiteral("WNT35"),
         QStringLiteral("WNT35_Edit"),
         QStringLiteral("Windows NT 3.5"),
         {}},
        {QStringLiteral("W2000"), QStringLiteral("W2000_Edit"), QStringLiteral("Windows 2000"), {}},
        {QStringLiteral("W98"), QStringLiteral("W98_Edit"), QStringLiteral("Windows 98"), {}},
        {QStringLiteral("W95"), QStringLiteral("W95_Edit"), QStringLiteral("Windows 95"), {}},
        {QStringLiteral("W311"), QStringLiteral("W311_Edit"), QStringLiteral("Windows 3.11"), {}},
        {QStringLiteral("PlatformAnother"), QStringLiteral("A_Edit"), QStringLiteral("Another"),
         QStringLiteral("Another")},
        {QStringLiteral("Sep"), QStringLiteral("Sep_Edit"), QStringLiteral(";"), {}},
        {QStringLiteral("None"), QStringLiteral("Edit1"), QStringLiteral("None"), {}},
        {QStringLiteral("Install"), QStringLiteral("Edit2"), QStringLiteral("Install"), {}},
        {QStringLiteral("Uninst"), QStringLiteral("Edit3"), QStringLiteral("Uninstall"), {}},
        {QStringLiteral("All"),
         QStringLiteral("Edit4"),
         QStringLiteral("Install and Uninstall"),
         {}},
        {QStringLiteral("Another"), QStringLiteral("Edit5"), QStringLiteral("Another"), {}},
    };
    return rows;
}

QString dialogTextSection() {
    return QStringLiteral("Platforms");
}

void saveDialogTexts(const Settings &settings, const GetBoxText &get) {
    for (const DialogTextRow &row : dialogTextRows())
        settings.write(dialogTextSection(), row.valueName, get(row.boxName));
}

void loadDialogTexts(const Settings &settings, const GetBoxText &get, const SetBoxText &set) {
    const QString section = dialogTextSection();
    for (const DialogTextRow &row : dialogTextRows()) {
        QString valueName = row.valueName;
        if (!row.olderValueName.isEmpty() && !settings.contains(section, valueName))
            valueName = row.olderValueName;
        set(row.boxName, settings.read(section, valueName, QLatin1String("")));
        if (get(row.boxName).isEmpty())
            set(row.boxName, row.defaultText);
    }
}

} // namespace velmora
