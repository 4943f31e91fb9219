#pragma once

#include "cli/Console.h"

#include <QCommandLineParser>

namespace velmora::cli::ExportCommand {

// velmora export FORM.frm -o OUT.txt
// velmora export --facts FACTS LAYOUT.frm... -o DIR
// -o - writes the one site text to standard output; - as FORM or FACTS reads standard input.
QString description();
void declare(QCommandLineParser &parser);
int run(const QCommandLineParser &parser, Console &console);

} // namespace velmora::cli::ExportCommand
