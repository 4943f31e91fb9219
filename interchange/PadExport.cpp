#include "interchange/PadExport.h"

#include <QCoreApplication>

#include "interchange/PadFormat.h"
#include "interchange/PadRules.h"
#include "storage/TextFile.h"

#include <QXmlStreamWriter>

namespace velmora {

QString RuleBreak::message() const {
    return element + QLatin1String(": ") + rule;
}

QByteArray writePad(const Facts &facts) {
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(-1); // one tab per level, as PAD files are usually laid out
    writer.writeStartDocument();
    writer.writeStartElement(QLatin1String(Pad::RootName));
    // The groups open now, below the root.
    QStringList open;
    for (const Pad::Value &value : Pad::values(facts)) {
        const QStringList parts = value.path.split(QLatin1Char('/'));
        const QStringList groups = parts.mid(0, parts.size() - 1);
        qsizetype common = 0;
        while (common < open.size() && common < groups.size() && open[common] == groups[common])
            ++common;
        while (open.size() > common) {
            writer.writeEndElement();
            open.removeLast();
        }
        for (qsizetype i = common; i < groups.size(); ++i) {
            writer.writeStartElement(groups[i]);
            open << groups[i];
        }
        writer.writeTextElement(parts.last(), value.text);
    }
    writer.writeEndDocument(); // closes every open element
    return bytes;
}

QList<RuleBreak> checkPadRules(const Facts &facts) {
    QList<RuleBreak> breaks;
    for (const Pad::Value &value : Pad::values(facts)) {
        const PadRules::Rule *rule = PadRules::ruleFor(value.path);
        if (rule && !PadRules::keeps(*rule, value.text))
            breaks.append(
                {value.path.section(QLatin1Char('/'), -1), value.path, value.text, rule->words});
    }
    return breaks;
}

QList<RuleBreak> writePadFile(const QString &fileName, const Facts &facts) {
    TextFile::writeFile(fileName, writePad(facts));
    return checkPadRules(facts);
}

QString padExportSummary(const QString &fileName, const QList<RuleBreak> &broken) {
    QString text =
        QCoreApplication::translate("PadExport", "The PAD file %1 is written.").arg(fileName);
    if (!broken.isEmpty()) {
        text +=
            QLatin1String("\n\n") +
            QCoreApplication::translate("PadExport", "A download site would reject these values:") +
            QLatin1Char('\n');
        for (const RuleBreak &rule : broken)
            text += QLatin1Char('\n') + rule.message();
    }
    return text;
}

} // namespace velmora
