#pragma once

#include "cli/Console.h"

#include <QCommandLineParser>

namespace velmora::cli {

// velmora import FILE.xml -o FACTS.frm: a form of the default layout holding the facts of a PAD or
// AppStream file, with its category file beside it, both written or neither.
namespace ImportCommand {
QString description();
void declare(QCommandLineParser &parser);
int run(const QCommandLineParser &parser, Console &console);
} // namespace ImportCommand

// velmora pad FACTS -o pad.xml [--strict]: a PAD file of the facts; each PAD rule the facts break
// is named on standard error, and the file is written all the same. With --strict a broken rule
// fails the command.
namespace PadCommand {
QString description();
void declare(QCommandLineParser &parser);
int run(const QCommandLineParser &parser, Console &console);
} // namespace PadCommand

} // namespace velmora::cli
