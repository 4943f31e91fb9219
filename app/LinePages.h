#pragma once

#include "model/FieldCatalogue.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <array>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace velmora {

class TPanel;
class ValueCompleter;

// The boxes of the 81 lines on the seven data pages: a row panel per line with its category,
// before, text and after boxes, and the "..." buttons of the Platforms and Install Support lines.
// The boxes show texts and report what is typed; the texts themselves live in the form document.
// A page's boxes are made when they are first needed (the page shown, a box asked for) or when
// the window builds the pages it does not show; until then the page is empty and its lines have
// no boxes to show texts in, and whoever keeps the texts fills the boxes once pageBuilt is told.
class LinePages : public QObject {
    Q_OBJECT

public:
    // Every box is watched by boxWatcher's event filter (focus, keys).
    explicit LinePages(QObject *boxWatcher, QObject *parent = nullptr);

    // The widget of a data page, to be filled when its boxes are first needed.
    void addDataPage(int pageNumber, QWidget *page);
    // Fills a data page with the rows of its lines and its title panel, unless it has them;
    // true when it was filled now.
    bool buildDataPage(int pageNumber);
    bool isBuilt(int pageNumber) const;
    // The data pages not filled yet, in order.
    QList<int> pagesToBuild() const;

    // The boxes of a line, its page filled first; nullptr where the line has no such box.
    QLineEdit *lineEdit(int key, BoxColumn column);
    QPlainTextEdit *descriptionBox();
    // The Description box where its page is filled already, else nullptr.
    QPlainTextEdit *builtDescriptionBox() const { return m_description; }

    // A box's text as it stands; the Description's line breaks as CR LF.
    QString text(int key, BoxColumn column);
    // Shows a text in its box, from its start; nothing happens when the box holds it already, so
    // that no change is reported for it, nor when the line's page is not filled yet.
    void show(int key, BoxColumn column, const QString &text);
    // Shows a typed-over box's text again as it was, from its start.
    static void restore(QLineEdit *box, const QString &text);

    // Offers a line's text box the values of a list as the author types, and all of them on
    // Alt+Down; an empty list offers nothing. Nothing happens while the line's page is not
    // filled.
    void offerValues(int key, const QStringList &values, bool several);
    // The values the line's text box offers.
    ValueCompleter *valueCompleter(int key);

    // Shows the page's box of a line with the focus and its text selected, as the author would
    // reach it to mend it (the text box where the line has no such box). The page must be shown.
    QWidget *focusBox(int key, BoxColumn column);

    // The row panels, which take their page's width.
    const QList<QWidget *> &rowPanels() const { return m_rowPanels; }

Q_SIGNALS:
    // A data page has just been filled with its boxes, which hold their lines' default texts.
    void pageBuilt(int pageNumber, QWidget *page);
    // A box's text changed, by typing or by the program.
    void edited(int key, BoxColumn column);
    // The "..." button of the Platforms line (platforms true) or of the Install Support line.
    void optionsRequested(bool platforms);

private:
    void buildLineRow(int key, TPanel *rowPanel);
    // Gives the focus to the same box of the line step lines below (above when negative) on the
    // line's page; nothing at the page's first or last line.
    void focusLineBeside(int key, BoxColumn column, int step);

    QObject *m_boxWatcher;
    // The data pages by number, and whether each is filled.
    std::array<QWidget *, FieldCatalogue::PageCount + 1> m_pages{};
    std::array<bool, FieldCatalogue::PageCount + 1> m_built{};
    std::array<std::array<QLineEdit *, 4>, FieldCatalogue::LineCount + 1> m_boxes{};
    QPlainTextEdit *m_description = nullptr;
    QList<QWidget *> m_rowPanels;
    std::array<ValueCompleter *, FieldCatalogue::LineCount + 1> m_completers{};
};

} // namespace velmora
