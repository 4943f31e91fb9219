#pragma once

#include "cli/Console.h"
#include "document/LineChanges.h"
#include "model/Facts.h"

#include <QCommandLineParser>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace velmora {
class FormDocument;
}

namespace velmora::cli {

// Lines of the facts set from the command line: NAME=TEXT (NAME a line's name as placeholders
// use it, its number, the category of a line of pages "Another", or a PAD element's name, for
// which a free line of pages "Another" is named when no line holds it yet: LineNames::find) and
// --installer FILE, which sets the size line from the file's size.
struct FactChanges {
    QList<QPair<QString, QString>> lines; // as given, in order
    QString installer;                    // empty: none

    bool isEmpty() const { return lines.isEmpty() && installer.isEmpty(); }
    // The lines that change in these facts, in order, each once (a line named for a fact no line
    // holds yet included). Raises UnknownLineError or NoFreeLineError as applying would.
    QList<int> keys(const Facts &facts) const;

    // --installer FILE, for every command that takes changes.
    static void declareInstaller(QCommandLineParser &parser);
    // --set NAME=TEXT, repeatable: the changes of export and pad, for that run only.
    static void declareSet(QCommandLineParser &parser);

    // The changes of NAME=TEXT words and the parser's --set and --installer. A word that is no
    // NAME=TEXT, a NAME that can name no line (a number that is no line's) or --installer given
    // twice is a usage error: told on the console, and false. A NAME that the form's facts do not
    // know raises UnknownLineError when the changes are applied.
    static bool parse(const QStringList &namedTexts, const QCommandLineParser &parser,
                      Console &console, FactChanges &changes);

    // The changes as the use cases take them.
    UseCases::LineChanges lineChanges() const;
    // The installer's byte count, -1 without one; raises CannotOpenFile with the reason.
    qint64 installerBytes() const;

    // Sets the lines of the form as typing would, the size from the installer with them.
    // Raises CannotOpenFile for an installer that is no regular file, and UnreachedLineError
    // for a line the Line Order's walk does not reach, before anything changes.
    void applyTo(FormDocument &document) const;
    // The facts with the lines set, the same way.
    Facts appliedTo(Facts facts) const;
};

} // namespace velmora::cli
