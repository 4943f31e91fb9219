#pragma once

#include "document/Report.h"
#include "model/LayoutSample.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velmora::UseCases {

// The names a sample's labels are matched against, the PAD elements among them.
const LayoutSample::Names &layoutNames();

// A sample's text from a file's bytes: UTF-8, else Windows-1252, a byte-order mark taken off.
QString sampleText(const QByteArray &bytes);
// A sample file's text ("-": standard input). Raises FileOpenError when it cannot be read, and
// PlatformError for a file larger than a sample can be (4 MiB).
QString readSample(const QString &fileName);

// A site's layout from the site's own text: SITE.frm with a row for each label of the sample
// that has a line, in the sample's order, then the other lines, and SITE.site with lines= the
// sample's rows (the site's other settings kept), both or neither. A label without a line
// (none, several, or one already given) is a warning; under strict it keeps both files as they
// were. A sample with no label that names a line writes nothing.
struct NewLayoutRequest {
    QList<LayoutSample::Label> labels; // read from the sample, lines picked where asked
    // Instead of labels: a ready-made shape (a layout installed with the program), whose rows
    // and settings the new layout starts with.
    QString shape;
    QString output;    // SITE.frm
    QString wrap;      // a wrap pattern for every row; empty: the sample's texts
    QStringList reads; // the sample's file: never written over
    bool strict = false;
};

Report newLayout(const NewLayoutRequest &request);

// The ready-made shapes installed with the program, by file: those in the folder "layouts"
// beside the program (a build or a portable copy), else in share/velmora/layouts under its
// prefix or the system's data folders. Sorted by name.
QStringList readyMadeShapes();
// A shape's name for the author: "Key: value" for key-value.frm; an unknown file by its name.
QString shapeName(const QString &shapeFile);

} // namespace velmora::UseCases
