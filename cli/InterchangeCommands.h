#pragma once

#include "cli/Console.h"

#include <QCommandLineParser>

namespace velmora::cli {

// velmora import FILE.xml -o FACTS.frm: a form of the default layout holding the facts of a PAD or
// AppStream file, with its category file beside it.
namespace ImportCommand {
void declare(QCommandLineParser &parser);
int run(const QCommandLineParser &parser, Console &console);
} // namespace ImportCommand

// velmora pad FACTS -o pad.xml: a PAD file of the facts; each value a download site's PAD check
// would reject is named on standard error, and the file is written all the same.
namespace PadCommand {
void declare(QCommandLineParser &parser);
int run(const QCommandLineParser &parser, Console &console);
} // namespace PadCommand

} // namespace velmora::cli
