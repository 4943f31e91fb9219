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

// velmora appstream FACTS [-o FILE|-] [--into FILE] [--strict]: an AppStream metainfo file of
// the facts, or the facts' release added to an existing one in place.
namespace AppStreamCommand {
QString description();
void declare(QCommandLineParser &parser);
int run(const QCommandLineParser &parser, Console &console);
} // namespace AppStreamCommand

// velmora winget FACTS --installer FILE -o DIR [--strict]: the winget manifest of the facts'
// version, its checksum and type from the installer.
namespace WingetCommand {
QString description();
void declare(QCommandLineParser &parser);
int run(const QCommandLineParser &parser, Console &console);
} // namespace WingetCommand

} // namespace velmora::cli
