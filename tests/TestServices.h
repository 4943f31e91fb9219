#pragma once

// Services for the window tests: the settings and the program's folder in the test's own folder,
// error boxes recorded instead of shown, questions, reports, file dialogs and command dialogs
// answered from the test's script, addresses collected and lock keys fixed. Nothing is ever shown
// modally: a box or a command dialog the test did not script an answer for fails the test at
// once. Each test makes its own, so nothing it sets reaches the next test.

#include "dialogs/WindowServices.h"
#include "platform/FileDialog.h"
#include "platform/FileWatcher.h"
#include "platform/ProgramBox.h"

#include <QPointer>
#include <QQueue>
#include <QStringList>
#include <QTest>

#include <array>
#include <optional>

namespace velmora::test {

// A file watcher the test triggers: change() is what the file system's watcher would tell.
class FakeFileWatcher : public FileWatcher {
public:
    void watch(const QStringList &fileNames) override { m_files = fileNames; }
    QStringList watched() const override { return m_files; }
    // Tells the window that a watched file may have changed.
    void change(const QString &fileName) { Q_EMIT fileChanged(fileName); }

private:
    QStringList m_files;
};

// A question or a report as the window put it.
struct AskedBox {
    bool report = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption;
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::StandardButton escapeButton = QMessageBox::NoButton;
    // A report's button that leads on; empty when it has none.
    QString leadingOn;
    QString name;

    bool leadsOn() const { return !leadingOn.isEmpty(); }
    bool defaultIsNo() const { return defaultButton == QMessageBox::No; }
};

class TestServices {
public:
    // Settings files under FOLDER/settings, LastFile.frm in FOLDER.
    explicit TestServices(const QString &folder) {
        m_services.settingsFolder = folder + QStringLiteral("/settings");
        m_services.programFolder = folder;
        m_services.showError = [this](const QString &caption, const QString &text) {
            m_errorCaptions << caption;
            m_errors << text;
        };
        m_services.runFileDialog = [this](FileDialog &dialog, QWidget *) {
            m_proposed << dialog.fileName();
            if (m_answers.isEmpty()) {
                ++m_unanswered;
                return false;
            }
            const std::optional<QStringList> answer = m_answers.dequeue();
            if (!answer)
                return false;
            dialog.setFileNames(*answer);
            return true;
        };
        m_services.ask = [this](const Question &question, QWidget *) {
            AskedBox asked;
            asked.icon = question.icon;
            asked.caption = question.caption;
            asked.text = question.text;
            asked.buttons = question.buttons;
            asked.defaultButton = question.defaultButton;
            asked.escapeButton = ProgramBox::escapeAnswer(question);
            asked.name = question.name;
            m_boxes << asked;
            const std::optional<BoxAnswer> answer = takeBoxAnswer(asked);
            if (!answer)
                return asked.escapeButton;
            if (answer->kind == BoxAnswer::Escape) {
                if (asked.escapeButton == QMessageBox::NoButton)
                    fail(QStringLiteral("Esc does not answer the question: ") + asked.text);
                return asked.escapeButton;
            }
            if (!(question.buttons & answer->button))
                fail(QStringLiteral("The question has no such button: ") + asked.text);
            return answer->button;
        };
        m_services.showReport = [this](const Report &report, QWidget *) {
            AskedBox shown;
            shown.report = true;
            shown.icon = report.icon;
            shown.caption = report.caption;
            shown.text = report.text;
            shown.defaultButton = report.leadingOn.isEmpty() ? QMessageBox::Ok : QMessageBox::Close;
            shown.buttons = shown.escapeButton = shown.defaultButton;
            shown.leadingOn = report.leadingOn;
            shown.name = report.name;
            m_boxes << shown;
            const std::optional<BoxAnswer> answer = takeBoxAnswer(shown);
            if (!answer || answer->kind != BoxAnswer::LeadOn)
                return false;
            if (!shown.leadsOn())
                fail(QStringLiteral("The report does not lead on: ") + shown.text);
            return shown.leadsOn();
        };
        m_services.dialogs.chooseSites = [this](const Sites &remembered, const Services &,
                                                QWidget *) {
            m_sitesShown << remembered;
            return takeAnswer(m_sitesAnswers, remembered, QStringLiteral("Export for All Sites"));
        };
        m_services.dialogs.askRelease = [this](const NewReleaseRequest &request, const Services &,
                                               QWidget *) {
            m_releaseShown << request;
            return takeAnswer(m_releaseAnswers, request, QStringLiteral("New Release"));
        };
        m_services.dialogs.editSiteSettings = [this](const SiteSettingsRequest &request,
                                                     QWidget *) {
            m_siteSettingsShown << request;
            return takeAnswer(m_siteSettingsAnswers, request, QStringLiteral("Site Settings"));
        };
        m_services.dialogs.layoutFromSample = [this](const QString &folder, const QStringList &,
                                                     const Services &, QWidget *) {
            return takeAnswer(m_sampleAnswers, folder, QStringLiteral("New Layout from Sample"));
        };
        m_services.dialogs.wrapRows = [this](const WrapRowsRequest &request, QWidget *) {
            m_wrapShown << request;
            return takeAnswer(m_wrapAnswers, request, QStringLiteral("Wrap Rows"));
        };
        m_services.openAddress = [this](const QString &address) { m_opened << address; };
        m_services.lockKeyOn = [this](LockKey key) { return m_lockKeys.at(int(key)); };
        m_services.makeFileWatcher = [this]() -> std::unique_ptr<FileWatcher> {
            auto watcher = std::make_unique<FakeFileWatcher>();
            m_watcher = watcher.get();
            return watcher;
        };
    }
    TestServices(const TestServices &) = delete;
    TestServices &operator=(const TestServices &) = delete;

    const WindowServices &services() const { return m_services; }

    // Answers for the next questions and reports, first in first out. A question takes a button
    // it offers, or Esc (its escape answer); a report is closed or led on from. A box with no
    // answer of its kind queued fails the test at once and is closed with its escape answer.
    void answerQuestion(QMessageBox::StandardButton button) {
        m_boxAnswers.enqueue({BoxAnswer::Button, button});
    }
    void answerEscape() { m_boxAnswers.enqueue({BoxAnswer::Escape, QMessageBox::NoButton}); }
    void closeReport() { m_boxAnswers.enqueue({BoxAnswer::Close, QMessageBox::NoButton}); }
    void leadOnFromReport() { m_boxAnswers.enqueue({BoxAnswer::LeadOn, QMessageBox::NoButton}); }
    bool hasQueuedBoxAnswers() const { return !m_boxAnswers.isEmpty(); }
    // Every question and report so far, in order; the last one; how many.
    QList<AskedBox> boxes() const { return m_boxes; }
    AskedBox lastBox() const { return m_boxes.isEmpty() ? AskedBox() : m_boxes.constLast(); }
    int boxCount() const { return int(m_boxes.size()); }
    // The boxes and command dialogs that came with no answer queued.
    int unexpectedBoxes() const { return m_unexpected; }

    // Answers for the next command dialogs, each its own queue: what the author confirms, or
    // nothing (Cancel). A dialog with no answer queued fails the test at once and is cancelled.
    // An answer may also be worked out from what the dialog is shown with.
    template <class Request, class Result>
    using DialogAnswer = std::function<std::optional<Result>(const Request &)>;
    void answerSites(const std::optional<Sites> &sites) {
        m_sitesAnswers.enqueue([sites](const Sites &) { return sites; });
    }
    void answerRelease(const std::optional<NewRelease> &release) {
        m_releaseAnswers.enqueue([release](const NewReleaseRequest &) { return release; });
    }
    void answerReleaseWith(DialogAnswer<NewReleaseRequest, NewRelease> answer) {
        m_releaseAnswers.enqueue(std::move(answer));
    }
    void answerSiteSettings(const std::optional<SiteSettings> &settings) {
        m_siteSettingsAnswers.enqueue([settings](const SiteSettingsRequest &) { return settings; });
    }
    // The labels of a sample as the dialog would give them, the lines it left open picked.
    void answerSample(const std::optional<QList<LayoutSample::Label>> &labels) {
        m_sampleAnswers.enqueue([labels](const QString &) -> std::optional<NewLayoutChoice> {
            if (!labels)
                return std::nullopt;
            return NewLayoutChoice{*labels, QString()};
        });
    }
    void answerShape(const QString &shapeFile) {
        m_sampleAnswers.enqueue([shapeFile](const QString &) {
            return NewLayoutChoice{{}, shapeFile};
        });
    }
    void answerWrap(const std::optional<WrapRows> &wrap) {
        m_wrapAnswers.enqueue([wrap](const WrapRowsRequest &) { return wrap; });
    }
    bool hasQueuedDialogAnswers() const {
        return !m_sitesAnswers.isEmpty() || !m_releaseAnswers.isEmpty() ||
               !m_siteSettingsAnswers.isEmpty() || !m_sampleAnswers.isEmpty() ||
               !m_wrapAnswers.isEmpty();
    }
    QList<WrapRowsRequest> wrapsShown() const { return m_wrapShown; }
    // What each command dialog was shown with, in order.
    QList<Sites> sitesShown() const { return m_sitesShown; }
    QList<NewReleaseRequest> releasesShown() const { return m_releaseShown; }
    QList<SiteSettingsRequest> siteSettingsShown() const { return m_siteSettingsShown; }

    // The error texts shown so far, full stops added, and the caption of the last.
    QStringList errors() const { return m_errors; }
    QString lastError() const { return m_errors.isEmpty() ? QString() : m_errors.constLast(); }
    QString lastErrorCaption() const {
        return m_errorCaptions.isEmpty() ? QString() : m_errorCaptions.constLast();
    }
    int errorCount() const { return int(m_errors.size()); }
    void clearErrors() {
        m_errors.clear();
        m_errorCaptions.clear();
    }

    // Answers for the next file dialogs, first in first out; a dialog run with none queued
    // counts as unanswered and is cancelled.
    void answerNext(const QString &fileName) { m_answers.enqueue(QStringList{fileName}); }
    void answerNext(const QStringList &fileNames) { m_answers.enqueue(fileNames); }
    void cancelNext() { m_answers.enqueue(std::nullopt); }
    bool hasQueuedAnswers() const { return !m_answers.isEmpty(); }
    // The name the last file dialog was run with: the file it proposed, or the folder it starts
    // in.
    QString lastProposed() const {
        return m_proposed.isEmpty() ? QString() : m_proposed.constLast();
    }
    int unansweredDialogs() const { return m_unanswered; }

    QStringList openedAddresses() const { return m_opened; }

    void setLockKey(LockKey key, bool on) { m_lockKeys.at(int(key)) = on; }

    // The watcher of the window made last.
    FakeFileWatcher *fileWatcher() const { return m_watcher; }

private:
    struct BoxAnswer {
        enum Kind { Button, Escape, Close, LeadOn } kind;
        QMessageBox::StandardButton button;
    };

    void fail(const QString &why) { QTest::qFail(qPrintable(why), __FILE__, __LINE__); }
    // The answer queued for a box, if it is of the box's kind.
    std::optional<BoxAnswer> takeBoxAnswer(const AskedBox &box) {
        const bool forReport =
            !m_boxAnswers.isEmpty() && (m_boxAnswers.head().kind == BoxAnswer::Close ||
                                        m_boxAnswers.head().kind == BoxAnswer::LeadOn);
        if (m_boxAnswers.isEmpty() || forReport != box.report) {
            ++m_unexpected;
            fail(QStringLiteral("A box the test did not expect: ") + box.text);
            return std::nullopt;
        }
        return m_boxAnswers.dequeue();
    }
    template <class Request, class Result>
    std::optional<Result> takeAnswer(QQueue<DialogAnswer<Request, Result>> &answers,
                                     const Request &request, const QString &dialog) {
        if (!answers.isEmpty())
            return answers.dequeue()(request);
        ++m_unexpected;
        fail(QStringLiteral("A dialog the test did not expect: ") + dialog);
        return std::nullopt;
    }

    WindowServices m_services;
    QQueue<BoxAnswer> m_boxAnswers;
    QList<AskedBox> m_boxes;
    int m_unexpected = 0;
    QQueue<DialogAnswer<Sites, Sites>> m_sitesAnswers;
    QQueue<DialogAnswer<NewReleaseRequest, NewRelease>> m_releaseAnswers;
    QQueue<DialogAnswer<SiteSettingsRequest, SiteSettings>> m_siteSettingsAnswers;
    QQueue<DialogAnswer<QString, NewLayoutChoice>> m_sampleAnswers;
    QQueue<DialogAnswer<WrapRowsRequest, WrapRows>> m_wrapAnswers;
    QList<WrapRowsRequest> m_wrapShown;
    QList<Sites> m_sitesShown;
    QList<NewReleaseRequest> m_releaseShown;
    QList<SiteSettingsRequest> m_siteSettingsShown;
    QStringList m_errors;
    QStringList m_errorCaptions;
    QQueue<std::optional<QStringList>> m_answers;
    int m_unanswered = 0;
    QStringList m_proposed;
    QStringList m_opened;
    std::array<bool, 3> m_lockKeys{};
    QPointer<FakeFileWatcher> m_watcher;
};

} // namespace velmora::test
