#pragma once

#include "model/Facts.h"
#include "model/Placeholders.h"
#include "model/SiteSettings.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace velmora {

class FileBatch;

// Export for All Sites: for each layout NAME.frm, the site text of that layout with one set of
// facts goes to NAME.txt in one folder. Each file is written safely (a temporary file put in
// place when complete); a layout that fails does not stop the others. The caller drives it file
// by file, so it can show progress and stop between files. writeAll waits for the disk once for
// a batch of files, not once for each.
class SitesExport {
    Q_DECLARE_TR_FUNCTIONS(SitesExport)

public:
    struct Site {
        QString layoutFile;
        QString targetFile;
        bool done = false;    // started and finished, written or failed
        bool written = false; // the target holds the site text
        QString error;        // the error box's message (without its full stop) when it failed
        QString reason;       // why, as the system tells it ("Permission denied"), when known
        // The site's checks that broke ("line 51 (Short Description): ..."), and lines of its
        // settings file that were not taken; the text is written all the same.
        QStringList checks;
        QList<SiteSettings::CheckBreak> checkBreaks; // the same checks, each with its line
        QStringList warnings;
        // Placeholders of the site text left as typed ("{{Nope}} names no line").
        QList<Placeholders::Problem> placeholders;
        QByteArray bytes; // the site text as makeAll made it
    };

    SitesExport(const QStringList &layoutFiles, const QString &folder, const Facts &facts);

    // NAME.txt in the folder for a layout NAME.frm (a name without a suffix gets ".txt" added).
    static QString targetFileFor(const QString &layoutFile, const QString &folder);

    // Targets that exist already and would be replaced, each once, in layout order.
    QStringList existingTargets() const;

    int count() const { return int(m_sites.size()); }
    int doneCount() const { return m_next; }
    bool atEnd() const { return m_next >= count(); }

    // Writes the next layout's site text; false when none was left.
    bool writeNext();
    // Writes the rest in order; proceed(done, count) is asked before each file, and an answer of
    // false stops before that file (those written stay, the rest are not started). The site
    // texts go to temporary files, and each batch of them is put in place once the disk holds
    // them all.
    void writeAll(const std::function<bool(int done, int count)> &proceed = {});

    // Makes every site's text in memory and writes none: each site then holds its bytes, or why
    // it may not be written or its layout was not read (error and reason).
    void makeAll();

    int writtenCount() const;
    QList<Site> sites() const { return m_sites; }
    // How many checks broke, over all sites.
    int checkCount() const;
    QList<Site> failures() const;

    // For the closing box: how many files were written, then each failure with its message, and
    // how many were not started when the export was stopped.
    QString summary() const;

private:
    // Starts the next site: its text goes to a temporary file of the batch, or it fails.
    void startNext(FileBatch &batch, QList<int> &started);
    // Reads the site's layout and settings and makes its text; false, with the error set, when
    // it may not be written or its layout cannot be read.
    bool make(int index, QByteArray &bytes);
    void finish(FileBatch &batch, const QList<int> &started);

    QList<Site> m_sites;
    QStringList m_refusals; // by site: why it may not be written, or empty
    Facts m_facts;
    int m_next = 0;
};

} // namespace velmora
