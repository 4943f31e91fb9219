/*
 * Makes the line boxes of the data pages on demand and passes texts between them and the window. A
 * page is registered with addDataPage(), then buildDataPage() fills it once, row by row through
 * buildLineRow(), and emits pageBuilt so that a listener can put in the texts. Methods that hand
 * out or read a box build its page first, while show() and offerValues() leave an unbuilt page
 * alone. The Description text sits in m_description and not in m_boxes, so methods taking a line
 * and a column treat it apart. Typing leaves through edited, and show() is the way back in.
 */
#include "app/LinePages.h"

#include "model/LineBreaks.h"
#include "widgets/LineBox.h"
#include "widgets/Look.h"
#include "widgets/Panel.h"
#include "widgets/ValueCompleter.h"
#include "widgets/WindowParts.h"

#include <QPlainTextEdit>
#include <QTextDocument>
#include <QToolButton>

namespace velmora {

using Look::arial;
using WindowParts::makeBox;
using WindowParts::makePanel;
using WindowParts::setColors;

namespace {

// The text of a multi-line box as it stands, character for character: toPlainText() would turn
// no-break spaces into blanks and line separators into line breaks. Only the separator between
// paragraphs becomes a line feed.
QString rawText(const QPlainTextEdit *box) {
    QString text = box->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

} // namespace

// The watcher is only pointed to, not owned; it is installed on the boxes as they are made.
LinePages::LinePages(QObject *boxWatcher, QObject *parent)
    : QObject(parent), m_boxWatcher(boxWatcher) {}

// A text set by the program shows from its start, as typed text would before the caret moved.
void LinePages::restore(QLineEdit *box, const QString &text) {
    // On a box already connected, a differing text set here is reported through edited just like
    // typing.
    box->setText(text);
    box->setCursorPosition(0);
}

// Page numbers start at 1 and slot 0 of the arrays stays unused; a number out of range is ignored.
void LinePages::addDataPage(int pageNumber, QWidget *page) {
    if (pageNumber >= 1 && pageNumber <= FieldCatalogue::PageCount)
        m_pages[std::size_t(pageNumber)] = page;
}

bool LinePages::isBuilt(int pageNumber) const {
    return pageNumber >= 1 && pageNumber <= FieldCatalogue::PageCount &&
           m_built[std::size_t(pageNumber)];
}

// Pages never registered are left out as well as built ones. T_Form1::finishStart builds the first
// of this list, turn after turn, until it is empty, so a page that cannot be built must not appear
// here.
QList<int> LinePages::pagesToBuild() const {
    QList<int> pages;
    for (int number = 1; number <= FieldCatalogue::PageCount; ++number) {
        if (m_pages[std::size_t(number)] && !m_built[std::size_t(number)])
            pages << number;
    }
    return pages;
}

bool LinePages::buildDataPage(int pageNumber) {
    if (pageNumber < 1 || pageNumber > FieldCatalogue::PageCount || isBuilt(pageNumber))
        return false;
    QWidget *page = m_pages[std::size_t(pageNumber)];
    if (!page)
        return false;
    // Set before the rows are made and pageBuilt is emitted: a listener calls show(), which needs
    // isBuilt(), and a nested call for the same page returns at once instead of making a second
    // set of boxes.
    m_built[std::size_t(pageNumber)] = true;
    // Children made on a page that is shown already stay hidden until shown themselves.
    const bool shown = page->isVisible();
    const Page &info = FieldCatalogue::page(pageNumber);
    int top = 0;
    for (int row = 1; row <= info.rows; ++row) {
        const int key = FieldCatalogue::keyAt(pageNumber, row);
        // The Description row is as high as four others (4 x 29 = 116). If it were row 2, row 1
        // would start at 0, row 2 at 29 and row 3 at 145.
        const int height = key == FieldCatalogue::DescriptionKey ? 116 : 29;
        TPanel *rowPanel =
            makePanel(page, QStringLiteral("Row_%1").arg(key), QRect(0, top, 678, height));
        rowPanel->setBevelOuter(TPanel::bvRaised);
        rowPanel->setBevelInner(TPanel::bvLowered);
        m_rowPanels << rowPanel;
        buildLineRow(key, rowPanel);
        if (shown)
            rowPanel->show();
        top += height;
    }
    TPanel *title =
        makePanel(page, QStringLiteral("Title_%1").arg(pageNumber), QRect(492, 350, 185, 25));
    title->setBevelOuter(TPanel::bvNone);
    title->setBevelInner(TPanel::bvLowered);
    title->setBorderStyle(TPanel::bsSingle);
    title->setColor(Qt::black);
    title->setFontColor(Look::silver());
    title->setFont(arial(13, true));
    title->setCaption(QString::fromLatin1(info.title));
    if (shown)
        title->show();
    // Emitted last, since a listener writes to the page's boxes straight away.
    Q_EMIT pageBuilt(pageNumber, page);
    return true;
}

void LinePages::buildLineRow(int key, TPanel *rowPanel) {
    const Line &line = FieldCatalogue::line(key);
    const bool description = key == FieldCatalogue::DescriptionKey;
    // Centres a box of 22 in the Description row (47 + 22 + 47 = 116) and very nearly in a plain
    // one (3 + 22 + 4 = 29).
    const int boxTop = description ? 47 : 3;
    // Each box reports its changes by its line and column, and is watched by the window.
    const auto addBox = [&](BoxColumn column, LineBox *box) {
        // Done before the connection below, so that the default text is not reported as an edit.
        restore(box, FieldCatalogue::defaultText(key, column));
        m_boxes[key][int(column)] = box;
        box->installEventFilter(m_boxWatcher);
        connect(box, &QLineEdit::textChanged, this, [this, key, column] { edited(key, column); });
        // Up and Down go to the same box of the line above or below.
        connect(box, &LineBox::lineStepRequested, this,
                [this, key, column](int step) { focusLineBeside(key, column, step); });
    };

    TPanel *category = makePanel(rowPanel, QStringLiteral("Category_%1").arg(key),
                                 QRect(2, 2, 123, description ? 112 : 25));
    category->setBevelOuter(TPanel::bvNone);
    category->setBevelInner(TPanel::bvLowered);
    // A line with a fixed category gets a caption and no box: its slot in m_boxes stays null, and
    // lineEdit() returns nullptr for it.
    if (FieldCatalogue::hasEditableCategory(key)) {
        LineBox *edit = makeBox(category, FieldCatalogue::boxName(key, BoxColumn::Category),
                                QRect(1, 1, 119, 22));
        setColors(edit, Look::teal(), Qt::black);
        edit->setFont(arial(11, true));
        edit->setStatusTip(tr("Category (Editable)"));
        addBox(BoxColumn::Category, edit);
    } else {
        category->setColor(Look::teal());
        category->setFont(arial(11, true));
        category->setCaption(QString::fromLatin1(line.category));
        category->setStatusTip(tr("Category"));
    }

    LineBox *before = makeBox(rowPanel, FieldCatalogue::boxName(key, BoxColumn::Before),
                              QRect(128, boxTop, 89, 22));
    setColors(before, Look::grey(), Qt::white);
    before->setStatusTip(tr("Insert Before Text"));
    if (key == 1)
        before->setToolTip(tr("Insert Before Text"));
    addBox(BoxColumn::Before, before);

    if (description) {
        // Made without addBox(), as it is no LineBox: its slot in m_boxes stays null, and Up and
        // Down move within its text instead of to another line.
        m_description = new QPlainTextEdit(rowPanel);
        m_description->setObjectName(FieldCatalogue::boxName(key, BoxColumn::Text));
        m_description->setGeometry(220, 4, 333, 105);
        m_description->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_description->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_description->setStatusTip(tr("Text"));
        // Tab goes on to the next box instead of typing a tab character.
        m_description->setTabChangesFocus(true);
        setColors(m_description, Qt::white, Qt::black);
        m_description->installEventFilter(m_boxWatcher);
        connect(m_description, &QPlainTextEdit::textChanged, this,
                [this] { edited(FieldCatalogue::DescriptionKey, BoxColumn::Text); });
    } else {
        LineBox *text = makeBox(rowPanel, FieldCatalogue::boxName(key, BoxColumn::Text),
                                QRect(220, boxTop, 333, 22));
        setColors(text, Qt::white, Qt::black);
        text->setStatusTip(tr("Text"));
        addBox(BoxColumn::Text, text);
    }

    const bool withButton =
        key == FieldCatalogue::PlatformsKey || key == FieldCatalogue::InstallSupportKey;
    // With a button the box ends at 649 (556 + 93), and the button runs from 652 to 673, which is
    // where a full box ends too (556 + 117).
    LineBox *after = makeBox(rowPanel, FieldCatalogue::boxName(key, BoxColumn::After),
                             QRect(556, boxTop, withButton ? 93 : 117, 22));
    setColors(after, Look::grey(), Qt::white);
    after->setStatusTip(tr("Insert After Text"));
    addBox(BoxColumn::After, after);

    if (withButton) {
        auto *button = new QToolButton(rowPanel);
        const bool platforms = key == FieldCatalogue::PlatformsKey;
        button->setObjectName(platforms ? QStringLiteral("SelPlatf_SB")
                                        : QStringLiteral("InstallSup_SB"));
        button->setGeometry(652, 4, 21, 21);
        button->setAutoRaise(true);
        // A click on the button leaves the focus in the box that has it, so that box is not taken
        // as left.
        button->setFocusPolicy(Qt::NoFocus);
        button->setText(QStringLiteral("..."));
        button->setFont(arial(13, true));
        button->setCursor(Qt::PointingHandCursor);
        button->setStatusTip(platforms ? tr("Select Platforms ...")
                                       : tr("Tipe of Install Supported ..."));
        connect(button, &QToolButton::clicked, this,
                [this, platforms] { optionsRequested(platforms); });
    }

    // Within a row the focus goes category, before, text, after.
    QWidget *chain[] = {m_boxes[key][0], before,
                        description ? static_cast<QWidget *>(m_description) : m_boxes[key][2],
                        after};
    QWidget *previous = nullptr;
    // setTabOrder() links two widgets at a time, so the last one present is remembered. With a
    // fixed category the first entry is null and the chain begins at the before box.
    for (QWidget *w : chain) {
        if (!w)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

// From row 1 a step of -1 gives row 0, and the focus stays: it does not pass to another page. It
// also stays when the line beside has no box in this column, such as a fixed category.
void LinePages::focusLineBeside(int key, BoxColumn column, int step) {
    const Line &line = FieldCatalogue::line(key);
    const int row = line.row + step;
    if (row < 1 || row > FieldCatalogue::page(line.page).rows)
        return;
    const int besideKey = FieldCatalogue::keyAt(line.page, row);
    // lineEdit() returns nullptr for the Description's text, so without this case Up and Down
    // could not enter that box.
    QWidget *target = column == BoxColumn::Text && besideKey == FieldCatalogue::DescriptionKey
                          ? static_cast<QWidget *>(descriptionBox())
                          : lineEdit(besideKey, column);
    // As Tab and Shift+Tab reach a box.
    if (target)
        target->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

// Asking for a box can build its page, and so emit pageBuilt before this returns. Code that must
// not cause that has to ask isBuilt() first.
QLineEdit *LinePages::lineEdit(int key, BoxColumn column) {
    if (key < 1 || key > FieldCatalogue::LineCount)
        return nullptr;
    buildDataPage(FieldCatalogue::line(key).page);
    return m_boxes[key][int(column)];
}

// The page must have been registered with addDataPage(); otherwise nothing is built and the result
// is null, which text() does not test for.
QPlainTextEdit *LinePages::descriptionBox() {
    buildDataPage(FieldCatalogue::line(FieldCatalogue::DescriptionKey).page);
    return m_description;
}

QString LinePages::text(int key, BoxColumn column) {
    if (key == FieldCatalogue::DescriptionKey && column == BoxColumn::Text) {
        QString text = rawText(descriptionBox());
        // rawText() gives bare line feeds, so two lines "a" and "b" arrive as "a\nb" and leave as
        // "a\r\nb".
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        return text;
    }
    QLineEdit *edit = lineEdit(key, column);
    return edit ? edit->text() : QString();
}

// T_Form1::bindBoxes connects box and document both ways, so a typed text can come back here
// through the document. Comparing first ends that circle and leaves the caret alone, which
// restore() would move to the start.
void LinePages::show(int key, BoxColumn column, const QString &text) {
    if (key < 1 || key > FieldCatalogue::LineCount || !isBuilt(FieldCatalogue::line(key).page))
        return;
    if (key == FieldCatalogue::DescriptionKey && column == BoxColumn::Text) {
        const QString plain = LineBreaks::asLf(text);
        // Setting the same text again would count as a change.
        if (rawText(m_description) != plain)
            m_description->setPlainText(plain);
        return;
    }
    QLineEdit *edit = lineEdit(key, column);
    if (edit && edit->text() != text)
        restore(edit, text);
}

void LinePages::offerValues(int key, const QStringList &values, bool several) {
    if (key < 1 || key > FieldCatalogue::LineCount || !isBuilt(FieldCatalogue::line(key).page))
        return;
    // The Description has no line edit, so it is offered nothing.
    QLineEdit *box = lineEdit(key, BoxColumn::Text);
    if (!box)
        return;
    // A reference to the slot itself, so that the completer made below is kept for later calls.
    ValueCompleter *&completer = m_completers[std::size_t(key)];
    if (!completer) {
        // With nothing to offer, no completer is made; one that exists already still receives the
        // empty list below.
        if (values.isEmpty())
            return;
        completer = new ValueCompleter(box);
    }
    completer->setValues(values, several);
}

ValueCompleter *LinePages::valueCompleter(int key) {
    if (key < 1 || key > FieldCatalogue::LineCount)
        return nullptr;
    // Building comes first because T_Form1 answers pageBuilt with offerValues(), which makes the
    // completer. The result is null for a line that has had no values yet.
    buildDataPage(FieldCatalogue::line(key).page);
    return m_completers[std::size_t(key)];
}

// Tries the box asked for, then the line's text box, then the Description, and returns the one
// that got the focus, so the caller can place other windows around it.
QWidget *LinePages::focusBox(int key, BoxColumn column) {
    if (key < 1 || key > FieldCatalogue::LineCount)
        return nullptr;
    if (key == FieldCatalogue::DescriptionKey && column == BoxColumn::Text) {
        descriptionBox()->setFocus(Qt::OtherFocusReason);
        m_description->selectAll();
        return m_description;
    }
    QLineEdit *box = lineEdit(key, column);
    if (!box)
        box = lineEdit(key, BoxColumn::Text);
    // The Description line gets here when its category is asked for and is fixed: neither lookup
    // finds a line edit, but they have built the page, so m_description is set.
    if (!box) {
        m_description->setFocus(Qt::OtherFocusReason);
        return m_description;
    }
    // T_Form1's event filter counts this reason as a move between controls, so the box is entered
    // as by Tab and its text remembered for Esc.
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    return box;
}

} // namespace velmora
