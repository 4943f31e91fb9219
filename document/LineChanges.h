#pragma once

#include "model/Facts.h"
#include "model/LineTexts.h"

#include <QList>
#include <QPair>
#include <optional>
#include <QString>

namespace velmora::UseCases {

// Lines set by name, number or fact ("AppVersion", "26", "City_Town": LineNames::find) and an
// installer whose byte count sets the size line (28): what the command line's NAME=TEXT, --set
// and --installer and the New Release dialog ask for. A fact no line holds yet names a free line
// of pages "Another" (its category and before text). The installer's size is worked out here
// and nowhere else.
struct LineChanges {
    QList<QPair<QString, QString>> lines; // in order; a line set twice keeps the last text
    QString installer;                    // empty: none

    bool isEmpty() const { return lines.isEmpty() && installer.isEmpty(); }
    // The lines that change in these facts, in order, each once; the size line last when only
    // the installer sets it. Raises UnknownLineError for a name that names no line, and
    // NoFreeLineError.
    QList<int> keys(const Facts &facts) const;
    // The text given for a line, or nothing when none is.
    std::optional<QString> given(int key) const;

    // The installer's byte count. Raises CannotOpenFile naming the path with the system's
    // reason when it is missing or no regular file.
    static qint64 installerBytes(const QString &installer);
    // The size line for an installer of that many bytes, in the unit of the size given on the
    // same request when there is one, else in the unit of current.
    QString sizeText(qint64 bytes, const QString &current) const;

    // The texts with the lines set, then the size from the installer of that many bytes (none:
    // -1). Raises UnknownLineError and NoFreeLineError.
    void applyTo(LineTexts &texts, qint64 bytes) const;
    Facts appliedTo(Facts facts, qint64 bytes) const;
};

// The facts a PAD file takes: every placeholder replaced and, with an installer of that many
// bytes (-1: none), the size as its exact byte count, so that File_Size_Bytes is the file's own
// and File_Size_K and File_Size_MB are worked out from it.
Facts padFacts(const Facts &facts, qint64 installerBytes);

} // namespace velmora::UseCases
