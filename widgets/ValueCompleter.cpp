/*
 * Offers a list of known values under a line edit, either for the whole text or for one entry of a
 * comma-separated list. Typing filters the list by the entry left of the cursor, Alt+Down opens it
 * in full, and a chosen value goes back into the box through take. The popup is built when first
 * needed and shares its model with setValues.
 */
#include "widgets/ValueCompleter.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringListModel>

namespace velmora {

ValueCompleter::ValueCompleter(QLineEdit *box)
    : QObject(box), m_box(box), m_model(new QStringListModel(this)) {
    box->installEventFilter(this);
    // Typing, not a text set by the program, offers the values.
    connect(box, &QLineEdit::textEdited, this, [this] {
        const QString prefix = typedValue();
        if (!prefix.isEmpty())
            offer(prefix);
        else if (m_completer)
            m_completer->popup()->hide();
    });
}

QCompleter *ValueCompleter::completer() {
    if (m_completer)
        return m_completer;
    m_completer = new QCompleter(this);
    m_completer->setModel(m_model);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    m_completer->setMaxVisibleItems(12);
    // Attached with setWidget, not the line edit's setCompleter, which would match and replace the
    // whole text instead of one entry.
    m_completer->setWidget(m_box);
    m_completer->popup()->setObjectName(QStringLiteral("ValueList"));
    connect(m_completer, qOverload<const QString &>(&QCompleter::activated), this,
            &ValueCompleter::take);
    return m_completer;
}

void ValueCompleter::setValues(const QStringList &values, bool several) {
    // Setting the list resets the model, so an equal list is left alone.
    if (values != m_model->stringList())
        m_model->setStringList(values);
    m_several = several;
}

QStringList ValueCompleter::values() const {
    return m_model->stringList();
}

QString ValueCompleter::typedValue() const {
    const QString text = m_box->text().left(m_box->cursorPosition());
    if (!m_several)
        return text.trimmed();
    // With the cursor after "Too" in "Games, Too, Web" this gives "Too"; what follows the cursor
    // does not count.
    return text.section(QLatin1Char(','), -1).trimmed();
}

void ValueCompleter::offer(const QString &prefix) {
    if (m_model->rowCount() == 0)
        return;
    completer()->setCompletionPrefix(prefix);
    if (m_completer->completionCount() == 0) {
        m_completer->popup()->hide();
        return;
    }
    m_completer->complete();
}

void ValueCompleter::take(const QString &value) {
    QString text = m_box->text();
    if (m_several) {
        // Replaces the entry on both sides of the cursor. In "Games,To,Web" with the cursor after
        // "To", "Tools" gives "Games,Tools,Web" and leaves the cursor at 6 + 5 = 11. setText sends
        // no textEdited, so the list is not offered again.
        const qsizetype comma = text.left(m_box->cursorPosition()).lastIndexOf(QLatin1Char(','));
        const QString before = comma < 0 ? QString() : text.left(comma + 1);
        const qsizetype next = text.indexOf(QLatin1Char(','), m_box->cursorPosition());
        const QString after = next < 0 ? QString() : text.mid(next);
        text = before + value + after;
        m_box->setText(text);
        m_box->setCursorPosition(int(before.size() + value.size()));
    } else {
        m_box->setText(value);
    }
}

bool ValueCompleter::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_box && event->type() == QEvent::KeyPress && m_model->rowCount() > 0) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Arrow keys on the keypad carry an extra modifier, which is dropped so that they work
        // too.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_Down && modifiers == Qt::AltModifier) {
            // Every value, the one typed marked where it is one of them.
            completer()->setCompletionPrefix(QString());
            const QString typed = typedValue();
            m_completer->complete();
            // Looks for one whole-text match, ignoring case.
            const QModelIndexList found = m_model->match(m_model->index(0, 0), Qt::DisplayRole,
                                                         typed, 1, Qt::MatchFixedString);
            // The empty prefix filters nothing out, so a row of the model is the same row in the
            // popup.
            if (!typed.isEmpty() && !found.isEmpty())
                m_completer->popup()->setCurrentIndex(
                    m_completer->completionModel()->index(found.first().row(), 0));
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace velmora
