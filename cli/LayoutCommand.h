#pragma once

#include "cli/Console.h"

#include <QCommandLineParser>

namespace velmora::cli {

// velmora layout SAMPLE -o SITE.frm: a site's layout from the site's own text, one fact a line;
// each label matched to a line, its text before the value the row's before text. A label that
// names no line, or several, is named on standard error; --strict then writes nothing.
namespace LayoutCommand {
QString description();
void declare(QCommandLineParser &parser);
int run(const QCommandLineParser &parser, Console &console);
} // namespace LayoutCommand

} // namespace velmora::cli
