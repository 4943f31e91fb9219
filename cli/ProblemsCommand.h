#pragma once

#include "cli/Console.h"

#include <QCommandLineParser>

namespace velmora::cli {

// velmora problems FACTS.frm: the form's problems, one row each on standard output, as the
// window's list shows them (the line, what is wrong, how to mend it). Exit status 1 when there
// is any.
namespace ProblemsCommand {
QString description();
void declare(QCommandLineParser &parser);
int run(const QCommandLineParser &parser, Console &console);
} // namespace ProblemsCommand

} // namespace velmora::cli
