#include "cli/FactChanges.h"

#include "document/FormDocument.h"
#include "document/LineNames.h"
#include "document/Placeholders.h"
#include "interchange/PadFormat.h"
#include "document/Release.h"
#include "platform/Errors.h"

#include <QCoreApplication>
#include <QFileInfo>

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
    if (parser.optionNames().contains(setOption()))
        words += parser.values(setOption());
    for (const QString &word : std::as_const(words)) {
        const qsizetype equals = word.indexOf(QLatin1Char('='));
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
    changes.installer = installers.value(0);
    return true;
}

QList<int> FactChanges::keys(const Facts &facts) const {
    QStringList names;
    for (const auto &line : lines)
        names << line.first;
    QList<int> keys;
    for (const LineNames::Place &place : LineNames::findAll(names, facts, Pad::lineNames()))
        if (!keys.contains(place.key))
            keys << place.key;
    if (!installer.isEmpty() && !keys.contains(Release::SizeKey))
        keys << Release::SizeKey;
    return keys;
}

QString FactChanges::installerSize(const QString &current) const {
    const QFileInfo file(installer);
    if (!file.isFile())
        throw FileOpenError(installer);
    return Release::sizeText(file.size(), current);
}

void FactChanges::applyTo(FormDocument &document) const {
    const QString size = installer.isEmpty()
                             ? QString()
                             : installerSize(document.text(Release::SizeKey, BoxColumn::Text));
    document.setLines(lines, Pad::lineNames());
    if (!installer.isEmpty())
        document.setText(Release::SizeKey, BoxColumn::Text, size);
}

Facts FactChanges::appliedTo(Facts facts) const {
    const QString size =
        installer.isEmpty() ? QString() : installerSize(facts.text(Release::SizeKey));
    QStringList names;
    for (const auto &line : lines)
        names << line.first;
    const QList<LineNames::Place> places = LineNames::findAll(names, facts, Pad::lineNames());
    for (int i = 0; i < places.size(); ++i) {
        if (!places.at(i).newName.isEmpty())
            facts.setCategory(places.at(i).key, places.at(i).newName);
        facts.setText(places.at(i).key, lines.at(i).second);
    }
    if (!installer.isEmpty())
        facts.setText(Release::SizeKey, size);
    return facts;
}

} // namespace velmora::cli
