#pragma once

#include "platform/ErrorBox.h"
#include "platform/KeyState.h"
#include "platform/ProgramBox.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace velmora {

class FileDialog;
class FileWatcher;

// What the windows need from the world around the program, handed to each window when it is
// made. A Services made by default is the real world: the user's settings folder, the running
// program's folder, modal error boxes, questions and reports, the desktop's file dialogs and
// address opener, and the keyboard's lock indicators. Tests hand the windows services of their
// own, which answer from a script instead of showing anything, so nothing one test sets reaches
// the next. The command dialogs of the window are services of the dialogs' own layer
// (dialogs/WindowServices.h).
struct Services {
    Services();

    // The program's title: the caption of its error and question boxes.
    QString title;
    // The folder of the settings files; empty: the user's configuration folder.
    QString settingsFolder;
    // The program's own folder, where LastFile.frm goes; empty: the running program's folder.
    QString programFolder;

    // Shows an error text, already ending in its full stop, under a caption.
    std::function<void(const QString &caption, const QString &text)> showError;
    // Asks a question in a box and returns the button picked: the question's escape answer
    // when the box is closed.
    std::function<QMessageBox::StandardButton(const Question &question, QWidget *parent)> ask;
    // Shows a report or summary in a box: true when the author chose to lead on from it (to the
    // list of the form's problems).
    std::function<bool(const Report &report, QWidget *parent)> showReport;
    // Runs a file dialog: true with the dialog's names set when the user picked some.
    std::function<bool(FileDialog &dialog, QWidget *parent)> runFileDialog;
    // Opens a web or mail address with the desktop.
    std::function<void(const QString &address)> openAddress;
    // Whether a lock key's indicator is on.
    std::function<bool(LockKey key)> lockKeyOn;
    // Makes the watcher that tells the window when its form's files change on disk.
    std::function<std::unique_ptr<FileWatcher>()> makeFileWatcher;

    // Where the guard sends a failure: the error box with this title.
    ErrorReport errorReport() const;
    // The program's folder, ending in a slash.
    QString programFolderPath() const;
};

} // namespace velmora
