/*
 * Builds the About page from panels at fixed places: a picture frame, a read-only help box, two
 * link panels and the credits. The texts are made on request from tr() strings and
 * ProgramIdentity, and the help, the home page link and the credits share one makers' notice.
 * Building and reading the picture are split: build() hands out an empty label in Parts, and
 * showPicture() fills it later. The links only look like links here, as T_Form1 connects their
 * clicks. The methods are static and keep nothing between calls.
 */
#include "app/AboutPage.h"

#include "platform/ProgramIdentity.h"
#include "widgets/Look.h"
#include "widgets/Panel.h"
#include "widgets/WindowParts.h"

#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>

namespace velmora {

using Look::fixedFont;
using WindowParts::makePanel;

// Translated anew on each call, so a caller gets the language in force then. The window's caption
// takes its text from here too.
QString AboutPage::makersNotice() {
    return tr("by Zorvel Group");
}

// One entry is one line of the help box. The lines are broken by hand because the box does not
// wrap, so a longer entry would have to be scrolled to sideways. An empty QString() makes a blank
// line.
QStringList AboutPage::helpText() {
    // 53 dashes, as long as the widest lines of the introduction below, so that rule and text line
    // up in a fixed-pitch font.
    const QString rule(53, QLatin1Char('-'));
    return {
        rule,
        tr("               Zorvel Velmora v1.0"),
        rule,
        QString(),
        tr("  This Program was created for easy create Forms for "),
        tr("Sites where You intended to submit your programs. "),
        tr(" Because almoust every site need a different type of "),
        tr("submision form, this Program allow you to easy modify"),
        tr("type of final form : once you completed all "),
        tr("information you need to submit, go in \"Line Order\" "),
        tr("Tab and arrange order of final information. When "),
        tr("done, view in \"Preview\" Tab. If is correct, press "),
        tr("\"Export to TextFile\" and save as .txt or with another"),
        tr("extension."),
        QString(),
        rule,
        tr("Zorvel Velmora v1.0"),
        makersNotice(),
        QString(),
        tr("Keys, wherever the cursor is:"),
        tr("  Ctrl+N  New File"),
        tr("  Ctrl+O  Open File ..."),
        tr("  Ctrl+L  Open Last File"),
        tr("  Ctrl+S  Save File (in place once it has a name)"),
        tr("  Ctrl+Shift+S  Save File as ..."),
        tr("  Ctrl+E  Export to TextFile"),
        tr("  Ctrl+U  Update Line Order"),
        tr("  Ctrl+P  Send Line Order to Preview"),
        tr("  Ctrl+Shift+L  Apply Layout ..."),
        tr("  Ctrl+Shift+E  Export for All Sites ..."),
        tr("  Ctrl+I  Import Facts ..."),
        tr("  Ctrl+Shift+P  Export PAD ..."),
        tr("  Ctrl+R  New Release ..."),
        tr("  Ctrl+T  Site Settings ..."),
        tr("  Ctrl+Shift+O  Own Order (back from a layout)"),
        tr("  Ctrl+Shift+N  New Layout from Sample ..."),
        tr("  Ctrl+Shift+W  Wrap Rows ..."),
        tr("  Ctrl+PgDn, Ctrl+PgUp  next, previous page"),
        tr("  F1      Help"),
        tr("  F8      Problems ...: Enter goes to the box"),
        tr("  Alt+Up, Alt+Down  move the selected rows"),
        tr("  Alt+Home, Alt+End  selected rows to the top, end"),
        tr("  Ctrl+M  in the grid: move the selected rows to ..."),
        tr("  Ctrl+Enter  line break in the Description"),
        tr("  F4  in the Platforms or Install Suport box: its"),
        tr("      dialog, where Enter takes it and Esc leaves"),
        QString(),
        tr("Many sites, one set of facts:"),
        tr("  Apply Layout shows a site's order and wrappers"),
        tr("  around the facts; Save File writes the layout"),
        tr("  under its own name, Own Order goes back. Changes"),
        tr("  to a layout are asked about before they are left."),
        tr("  New Release sets the version and date and writes"),
        tr("  every site's text, the PAD file and the form; the"),
        tr("  status bar names the files. Problems (F8) lists"),
        tr("  what a PAD check or a site would refuse, each with"),
        tr("  its box: Enter goes there."),
        QString(),
        tr("Home page: ") + ProgramIdentity::homePageAddress(),
        tr("Mail: ") + ProgramIdentity::mailAddress(),
        QString(),
        rule,
    };
}

// Places are absolute, inside a panel of 678 by 376. The help box begins at 220, right of the
// other parts, and ends at 369 (8 + 361), level with the credits (276 + 93). T_Form1::fitToPage
// later resizes the outer panel alone, so the parts inside keep these places.
AboutPage::Parts AboutPage::build(QWidget *page) {
    TPanel *panel172 = makePanel(page, QStringLiteral("Panel172"), QRect(0, 0, 678, 376));
    panel172->setBevelOuter(TPanel::bvNone);
    panel172->setBevelInner(TPanel::bvLowered);

    TPanel *frame = makePanel(panel172, QStringLiteral("Panel173"), QRect(8, 8, 204, 204));
    // Left without a pixmap, which showPicture() takes as the sign that the picture is still to be
    // read. The frame of 204 leaves 2 pixels on each side of the label's 200.
    auto *image = new QLabel(frame);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(2, 2, 200, 200);

    auto *help = new QPlainTextEdit(panel172);
    help->setObjectName(QStringLiteral("RichEdit1"));
    help->setGeometry(220, 8, 449, 361);
    help->setReadOnly(true);
    help->setLineWrapMode(QPlainTextEdit::NoWrap);
    help->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    help->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    help->setFont(fixedFont(12));
    // Only the text area is black; the scroll bars keep the window's colours.
    QPalette helpColors = help->palette();
    helpColors.setColor(QPalette::Base, Qt::black);
    helpColors.setColor(QPalette::Text, Qt::yellow);
    help->setPalette(helpColors);
    help->setPlainText(helpText().join(QLatin1Char('\n')));

    // Gives a panel the look of a link but connects nothing: the caller answers clicked() through
    // the pointers in Parts. A link is 21 high, so the one at 216 ends at 237, clear of the next
    // at 240.
    const auto makeLink = [&](const QString &name, int top, const QString &caption,
                              const QString &hint) {
        TPanel *link = makePanel(panel172, name, QRect(8, top, 205, 21));
        link->setBevelOuter(TPanel::bvNone);
        link->setBevelInner(TPanel::bvLowered);
        QFont font = fixedFont(12);
        font.setUnderline(true);
        link->setFont(font);
        link->setFontColor(Qt::blue);
        link->setCaption(caption);
        link->setStatusTip(hint);
        link->setCursor(Qt::PointingHandCursor);
        return link;
    };
    TPanel *homePage =
        makeLink(QStringLiteral("Panel175"), 216, makersNotice(), tr("Go to Home Page"));
    TPanel *mail = makeLink(QStringLiteral("Panel181"), 240, ProgramIdentity::mailAddress(),
                            tr("mail to Zorvel Group"));

    TPanel *credits = makePanel(panel172, QStringLiteral("Panel176"), QRect(4, 276, 213, 93));
    credits->setBevelOuter(TPanel::bvLowered);
    credits->setBevelInner(TPanel::bvNone);
    auto *creditsText = new QLabel(credits);
    creditsText->setGeometry(6, 4, 201, 85);
    creditsText->setWordWrap(true);
    creditsText->setAlignment(Qt::AlignCenter);
    creditsText->setText(
        tr("Velmora v1.0\n%1\n\nPictures, help and code\nby the Velmora team").arg(makersNotice()));
    // The order is that of the fields of Parts. Both links are TPanel pointers, so swapping them
    // would still compile, and each click would then open the other's address.
    return {panel172, homePage, mail, image};
}

// May be called repeatedly: T_Form1 does so when the page is shown and at the end of start-up, and
// a label that has its pixmap is left alone. A picture that could not be read leaves the label
// empty, so the next call tries again.
void AboutPage::showPicture(QLabel *picture) {
    if (!picture || !picture->pixmap().isNull())
        return;
    // Through QIcon, which also takes aboutpicture@2x.png on a screen scaled to 200 %.
    picture->setPixmap(
        QIcon(QStringLiteral(":/pictures/aboutpicture.png")).pixmap(QSize(200, 200)));
}

} // namespace velmora
