#pragma once

#include "cli/Console.h"

#include <QCommandLineParser>

namespace velmora::cli {

// velmora set FACTS.frm NAME=TEXT... [--installer FILE]: changes lines of a form in place, in one
// safe write of the form file; its category file stays as it is.
namespace SetCommand {
QString description();
void declare(QCommandLineParser &parser);
int run(const QCommandLineParser &parser, Console &console);
} // namespace SetCommand

// velmora release FACTS.frm [NAME=TEXT...] [--installer FILE] [--strict]: the lines set as by
// set, then the texts of every site FACTS.sites names written into its folder, and its PAD file.
namespace ReleaseCommand {
QString description();
void declare(QCommandLineParser &parser);
int run(const QCommandLineParser &parser, Console &console);
} // namespace ReleaseCommand

} // namespace velmora::cli
