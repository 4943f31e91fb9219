#pragma once

#include <QObject>
#include <QStringList>

class QCompleter;
class QLineEdit;
class QStringListModel;

namespace velmora {

// Offers a box the values of a list as its author types: the values that start with what is
// typed (any case) drop down below the box, and Alt+Down lists them all. For a list of several
// values separated by "," the value being typed is the one after the last ",", and a value
// picked takes its place. A value not in the list can still be typed. The drop-down list is
// made when it is first needed.
class ValueCompleter : public QObject {
    Q_OBJECT

public:
    explicit ValueCompleter(QLineEdit *box);

    // An empty list offers nothing.
    void setValues(const QStringList &values, bool several);
    QStringList values() const;
    // The completer, made at the first call.
    QCompleter *completer();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The value being typed: the whole text, or after the last "," of a list of several.
    QString typedValue() const;
    void offer(const QString &prefix);
    void take(const QString &value);

    QLineEdit *m_box;
    QCompleter *m_completer = nullptr;
    QStringListModel *m_model;
    bool m_several = false;
};

} // namespace velmora
