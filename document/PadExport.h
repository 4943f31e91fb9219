#pragma once

#include "document/Report.h"
#include "model/Facts.h"

#include <QStringList>

namespace velmora::UseCases {

// Export PAD: the facts as a PAD 4.0 file, each broken PAD rule and each placeholder left as
// typed named. The file is written whole or not at all, and written all the same when rules
// break (under strict the run then fails).
struct PadRequest {
    Facts facts;        // as typed, placeholders kept
    QString output;     // "-": standard output; a named pipe or device is written into
    QString outputName; // the name in messages ("standard output" for -)
    QStringList factsFiles; // the files the facts are read from: never written over
    qint64 installerBytes = -1; // an installer's exact size; -1: the size line as it is
    bool strict = false;
};

Report exportPad(const PadRequest &request);

} // namespace velmora::UseCases
