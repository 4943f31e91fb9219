#pragma once

// Services for the window tests: the settings and the program's folder in the test's own folder,
// error boxes recorded instead of shown, file dialogs answered from a queue, addresses collected
// and lock keys fixed. Each test makes its own, so nothing it sets reaches the next test.

#include "platform/FileDialog.h"
#include "platform/FileWatcher.h"
#include "platform/Services.h"

#include <QPointer>
#include <QQueue>
#include <QStringList>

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

    const Services &services() const { return m_services; }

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
    Services m_services;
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
