/*
 * Collects the line changes given as NAME=TEXT words, --set and --installer, and hands them to the
 * use cases, which apply them. parse checks only what can be told without any facts; applyTo, for
 * an open form, and appliedTo, for facts in memory, use the result later, and a name unknown to
 * those facts raises there.
 */
#include "cli/FactChanges.h"

#include "document/SetLines.h"

#include "document/FormDocument.h"
#include "interchange/FactNames.h"
#include "model/LineNames.h"
#include "model/Placeholders.h"
#include "model/Release.h"
#include "platform/Errors.h"

#include <QCoreApplication>

namespace velmora::cli {

namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(FactChanges)
};

QString setOption() {
    return QStringLiteral("set");
}

QString installerOption() {
    return QStringLiteral("installer");
}

} // namespace

void FactChanges::declareInstaller(QCommandLineParser &parser) {
    parser.addOption(QCommandLineOption(
        installerOption(),
        Texts::tr("Sets line 28 (AppSize) to the size of this file, in the unit the line uses."),
        QStringLiteral("FILE")));
}

void FactChanges::declareSet(QCommandLineParser &parser) {
    parser.addOption(QCommandLineOption(
        setOption(),
        Texts::tr("Sets a line for this run only (repeatable); NAME is a line's name, such as "
                  "AppVersion, its number, an \"Another\" line's category or a PAD element's "
                  "name. The facts file stays as it is."),
        QStringLiteral("NAME=TEXT")));
}

bool FactChanges::parse(const QStringList &namedTexts, const QCommandLineParser &parser,
                        Console &console, FactChanges &changes) {
    QStringList words = namedTexts;
    // optionNames lists the options found on the command line, so values() is not asked for a
    // --set that the command never declared, which Qt would warn about.
    if (parser.optionNames().contains(setOption()))
        words += parser.values(setOption());
    for (const QString &word : std::as_const(words)) {
        const qsizetype equals = word.indexOf(QLatin1Char('='));
        // The first equals sign splits the word and needs a name before it: "AppVersion=a=b" sets
        // the text "a=b" and "AppVersion=" an empty one, while "=x" (position 0) and "x" (position
        // -1) are refused.
        if (equals <= 0) {
            console.usageError(Texts::tr("'%1' is not NAME=TEXT").arg(word));
            return false;
        }
        const QString name = word.left(equals);
        // A category names a line only in the form's facts, read later.
        if (!LineNames::mayName(name)) {
            console.usageError(UnknownLineError(name).message());
            return false;
        }
        changes.lines.append({name, word.mid(equals + 1)});
    }
    const QStringList installers = parser.values(installerOption());
    if (installers.size() > 1) {
        console.usageError(Texts::tr("--installer is given once"));
        return false;
    }
    // Without --installer, value(0) gives an empty string, which isEmpty and installerBytes take
    // as none.
    changes.installer = installers.value(0);
    return true;
}

UseCases::LineChanges FactChanges::lineChanges() const {
    return {lines, installer};
}

QList<int> FactChanges::keys(const Facts &facts) const {
    return lineChanges().keys(facts);
}

qint64 FactChanges::installerBytes() const {
    return installer.isEmpty() ? -1 : UseCases::LineChanges::installerBytes(installer);
}

void FactChanges::applyTo(FormDocument &document) const {
    UseCases::applyLines(document, lineChanges());
}

Facts FactChanges::appliedTo(Facts facts) const {
    return lineChanges().appliedTo(std::move(facts), installerBytes());
}

} // namespace velmora::cli
