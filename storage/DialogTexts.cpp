#include "storage/DialogTexts.h"

#include "storage/Settings.h"

namespace velmora {

const std::vector<DialogTextRow> &dialogTextRows() {
    // The two dialogs' "Another" texts are kept apart. The install-support dialog keeps the old
    // shared value "Another", which always held its text; the platform dialog reads that value
    // only until its own one has been written.
    static const std::vector<DialogTextRow> rows = {
        {QStringLiteral("Linux"), QStringLiteral("Linux"), {}},
        {QStringLiteral("WNT4"), QStringLiteral("Windows NT 4"), {}},
        {QStringLiteral("WNT35"), QStringLiteral("Windows NT 3.5"), {}},
        {QStringLiteral("W2000"), QStringLiteral("Windows 2000"), {}},
        {QStringLiteral("W98"), QStringLiteral("Windows 98"), {}},
        {QStringLiteral("W95"), QStringLiteral("Windows 95"), {}},
        {QStringLiteral("W311"), QStringLiteral("Windows 3.11"), {}},
        {QStringLiteral("PlatformAnother"), QStringLiteral("Another"), QStringLiteral("Another")},
        {QStringLiteral("Sep"), QStringLiteral(";"), {}},
        {QStringLiteral("None"), QStringLiteral("None"), {}},
        {QStringLiteral("Install"), QStringLiteral("Install"), {}},
        {QStringLiteral("Uninst"), QStringLiteral("Uninstall"), {}},
        {QStringLiteral("All"), QStringLiteral("Install and Uninstall"), {}},
        {QStringLiteral("Another"), QStringLiteral("Another"), {}},
    };
    return rows;
}

QString dialogTextSection() {
    return QStringLiteral("Platforms");
}

void saveDialogTexts(const Settings &settings, const QStringList &texts) {
    const std::vector<DialogTextRow> &rows = dialogTextRows();
    for (size_t i = 0; i < rows.size(); ++i)
        settings.write(dialogTextSection(), rows[i].valueName, texts.value(qsizetype(i)));
}

void loadDialogTexts(const Settings &settings, QStringList &texts) {
    const QString section = dialogTextSection();
    const std::vector<DialogTextRow> &rows = dialogTextRows();
    if (texts.size() < qsizetype(rows.size()))
        texts.resize(qsizetype(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const DialogTextRow &row = rows[i];
        QString valueName = row.valueName;
        if (!row.olderValueName.isEmpty() && !settings.contains(section, valueName))
            valueName = row.olderValueName;
        // A value that cannot be read throws before its row changes.
        const QString stored = settings.read(section, valueName, QLatin1String(""));
        texts[qsizetype(i)] = stored.isEmpty() ? row.defaultText : stored;
    }
}

} // namespace velmora
